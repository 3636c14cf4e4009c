#!/usr/bin/env bash
# Headless play: an imp and a gate in the strike of each on-board power-up die once, score and count
# towards their goals once (the metal's layers and every other obstacle: tests/board/CellEvents_test.cpp).
set -u
bin="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
field() { printf '%s' "$1" | python3 -c "import json,sys; v=json.load(sys.stdin)['$2']; print(json.dumps(v))"; }

# 8 x 7 cells coloured (c + 2r) mod 5 (no line anywhere); POWER at (4,4), the imp and the gate at the
# cells given.
level() {  # KIND IMP GATE
    local tabs="" tab c r
    for c in $(seq 1 8); do
        for r in $(seq 1 7); do
            case "$c,$r" in
                4,4) tab="{\"Coluna\":4,\"Linha\":4,\"TipoToken\":$1}" ;;
                "$2") tab="{\"Coluna\":$c,\"Linha\":$r,\"TipoToken\":4}" ;;
                "$3") tab="{\"Coluna\":$c,\"Linha\":$r,\"TipoToken\":3}" ;;
                *) tab="{\"Coluna\":$c,\"Linha\":$r,\"TipoToken\":1,\"Token\":\"token$(( (c + 2 * r) % 5 + 1 ))\"}" ;;
            esac
            tabs="$tabs${tabs:+,}$tab"
        done
    done
    printf '{"BoardGameMode":0,"BoardTabs":[%s],"Info":{"AvailableTokens":["token1","token2","token3","token4","token5"],"MovementsLimit":30},"Objetives":{"Token1":{"Qtde":500,"spriteId":"token1"},"Imp":{"Qtde":1},"Gate":{"Qtde":1}}}\n' "$tabs"
}
printf 'wait 4\ntap 4 4\ntap 4 4\nwait 4\ndump\n' > "$tmp/fire.txt"

# name, kind, imp, gate
while read -r name kind imp gate; do
    level "$kind" "$imp" "$gate" > "$tmp/$name.txt"
    out="$("$bin" --headless --level-file "$tmp/$name.txt" --seed 5 --script "$tmp/fire.txt" --save-dir "$tmp/s-$name")" ||
        fail "$name: the play exits $?"
    goals="$(field "$out" objectives)"
    for goal in Imp Gate; do
        printf '%s' "$goals" | grep -q "\"name\": \"$goal\", \"qtde\": 1, \"done\": 1" ||
            fail "$name: the $goal struck by the power-up is not counted once: $goals"
    done
    printf '%s' "$out" | grep -q '"kind":"Imp"' && fail "$name: the imp survived: $out"
    printf '%s' "$out" | grep -q '"kind":"Gate"' && fail "$name: the gate survived: $out"
    for sound in sfx_imp_kill sfx_wood_squeak; do
        [ "$(printf '%s' "$out" | grep -o "\"$sound\"" | wc -l)" = 1 ] || fail "$name: $sound not played once: $out"
    done
done <<'CASES'
row-rocket 17 2,4 7,4
column-rocket 16 4,2 4,6
fire-cross 15 4,2 6,4
CASES
echo "ok"
