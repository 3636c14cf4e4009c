// What a level books into the active profile: gold tiles, booster rewards, completion. Each change asks
// the controller for a save at the end of the frame.
#pragma once

#include <string>

#include "level/LevelPowerUps.h"

namespace mw {

void RecordGoldCollected(const std::string& key);
bool GoldCollectedBefore(const std::string& key);
// A level item's booster: unlocked, and its stock at least 1 (bought stock is kept).
void GrantLevelItemBooster(LevelPowerUps powerUp);
// Marks the level played as soon as its board starts, whether or not it is ever finished.
void RecordLevelPlayed(int level);
void RecordLevelCompleted(int level);
bool LevelCompletedBefore(int level);

}  // namespace mw
