#!/usr/bin/env bash
# Headless keyboard play on a level: Escape first drops a token the keys picked, and only then pauses.
# (The cursor, the swap and its equality with a drag are checked in tests/board/Keyboard_test.cpp.)
set -u
bin="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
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
out="$("$bin" --headless --level-file "$level" --seed 3 --script "$tmp/keys.txt" --save-dir "$tmp/save")" ||
    fail "the keyboard play exits $?"
mapfile -t lines <<< "$out"
[ "$(field "${lines[0]}" dialog)" = null ] || fail "Escape paused instead of dropping the pick: ${lines[0]}"
[ "$(field "${lines[1]}" dialog)" = '"formMenu"' ] || fail "a second Escape does not pause: ${lines[1]}"

echo "ok"
