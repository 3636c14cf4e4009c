// A form's own operations.
#include "app/Dialog.h"

#include "app/Dialogs.h"
#include "platform/GameObject.h"

namespace mw {

void Dialog::CloseDialog() {
    Dialogs::CloseDialog(this);
}

const std::string& Dialog::Name() const {
    return gameObject()->name;
}

}  // namespace mw
