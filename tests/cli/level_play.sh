#!/usr/bin/env bash
# Headless level play: exit statuses, error lines, and dumps of a swap that makes a line.
set -u
bin="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# A 3 x 2 board whose colours are fixed: dragging (3,1) onto (3,2) lines up three of token1.
cat > "$tmp/line.txt" <<'LEVEL'
{"BoardGameMode":0,"BoardTabs":[
 {"Coluna":1,"Linha":1,"TipoToken":1,"Token":"token1"},{"Coluna":1,"Linha":2,"TipoToken":1,"Token":"token3"},
 {"Coluna":2,"Linha":1,"TipoToken":1,"Token":"token1"},{"Coluna":2,"Linha":2,"TipoToken":1,"Token":"token4"},
 {"Coluna":3,"Linha":1,"TipoToken":1,"Token":"token2"},{"Coluna":3,"Linha":2,"TipoToken":1,"Token":"token1"}],
 "Info":{"AvailableTokens":["token1","token2","token3","token4","token5"],"MovementsLimit":10},
 "Objetives":{"Token1":{"Qtde":100,"spriteId":"token1"}}}
LEVEL
cat > "$tmp/swap.txt" <<'SCRIPT'
# before and after one drag; the tokens settle for a moment after the board appears
dump
wait 0.5

drag 3 1 3 2
wait 2
dump
SCRIPT
out="$("$bin" --headless --level-file "$tmp/line.txt" --seed 5 --script "$tmp/swap.txt" --save-dir "$tmp/save")"
rc=$?
[ "$rc" = 0 ] || fail "a good play exits $rc"
[ "$(printf '%s\n' "$out" | wc -l)" = 2 ] || fail "two dumps expected, got: $out"
first="$(printf '%s\n' "$out" | sed -n 1p)"
second="$(printf '%s\n' "$out" | sed -n 2p)"
for key in '"time":' '"status":"bsPlaying"' '"score":0' '"movements":0' '"matchs":0' '"bomb":0' '"multiplier":' \
    '"sounds":\["sfx-frame-show"\]' '{"c":1,"r":1,"kind":"Token","sprite":"token1","trap":"None"' '{"c":3,"r":2,"kind":"Token","sprite":"token1"'; do
    printf '%s' "$first" | grep -q "$key" || fail "first dump lacks $key: $first"
done
for key in '"score":30' '"movements":1' '"matchs":1' 'sfx-token-match' '{"c":3,"r":2,"kind":"Token","sprite":"token2"'; do
    printf '%s' "$second" | grep -q "$key" || fail "second dump lacks $key: $second"
done
printf '%s' "$second" | grep -q 'sfx-frame-show' && fail "sounds are only those since the previous dump"

# Same seed, same script: the same dumps.
again="$("$bin" --headless --level-file "$tmp/line.txt" --seed 5 --script "$tmp/swap.txt" --save-dir "$tmp/save")"
[ "$again" = "$out" ] || fail "a replay with the same seed differs"

# The same drag reaches a goal of three: the moves left turn into power-ups, and the level ends on the
# level-completed form.
sed 's/"MovementsLimit":10/"MovementsLimit":3/; s/"Qtde":100/"Qtde":3/' "$tmp/line.txt" > "$tmp/win.txt"
printf 'wait 0.5\ndrag 3 1 3 2\nwait 10\ndump\n' > "$tmp/win-script.txt"
won="$("$bin" --headless --level-file "$tmp/win.txt" --seed 5 --script "$tmp/win-script.txt" --save-dir "$tmp/save")"
for key in '"status":"bsNotCompleted"' '"dialog":"formLevelCompleted"' '"movements":3' 'bonus_powerup'; do
    printf '%s' "$won" | grep -q "$key" || fail "the won level's dump lacks $key: $won"
done

# A level that cannot be used: one error line naming the file, exit 3.
check_bad_level() {
    local name="$1" text="$2" why="$3"
    printf '%s' "$text" > "$tmp/$name"
    err="$("$bin" --headless --level-file "$tmp/$name" --script "$tmp/swap.txt" --save-dir "$tmp/save" 2>&1 >/dev/null)"
    rc=$?
    [ "$rc" = 3 ] || fail "$name exits $rc, not 3"
    printf '%s' "$err" | grep "$name" | grep -q "$why" || fail "$name: the error should name the file and say '$why': $err"
}
check_bad_level broken.txt '{"Info": {"AvailableTokens": ["token1"]' "not valid JSON"
check_bad_level empty.txt '' "empty"
check_bad_level nocolour.txt '{"Info": {"AvailableTokens": []}}' "no colour"
check_bad_level badcolour.txt '{"Info": {"AvailableTokens": ["blue"]}}' "followed by a number"
check_bad_level offgrid.txt '{"Info": {"AvailableTokens": ["token1"]}, "BoardTabs": [{"Coluna": 13, "Linha": 2}]}' "column 13"
err="$("$bin" --headless --level-file "$tmp/missing.txt" --save-dir "$tmp/save" 2>&1 >/dev/null)"
[ $? = 3 ] || fail "a missing level file exits 3"
printf '%s' "$err" | grep -q "missing.txt" || fail "the error names the missing file: $err"

# A script line that is no command: its number in the error, exit 2.
printf 'dump\n# fine\n\nwait 1\njump 3 4\n' > "$tmp/bad.txt"
err="$("$bin" --headless --level-file "$tmp/line.txt" --script "$tmp/bad.txt" --save-dir "$tmp/save" 2>&1 >/dev/null)"
[ $? = 2 ] || fail "a bad script line exits 2"
printf '%s' "$err" | grep -q "line 5" || fail "the error names line 5: $err"
printf 'tap 3\n' > "$tmp/bad2.txt"
"$bin" --headless --level-file "$tmp/line.txt" --script "$tmp/bad2.txt" --save-dir "$tmp/save" >/dev/null 2>&1
[ $? = 2 ] || fail "tap without a row exits 2"
echo ok
