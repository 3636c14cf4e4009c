#!/usr/bin/env bash
# The whole game headless, as an outside check drives it: the first start's terms, the second start
# without them, keys on stacked forms, a scene that cannot load, bad lines, the save folders, tapes.
set -u
bin="$1"
src="$2"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
# The named field of the last dump line of $1.
field() { printf '%s\n' "$1" | tail -n 1 | python3 -c "import json,sys; print(json.dumps(json.load(sys.stdin)['$2']))"; }

# First start on an empty save folder: the logo, the launch scene with the terms, then the menu.
cat > "$tmp/first.txt" <<'SCRIPT'
wait 12
dump
press Close
wait 9
dump
SCRIPT
out="$("$bin" --headless --script "$tmp/first.txt" --save-dir "$tmp/save")" || fail "the first start failed: $out"
first="$(printf '%s\n' "$out" | head -n 1)"
[ "$(field "$first" scene)" = '"preloading"' ] || fail "the first start is not on the launch scene: $first"
[ "$(field "$first" dialog)" = '"formTermsPrivacy"' ] || fail "the terms are not asked: $first"
[ "$(field "$first" buttons)" = '["Privacy", "Terms", "Close"]' ] || fail "the terms' buttons: $first"
[ "$(field "$out" scene)" = '"mainmenu"' ] || fail "accepting the terms does not lead to the menu: $out"
[ "$(field "$out" blocked)" = 'false' ] || fail "the menu is still blocked: $out"

# The second start with the same folder reaches the menu without the form.
cat > "$tmp/second.txt" <<'SCRIPT'
wait 4
dump
wait 4
dump
wait 4
dump
wait 4
dump
SCRIPT
out="$("$bin" --headless --script "$tmp/second.txt" --save-dir "$tmp/save")" || fail "the second start failed: $out"
! printf '%s' "$out" | grep -q formTermsPrivacy || fail "the terms are asked again: $out"
[ "$(field "$out" scene)" = '"mainmenu"' ] || fail "the second start is not on the menu: $out"

# Escape and Return act on the top form only: the in-level menu with the options form over it.
cat > "$tmp/keys.txt" <<'SCRIPT'
wait 2
press Menu
wait 1
press Options
wait 1
dump
key Return
wait 1
dump
key Escape
wait 1
dump
key Return
wait 1
dump
key Escape
wait 1
dump
SCRIPT
out="$("$bin" --headless --no-tutorial --scene level --script "$tmp/keys.txt" --save-dir "$tmp/keys")" || fail "the keys run failed: $out"
lines=()
while IFS= read -r l; do lines+=("$l"); done <<< "$out"
[ "$(field "${lines[0]}" dialogs)" = '["formMenu", "formOptions"]' ] || fail "two forms are not stacked: ${lines[0]}"
[ "$(field "${lines[1]}" dialogs)" = '["formMenu"]' ] || fail "Return did not close only the top form: ${lines[1]}"
[ "$(field "${lines[2]}" dialogs)" = '[]' ] || fail "Escape did not close the menu: ${lines[2]}"
[ "$(field "${lines[3]}" dialogs)" = '[]' ] || fail "Return on the level opened something: ${lines[3]}"
[ "$(field "${lines[4]}" dialogs)" = '["formMenu"]' ] || fail "Escape on the level does not pause it: ${lines[4]}"

