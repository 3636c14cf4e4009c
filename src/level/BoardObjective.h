// One goal counter of a level: how many pieces of one kind to clear.
#pragma once

#include <string>

namespace mw {

class LevelObjective;

// The twelve board goals, as the editor selects a counter.
enum class BoardObjectiveType : int {
    GoldenTile = 0,
    Token1 = 1,
    Token2 = 2,
    Token3 = 3,
    Token4 = 4,
    Token5 = 5,
    Gate = 6,
    Chain = 7,
    Rock = 8,
    Imp = 9,
    Metal = 10,
    Ice = 11,
};

struct BoardObjective {
    int Qtde = 0;          // 0 = the level has no such goal
    std::string spriteId;  // colour sprite for Token1..Token5, "" otherwise
    // Not written to level files.
    mw::LevelObjective* LevelObjective = nullptr;  // the goal panel's entry; none when Qtde was 0
    int QtdeCompleted = 0;
    int GoldValue = 1;

    bool Exists() const { return Qtde > 0; }
    // Only a goal shown on the panel counts cleared pieces.
    bool ExistsAndNotCompleted() const { return LevelObjective && Qtde > 0 && QtdeCompleted < Qtde; }
    // A goal without a panel entry counts as met.
    bool Completed() const { return !LevelObjective || QtdeCompleted >= Qtde; }
    int Gold() const { return Qtde * GoldValue; }
    void Clear() {
        spriteId.clear();
        Qtde = 0;
        QtdeCompleted = 0;
    }
};

}  // namespace mw
