#!/usr/bin/env bash
# The main menu from outside, on an empty save folder: the first start asks for a name and cannot skip
# it; a blank name is refused; "Ana" is made and saved; a second "Ana" is refused; five profiles turn
# the New button off.
set -u
bin="$1"
src="$2"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
# The named field of dump line $2 (1 = first) of $1.
field() {
    printf '%s\n' "$1" | sed -n "${2}p" | python3 -c "import json,sys; print(json.dumps(json.load(sys.stdin)['$3']))"
}
# Whether dump line $2 of $1 shows the text $3 among its labels.
shows() {
    printf '%s\n' "$1" | sed -n "${2}p" | python3 -c "import json,sys; sys.exit(0 if sys.argv[1] in json.load(sys.stdin)['texts'] else 1)" "$3"
}
# The English text of a term, with {0} replaced by $2.
text() { grep "^$1	" "$src/assets/i18n/English.tsv" | cut -f2 | sed "s/{0}/${2:-}/"; }
run() { "$bin" --headless --script "$1" --save-dir "$tmp/save"; }

cat > "$tmp/first.txt" <<'SCRIPT'
wait 12
press Close
wait 9
dump
press NewPlayerOk
wait 1
dump
press CloseError
wait 1
type Ana
press NewPlayerOk
wait 1
dump
SCRIPT
out="$(run "$tmp/first.txt")" || fail "the first start failed: $out"
[ "$(field "$out" 1 scene)" = '"mainmenu"' ] || fail "the first start does not reach the menu: $out"
[ "$(field "$out" 1 dialog)" = '"interfaceCreatePlayer"' ] || fail "the first start does not ask for a name: $out"
[ "$(field "$out" 1 buttons)" = '["NewPlayerOk"]' ] || fail "the name form can be cancelled on a first start: $out"
shows "$out" 1 "$(text createplayer_hint)" || fail "the empty name field does not show its hint: $out"
[ "$(field "$out" 1 profiles)" = '[]' ] || fail "an empty save has profiles: $out"
[ "$(field "$out" 1 active)" = 'null' ] || fail "an empty save has an active profile: $out"
[ "$(field "$out" 2 dialog)" = '"formError"' ] || fail "a blank name is not refused: $out"
shows "$out" 2 "$(text playernameblank)" || fail "a blank name does not say why: $out"
shows "$out" 2 "$(text createplayer_hint)" && fail "the error form's texts include the form under it: $out"
[ "$(field "$out" 3 dialog)" = 'null' ] || fail "a name does not close the form: $out"
[ "$(field "$out" 3 profiles)" = '["Ana"]' ] || fail "Ana is not made: $out"
[ "$(field "$out" 3 active)" = '0' ] || fail "Ana is not the active profile: $out"
python3 -c "import json,sys; d=json.load(open(sys.argv[1])); sys.exit(0 if [p['SaveData']['Name'] for p in d['playerList']] == ['Ana'] else 1)" \
    "$tmp/save/save.sav" || fail "Ana is not saved: $(cat "$tmp/save/save.sav")"

# The next start: a second Ana is refused, four more names fill the five slots.
{
    printf 'wait 16\npress ChangePlayer\nwait 1\npress New\nwait 1\ntype Ana\npress NewPlayerOk\nwait 1\ndump\n'
    printf 'press CloseError\nwait 1\npress CloseNewPlayer\nwait 1\npress Ok\nwait 1\n'
    for name in Bo Cy Di Ed; do
        printf 'press ChangePlayer\nwait 1\npress New\nwait 1\ntype %s\npress NewPlayerOk\nwait 1\n' "$name"
    done
    printf 'press ChangePlayer\nwait 1\ndump\n'
} > "$tmp/more.txt"
out="$(run "$tmp/more.txt")" || fail "the second start failed: $out"
[ "$(field "$out" 1 dialog)" = '"formError"' ] || fail "a second Ana is not refused: $out"
shows "$out" 1 "$(text alreadyexists Ana)" || fail "a second Ana does not say why: $out"
[ "$(field "$out" 2 profiles)" = '["Ana", "Bo", "Cy", "Di", "Ed"]' ] || fail "the five profiles: $out"
[ "$(field "$out" 2 active)" = '4' ] || fail "the last made is not active: $out"
[ "$(field "$out" 2 dialog)" = '"formPlayers"' ] || fail "the profile list is not open: $out"
printf '%s\n' "$out" | sed -n 2p | python3 -c "import json,sys; b=json.load(sys.stdin)['buttons']; sys.exit(0 if 'New' not in b and 'Delete' in b else 1)" ||
    fail "five profiles leave New on (or Delete off): $out"

# A run with typing replays from its tape to the same screen.
"$bin" --headless --script "$tmp/first.txt" --save-dir "$tmp/rec" --record "$tmp/menu.tape" > "$tmp/recorded.txt" ||
    fail "recording failed"
grep -q ' text 416e61$' "$tmp/menu.tape" || fail "the typed name is not on the tape: $(grep ' text' "$tmp/menu.tape")"
replayed="$("$bin" --headless --replay "$tmp/menu.tape")" || fail "the replay failed: $replayed"
[ "$replayed" = "$(tail -n 1 "$tmp/recorded.txt")" ] || fail "the replay ends elsewhere: $replayed"

# A type line with no text field focused names the line and exits 2.
printf 'wait 12\ntype Ana\n' > "$tmp/bad.txt"
run "$tmp/bad.txt" > /dev/null 2> "$tmp/err"
[ $? -eq 2 ] || fail "a type line with no field focused does not exit 2"
grep -q 'line 2' "$tmp/err" || fail "the bad type line is not named: $(cat "$tmp/err")"
echo "main menu ok"
