// The story dialogs a profile has already seen.
#pragma once

#include <string>
#include <vector>

namespace mw {

struct PlayerDialog {
    std::vector<std::string> Dialogs;  // keys such as "dialog26"

    template <class V>
    void Fields(V& v) {
        v("Dialogs", Dialogs);
    }
};

}  // namespace mw
