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
    const std::string text = std::to_string(std::lround(CurrentValue));
    if (label->Text() != text) label->SetText(text);
}

}  // namespace mw
