// The twelve goal counters of a level, in level-file order.
#pragma once

#include "level/BoardObjective.h"

namespace mw {

struct BoardObjectives {
    BoardObjectives() { GoldTile.GoldValue = 2; }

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

    // Every goal with a count is reached; a level without goals is complete at once. The goal panel
    // (a later piece) refines this with its own entries.
    bool Completed() const;
};

}  // namespace mw
