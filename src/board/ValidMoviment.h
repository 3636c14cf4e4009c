// One swap the move finder found: which token moves where, and how many tokens it would line up.
#pragma once

namespace mw {

class BoardTab;

// The direction in which the hinted token moves.
enum class HintArrowDirection { Left = 0, Right = 1, Up = 2, Down = 3 };

struct ValidMoviment {
    BoardTab* Origem = nullptr;   // the token that moves to complete the line
    BoardTab* Destino = nullptr;  // the neighbouring cell it swaps with
    int QtdeMatch = 0;            // tokens of its kind lined up with it once in Destino
    mw::HintArrowDirection HintArrowDirection = mw::HintArrowDirection::Right;
};

}  // namespace mw
