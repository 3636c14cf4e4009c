// The school items the store sells, in shop order, with their prices, rewards and unlock groups.
#pragma once

#include <string>
#include <vector>

namespace mw {

struct SchoolItemInfo {
    const char* Name;      // the item's save key and the stem of its terms and pictures
    int Price;             // coins
    int Reward;            // diamonds given with the purchase
    bool DefaultUnlocked;  // open from the start, in no group
    int Group;             // the story group that opens its padlock (1..5); 0 with DefaultUnlocked
};

// The seven items, in shop order.
const std::vector<SchoolItemInfo>& SchoolItemCatalogue();
// The entry named `name`, or nullptr.
const SchoolItemInfo* FindSchoolItem(const std::string& name);

}  // namespace mw
