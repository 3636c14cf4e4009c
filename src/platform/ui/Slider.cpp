// Slider values, pointer dragging and the fill and handle it moves.
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/ui/UIRect.h"

namespace mw {

// Holds a value within its limits and mirrors it in the anchors of the fill and the handle.
// Pointer positions become a fraction of the track, then a value, and end up here, where the value
// is stored and shown before the listeners are called.
void Slider::SetValue(float v, bool notify) {
    // std::clamp needs its bounds in order, and minValue may be the larger one.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    if (v == value_) {
        // The limits or the rectangles may have changed even though the value has not.
        UpdateVisuals();
        return;
    }
    value_ = v;
    UpdateVisuals();
    if (!notify) return;
    // Calling from a copy lets a listener add another without upsetting the loop.
    std::vector<Listener> listeners = onValueChanged_;
    for (Listener& l : listeners)
        l(value_);
}

float Slider::NormalizedValue() const {
    // Equal limits would divide by zero.
    if (maxValue == minValue) return 0.f;
    return Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float t, bool notify) {
    SetValue(Lerp(minValue, maxValue, Clamp01(t)), notify);
}

void Slider::UpdateVisuals() {
    const float t = NormalizedValue();
    const bool horizontal = direction == SliderDirection::LeftToRight;
    if (fillRect) {
        fillRect->anchorMin = {0.f, 0.f};
        fillRect->anchorMax = horizontal ? Vec2{t, 1.f} : Vec2{1.f, t};
    }
    if (handleRect) {
        const Vec2 at = horizontal ? Vec2{t, 0.5f} : Vec2{0.5f, t};
        handleRect->anchorMin = handleRect->anchorMax = at;
        handleRect->anchoredPosition = {};
    }
}

void Slider::OnEnable() {
    UpdateVisuals();
}

void Slider::SetFromPointer(Vec2 p) {
    const UIRect* rect = gameObject()->GetComponent<UIRect>();
    if (!rect || !IsInteractable()) return;
    const Rect r = rect->CanvasRect();
    // On a track from x 100, 200 wide, a pointer at 150 gives 0.25; positions beyond the ends are
    // clamped by SetNormalizedValue.
    const float t = direction == SliderDirection::LeftToRight ? (r.w > 0 ? (p.x - r.x) / r.w : 0.f)
                                                              : (r.h > 0 ? (p.y - r.y) / r.h : 0.f);
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEvent& e) {
    Selectable::OnPointerDown(e);
    SetFromPointer(e.position);
}

void Slider::OnPointerDrag(const PointerEvent& e) {
    SetFromPointer(e.position);
}

}  // namespace mw
