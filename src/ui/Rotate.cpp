// Spinning objects.
#include "ui/Rotate.h"

#include <cmath>

#include "platform/GameObject.h"

namespace mw {

void Rotate::OnCreate() {
    baseScale_ = gameObject()->localScale;
}

void Rotate::Update(float dt) {
    GameObject* o = gameObject();
    angles_ = angles_ + RotateDir * dt;
    angles_ = {std::fmod(angles_.x, 360.f), std::fmod(angles_.y, 360.f), std::fmod(angles_.z, 360.f)};
    o->localRotation = std::fmod(o->localRotation + RotateDir.z * dt, 360.f);
    // A turn about y narrows the picture, a turn about x flattens it.
    if (RotateDir.x != 0.f || RotateDir.y != 0.f) {
        o->localScale.x = baseScale_.x * std::cos(angles_.y * kDegToRad);
        o->localScale.y = baseScale_.y * std::cos(angles_.x * kDegToRad);
    }
}

}  // namespace mw
