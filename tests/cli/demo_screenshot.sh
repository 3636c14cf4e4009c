#!/usr/bin/env bash
# A headless run renders frame 120 to a 1024 x 768 PNG, with no display and no sound device.
set -euo pipefail
moonwick="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

status=0
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy DISPLAY= \
    "$moonwick" --headless --frames 120 --screenshot "$tmp/shot.png" --save-dir "$tmp" || status=$?
if [ "$status" -ne 0 ]; then
    echo "FAIL: exit status $status, expected 0" >&2
    exit 1
fi
if [ ! -s "$tmp/shot.png" ]; then
    echo "FAIL: no screenshot written" >&2
    exit 1
fi
# The PNG signature, then the IHDR chunk's width and height as big-endian 32-bit numbers.
signature="$(od -An -tx1 -N8 "$tmp/shot.png" | tr -d ' \n')"
size="$(od -An -tu1 -j16 -N8 "$tmp/shot.png" | tr -s ' ' | sed 's/^ //')"
if [ "$signature" != "89504e470d0a1a0a" ]; then
    echo "FAIL: not a PNG (signature $signature)" >&2
    exit 1
fi
if [ "$size" != "0 0 4 0 0 0 3 0" ]; then
    echo "FAIL: expected 1024 x 768, IHDR size bytes are: $size" >&2
    exit 1
fi
# The demo scene too, which shows the presentation layer's pieces.
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy DISPLAY= \
    "$moonwick" --headless --scene demo --frames 120 --screenshot "$tmp/demo.png" --save-dir "$tmp"
file "$tmp/demo.png" | grep -q '1024 x 768' || { echo "FAIL: demo screenshot is not 1024 x 768" >&2; exit 1; }

# An unknown option is an error line and exit status 2.
status=0
"$moonwick" --no-such-option 2>"$tmp/err" || status=$?
if [ "$status" -ne 2 ] || ! grep -q "unknown option '--no-such-option'" "$tmp/err"; then
    echo "FAIL: unknown option gave status $status and: $(cat "$tmp/err")" >&2
    exit 1
fi
echo "ok"
