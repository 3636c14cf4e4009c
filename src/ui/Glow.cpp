// Pulsing pictures.
#include "ui/Glow.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Sprite.h"
#include "platform/ui/Image.h"
#include "ui/Motion.h"

namespace mw {

void Glow::Start() {
    _sprite = gameObject()->GetComponent<Sprite>();
    _Image = gameObject()->GetComponent<Image>();
    Value = Min;
}

void Glow::Play(float _duration) {
    Value = Min;
    Status = GlowStatus::Indo;
    Duration = _duration;
}

void Glow::Show(bool on) {
    if (_sprite && _sprite->Enabled() != on) _sprite->SetEnabled(on);
    if (_Image && _Image->Enabled() != on) _Image->SetEnabled(on);
}

void Glow::Update(float dt) {
    // Exactly -1 means forever, so it passes here; zero and other negative values hide the
    // picture.
    if (Duration != -1.f && !(Duration > 0.f)) {
        Show(false);
        return;
    }
    Show(true);
    // Stopping at 0 keeps a long frame from carrying the countdown below zero, where -1 would read
    // as forever.
    if (Duration > 0.f) Duration = std::max(0.f, Duration - dt);

    const bool up = Status == GlowStatus::Indo;
    if (!Motion::Pulses()) {
        // Steady at its brightest: still seen, never throbbing.
        Value = Max;
    } else if (GlowTime > 0.f) {
        // The speed depends on 255, not on the range: with GlowTime 1 and dt 0.1 the step is 25.5,
        // so a range of 51 is crossed in 0.2 seconds.
        Value += (up ? 1.f : -1.f) * 255.f / GlowTime * dt;
    } else {
        // No time to sweep in: straight to the end it is heading for.
        Value = up ? Max : Min;
    }
    // Trims the overshoot of the last step, and keeps the bounds valid for clamp even if Min
    // exceeds Max.
    Value = std::clamp(Value, std::min(Min, Max), std::max(Min, Max));
    if (Value >= Max) {
        Status = GlowStatus::Vindo;
    } else if (Value <= Min) {
        Status = GlowStatus::Indo;
    }
    const float alpha = Value / 255.f;
    if (_sprite) _sprite->color.a = alpha;
    if (_Image) _Image->color.a = alpha;
}

}  // namespace mw
