#!/usr/bin/env bash
# The bot from the command line: its JSON line, the same line for the same seed, a folder, bad options,
# and a recorded bot play replayed to the same final dump.
set -u
bin="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# A full 6 x 5 board with four colours and refill; its goal is out of reach, so each play uses its moves.
tabs=""
for c in 1 2 3 4 5 6; do for r in 1 2 3 4 5; do
    tabs="$tabs${tabs:+,}{\"Coluna\":$c,\"Linha\":$r}"
done; done
mkdir -p "$tmp/levels"
printf '{"BoardTabs":[%s],"Info":{"AvailableTokens":["token1","token2","token3","token4"],"MovementsLimit":8},"Objetives":{"Token1":{"Qtde":1000,"spriteId":"token1"}}}' \
    "$tabs" > "$tmp/levels/a.txt"
cp "$tmp/levels/a.txt" "$tmp/level.txt"
# The wall-clock figures alone may differ between runs.
strip() { sed -E 's/,"wall_seconds":[^,]*,"moves_per_second":[^}]*//'; }

run() { "$bin" --headless --level-file "$tmp/level.txt" --bot greedy --plays 4 --seed 3 --save-dir "$tmp/save" "$@"; }
one="$(run)" || fail "the bot run failed: $one"
two="$(run)" || fail "the second bot run failed"
[ "$(printf '%s\n' "$one" | wc -l)" = 1 ] || fail "one line expected: $one"
for key in '"plays":4' '"wins":0' '"pass_rate":0.0' '"moves_mean":8.0' '"moves_p95":8.0' '"score_mean":' \
    '"virtual_seconds_mean":' '"wall_seconds":' '"moves_per_second":'; do
    printf '%s' "$one" | grep -q "$key" || fail "the line lacks $key: $one"
done
[ "$(printf '%s' "$one" | strip)" = "$(printf '%s' "$two" | strip)" ] || fail "same seed, different lines: $one / $two"

cp "$tmp/level.txt" "$tmp/levels/b.txt"
dir="$("$bin" --headless --level-dir "$tmp/levels" --bot random --plays 2 --save-dir "$tmp/save")" || fail "folder run failed"
[ "$(printf '%s\n' "$dir" | wc -l)" = 2 ] || fail "a line per level expected: $dir"
printf '%s' "$dir" | grep -q '"level":"[^"]*b.txt"' || fail "the second level is named: $dir"

err="$("$bin" --headless --level-file "$tmp/level.txt" --bot cleverest 2>&1)"
[ $? = 2 ] || fail "an unknown policy exits 2"
printf '%s' "$err" | grep -q "cleverest" || fail "the bad policy is named: $err"

run --plays 1 --record "$tmp/play.tape" > /dev/null || fail "the recorded run failed"
recorded="$(sed -n 's/^final //p' "$tmp/play.tape")"
[ -n "$recorded" ] || fail "the tape keeps the final dump"
replayed="$("$bin" --headless --level-file "$tmp/level.txt" --replay "$tmp/play.tape" --save-dir "$tmp/save")" ||
    fail "the replay failed: $replayed"
[ "$replayed" = "$recorded" ] || fail "the replay ends elsewhere: $replayed / $recorded"

# The first shipped level teaches on a fresh profile; the bot plays without helps, and so does its replay.
first="$(dirname "$0")/../../assets/levels/001.txt"
"$bin" --headless --level-file "$first" --bot greedy --plays 1 --seed 3 --save-dir "$tmp/save" \
    --record "$tmp/first.tape" > /dev/null || fail "the recorded run of level 1 failed"
replayed="$("$bin" --headless --level-file "$first" --replay "$tmp/first.tape" --save-dir "$tmp/save")" ||
    fail "the replay of level 1 without --no-tutorial differs: $replayed"
[ "$replayed" = "$(sed -n 's/^final //p' "$tmp/first.tape")" ] || fail "the replay of level 1 ends elsewhere"
exit 0
