#!/usr/bin/env bash
# Headless dumps of goals and cell fields: a match beside a rock cracks it, counters and flags show.
set -u
bin="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Dragging (3,1) onto (3,2) lines up three of token1 above a rock; (1,3) is a gold tile and (3,3)
# belongs to lock group 2.
cat > "$tmp/rock.txt" <<'LEVEL'
{"BoardGameMode":0,"BoardTabs":[
 {"Coluna":1,"Linha":1,"TipoToken":1,"Token":"token1"},{"Coluna":1,"Linha":2,"TipoToken":2},
 {"Coluna":1,"Linha":3,"TipoToken":1,"Token":"token3","TokenSpecial":1},
 {"Coluna":2,"Linha":1,"TipoToken":1,"Token":"token1"},{"Coluna":2,"Linha":2,"TipoToken":1,"Token":"token4"},
 {"Coluna":2,"Linha":3,"TipoToken":1,"Token":"token5"},
 {"Coluna":3,"Linha":1,"TipoToken":1,"Token":"token2"},{"Coluna":3,"Linha":2,"TipoToken":1,"Token":"token1"},
 {"Coluna":3,"Linha":3,"TipoToken":1,"Token":"token3","Locked":2}],
 "Info":{"AvailableTokens":["token1","token2","token3","token4","token5"],"MovementsLimit":10},
 "Objetives":{"Rock":{"Qtde":1},"GoldTile":{"Qtde":1}}}
LEVEL
cat > "$tmp/play.txt" <<'SCRIPT'
wait 0.5
dump
drag 3 1 3 2
wait 2
dump
SCRIPT
out="$("$bin" --headless --level-file "$tmp/rock.txt" --seed 3 --script "$tmp/play.txt" --save-dir "$tmp/save")"
rc=$?
[ "$rc" = 0 ] || fail "a good play exits $rc"
first="$(printf '%s\n' "$out" | sed -n 1p)"
second="$(printf '%s\n' "$out" | sed -n 2p)"
for key in '"objectives":\[{"name":"GoldTile","qtde":1,"done":0},{"name":"Rock","qtde":1,"done":0}\]' \
    '"completed":false' '{"c":1,"r":3,"kind":"Token","sprite":"token3","trap":"None","gold":1,"locked":0}' \
    '{"c":3,"r":3,[^}]*"gold":0,"locked":2}' '{"c":1,"r":2,"kind":"Rock","sprite":"rock_01"'; do
    printf '%s' "$first" | grep -q "$key" || fail "first dump lacks $key: $first"
done
for key in '{"c":1,"r":2,"kind":"Rock","sprite":"rock_02"' 'sfx_rock_break' '"matchs":1'; do
    printf '%s' "$second" | grep -q "$key" || fail "second dump lacks $key: $second"
done
[ -f "$tmp/save/save.sav" ] || fail "the default profile is saved"
echo ok
