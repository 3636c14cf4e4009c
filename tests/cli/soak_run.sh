#!/usr/bin/env bash
# Ordinary play that once froze the game, and the soak run: its line, its options, its exit status.
set -u
bin="$1"
src="$2"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Two swaps on the board that was once level 018 (kept as it was): the second one's partner was
# struck by a rocket on its way, and the cell it left went on naming it, so gravity dropped it from
# there for ever within one frame.
printf 'wait 1\ndrag 1 7 2 7\nwait 1\ndrag 2 2 2 1\nwait 5\ndump\n' > "$tmp/freeze.txt"
out="$(timeout 120 "$bin" --headless --assets "$src/assets" --level-file "$src/tests/cli/data/rockets-018.txt" --seed 9 \
    --script "$tmp/freeze.txt" --save-dir "$tmp/save")"
rc=$?
[ "$rc" = 0 ] || fail "the play that froze exits $rc"
[ "$(printf '%s\n' "$out" | wc -l)" = 1 ] || fail "one dump expected, got: $out"

# The soak: one line per level, no broken board, exit 0; the same seed gives the same line.
mkdir -p "$tmp/levels"
cp "$src/assets/levels/016.txt" "$src/assets/levels/018.txt" "$tmp/levels/"
soak() { timeout 300 "$bin" --headless --assets "$src/assets" --soak --level-dir "$tmp/levels" --plays 2 --seed 4 \
    --max-seconds 40 --save-dir "$tmp/save"; }
out="$(soak)"
rc=$?
[ "$rc" = 0 ] || fail "a clean soak exits $rc: $out"
[ "$(printf '%s\n' "$out" | wc -l)" = 2 ] || fail "one line per level expected, got: $out"
printf '%s\n' "$out" | grep -q -v '"broken":0' && fail "a broken board in: $out"
printf '%s\n' "$out" | grep -q '"moves":0,' && fail "a level where the soak made no move: $out"
[ "$(soak)" = "$out" ] || fail "the same seed gives another soak line"
[ -e "$tmp/save/soak-play" ] && fail "the plays' save folder is left behind"

# A level that cannot be used: one line naming it, no soak line for it, the others soaked, exit 3.
mkdir -p "$tmp/mixed"
cp "$src/assets/levels/016.txt" "$tmp/mixed/a.txt"
printf '{"Info":{"AvailableTokens":[]}}' > "$tmp/mixed/b.txt"
out="$(timeout 300 "$bin" --headless --assets "$src/assets" --soak --level-dir "$tmp/mixed" --max-seconds 5 \
    --save-dir "$tmp/save" 2>"$tmp/err")"
rc=$?
[ "$rc" = 3 ] || fail "a soak with an unusable level exits $rc, not 3"
[ "$(wc -l < "$tmp/err")" = 1 ] && grep -q "b.txt cannot be used" "$tmp/err" || fail "one line names b.txt: $(cat "$tmp/err")"
[ "$(printf '%s\n' "$out" | grep -c '"level"')" = 1 ] && printf '%s' "$out" | grep -q 'a.txt' ||
    fail "only the good level has a soak line: $out"

# Options: a soak needs exactly one of --level-file and --level-dir; a watchdog needs seconds.
"$bin" --headless --soak --save-dir "$tmp/save" >/dev/null 2>&1
[ $? = 2 ] || fail "a soak without levels should exit 2"
"$bin" --headless --soak --level-dir "$tmp/levels" --watchdog 0 >/dev/null 2>&1
[ $? = 2 ] || fail "--watchdog 0 should exit 2"

# The watchdog: a frame longer than it allows stops the run, naming the level, seed and frame.
err="$(timeout 120 "$bin" --headless --assets "$src/assets" --soak --level-file "$tmp/levels/016.txt" \
    --watchdog 0.001 --save-dir "$tmp/save" 2>&1 >/dev/null)"
rc=$?
[ "$rc" != 0 ] && [ "$rc" != 124 ] || fail "a frame over the watchdog's limit should abort the run (exit $rc)"
printf '%s' "$err" | grep -q "soak: hang: level $tmp/levels/016.txt, seed [0-9]*, frame [0-9]*" ||
    fail "the hang names no level, seed and frame: $err"
exit 0
