// The item catalogue.
#include "school/SchoolItems.h"

namespace mw {

// Coins come from gold tiles (50 each) and chests (2000 each) only: over the shipped levels a won
// level brings about 150 coins, so the whole set, 15000 coins, takes about a hundred won levels. Each
// price is within reach a few levels after its group opens; rewards stay small beside the diamond shop.
const std::vector<SchoolItemInfo>& SchoolItemCatalogue() {
    static const std::vector<SchoolItemInfo> items = {
        {"pumpkin", 600, 5, true, 0},   {"skull", 1100, 8, false, 1},  {"hat", 1500, 10, false, 1},
        {"hand", 2000, 12, false, 2},   {"broom", 2500, 15, false, 3}, {"cauldron", 3200, 20, false, 4},
        {"coffin", 4100, 30, false, 5},
    };
    return items;
}

const SchoolItemInfo* FindSchoolItem(const std::string& name) {
    for (const SchoolItemInfo& i : SchoolItemCatalogue())
        if (name == i.Name) return &i;
    return nullptr;
}

}  // namespace mw
