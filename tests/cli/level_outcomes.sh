#!/usr/bin/env bash
# Headless play of a level's three endings: out of moves after the 2 s wait, out of time, and a win with
# power-ups still on the board, which go off before the level-completed form opens. With no video service
# the out-of-moves form offers only the diamonds (none in a fresh save) and the ways to give up.
set -u
bin="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

. "$(dirname "$0")/lib/one_swap_board.sh"
field() { printf '%s' "$1" | python3 -c "import json,sys; v=json.load(sys.stdin)['$2']; print(json.dumps(v))"; }
play() {  # LEVEL SCRIPT: one dump per line
    "$bin" --headless --level-file "$1" --seed 5 --script "$2" --save-dir "$tmp/save-$(basename "$1")"
}

# Out of moves: the one move spent, nothing until the board has rested 2 s, then the form.
one_swap_board 0 1 60 100 > "$tmp/moves.txt"
cat > "$tmp/swap.txt" <<'SCRIPT'
wait 4
drag 3 1 4 1
wait 1
dump
wait 4
dump
press BackToMap
wait 2
dump
SCRIPT
out="$(play "$tmp/moves.txt" "$tmp/swap.txt")" || fail "the moves level exits $?"
mapfile -t lines <<< "$out"
[ "$(field "${lines[0]}" moves_left)" = 0 ] || fail "the swap did not spend the one move: ${lines[0]}"
[ "$(field "${lines[0]}" lost)" = null ] || fail "lost before the board rested 2 s: ${lines[0]}"
[ "$(field "${lines[0]}" time_left)" = null ] || fail "a moves level reports a time: ${lines[0]}"
[ "$(field "${lines[1]}" lost)" = '"moves"' ] || fail "no loss for want of moves: ${lines[1]}"
[ "$(field "${lines[1]}" dialog)" = '"formOutOfMoves"' ] || fail "no out-of-moves form: ${lines[1]}"
[ "$(field "${lines[1]}" buttons)" = '["Buy", "Free", "RestartLevel", "BackToMap"]' ] || fail "the form's buttons: ${lines[1]}"
[ "$(field "${lines[1]}" level)" = -1 ] || fail "a level file without a number: ${lines[1]}"
[ "$(field "${lines[2]}" scene)" = '"loading"' ] || [ "$(field "${lines[2]}" scene)" = '"school"' ] ||
    fail "BackToMap does not leave for the school: ${lines[2]}"

# Out of time: the clock starts with the first move and the counter stops at 0.
one_swap_board 1 50 3 100 > "$tmp/timed.txt"
cat > "$tmp/wait.txt" <<'SCRIPT'
wait 4
drag 3 1 4 1
wait 1
dump
wait 6
dump
SCRIPT
out="$(play "$tmp/timed.txt" "$tmp/wait.txt")" || fail "the timed level exits $?"
mapfile -t lines <<< "$out"
[ "$(field "${lines[0]}" lost)" = null ] || fail "lost with time left: ${lines[0]}"
[ "$(field "${lines[0]}" moves_left)" = null ] || fail "a timed level reports moves: ${lines[0]}"
[ "$(field "${lines[1]}" lost)" = '"time"' ] || fail "no loss for want of time: ${lines[1]}"
[ "$(field "${lines[1]}" dialog)" = '"formOutOfTime"' ] || fail "no out-of-time form: ${lines[1]}"
[ "$(field "${lines[1]}" time_left)" = 0 ] || fail "the time counter is not at 0: ${lines[1]}"

# A win with two rockets on the board: they go off, then the level-completed form.
ROCKETS="6,4 8,6" one_swap_board 0 1 60 3 > "$tmp/win.txt"
cat > "$tmp/win-script.txt" <<'SCRIPT'
wait 4
drag 3 1 4 1
wait 8
dump
SCRIPT
out="$(play "$tmp/win.txt" "$tmp/win-script.txt")" || fail "the won level exits $?"
printf '%s' "$out" | grep -q '"kind":"PowerUp03' && fail "a power-up stayed on the won board: $out"
[ "$(printf '%s' "$out" | grep -o '"sfx_rocket"' | wc -l)" -ge 2 ] || fail "the two rockets did not go off: $out"
[ "$(field "$out" completed)" = true ] || fail "the goal is not met: $out"
[ "$(field "$out" dialog)" = '"formLevelCompleted"' ] || fail "no level-completed form: $out"
[ "$(field "$out" lost)" = null ] || fail "a won level reports a loss: $out"
echo "ok"
