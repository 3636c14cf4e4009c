// The twelve goal counters of a level, in level-file order.
#pragma once

#include "level/BoardObjective.h"

namespace mw {

struct BoardObjectives {
    BoardObjectives() { Start(); }

    BoardObjective GoldTile;
    BoardObjective Token1;
    BoardObjective Token2;
    BoardObjective Token3;
    BoardObjective Token4;
    BoardObjective Token5;
    BoardObjective Gate;
    BoardObjective Chain;
    BoardObjective Ice;
    BoardObjective Rock;
    BoardObjective Imp;
    BoardObjective Metal;

    // Every counter is met; a goal without a panel entry counts as met.
    bool Completed() const;
    // Reward weights: 2 for the gold tiles, 1 for the rest.
    void Start();
};

}  // namespace mw
