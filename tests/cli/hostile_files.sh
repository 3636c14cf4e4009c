#!/usr/bin/env bash
# Hostile files from the command line: a level that cannot be used exits 3 with exactly one line naming
# the file and the reason, in play, bot, replay and folder runs; a tape or script that asks for too much
# exits 2 naming the line; broken preferences and saves never stop a start.
set -u
bin="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
# Bounded runs: an unbounded tape or script must fail here, not hang the suite.
run() { timeout 120 "$bin" --headless --save-dir "$tmp/save" "$@"; }
repeat() { printf "%${2}s" '' | tr ' ' "$1"; }

level='{"BoardTabs":[{"Coluna":1,"Linha":1},{"Coluna":2,"Linha":1},{"Coluna":3,"Linha":1}],"Info":{"AvailableTokens":["token1","token2"],"MovementsLimit":5}}'
printf '%s' "$level" > "$tmp/good.txt"
printf 'wait 0.5\ndump\n' > "$tmp/script.txt"
run --level-file "$tmp/good.txt" --script "$tmp/script.txt" --record "$tmp/good.tape" > /dev/null ||
    fail "the good level does not play"

mkdir -p "$tmp/bad"
printf '%s' "${level/\"MovementsLimit\":5/\"MovementsLimit\":1e309}" > "$tmp/bad/double.txt"
printf '%s' "${level/\"MovementsLimit\":5/\"MovementsLimit\":$(repeat 9 400)}" > "$tmp/bad/digits.txt"
printf '%s' "${level/\"MovementsLimit\":5/\"MovementsLimit\":$(repeat [ 5000)$(repeat ] 5000)}" > "$tmp/bad/deep.txt"
{ printf '%s' "$level"; repeat ' ' 1048576; } > "$tmp/bad/big.txt"
printf '%s' "${level:0:40}" > "$tmp/bad/cut.txt"

# Exactly one line on standard error, naming the file and the reason, and exit 3.
one_line() {
    local what="$1" file="$2" why="$3" rc="$4" err="$5"
    [ "$rc" = 3 ] || fail "$what of $file exits $rc, not 3: $err"
    [ "$(printf '%s\n' "$err" | wc -l)" = 1 ] || fail "$what of $file prints more than one line: $err"
    printf '%s' "$err" | grep -q -F "$file" || fail "$what: the line does not name $file: $err"
    printf '%s' "$err" | grep -q -F "$why" || fail "$what of $file: the line does not say '$why': $err"
}
check_level() {
    local file="$1" why="$2" err rc
    err="$(run --level-file "$file" --script "$tmp/script.txt" 2>&1 >/dev/null)"; rc=$?
    one_line play "$file" "$why" "$rc" "$err"
    err="$(run --level-file "$file" --bot greedy --plays 1 2>&1 >/dev/null)"; rc=$?
    one_line bot "$file" "$why" "$rc" "$err"
    err="$(run --level-file "$file" --replay "$tmp/good.tape" 2>&1 >/dev/null)"; rc=$?
    one_line replay "$file" "$why" "$rc" "$err"
}
check_level "$tmp/bad/double.txt" "number overflow parsing '1e309'"
check_level "$tmp/bad/digits.txt" "number overflow"
check_level "$tmp/bad/deep.txt" "nested deeper than 64 levels"
check_level "$tmp/bad/big.txt" "larger than 1048576 bytes"
check_level "$tmp/bad/cut.txt" "not valid JSON"
check_level "$tmp/nonexistent.txt" "No such file or directory"

# A folder: one line for each bad file, a JSON line for the good one, exit 3.
mkdir -p "$tmp/dir"
cp "$tmp/good.txt" "$tmp/dir/a.txt"
cp "$tmp/bad/double.txt" "$tmp/dir/b.txt"
out="$(run --level-dir "$tmp/dir" --bot greedy --plays 1 2>"$tmp/err")"; rc=$?
one_line folder "$tmp/dir/b.txt" "number overflow" "$rc" "$(cat "$tmp/err")"
[ "$(printf '%s\n' "$out" | grep -c '"level"')" = 1 ] || fail "the good level of the folder is measured: $out"
err="$(run --level-dir "$tmp/nofolder" --bot greedy 2>&1 >/dev/null)"; rc=$?
one_line folder "$tmp/nofolder" "No such file or directory" "$rc" "$err"
mkdir -p "$tmp/emptyfolder"
err="$(run --level-dir "$tmp/emptyfolder" --bot greedy 2>&1 >/dev/null)"; rc=$?
one_line folder "$tmp/emptyfolder" "holds no level file" "$rc" "$err"

# A file name that is not UTF-8 is written with a replacement character, not thrown on.
mkdir -p "$tmp/names"
cp "$tmp/good.txt" "$tmp/names/a$(printf '\xff').txt"
out="$(run --level-dir "$tmp/names" --bot greedy --plays 1 2>"$tmp/err")" ||
    fail "a level named in bytes that are not UTF-8 fails: $(head -c 300 "$tmp/err")"
printf '%s' "$out" | grep -q '"level":"[^"]*a'"$(printf '\xef\xbf\xbd')"'.txt"' || fail "the name is written: $out"

# A tape or script that would play for ever: exit 2 naming the line.
{ head -n -1 "$tmp/good.tape"; echo "dump 999999999999"; } > "$tmp/long.tape"
lines="$(wc -l < "$tmp/long.tape")"
err="$(run --level-file "$tmp/good.txt" --replay "$tmp/long.tape" 2>&1 >/dev/null)"; rc=$?
[ "$rc" = 2 ] || fail "an endless tape exits $rc, not 2: $err"
printf '%s' "$err" | grep -q "long.tape, line $lines: frame 999999999999 is past" ||
    fail "the endless tape's line is named: $err"
printf 'dump\nwait 86400\nwait 0.5\n' > "$tmp/long.txt"
err="$(run --level-file "$tmp/good.txt" --script "$tmp/long.txt" 2>&1 >/dev/null)"; rc=$?
[ "$rc" = 2 ] || fail "a script past a day exits $rc, not 2: $err"
printf '%s' "$err" | grep -q "long.txt, line 3: the script plays past 86400 seconds" ||
    fail "the script's line is named: $err"

# Preferences and a save nested far too deep: set aside, and the game starts and plays.
rm -rf "$tmp/save" && mkdir -p "$tmp/save"
deep="$(repeat [ 5000)$(repeat ] 5000)"
printf '{"Language":%s,"MusicVolume":0.5,"SfxVolume":0.5}' "$deep" > "$tmp/save/prefs.json"
printf '{"playerList":[{"SaveData":{"Help":%s,"Gold":1,"Diamond":2}}],"FullScreen":true}' "$deep" > "$tmp/save/save.sav"
for attempt in first second; do
    out="$(run --level-file "$tmp/good.txt" --script "$tmp/script.txt" 2>"$tmp/err")" ||
        fail "the $attempt start with deep files fails: $(head -c 600 "$tmp/err")"
    [ "$(printf '%s\n' "$out" | grep -c '"status"')" = 1 ] || fail "the $attempt start dumps the board: $out"
done
[ -f "$tmp/save/save.sav.bad" ] || fail "the deep save is set aside"
exit 0