# A scene that cannot load (a level file broken in the assets) ends on the menu with input free.
mkdir -p "$tmp/assets/levels"
for d in "$src"/assets/*; do [ "$(basename "$d")" = levels ] || ln -s "$d" "$tmp/assets/"; done
echo '{ "BoardTabs": [' > "$tmp/assets/levels/001.txt"
printf 'wait 8\ndump\n' > "$tmp/wait.txt"
out="$("$bin" --headless --scene level --assets "$tmp/assets" --script "$tmp/wait.txt" 2>"$tmp/err")" ||
    fail "a broken level stopped the run: $(cat "$tmp/err")"
[ "$(field "$out" scene)" = '"mainmenu"' ] || fail "a broken level did not end on the menu: $out"
[ "$(field "$out" blocked)" = 'false' ] || fail "input is still blocked after a failed scene: $out"
grep -q "001" "$tmp/err" || fail "the broken level is not named: $(cat "$tmp/err")"

# A press naming no button on screen exits 2 naming the line and the buttons there are.
# (An empty save: the menu asks for a name first.)
printf 'wait 3\ntype Ana\npress NewPlayerOk\nwait 1\npress Nothing\n' > "$tmp/bad.txt"
"$bin" --headless --scene mainmenu --script "$tmp/bad.txt" > /dev/null 2>"$tmp/err"
[ $? = 2 ] || fail "a press of no button does not exit 2"
grep -q 'line 5: no button "Nothing"' "$tmp/err" || fail "the bad press is not named: $(cat "$tmp/err")"
grep -q 'Play' "$tmp/err" || fail "the buttons on screen are not listed: $(cat "$tmp/err")"
printf 'key Hyper\n' > "$tmp/bad.txt"
"$bin" --headless --scene mainmenu --script "$tmp/bad.txt" > /dev/null 2>"$tmp/err"
[ $? = 2 ] || fail "an unknown key does not exit 2"
grep -q 'line 1' "$tmp/err" || fail "the bad key line is not named: $(cat "$tmp/err")"

# Without --save-dir a headless run touches none of the player's folders, and leaves no folder behind.
mkdir -p "$tmp/home" "$tmp/runs"
printf 'wait 3\ntype Ana\npress NewPlayerOk\nwait 1\npress Extras\nwait 1\ndump\nscreenshot %s\n' "$tmp/extras.png" > "$tmp/extras.txt"
out="$(HOME="$tmp/home" XDG_DATA_HOME="$tmp/home/data" TMPDIR="$tmp/runs" \
    "$bin" --headless --scene mainmenu --script "$tmp/extras.txt")" || fail "the run without a save folder failed"
[ "$(field "$out" dialog)" = '"formExtras"' ] || fail "the extras form did not open: $out"
[ -z "$(ls -A "$tmp/home")" ] || fail "a headless run wrote under HOME: $(ls -AR "$tmp/home")"
[ -z "$(ls -A "$tmp/runs")" ] || fail "the temporary save folder was left behind: $(ls -A "$tmp/runs")"
file "$tmp/extras.png" | grep -q 'PNG image data, 1024 x 768' || fail "the screenshot line wrote no 1024 x 768 PNG"

# --screenshot also works with --level-file, and at another window size.
"$bin" --headless --level-file "$src/assets/levels/001.txt" --screenshot "$tmp/level.png" --window-size 1280x720 \
    > /dev/null || fail "the level play with a screenshot failed"
file "$tmp/level.png" | grep -q 'PNG image data, 1280 x 720' || fail "no 1280 x 720 screenshot of the level"
# Without a script, --frames plays the level on as a script of one wait would: the same picture.
"$bin" --headless --no-tutorial --level-file "$src/assets/levels/002.txt" --seed 4 --frames 360 \
    --screenshot "$tmp/frames.png" > /dev/null || fail "the level play with --frames failed"
printf 'wait 6\nscreenshot %s\n' "$tmp/waited.png" > "$tmp/wait6.txt"
"$bin" --headless --no-tutorial --level-file "$src/assets/levels/002.txt" --seed 4 --script "$tmp/wait6.txt" \
    > /dev/null || fail "the level play with a wait failed"
cmp -s "$tmp/frames.png" "$tmp/waited.png" || fail "--frames 360 does not show the board a wait of 6 s shows"

# A whole-game run recorded and replayed ends on the same screen.
"$bin" --headless --script "$tmp/first.txt" --record "$tmp/game.tape" > "$tmp/recorded.txt" || fail "recording failed"
head -n 4 "$tmp/game.tape" | grep -q '^scene splash$' || fail "the tape does not name its first scene"
replayed="$("$bin" --headless --replay "$tmp/game.tape")" || fail "the replay failed: $replayed"
[ "$replayed" = "$(tail -n 1 "$tmp/recorded.txt")" ] || fail "the replay ends elsewhere: $replayed"
echo "ok"
