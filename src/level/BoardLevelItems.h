// The ingredients a level asks the player to carry to the bottom of the board.
#pragma once

#include <string>
#include <vector>

namespace mw {

struct BoardLevelItem {
    std::string Item;  // sprite name of the ingredient's picture
    int Qtde = 0;
    int QtdeCompleted = 0;  // not written to level files
};

struct BoardLevelItems {
    std::vector<BoardLevelItem> Items;

    bool Completed() const;
};

}  // namespace mw
