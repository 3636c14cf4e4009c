// A form's own operations.
#include "app/Dialog.h"

#include <algorithm>

#include "app/Dialogs.h"
#include "platform/GameObject.h"

namespace mw {

// Leaves closing to Dialogs and takes destroyed forms off its stack.
void Dialog::CloseDialog() {
    Dialogs::CloseDialog(this);
}

const std::string& Dialog::Name() const {
    return gameObject()->name;
}

void Dialog::OnDestroy() {
    std::vector<Dialog*>& m = Dialogs::Modals;
    // A form closed earlier is no longer listed, so nothing is erased.
    m.erase(std::remove(m.begin(), m.end(), this), m.end());
}

}  // namespace mw
