#!/usr/bin/env bash
# FIFOs, devices and folders where the game expects files: refused at once with the documented exit
# statuses, left as they were, and a FIFO as the save file set aside while the play goes on.
set -u
bin="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
# A run that waited on a FIFO would never end: the limit turns that into a failure (status 124).
run() { timeout 60 "$bin" --headless "$@"; }

cat > "$tmp/level.txt" <<'LEVEL'
{"BoardTabs":[{"Coluna":1,"Linha":1},{"Coluna":2,"Linha":1},{"Coluna":3,"Linha":1},
 {"Coluna":1,"Linha":2},{"Coluna":2,"Linha":2},{"Coluna":3,"Linha":2}],
 "Info":{"AvailableTokens":["token1","token2","token3"],"MovementsLimit":3},
 "Objetives":{"Token1":{"Qtde":100,"spriteId":"token1"}}}
LEVEL
printf 'wait 0.5\ndump\n' > "$tmp/script.txt"

# Level files that are not files: exit 3, the file named with what it is.
mkfifo "$tmp/fifo.txt"
check_level() {
    local path="$1" says="$2" err rc
    err="$(run --level-file "$path" --script "$tmp/script.txt" --save-dir "$tmp/save" 2>&1 >/dev/null)"
    rc=$?
    [ "$rc" = 3 ] || fail "level file $path exits $rc, not 3: $err"
    printf '%s' "$err" | grep "$path" | grep -q "$says" || fail "the error names $path and says '$says': $err"
}
check_level "$tmp/fifo.txt" "it is a FIFO, not a regular file"
check_level /dev/null "it is a character device, not a regular file"
check_level "$tmp" "it is a folder, not a regular file"

# A FIFO among the bot's levels is reported; the other levels are still measured.
mkdir "$tmp/levels"
cp "$tmp/level.txt" "$tmp/levels/a.txt"
mkfifo "$tmp/levels/b.txt"
out="$(run --level-dir "$tmp/levels" --bot greedy --save-dir "$tmp/save" 2>"$tmp/err")"
rc=$?
[ "$rc" = 3 ] || fail "a FIFO among the levels exits $rc, not 3"
printf '%s' "$out" | grep -q '"level":"[^"]*a.txt"' || fail "the good level is measured: $out"
grep "b.txt" "$tmp/err" | grep -q "FIFO" || fail "the FIFO is named: $(cat "$tmp/err")"

# A record aimed at what is not a file: exit 4, and the thing is still what it was.
mkfifo "$tmp/tape.fifo"
mkdir "$tmp/tape.dir"
err="$(run --level-file "$tmp/level.txt" --script "$tmp/script.txt" --save-dir "$tmp/save" \
    --record "$tmp/tape.fifo" 2>&1 >/dev/null)"
rc=$?
[ "$rc" = 4 ] || fail "a script run recording onto a FIFO exits $rc, not 4: $err"
[ -p "$tmp/tape.fifo" ] || fail "the FIFO was replaced"
printf '%s' "$err" | grep "tape.fifo" | grep -q "not a regular file" || fail "the error names the FIFO: $err"
err="$(run --level-file "$tmp/level.txt" --bot greedy --save-dir "$tmp/save" --record "$tmp/tape.dir" 2>&1 >/dev/null)"
rc=$?
[ "$rc" = 4 ] || fail "a bot run recording onto a folder exits $rc, not 4: $err"
[ -d "$tmp/tape.dir" ] || fail "the folder was replaced"

# A FIFO as the save file: logged and set aside, the play goes on and saves afresh.
mkdir -p "$tmp/fifosave"
mkfifo "$tmp/fifosave/save.sav"
out="$(run --level-file "$tmp/level.txt" --script "$tmp/script.txt" --save-dir "$tmp/fifosave" 2>"$tmp/err")"
rc=$?
[ "$rc" = 0 ] || fail "a FIFO as the save file: the play exits $rc: $(cat "$tmp/err")"
[ -n "$out" ] || fail "the play dumps"
grep "save.sav" "$tmp/err" | grep -q "it is a FIFO" || fail "the error names the save file: $(cat "$tmp/err")"
[ -p "$tmp/fifosave/save.sav.bad" ] || fail "the FIFO is set aside as save.sav.bad"
[ -f "$tmp/fifosave/save.sav" ] || fail "a fresh save is written"
echo ok
