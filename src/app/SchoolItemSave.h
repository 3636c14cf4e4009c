// The state of one school item in a profile.
#pragma once

#include <string>

namespace mw {

struct SchoolItemSave {
    std::string Item;
    bool Locked = true;
    int Bought = -1;  // -1 = not bought; otherwise the variant chosen in the item store

    template <class V>
    void Fields(V& v) {
        v("Item", Item);
        v("Locked", Locked);
        v("Bought", Bought);
    }
};

}  // namespace mw
