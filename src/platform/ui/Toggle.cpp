// Toggle state and its check mark.
#include "platform/ui/Toggle.h"

#include "platform/Graphic.h"

namespace mw {

// Stores a changed state, sets the check mark to match and only then calls the listeners, from a
// copy so that one may add another; clicks come through here too.
void Toggle::SetIsOn(bool on, bool notify) {
    if (on == isOn_) return;
    isOn_ = on;
    ShowCheckmark();
    if (!notify) return;
    std::vector<Listener> listeners = onValueChanged_;
    for (Listener& l : listeners)
        l(isOn_);
}

void Toggle::ShowCheckmark() {
    if (checkmark) checkmark->SetEnabled(isOn_);
}

void Toggle::OnEnable() {
    ShowCheckmark();
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

}  // namespace mw
