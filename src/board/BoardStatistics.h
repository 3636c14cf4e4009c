// The counters of one play of a level.
#pragma once

#include <string>

namespace mw {

struct BoardStatistics {
    int Matchs = 0;
    int Movements = 0;
    int Score = 0;
    int Coins = 0;
    float CoinsAnimating = 0;
    int Bomb = 0;
    float TimePlaying = 0;
    float BonusMultiplier = 1.0f;
    int MovementsLeftOnLevelCompleted = 0;
    int MovementsOnLevelCompleted = 0;
    int TimeLeftOnLevelCompleted = 0;
    int TimeOnLevelCompleted = 0;
    bool BoughtExtraMoves = false;
    bool BoughtExtraTime = false;
    bool QuebrouBigRock = false;

    // One more chained match: the multiplier rises and the live board's 3 s reset timer restarts.
    void AddBonusMultiplier();
};

}  // namespace mw
