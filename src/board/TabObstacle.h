// What traps a token in its cell, stored by number in level files.
#pragma once

namespace mw {

enum class TabObstacle {
    None = 0,
    Chain = 1,
    Ice = 2,
    BigRock = 3,
};

const char* TabObstacleName(TabObstacle obstacle);

}  // namespace mw
