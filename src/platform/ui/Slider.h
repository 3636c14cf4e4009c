// A value between a minimum and a maximum, set by dragging along the control.
#pragma once

#include <functional>
#include <vector>

#include "platform/ui/Selectable.h"

namespace mw {

class UIRect;

enum class SliderDirection { LeftToRight, BottomToTop };

class Slider : public Selectable {
  public:
    using Listener = std::function<void(float)>;

    float minValue = 0.f;
    float maxValue = 1.f;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    UIRect* fillRect = nullptr;    // stretched from the start to the value
    UIRect* handleRect = nullptr;  // anchored at the value

    float Value() const { return value_; }
    // Clamped (and rounded with wholeNumbers); listeners hear only real changes, and only when notify is set.
    void SetValue(float v, bool notify = true);
    // 0..1 along the track.
    float NormalizedValue() const;
    void SetNormalizedValue(float t, bool notify = true);
    void AddListener(Listener listener) { onValueChanged_.push_back(std::move(listener)); }

  protected:
    void OnEnable() override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerDrag(const PointerEvent& e) override;

  private:
    void SetFromPointer(Vec2 canvasPoint);
    void UpdateVisuals();
    float value_ = 0.f;
    std::vector<Listener> onValueChanged_;
};

}  // namespace mw
