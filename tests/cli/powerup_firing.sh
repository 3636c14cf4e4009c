#!/usr/bin/env bash
# Headless play of a row rocket: fired by two taps, it clears its whole row with score and costs no move.
set -u
bin="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# 12 x 7 cells coloured (c + 2r) mod 5, so no line forms before or after the row drops; nothing refills;
# a PowerUp03B (kind 17) at (6, 5).
tabs=""
for c in $(seq 1 12); do
    for r in $(seq 1 7); do
        if [ "$c" = 6 ] && [ "$r" = 5 ]; then
            tab="{\"Coluna\":$c,\"Linha\":$r,\"TipoToken\":17}"
        else
            tab="{\"Coluna\":$c,\"Linha\":$r,\"TipoToken\":1,\"Token\":\"token$(( (c + 2 * r) % 5 + 1 ))\""
            [ "$r" = 1 ] && tab="$tab,\"NoSpawn\":true"
            tab="$tab}"
        fi
        tabs="$tabs${tabs:+,}$tab"
    done
done
cat > "$tmp/rocket.txt" <<LEVEL
{"BoardGameMode":0,"BoardTabs":[$tabs],
 "Info":{"AvailableTokens":["token1","token2","token3","token4","token5"],"MovementsLimit":10},
 "Objetives":{"Token1":{"Qtde":100,"spriteId":"token1"}}}
LEVEL
cat > "$tmp/fire.txt" <<'SCRIPT'
wait 1
dump
tap 6 5
tap 6 5
wait 3
dump
SCRIPT
out="$("$bin" --headless --level-file "$tmp/rocket.txt" --seed 5 --script "$tmp/fire.txt" --save-dir "$tmp/save")"
rc=$?
[ "$rc" = 0 ] || fail "the play exits $rc"
first="$(printf '%s\n' "$out" | sed -n 1p)"
second="$(printf '%s\n' "$out" | sed -n 2p)"
tokens() { printf '%s' "$1" | grep -o '"kind":"[A-Za-z0-9]*"' | wc -l; }
[ "$(tokens "$first")" = 84 ] || fail "84 pieces before firing, got $(tokens "$first")"
printf '%s' "$first" | grep -q '{"c":6,"r":5,"kind":"PowerUp03B"' || fail "the rocket power-up stands at (6,5): $first"
[ "$(tokens "$second")" = 72 ] || fail "the whole row of 12 is gone, $(tokens "$second") pieces left"
for key in '"score":330' '"movements":0' '"matchs":0' 'sfx_rocket"' 'sfx_rocket_explode'; do
    printf '%s' "$second" | grep -q "$key" || fail "the dump after firing lacks $key: $second"
done
printf '%s' "$second" | grep -q '"kind":"PowerUp03B"' && fail "the fired power-up is still on the board"

again="$("$bin" --headless --level-file "$tmp/rocket.txt" --seed 5 --script "$tmp/fire.txt" --save-dir "$tmp/save")"
[ "$again" = "$out" ] || fail "a replay with the same seed differs"
echo "ok"
