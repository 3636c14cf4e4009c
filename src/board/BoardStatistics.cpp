// The counters of one play of a level and its row of the developer log.
#include "board/BoardStatistics.h"

#include <cmath>

#include "board/Board.h"

namespace mw {

void BoardStatistics::AddBonusMultiplier() {
    BonusMultiplier += 1.0f;
    if (Board::board) Board::board->BonusMultiplierTickCount = 0;
}

std::string BoardStatistics::ToExcel(int level, BoardGameMode mode) const {
    const int seconds = static_cast<int>(std::floor(TimePlaying));
    std::string row;
    for (int v : {level, seconds, MovementsOnLevelCompleted, MovementsLeftOnLevelCompleted, Score, 0, Coins,
                  TimeLeftOnLevelCompleted}) {
        row += std::to_string(v);
        row += ',';
    }
    row += mode == BoardGameMode::Timed ? "Timed" : "MovesLimited";
    return row;
}

}  // namespace mw
