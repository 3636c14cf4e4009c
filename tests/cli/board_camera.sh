#!/usr/bin/env bash
# The board camera in headless play: pinch and swipe lines, the dump's camera, a zero swipe that
# leaves the camera, the spring back, a recorded gesture replayed, and lines that cannot be played.
set -u
bin="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cat > "$tmp/level.txt" <<'LEVEL'
{"BoardGameMode":0,"BoardTabs":[
 {"Coluna":1,"Linha":1,"TipoToken":1,"Token":"token1"},{"Coluna":1,"Linha":2,"TipoToken":1,"Token":"token3"},
 {"Coluna":2,"Linha":1,"TipoToken":1,"Token":"token2"},{"Coluna":2,"Linha":2,"TipoToken":1,"Token":"token4"}],
 "Info":{"AvailableTokens":["token1","token2","token3","token4","token5"],"MovementsLimit":10},
 "Objetives":{"Token1":{"Qtde":100,"spriteId":"token1"}}}
LEVEL
cat > "$tmp/script.txt" <<'SCRIPT'
wait 0.5
dump
pinch 500
dump
swipe 0 0
dump
swipe 120 0
dump
pinch -280
pinch -280
wait 3
dump
SCRIPT
out="$("$bin" --headless --level-file "$tmp/level.txt" --seed 3 --script "$tmp/script.txt" --save-dir "$tmp/save" \
    --record "$tmp/play.tape")" || fail "the gesture script failed: $out"
cams="$(printf '%s\n' "$out" | grep -o '"camera":{[^}]*}')"
[ "$(printf '%s\n' "$cams" | wc -l)" = 5 ] || fail "every level dump has a camera: $out"
field() { printf '%s\n' "$cams" | sed -n "${1}p" | sed -n "s/.*\"$2\":\([-0-9.e]*\).*/\1/p"; }
rest="$(field 1 size)"
[ -n "$rest" ] && [ -n "$(field 1 x)" ] && [ -n "$(field 1 y)" ] || fail "camera has size, x and y: $cams"
# 500 pixels of pinch bring the camera twice as close.
awk -v a="$(field 2 size)" -v r="$rest" 'BEGIN { exit !(a > r * 0.49 && a < r * 0.51) }' ||
    fail "a 500-pixel pinch halves the view: $cams"
[ "$(sed -n 2p <<<"$cams")" = "$(sed -n 3p <<<"$cams")" ] || fail "a zero swipe moved the camera: $cams"
# Six frames of swiping right move the camera 60 world units left.
awk -v a="$(field 4 x)" -v b="$(field 3 x)" 'BEGIN { exit !(a > b - 60.01 && a < b - 59.99) }' ||
    fail "a swipe moves the camera against it: $cams"
# Pinched past the rest view, it springs back and drifts home.
[ "$(sed -n 5p <<<"$cams")" = "$(sed -n 1p <<<"$cams")" ] || fail "the camera did not come back to rest: $cams"
grep -q ' tbegin ' "$tmp/play.tape" || fail "the tape keeps the fingers"
replayed="$("$bin" --headless --level-file "$tmp/level.txt" --replay "$tmp/play.tape" --save-dir "$tmp/save2")" ||
    fail "the replay failed: $replayed"
[ "$replayed" = "$(sed -n 's/^final //p' "$tmp/play.tape")" ] || fail "the replay ends elsewhere: $replayed"

# Lines that cannot be played name the line and exit 2.
for bad in 'pinch' 'pinch 800' 'pinch -300' 'pinch x' 'swipe 1' 'swipe 1 2 3' 'swipe 600 0'; do
    printf 'wait 0.1\n%s\n' "$bad" > "$tmp/bad.txt"
    err="$("$bin" --headless --level-file "$tmp/level.txt" --script "$tmp/bad.txt" --save-dir "$tmp/save" 2>&1 >/dev/null)"
    rc=$?
    [ "$rc" = 2 ] || fail "\"$bad\" exits $rc"
    printf '%s' "$err" | grep -q 'line 2' || fail "\"$bad\" names no line: $err"
done
printf 'pinch 100\n' > "$tmp/menu.txt"
"$bin" --headless --scene mainmenu --save-dir "$tmp/menu" --script "$tmp/menu.txt" > /dev/null 2> "$tmp/err.txt"
[ "$?" = 2 ] || fail "a pinch without a board must exit 2"
grep -q 'no board' "$tmp/err.txt" || fail "the error names the missing board: $(cat "$tmp/err.txt")"
echo ok
