#!/usr/bin/env bash
# Headless level editor: a script paints rocks, keys, a gold tile and sets goals in the goals panel, saves
# the level as 7, and the level player then plays that file with the same cells and goals; a save that
# cannot be written says so;
# the editor's script lines refuse what they cannot do.
set -u
bin="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cat > "$tmp/paint.txt" <<'SCRIPT'
tool Rock
paint 2 2 6 2
paint 4 2 4 2 right
tool Key
paint 3 4 4 4
tool Gold
paint 7 7 7 7
button MoreMovimentsLimit
button Goals
wait 1
button PlusRock
button PlusRock
button PlusRock
button PlusGoldenTile
button PlusGate
button Close
wait 1
save-as 7
dump
SCRIPT
"$bin" --headless --editor --scene editor --save-dir "$tmp/save" --script "$tmp/paint.txt" > "$tmp/paint.out" ||
    fail "the editor script exits $?"
file="$tmp/save/levels/007.txt"
[ -f "$file" ] || fail "no level 7 was written: $(ls -R "$tmp/save")"
cells() {  # the painted cells of a level file, or of a dump line with "file" as the second argument
    python3 - "$@" <<'PY'
import json, sys
kinds = {2: "Rock", 6: "Key1", 7: "Key2"}
if len(sys.argv) > 2:
    d = json.loads(open(sys.argv[1]).readlines()[-1])
    out = [(c["c"], c["r"], c.get("kind", ""), c["gold"]) for c in d["cells"]
           if c.get("kind") in ("Rock", "Key1", "Key2") or c["gold"]]
    out = [(c, r, k if k != "Token" else "", g) for c, r, k, g in out]
else:
    d = json.load(open(sys.argv[1]))
    out = [(t["Coluna"], t["Linha"], kinds.get(t["TipoToken"], ""), t["TokenSpecial"]) for t in d["BoardTabs"]
           if t["TipoToken"] in kinds or t["TokenSpecial"]]
print(sorted(out))
PY
}
want="[(2, 2, 'Rock', 0), (3, 2, 'Rock', 0), (3, 4, 'Key1', 0), (4, 4, 'Key2', 0), (5, 2, 'Rock', 0), (6, 2, 'Rock', 0), (7, 7, '', 1)]"
[ "$(cells "$file")" = "$want" ] || fail "the saved cells are $(cells "$file")"
python3 -c "import json,sys; sys.exit(json.load(open('$file'))['Info']['MovementsLimit'] != 101)" ||
    fail "the moves button did not reach the file"

# The goals panel set them, held to what the board has: no gate on the board, no gate goal.
goals() {  # the goals of a level file, or of a dump line with "dump" as the second argument
    python3 - "$@" <<'PY'
import json, sys
if len(sys.argv) > 2:
    d = json.loads(open(sys.argv[1]).readlines()[-1])
    print(sorted(g["qtde"] for g in d["objectives"]))
else:
    o = json.load(open(sys.argv[1]))["Objetives"]
    print(sorted((k, v["Qtde"]) for k, v in o.items() if v["Qtde"]))
PY
}
[ "$(goals "$file")" = "[('GoldTile', 1), ('Rock', 3)]" ] || fail "the saved goals are $(goals "$file")"
printf 'wait 0.5\ndump\n' > "$tmp/look.txt"
"$bin" --headless --level-file "$file" --seed 3 --script "$tmp/look.txt" --save-dir "$tmp/play" > "$tmp/play.out" ||
    fail "the saved level cannot be played: exit $?"
[ "$(cells "$tmp/play.out" dump)" = "$want" ] || fail "the played level has $(cells "$tmp/play.out" dump)"
[ "$(goals "$tmp/play.out" dump)" = "[1, 3]" ] || fail "the played level's goals are $(goals "$tmp/play.out" dump)"

# A folder where the temporary file must go: the write fails, and the editor does not say Saved!.
mkdir -p "$tmp/bad/levels/008.txt.tmp"
printf 'save-as 8\ndump\n' > "$tmp/bad.txt"
"$bin" --headless --editor --scene editor --save-dir "$tmp/bad" --script "$tmp/bad.txt" > "$tmp/bad.out" 2> "$tmp/bad.err" ||
    fail "the failed save's script exits $?"
grep -q "Saved!" "$tmp/bad.out" && fail "a failed save shows Saved!"
grep -q "NOT saved" "$tmp/bad.out" || fail "a failed save shows no error: $(tail -c 400 "$tmp/bad.out")"
[ -e "$tmp/bad/levels/008.txt" ] && fail "a failed save left a level file"

# Lines the editor cannot play, and lines that are no lines.
for bad in "tool Nothing" "paint 1 1 2" "paint 1 1 2 2 left" "save-as 0" "save-as 151" "button"; do
    printf '%s\n' "$bad" > "$tmp/line.txt"
    "$bin" --headless --editor --scene editor --save-dir "$tmp/s" --script "$tmp/line.txt" > /dev/null 2>&1
    [ $? -eq 2 ] || fail "\"$bad\" is accepted"
done
printf 'tool Rock\n' > "$tmp/noeditor.txt"
"$bin" --headless --scene mainmenu --save-dir "$tmp/m" --script "$tmp/noeditor.txt" > /dev/null 2> "$tmp/noeditor.err"
[ $? -ne 0 ] && grep -q "no level editor" "$tmp/noeditor.err" || fail "tool without an editor: $(cat "$tmp/noeditor.err")"
echo "ok"
