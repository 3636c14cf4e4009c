// Breathing scales.
#include "ui/ScaleUpDown.h"

#include "platform/GameObject.h"
#include "ui/Motion.h"

namespace mw {

void ScaleUpDown::OnCreate() {
    ResetScale();
}

void ScaleUpDown::ResetScale() {
    ScaleAnim = PadraoMin ? MinValue : MaxValue;
    Apply();
}

void ScaleUpDown::Apply() {
    Scale = {ScaleX ? ScaleAnim : 1.f, ScaleY ? ScaleAnim : 1.f, ScaleZ ? ScaleAnim : 1.f};
    gameObject()->localScale = Scale;
}

void ScaleUpDown::Update(float dt) {
    if (!Active || !Motion::Pulses()) {
        // Resting: moving on from the rest scale every frame would only make it tremble.
        ResetScale();
        return;
    }
    ScaleAnim += (UpDown == 1 ? -Speed : Speed) * dt;
    if (ScaleAnim < MinValue) {
        ScaleAnim = MinValue;
        UpDown = 0;
    } else if (ScaleAnim > MaxValue) {
        ScaleAnim = MaxValue;
        UpDown = 1;
    }
    Apply();
}

}  // namespace mw
