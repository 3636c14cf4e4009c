// Counting number labels.
#include "ui/labelCounter.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Label.h"
#include "platform/TextFormat.h"

namespace mw {

void labelCounter::OnCreate() {
    if (!label) label = gameObject()->GetComponent<Label>();
}

void labelCounter::Value(float v) {
    _oldvalue = _value;
    _value = v;
    if (!Started) {
        Started = true;
        tween_.Kill();
        Show(v);
        return;
    }
    if (v == _oldvalue) return;
    // A count still running is replaced, and the new one goes on from the number on screen so
    // the label never jumps back.
    const bool counting = tween_.IsActive();
    tween_.Kill();
    if (!counting) shown_ = _oldvalue;
    tween_ = engine().Tweens().To(
        gameObject()->Id(), [this] { return shown_; }, [this](float x) { Show(x); }, v, 1.f);
}

void labelCounter::Show(float x) {
    shown_ = x;
    if (!label) return;
    if (!StringFormat.empty()) {
        label->SetText(FormatNumber(StringFormat, x));
    } else {
        label->SetText(std::to_string(static_cast<long long>(std::ceil(x))));
    }
}

}  // namespace mw
