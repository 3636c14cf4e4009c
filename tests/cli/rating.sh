#!/usr/bin/env bash
# The rating prompt from outside: on a fresh save folder the third start of the game asks for a
# rating and the fourth does not.
set -u
bin="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
field() {
    printf '%s\n' "$1" | tail -n 1 | python3 -c "import json,sys; print(json.dumps(json.load(sys.stdin)['$2']))"
}
mkdir -p "$tmp/save"
# Terms accepted and a profile made already: each start goes straight through to the menu.
echo '{"TermsPrivacyAccepted":1}' > "$tmp/save/prefs.json"
echo '{"playerList":[{"SaveData":{"Name":"Ana"}}],"ActivePlayerIndex":0}' > "$tmp/save/save.sav"
printf 'wait 20\ndump\n' > "$tmp/start.txt"
for start in 1 2 3 4; do
    out="$("$bin" --headless --script "$tmp/start.txt" --save-dir "$tmp/save")" || fail "start $start failed: $out"
    [ "$(field "$out" scene)" = '"mainmenu"' ] || fail "start $start is not on the menu: $out"
    dialog="$(field "$out" dialog)"
    if [ "$start" = 3 ]; then
        [ "$dialog" = '"formRate"' ] || fail "start 3 does not ask for a rating: $out"
        [ "$(field "$out" buttons)" = '["RateNow", "RemindLater", "NoThanks"]' ] ||
            fail "the rating form lacks its buttons: $out"
    else
        [ "$dialog" = 'null' ] || fail "start $start shows $dialog: $out"
    fi
done
echo ok
