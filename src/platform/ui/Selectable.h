// The pointer states shared by buttons, toggles and sliders, and the tint they give their graphic.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace mw {

class Graphic;

class Selectable : public Component {
  public:
    bool interactable = true;
    Graphic* targetGraphic = nullptr;  // tinted by the state; unset: the Graphic on the same object
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Interactable here and in every CanvasGroup above.
    bool IsInteractable() const;
    bool IsPressed() const { return pressed_; }
    bool IsHovered() const { return hovered_; }
    // The colour the renderer multiplies into the target graphic.
    Color CurrentTint() const;
    Graphic* Target() const;

    // The tint a graphic gets from the selectable that targets it (white when none does).
    static Color TintFor(const Graphic& graphic);

    bool HandlesPointer() const override { return true; }

  protected:
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerEnter(const PointerEvent& e) override;
    void OnPointerExit(const PointerEvent& e) override;
    void OnDisable() override;

  private:
    bool pressed_ = false;
    bool hovered_ = false;
};

}  // namespace mw
