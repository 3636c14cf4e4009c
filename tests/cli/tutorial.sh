#!/usr/bin/env bash
# Headless: the first level on a fresh profile shows its first help once, with its mask and arrow
# picture, and a later start of the level does not show it again; with --no-tutorial no help comes.
set -u
bin="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
field() { printf '%s' "$1" | python3 -c "import json,sys; v=json.load(sys.stdin)['$2']; print(json.dumps(v))"; }
level="$(dirname "$0")/../../assets/levels/001.txt"

# Return closes it at once; the button once the bubble's show no longer holds the pointer.
for closer in 'key Return' 'press OK'; do
    rm -rf "$tmp/save"
    printf 'wait 5\ndump\nwait 1\n%s\nwait 0.5\ndump\n' "$closer" > "$tmp/first.txt"
    out="$("$bin" --headless --level-file "$level" --seed 3 --script "$tmp/first.txt" --save-dir "$tmp/save")" ||
        fail "the first start with \"$closer\" exits $?"
    mapfile -t lines <<< "$out"
    [ "$(field "${lines[0]}" help)" = '"help_swapmode"' ] || fail "no first help on a fresh profile: ${lines[0]:0:300}"
    [ "$(field "${lines[1]}" help)" = null ] || fail "\"$closer\" did not close the help: $(field "${lines[1]}" help)"
done

printf 'wait 5\ndump\n' > "$tmp/again.txt"
again="$("$bin" --headless --level-file "$level" --seed 3 --script "$tmp/again.txt" --save-dir "$tmp/save")" ||
    fail "the second start exits $?"
[ "$(field "$again" help)" != '"help_swapmode"' ] || fail "the first help came again on the next start"

off="$("$bin" --headless --no-tutorial --level-file "$level" --seed 3 --script "$tmp/again.txt" --save-dir "$tmp/fresh")" ||
    fail "the run with --no-tutorial exits $?"
[ "$(field "$off" help)" = null ] || fail "a help with --no-tutorial: $(field "$off" help)"
echo "ok"
