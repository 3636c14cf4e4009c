// The active player's saved purse as the score and coin effects book into it; empty until profiles exist.
#pragma once

#include <functional>

namespace mw {

struct ActiveProfile {
    int* Score = nullptr;  // PlayerSaveData.Score of the active profile
    int* Gold = nullptr;   // PlayerSaveData.Gold
};

// Set by whoever owns the profiles (the application controller); unset or returning null pointers
// books into the level's statistics only.
extern std::function<ActiveProfile()> ActiveProfileSeam;

ActiveProfile CurrentActiveProfile();

}  // namespace mw
