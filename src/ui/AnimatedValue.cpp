// Eased number labels.
#include "ui/AnimatedValue.h"

#include <cmath>
#include <string>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Label.h"

namespace mw {

void AnimatedValue::OnCreate() {
    if (!label) label = gameObject()->GetComponent<Label>();
}

void AnimatedValue::SetValue(float _Value) {
    if (!Started) {
        Started = true;
        CurrentValue = Value;
    }
    if (_Value != Value) {
        Value = _Value;
        AnimationTweener.Kill();
        if (CurrentValue != Value) {
            // The tween reads its start when it begins (next frame), i.e. the number shown then.
            AnimationTweener = engine()
                                   .Tweens()
                                   .To(
                                       gameObject()->Id(), [this] { return CurrentValue; },
                                       [this](float v) { CurrentValue = v; }, Value, AnimTime)
                                   .SetEase(Easing);
        }
    }
    ShowCurrent();
}

void AnimatedValue::FixedUpdate(float /*dt*/) {
    ShowCurrent();
}

void AnimatedValue::ShowCurrent() {
    if (!label) return;
    // Asked twice a fixed step; the text is made again only for another whole number.
    const long shown = std::lround(CurrentValue);
    if (!shownKnown_ || shown != shownNumber_) {
        shownText_ = std::to_string(shown);
        shownNumber_ = shown;
        shownKnown_ = true;
    }
    if (label->Text() != shownText_) label->SetText(shownText_);
}

}  // namespace mw
