// The four boosters a player keeps in stock between levels (stored as integers in the save file).
#pragma once

namespace mw {

enum class LevelPowerUps : int {
    Wand = 0,
    Whirlwind = 1,
    Hammer = 2,
    Lightning = 3,
};

}  // namespace mw
