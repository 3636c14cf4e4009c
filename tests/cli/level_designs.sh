#!/usr/bin/env bash
# The level tool: the shipped files are what the designs write, and it refuses designs that break
# the rules the tutorial and the board rely on, naming the level and the cause.
set -u
src="$2"
tool="$src/tools/make_levels.py"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

python3 "$tool" --check || fail "assets/levels differ from tools/levels/designs.py (run tools/make_levels.py)"

# A file edited behind the tool's back is named.
mkdir -p "$tmp/out"
python3 "$tool" --out "$tmp/out" || fail "writing the levels elsewhere failed"
[ "$(ls "$tmp/out" | wc -l)" = 100 ] || fail "expected 100 level files, got $(ls "$tmp/out" | wc -l)"
printf '{}' > "$tmp/out/042.txt"
err="$(python3 "$tool" --check --out "$tmp/out" 2>&1)" && fail "a changed 042.txt passed the check"
printf '%s' "$err" | grep -q "042.txt" || fail "the check does not name 042.txt: $err"

# Each row: the designs (Python lines after the helper), then the message the tool must give.
board='(".oooooooooo.\n" * 8 + ".oooooXoooo.\n")'
# A key, its lock and a room of hidden cells (for level 2, after level 1 brought the gates); X is a
# piece outside the room, Y one drawn in it.
lockboard='("oooKooooooo.\n" + ".oooooooooo.\n" * 5 + ".ooooXL1111.\n" + ".oooooo1YY1.\n" + ".oooooo1111.\n")'
cases=(
"L(1, $board.replace('X', 'i'), 'ice', moves=20)|level 1: holds ice first, but the help explaining them is on level 31"
"L(1, $board.replace('X', 'o'), 't1:9', moves=20); L(2, $board.replace('X', 'o'), 't2:9', moves=20)|level 2: has the board shape of level 1"
"L(1, 'R' + $board.replace('X', 'o')[1:], 'rock', moves=20)|level 1: column 1 starts with 'R'"
"L(1, $board.replace('X', 'G'), 't1:9', moves=20); L(2, ('oooooooooooo\n' * 8) + 'oooooooGooox\n', 'gate chain gold', moves=20)|level 2: brings chains, gold at once"
"L(1, $board.replace('X', 'K'), 't1:9', moves=20)|level 1: key 1 needs exactly one lock"
"L(1, $board.replace('X', 'G'), 'gate:2', moves=20)|level 1: goal gate:2 but only 1 on the board"
"L(1, $board.replace('X', 'B'), 't1:9', moves=20)|level 1: the big rock at (7, 9) needs plain cells around it"
"L(1, $board.replace('X', 'o'), '', moves=20)|level 1: a level without goals is won at once"
"L(1, $board.replace('X', 'o'), 't1:9', moves=9)|level 1: 9 moves; a level gives at least 10"
"L(1, $board.replace('X', 'G'), 'gate', moves=20); L(2, $lockboard.replace('X', 'G').replace('Y', 'G'), 'gate', moves=20)|level 2: its goals can be met without opening a lock"
)
for row in "${cases[@]}"; do
    body="${row%%|*}"
    want="${row#*|}"
    printf 'LEVELS = []\ndef L(n, grid, goals, **kw):\n    LEVELS.append((n, dict(grid=grid, goals=goals, **kw)))\n%s\n' \
        "$(printf '%s' "$body" | tr ';' '\n' | sed 's/^ *//')" > "$tmp/designs.py"
    err="$(python3 "$tool" --designs "$tmp/designs.py" --out "$tmp/out" 2>&1)" && fail "accepted: $body"
    printf '%s' "$err" | grep -qF "$want" || fail "for [$body] expected [$want], got [$err]"
done
# The same room with its two gates hidden behind the lock: the goal needs the lock, and passes.
printf 'LEVELS = []\nL = lambda n, grid, goals, **kw: LEVELS.append((n, dict(grid=grid, goals=goals, **kw)))\n%s\n' \
    "L(1, $board.replace('X', 'G'), 'gate', moves=20)
L(2, $lockboard.replace('X', 'G').replace('Y', 'G'), 'gate', moves=20, hide='.' * 92 + '11' + '.' * 14)" \
    > "$tmp/designs.py"
err="$(python3 "$tool" --designs "$tmp/designs.py" --out "$tmp/out" 2>&1)" ||
    fail "a lock's room holding goal gates was refused: $err"
echo "ok"
