// The profile whose score and coins the effects book into: the level scene's, or a test's stand-in.
#pragma once

#include <functional>

namespace mw {

struct PlayerSaveData;

// When set it wins over the level scene's profile (tests book into a record of their own); returning
// null books into the level's statistics only.
extern std::function<PlayerSaveData*()> ActiveProfileSeam;

PlayerSaveData* CurrentActiveProfile();

}  // namespace mw
