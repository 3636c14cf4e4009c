#!/usr/bin/env bash
# The options form from a script: "set" on its sliders and switches, OK saving them, the language
# switched to Japanese and still Japanese after a restart, and the lines "set" refuses.
set -u
bin="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
# The named field of the dump line number $2 (1 = first) of $1.
field() { printf '%s\n' "$1" | sed -n "${2}p" | python3 -c "import json,sys; print(json.dumps(json.load(sys.stdin)['$3']))"; }
run() { "$bin" --headless --script "$1" --save-dir "$tmp/save"; }
# A value of the save file, by a Python expression over it (s).
saved() { python3 -c "import json; s=json.load(open('$tmp/save/save.sav', encoding='utf-8')); print($1)"; }

# The first start: the terms, then the menu asks for a name, so OK has a profile to save.
cat > "$tmp/first.txt" <<'SCRIPT'
wait 12
press Close
wait 9
type Ana
press NewPlayerOk
wait 3
dump
SCRIPT
out="$(run "$tmp/first.txt")" || fail "the first start failed: $out"
# As if the rating prompt had been answered once: it stays away for the starts of this check.
python3 - "$tmp/save/prefs.json" <<'PY'
import json, sys
prefs = json.load(open(sys.argv[1]))
prefs.update({"ShowCount": 1, "StartCount": 0})
json.dump(prefs, open(sys.argv[1], "w"))
PY
[ "$(field "$out" 1 language)" = '"English"' ] || fail "the first start is not in English: $out"

cat > "$tmp/set.txt" <<'SCRIPT'
wait 16
press Options
wait 1
set MusicVolume 0.3
set SFXVolume 0.6
set cbFullScreen off
set cbShowHint off
set cbShowHelp on
set cbReducedMotion on
press Language
wait 1
press Japan
wait 1
dump
press LanguageClose
wait 1
press Ok
wait 1
dump
SCRIPT
out="$(run "$tmp/set.txt")" || fail "the options run failed: $out"
[ "$(field "$out" 1 language)" = '"Japanese"' ] || fail "the flag does not switch the language at once: $out"
[ "$(field "$out" 2 dialog)" = 'null' ] || fail "OK leaves the form open: $out"
[ "$(saved "round(s['MusicVolume'], 2), round(s['SfxVolume'], 2), s['FullScreen'], s['GameLanguage']")" = \
  "0.3 0.6 False Japanese" ] || fail "OK did not save the volumes, screen and language: $(cat "$tmp/save/save.sav")"
[ "$(saved "s['playerList'][0]['SaveData']['ShowHint'], s['playerList'][0]['SaveData']['ShowHelp']")" = "False True" ] ||
  fail "OK did not save the switches: $(cat "$tmp/save/save.sav")"
grep -q '"ReducedMotion":1' "$tmp/save/prefs.json" || fail "reduced motion is not kept: $(cat "$tmp/save/prefs.json")"

# A restart: still Japanese; Cancel takes a moved slider back.
cat > "$tmp/again.txt" <<'SCRIPT'
wait 16
dump
press Options
wait 1
set MusicVolume 1
press Cancel
wait 1
dump
SCRIPT
out="$(run "$tmp/again.txt")" || fail "the restart failed: $out"
[ "$(field "$out" 1 scene)" = '"mainmenu"' ] || fail "the restart is not on the menu: $out"
[ "$(field "$out" 1 language)" = '"Japanese"' ] || fail "the language is not kept over a restart: $out"
# The menu's own texts are the Japanese ones: its play button reads "プレイ".
field "$out" 1 texts | python3 -c "import json,sys; sys.exit(0 if 'プレイ' in json.loads(sys.stdin.read()) else 1)" ||
    fail "the menu does not show Japanese texts after a restart: $out"
[ "$(field "$out" 2 dialog)" = 'null' ] || fail "Cancel leaves the form open: $out"
[ "$(saved "round(s['MusicVolume'], 2)")" = "0.3" ] || fail "Cancel kept the moved slider: $(cat "$tmp/save/save.sav")"

# Lines set refuses: before the script plays (bad values) and while it plays (no such control).
for bad in "set MusicVolume 1.5" "set MusicVolume loud" "set cbFullScreen" "set"; do
    printf 'wait 16\npress Options\nwait 1\n%s\n' "$bad" > "$tmp/bad.txt"
    run "$tmp/bad.txt" > "$tmp/bad.out" 2>&1
    [ $? -eq 2 ] || fail "\"$bad\" is not refused with 2: $(cat "$tmp/bad.out")"
done
for bad in "set cbNothing on" "set MusicVolume on" "set cbFullScreen 0.5"; do
    printf 'wait 16\npress Options\nwait 1\n%s\n' "$bad" > "$tmp/bad.txt"
    run "$tmp/bad.txt" > "$tmp/bad.out" 2>&1
    [ $? -eq 2 ] || fail "\"$bad\" is not refused with 2: $(cat "$tmp/bad.out")"
    grep -q "line 4" "$tmp/bad.out" || fail "\"$bad\": the message does not name the line: $(cat "$tmp/bad.out")"
done
printf 'wait 16\nset MusicVolume 0.5\n' > "$tmp/bad.txt"
run "$tmp/bad.txt" > "$tmp/bad.out" 2>&1
[ $? -eq 2 ] || fail "set without an open form is not refused with 2: $(cat "$tmp/bad.out")"
echo "options: ok"
