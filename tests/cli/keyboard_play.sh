#!/usr/bin/env bash
# Headless keyboard play on a level: Escape first drops a token the keys picked, and only then pauses;
# keys in a row are not held back behind one another.
# (The cursor, the swap and its equality with a drag are checked in tests/board/Keyboard_test.cpp.)
set -u
bin="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
. "$(dirname "$0")/lib/one_swap_board.sh"
field() { printf '%s' "$1" | python3 -c "import json,sys; v=json.load(sys.stdin)['$2']; print(json.dumps(v))"; }
level="$(dirname "$0")/../../assets/levels/001.txt"

cat > "$tmp/keys.txt" <<'SCRIPT'
wait 4
key Down
wait 0.1
key Space
wait 0.1
key Escape
wait 0.5
dump
key Escape
wait 1
dump
SCRIPT
out="$("$bin" --headless --no-tutorial --level-file "$level" --seed 3 --script "$tmp/keys.txt" --save-dir "$tmp/save")" ||
    fail "the keyboard play exits $?"
mapfile -t lines <<< "$out"
[ "$(field "${lines[0]}" dialog)" = null ] || fail "Escape paused instead of dropping the pick: ${lines[0]}"
[ "$(field "${lines[1]}" dialog)" = '"formMenu"' ] || fail "a second Escape does not pause: ${lines[1]}"

# Keys one line after another are not held back behind each other: three Rights, Space and Right pick
# (3,1) and swap it with (4,1), the one swap of this board that lines up three.
one_swap_board 0 10 0 100 > "$tmp/one-swap.txt"
printf 'wait 4\nkey Right\nkey Right\nkey Right\nkey Space\nkey Right\nwait 2\ndump\n' > "$tmp/quick.txt"
quick="$("$bin" --headless --level-file "$tmp/one-swap.txt" --seed 3 --script "$tmp/quick.txt" --save-dir "$tmp/q")" ||
    fail "the quick keys exit $?"
[ "$(field "$quick" movements)" = 1 ] || fail "keys in a row did not make the one swap: $(field "$quick" sounds)"
echo "ok"
