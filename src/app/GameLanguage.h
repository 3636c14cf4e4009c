// The languages a build can be fixed to; AutoDetect leaves the choice to the player.
#pragma once

namespace mw {

enum class GameLanguage : int {
    AutoDetect = 0,
    English = 1,
    French = 2,
    German = 3,
    Portuguese = 4,
    Spanish = 5,
    Italian = 6,
    Dutch = 7,
    Polish = 8,
    Czech = 9,
    Russian = 10,
    Japanese = 11,
};

}  // namespace mw
