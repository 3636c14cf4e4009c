#!/usr/bin/env bash
# Headless play of the four boosters from a profile's stock: each changes the board, takes one and is
# saved; a slot with no stock presses its stock button instead and uses nothing.
set -u
bin="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# 8 x 6 cells without a line but with moves (so the board never reshuffles itself), no refill: what
# a booster removes stays removed, and no line forms when the wand's and the lightning's tokens go.
rows=(42242532 22431132 14432445 43543113 51353351 24421322)
tabs=""
for r in $(seq 1 6); do
    row="${rows[$((r - 1))]}"
    for c in $(seq 1 8); do
        tab="{\"Coluna\":$c,\"Linha\":$r,\"TipoToken\":1,\"Token\":\"token${row:$((c - 1)):1}\",\"NoSpawn\":true}"
        tabs="$tabs${tabs:+,}$tab"
    done
done
cat > "$tmp/level.txt" <<LEVEL
{"BoardGameMode":0,"BoardTabs":[$tabs],
 "Info":{"AvailableTokens":["token1","token2","token3","token4","token5"],"MovementsLimit":10},
 "Objetives":{"Token1":{"Qtde":100,"spriteId":"token1"}}}
LEVEL
mkdir -p "$tmp/save"
printf '%s' '{"playerList":[{"SaveData":{"Name":"P","ShowHelp":false,"PowerUp":[' \
    '{"PowerUp":0,"Unlocked":true,"Qtde":2},{"PowerUp":1,"Unlocked":true,"Qtde":1},' \
    '{"PowerUp":2,"Unlocked":true,"Qtde":0},{"PowerUp":3,"Unlocked":true,"Qtde":1}]}}],"ActivePlayerIndex":0}' \
    > "$tmp/save/save.sav"
cat > "$tmp/play.txt" <<'SCRIPT'
wait 4
dump
booster wand 3 1
wait 2
dump
booster lightning 4 4
wait 3
dump
booster hammer 2 2
wait 1
dump
press Close
wait 1
booster whirlwind
wait 3
dump
SCRIPT
out="$("$bin" --headless --level-file "$tmp/level.txt" --seed 5 --script "$tmp/play.txt" --save-dir "$tmp/save")"
rc=$?
[ "$rc" = 0 ] || fail "the play exits $rc"
line() { printf '%s\n' "$out" | sed -n "$1p"; }
pieces() { printf '%s' "$1" | grep -o '"kind":"Token"' | wc -l; }
stocks() { printf '%s' "$1" | grep -o '"boosters":\[[^]]*\]'; }
expect_stocks() {
    [ "$(stocks "$1")" = "\"boosters\":[{\"name\":\"wand\",\"stock\":$2},{\"name\":\"whirlwind\",\"stock\":$3},{\"name\":\"hammer\",\"stock\":$4},{\"name\":\"lightning\",\"stock\":$5}]" ] ||
        fail "$6: $(stocks "$1")"
}
start="$(line 1)"; wand="$(line 2)"; lightning="$(line 3)"; hammer="$(line 4)"; whirl="$(line 5)"
expect_stocks "$start" 2 1 0 1 "the slots show the profile's stock in order"
[ "$(pieces "$start")" = 48 ] || fail "48 tokens at the start, got $(pieces "$start")"

expect_stocks "$wand" 1 1 0 1 "the wand takes one"
[ "$(pieces "$wand")" = 47 ] || fail "the wand removes one token, $(pieces "$wand") left"
printf '%s' "$wand" | grep -q '"sfx_use_wand"' || fail "no wand sound: $wand"

# The lightning on (4, 4) takes every token of that cell's colour.
colour="$(printf '%s' "$wand" | grep -o '{"c":4,"r":4,"kind":"Token","sprite":"token[0-9]"' | grep -o 'token[0-9]')"
[ -n "$colour" ] || fail "no token at (4, 4) before the lightning: $wand"
same="$(printf '%s' "$wand" | grep -o "\"sprite\":\"$colour\"" | wc -l)"
expect_stocks "$lightning" 1 1 0 0 "the lightning takes one"
[ "$(pieces "$lightning")" = $(( 47 - same )) ] ||
    fail "the lightning removes the $same tokens of $colour, $(pieces "$lightning") left"
printf '%s' "$lightning" | grep -q "\"sprite\":\"$colour\"" && fail "a $colour token is left: $lightning"
printf '%s' "$lightning" | grep -q '"sfx_lightning"' || fail "no lightning sound: $lightning"

expect_stocks "$hammer" 1 1 0 0 "a hammer with no stock is not used"
[ "$(pieces "$hammer")" = "$(pieces "$lightning")" ] || fail "the board changed without a hammer"
[ "$(printf '%s' "$hammer" | grep -o '"dialog":"[A-Za-z]*"')" = '"dialog":"formBuyPowerUp"' ] ||
    fail "the empty hammer slot did not open the booster shop: $(printf '%s' "$hammer" | grep -o '"dialog":[^,]*')"

expect_stocks "$whirl" 1 0 0 0 "the whirlwind takes one"
printf '%s' "$whirl" | grep -q '"sfx_power_tornado"' || fail "no whirlwind: $whirl"
[ "$(pieces "$whirl")" = "$(pieces "$hammer")" ] || fail "the whirlwind removed tokens"

saved="$(grep -o '"PowerUp":\[[^]]*\]' "$tmp/save/save.sav")"
[ "$saved" = '"PowerUp":[{"PowerUp":0,"Unlocked":true,"Qtde":1},{"PowerUp":1,"Unlocked":true,"Qtde":0},{"PowerUp":2,"Unlocked":true,"Qtde":0},{"PowerUp":3,"Unlocked":true,"Qtde":0}]' ] ||
    fail "the save holds the stock left: $saved"

# A booster line that cannot be played names its line.
printf 'wait 1\nbooster broom 3 3\n' > "$tmp/bad.txt"
"$bin" --headless --level-file "$tmp/level.txt" --script "$tmp/bad.txt" --save-dir "$tmp/save" 2> "$tmp/err" >/dev/null
[ "$?" = 2 ] || fail "an unknown booster is refused"
grep -q 'line 2: unknown booster "broom"' "$tmp/err" || fail "the refusal names the line: $(cat "$tmp/err")"
echo ok
