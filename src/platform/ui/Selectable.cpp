// Pointer states and tints of interface controls.
#include "platform/ui/Selectable.h"

#include "platform/GameObject.h"
#include "platform/Graphic.h"
#include "platform/ui/CanvasGroup.h"

namespace mw {

// Pointer events set the pressed and hovered flags, and CurrentTint turns them into one colour:
// disabled comes before pressed, and pressed before hovered. TintFor goes the other way, from a
// graphic up the parent chain to the control that targets it.
bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::InteractableAt(gameObject());
}

Color Selectable::CurrentTint() const {
    if (!IsInteractable()) return disabledColor;
    if (pressed_) return pressedColor;
    if (hovered_) return highlightedColor;
    return normalColor;
}

Graphic* Selectable::Target() const {
    return targetGraphic ? targetGraphic : gameObject()->GetComponent<Graphic>();
}

Color Selectable::TintFor(const Graphic& graphic) {
    // The usual set-up: the control sits on the graphic's object or its parent (a slider's handle).
    for (const GameObject* o = graphic.gameObject(); o; o = o->Parent()) {
        for (Selectable* s : o->GetComponents<Selectable>()) {
            // The nearest control that is active and targets this graphic wins; others are passed
            // over.
            if (s->IsActiveAndEnabled() && s->Target() == &graphic) return s->CurrentTint();
        }
    }
    return Color::White();
}

void Selectable::OnPointerDown(const PointerEvent&) {
    // A press that lands while the control is not interactable leaves it unpressed, even if it
    // becomes interactable before the release.
    pressed_ = IsInteractable();
}
void Selectable::OnPointerUp(const PointerEvent&) {
    pressed_ = false;
}
void Selectable::OnPointerEnter(const PointerEvent&) {
    hovered_ = true;
}
void Selectable::OnPointerExit(const PointerEvent&) {
    hovered_ = false;
}

// Otherwise a control disabled in mid-press could come back with its pressed tint.
void Selectable::OnDisable() {
    pressed_ = false;
    hovered_ = false;
}

}  // namespace mw
