#!/usr/bin/env bash
# The school map from outside: a new profile's first visit tells the introduction; a level won from
# the map comes back to it with the next level open and the result saved; a lost one changes nothing;
# an item bought with exactly its price leaves no coins and keeps its reward through an abort; too
# few coins change nothing.
set -u
bin="$1"
src="$2"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
. "$(dirname "$0")/lib/one_swap_board.sh"
# The named field of dump line $2 (1 = first) of $1; $4 a field of that field.
field() {
    printf '%s\n' "$1" | sed -n "${2}p" |
        python3 -c "import json,sys; d=json.load(sys.stdin)['$3']; k='${4:-}'; print(json.dumps(d[k] if k else d))"
}
run() { "$bin" --headless --script "$1" --save-dir "$2" ${3:+--assets "$3"}; }

# A new profile: the terms, the menu, the map; the introduction's first line 1.5 s after the map is up.
cat > "$tmp/first.txt" <<'SCRIPT'
wait 12
press Close
wait 9
type Ana
press NewPlayerOk
wait 1
press Play
wait 8
dump
press SkipDialog
wait 1
dump
SCRIPT
out="$(run "$tmp/first.txt" "$tmp/new")" || fail "the first visit failed: $out"
[ "$(field "$out" 1 scene)" = '"school"' ] || fail "Play does not lead to the map: $out"
[ "$(field "$out" 1 story tag)" = '"dialog1"' ] || fail "the first visit does not tell dialog1: $out"
[ "$(field "$out" 1 story of)" = '8' ] || fail "the introduction is not eight lines: $out"
[ "$(field "$out" 2 story)" = 'null' ] || fail "skipping does not end the story: $out"
[ "$(field "$out" 2 player dialogs)" = '["dialog1"]' ] || fail "the skipped story is not recorded: $out"

# Level 1 won from the map (an assets folder whose level 1 is won by one swap), then level 2 lost.
mkdir -p "$tmp/assets/levels"
for d in "$src"/assets/*; do [ "$(basename "$d")" = levels ] || ln -s "$d" "$tmp/assets/"; done
one_swap_board 0 5 60 3 > "$tmp/assets/levels/001.txt"
one_swap_board 0 0 60 100 > "$tmp/assets/levels/002.txt"
mkdir -p "$tmp/play"
printf '%s' '{"playerList":[{"SaveData":{"Name":"Ada","ShowHelp":false,"PlayerDialog":{"Dialogs":["dialog1"]}}}],"ActivePlayerIndex":0}' > "$tmp/play/save.sav"
echo '{"TermsPrivacyAccepted":1}' > "$tmp/play/prefs.json"
cat > "$tmp/win.txt" <<'SCRIPT'
wait 16
press Play
wait 8
press Play
wait 6
drag 3 1 4 1
wait 20
dump
press Continue
wait 8
dump
SCRIPT
out="$(run "$tmp/win.txt" "$tmp/play" "$tmp/assets")" || fail "the won level failed: $out"
[ "$(field "$out" 1 dialog)" = '"formLevelCompleted"' ] || fail "level 1 is not won: $out"
[ "$(field "$out" 2 scene)" = '"school"' ] || fail "Continue does not lead back to the map: $out"
[ "$(field "$out" 2 player unlockedLevel)" = '2' ] || fail "level 2 is not open: $out"
[ "$(field "$out" 2 player level)" = '2' ] || fail "level 2 is not the next to play: $out"
python3 - "$tmp/play/save.sav" <<'PY' || fail "the won level is not in the save"
import json, sys
p = json.load(open(sys.argv[1]))["playerList"][0]["SaveData"]
won = [l for l in p.get("Levels", []) if l["Level"] == 1]
sys.exit(0 if won and won[0]["Completed"] and p["UnlockedLevel"] == 2 else 1)
PY
cat > "$tmp/lose.txt" <<'SCRIPT'
wait 16
press Play
wait 8
press SkipDialog
wait 1
press Play
wait 12
dump
press BackToMap
wait 8
dump
SCRIPT
out="$(run "$tmp/lose.txt" "$tmp/play" "$tmp/assets")" || fail "the lost level failed: $out"
[ "$(field "$out" 1 dialog)" = '"formOutOfMoves"' ] || fail "level 2 is not lost: $out"
[ "$(field "$out" 2 scene)" = '"school"' ] || fail "the lost level does not lead back to the map: $out"
[ "$(field "$out" 2 player unlockedLevel)" = '2' ] || fail "a lost level changed the progress: $out"
# The pumpkin (open from the start) costs 600 coins and gives 5 diamonds. Bought with exactly 600, the
# run ended half a second later: the next start has 0 coins, the diamonds and the pumpkin. With 599:
# the shortfall, and nothing changes.
shop() {
    mkdir -p "$tmp/$1"
    printf '{"playerList":[{"SaveData":{"Name":"Ada","Gold":%s,"PlayerDialog":{"Dialogs":["dialog1"]}}}],"ActivePlayerIndex":0}' \
        "$2" > "$tmp/$1/save.sav"
    echo '{"TermsPrivacyAccepted":1}' > "$tmp/$1/prefs.json"
}
shop exact 600
printf 'wait 16\npress Play\nwait 8\npress item:pumpkin\nwait 1.5\ndump\npress Buy\nwait 0.5\nabort\n' > "$tmp/buy.txt"
out="$(run "$tmp/buy.txt" "$tmp/exact")" || fail "the purchase run failed: $out"
[ "$(field "$out" 1 dialog)" = '"formBuy"' ] || fail "the pumpkin's form is not open: $out"
printf 'wait 16\npress Play\nwait 8\ndump\n' > "$tmp/look.txt"
out="$(run "$tmp/look.txt" "$tmp/exact")" || fail "the start after the purchase failed: $out"
[ "$(field "$out" 1 player gold)" = '0' ] || fail "the exact price does not leave 0 coins: $out"
[ "$(field "$out" 1 player diamond)" = '5' ] || fail "the reward is lost or doubled: $out"
printf '%s\n' "$out" | grep -q '"item":"pumpkin","locked":false,"bought":1' ||
    fail "the pumpkin is not bought: $out"
shop short 599
printf 'wait 16\npress Play\nwait 8\npress item:pumpkin\nwait 1.5\npress Buy\nwait 1\ndump\n' > "$tmp/short.txt"
out="$(run "$tmp/short.txt" "$tmp/short")" || fail "the short run failed: $out"
[ "$(field "$out" 1 dialog)" = '"formBuy"' ] || fail "too few coins closed the form: $out"
[ "$(field "$out" 1 player gold)" = '599' ] || fail "too few coins changed the coins: $out"
[ "$(field "$out" 1 player diamond)" = '0' ] || fail "too few coins gave diamonds: $out"
printf '%s\n' "$out" | grep -q '"sfx-needmorecoins"' || fail "the shortfall is not heard: $out"
printf '%s\n' "$out" | grep -q '"item":"pumpkin","locked":false,"bought":-1' ||
    fail "too few coins bought the pumpkin: $out"
exit 0
