#!/usr/bin/env bash
# Headless rescue of a level out of moves: 15 diamonds from the profile buy 5 moves once; a skipped video
# gives nothing and a watched one gives the moves; a run killed while a bought booster pack flies keeps
# the pack with its payment or neither.
set -u
bin="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
field() { printf '%s' "$1" | python3 -c "import json,sys; v=json.load(sys.stdin)['$2']; print(json.dumps(v))"; }

. "$(dirname "$0")/lib/one_swap_board.sh"
one_swap_board 0 1 0 100 > "$tmp/level.txt"
profile() {  # FOLDER DIAMONDS HAMMERS
    mkdir -p "$1"
    printf '{"playerList":[{"SaveData":{"Name":"P","ShowHelp":false,"Diamond":%s,"PowerUp":[{"PowerUp":2,"Unlocked":true,"Qtde":%s}]}}],"ActivePlayerIndex":0}' \
        "$2" "$3" > "$1/save.sav"
}
play() { "$bin" --headless --level-file "$tmp/level.txt" --seed 5 --script "$1" --save-dir "$2"; }
saved() {  # FOLDER KEY: the active profile's value in the save file
    python3 -c "import json,sys; p=json.load(open('$1/save.sav'))['playerList'][0]['SaveData']; print(json.dumps(p.get('$2')))"
}

# Bought with diamonds: the moves come once, the purse loses 15 once.
profile "$tmp/buy" 20 0
printf 'wait 4\ndrag 3 1 4 1\nwait 4\ndump\npress Buy\nwait 3\ndump\n' > "$tmp/buy.txt"
out="$(play "$tmp/buy.txt" "$tmp/buy")" || fail "the purchase run exits $?"
mapfile -t lines <<< "$out"
[ "$(field "${lines[0]}" dialog)" = '"formOutOfMoves"' ] || fail "the level was not lost: ${lines[0]:0:300}"
[ "$(field "${lines[1]}" moves_left)" = 5 ] || fail "not 5 moves for the diamonds: $(field "${lines[1]}" moves_left)"
[ "$(field "${lines[1]}" diamonds)" = 5 ] || fail "not 15 diamonds paid: $(field "${lines[1]}" diamonds)"
[ "$(field "${lines[1]}" dialog)" = null ] || fail "the form stayed: $(field "${lines[1]}" dialog)"
[ "$(saved "$tmp/buy" Diamond)" = 5 ] || fail "the payment is not saved: $(saved "$tmp/buy" Diamond)"

# A video: skipped, nothing; then watched, the moves.
profile "$tmp/video" 0 0
printf 'wait 4\ndrag 3 1 4 1\nwait 4\nad skip\npress Free\nwait 3\ndump\nad watch\npress Free\nwait 4\ndump\n' > "$tmp/video.txt"
out="$(play "$tmp/video.txt" "$tmp/video")" || fail "the video run exits $?"
mapfile -t lines <<< "$out"
[ "$(field "${lines[0]}" moves_left)" = 0 ] || fail "a skipped video gave moves: $(field "${lines[0]}" moves_left)"
[ "$(field "${lines[0]}" dialog)" = '"formOutOfMoves"' ] || fail "the form left after a skipped video"
[ "$(field "${lines[1]}" moves_left)" = 5 ] || fail "a watched video gave no moves: $(field "${lines[1]}" moves_left)"

# A booster pack bought, then the run killed while the pack flies (a headless wait takes no wall time, so
# the write may not have landed): the save holds the pack with its payment, or neither; never one alone.
profile "$tmp/pack" 40 0
printf 'wait 4\nbooster hammer 2 2\nwait 1\npress Buy3\nwait 0.3\nabort\n' > "$tmp/pack.txt"
play "$tmp/pack.txt" "$tmp/pack" > /dev/null || fail "the pack run exits $?"
state() {
    python3 -c "
import json; p=json.load(open('$tmp/pack/save.sav'))['playerList'][0]['SaveData']
print([x['Qtde'] for x in p['PowerUp'] if x['PowerUp']==2][0], p['Diamond'])"
}
case "$(state)" in "3 13" | "0 40") ;; *) fail "a kill split the pack from its payment: hammers, diamonds = $(state)" ;; esac
printf 'wait 2\ndump\n' > "$tmp/again.txt"
again="$(play "$tmp/again.txt" "$tmp/pack")" || fail "the next start exits $?"
read -r hammers diamonds <<< "$(state)"
printf '%s' "$again" | grep -q "{\"name\":\"hammer\",\"stock\":$hammers}" ||
    fail "the next start does not show the saved $hammers hammers"
[ "$(field "$again" diamonds)" = "$diamonds" ] || fail "the next start changed the purse: $(field "$again" diamonds)"
echo "ok"
