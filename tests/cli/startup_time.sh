#!/usr/bin/env bash
# --startup-time prints one line with the milliseconds to the first frame that takes input, in the
# window (the dummy video driver) and headless, and nothing without the option.
set -euo pipefail
moonwick="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy DISPLAY= XDG_CACHE_HOME="$tmp/cache"

for mode in window headless; do
    flags=(--frames 1 --save-dir "$tmp/save-$mode")
    [ "$mode" = headless ] && flags+=(--headless)
    "$moonwick" "${flags[@]}" --startup-time 2>"$tmp/err-$mode" >/dev/null
    lines="$(grep -c '^startup-time: [0-9][0-9]*\.[0-9] ms to the first interactive frame$' "$tmp/err-$mode" || true)"
    if [ "$lines" != 1 ]; then
        echo "FAIL ($mode): expected one start-up line, stderr was: $(cat "$tmp/err-$mode")" >&2
        exit 1
    fi
    "$moonwick" "${flags[@]}" 2>"$tmp/quiet-$mode" >/dev/null
    if grep -q 'startup-time' "$tmp/quiet-$mode"; then
        echo "FAIL ($mode): the figure was printed without --startup-time" >&2
        exit 1
    fi
done
echo "ok"
