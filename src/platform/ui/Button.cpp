// Button clicks.
#include "platform/ui/Button.h"

namespace mw {

void Button::Click() {
    if (!IsInteractable()) return;
    // A copy: an action may add or clear listeners (a dialog rebinding its buttons).
    std::vector<Action> actions = onClick_;
    for (Action& a : actions)
        a();
}

void Button::OnPointerClick(const PointerEvent&) {
    Click();
}

}  // namespace mw
