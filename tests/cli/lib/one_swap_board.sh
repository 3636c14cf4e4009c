# A level for the outside checks, sourced by the scripts beside this folder.
# one_swap_board MODE MOVES TIME GOAL: 8 x 7 cells coloured (c + 2r) mod 5, no line anywhere but for one
# swap: (3,1) with (4,1) lines up three token1 at (1..3, 1); the goal is GOAL token1. ROCKETS="c,r …"
# puts row rockets (kind 17) at those cells.
one_swap_board() {
    local tabs="" tab c r k at
    for c in $(seq 1 8); do
        for r in $(seq 1 7); do
            k=$(( (c + 2 * r) % 5 + 1 ))
            [ "$r" = 1 ] && case "$c" in 1 | 2 | 4) k=1 ;; 3) k=3 ;; esac
            tab="{\"Coluna\":$c,\"Linha\":$r,\"TipoToken\":1,\"Token\":\"token$k\"}"
            for at in ${ROCKETS:-}; do
                [ "$c,$r" = "$at" ] && tab="{\"Coluna\":$c,\"Linha\":$r,\"TipoToken\":17}"
            done
            tabs="$tabs${tabs:+,}$tab"
        done
    done
    printf '{"BoardGameMode":%s,"BoardTabs":[%s],"Info":{"AvailableTokens":["token1","token2","token3","token4","token5"],"MovementsLimit":%s,"TimeLimit":%s},"Objetives":{"Token1":{"Qtde":%s,"spriteId":"token1"}}}\n' \
        "$1" "$tabs" "$2" "$3" "$4"
}
