// One goal counter of a level: how many pieces of one kind to clear.
#pragma once

#include <string>

namespace mw {

struct BoardObjective {
    int Qtde = 0;          // 0 = the level has no such goal
    std::string spriteId;  // colour sprite for Token1..Token5, "" otherwise
    // Not written to level files.
    int QtdeCompleted = 0;
    int GoldValue = 1;

    bool Exists() const { return Qtde > 0; }
    bool ExistsAndNotCompleted() const { return Exists() && QtdeCompleted < Qtde; }
    bool Completed() const { return QtdeCompleted >= Qtde; }
};

}  // namespace mw
