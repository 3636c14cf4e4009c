// The ingredients a level asks the player to carry to the bottom of the board.
#pragma once

#include <string>
#include <vector>

namespace mw {

class LevelObjective;

struct BoardLevelItem {
    std::string Item;  // sprite name of the ingredient's picture
    int Qtde = 0;
    // Not written to level files.
    mw::LevelObjective* LevelObjective = nullptr;
    int QtdeCompleted = 0;
};

struct BoardLevelItems {
    std::vector<BoardLevelItem> Items;

    bool Completed() const;
    // The first item of that name, appended with Qtde 0 when there is none.
    BoardLevelItem& GetItem(const std::string& name);
};

}  // namespace mw
