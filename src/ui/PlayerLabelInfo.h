// Which piece of the player's progress a PlayerLabel shows.
#pragma once

namespace mw {

enum class PlayerLabelInfo {
    Level = 0,
    Score = 1,
    Gold = 2,
    LevelFormatted = 3,
    Diamond = 4,
    DiamondNoIcon = 5
};

}  // namespace mw
