// The counters of one play of a level.
#pragma once

#include <string>

#include "board/BoardGameMode.h"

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

    // The developer log of completed levels: one row per completion under this header. The last two
    // columns are the seconds left (negative in a moves-limited level) and the level's mode.
    static constexpr const char* kLogFile = "log.csv";
    static constexpr const char* kLogHeader =
        "Level,Time,Movements,Movements Left,Score,Stars,Coins,Time Left,Game Mode";
    static constexpr const char* kLogLineEnd = "\r\n";
    // This play's row of the log, without its line end. Stars are not counted on the board: always 0.
    std::string ToExcel(int level, BoardGameMode mode) const;
};

}  // namespace mw
