// The flight of the metal reward token.
#include "tokens/GoldTokenFound.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Pool.h"
#include "platform/Sprite.h"
#include "tokens/TokenServices.h"

namespace mw {

// Throws a reward token up past a random peak, then lets it drop while it spins and fades.
// SetDestino rolls the random values and starts the flight, and Step advances it each frame until
// Lerp reaches 1, which hands the object back to its pool.
void GoldTokenFound::BuildTemplate(GameObject& o) {
    auto* g = o.AddComponent<GoldTokenFound>();
    g->sprite = o.AddComponent<Sprite>("", 60);
    o.layer = "Board";
}

void GoldTokenFound::SetDestino(bool _metal) {
    GameObject* o = gameObject();
    OriginalPosition = o->Position();
    if (sprite) {
        sprite->sprite = _metal ? Metal : Gold;
        sprite->color = Color{1, 1, 1, 1};
    }
    o->localScale = {1, 1, 1};
    Lerp = 0;
    RandomPosition = static_cast<float>(LooksRandomRange(-40, 40));
    XRot = static_cast<float>(LooksRandomRange(-150, 150));
    YRot = static_cast<float>(LooksRandomRange(-150, 150));
    PullDown = false;
    Accel = 0;
    YMax = o->Position().y + static_cast<float>(LooksRandomRange(50, 150));
    xAngle_ = yAngle_ = 0;
    launched_ = true;
    // Takes the first step at once, so the token already moves in the frame that launches it.
    Step(engine().GetClock().deltaTime);
}

void GoldTokenFound::Update(float dt) {
    if (launched_) Step(dt);
}

void GoldTokenFound::Step(float dt) {
    GameObject* o = gameObject();
    // A rate of 0.2 per second makes the flight last 5 s.
    Lerp += dt * 0.2f;
    if (sprite) sprite->color = Color{1, 1, 1, 1.0f - std::fmin(Lerp, 1.0f)};
    if (Lerp >= 1) {
        launched_ = false;
        if (Pool* pool = o->OwnerPool()) pool->Despawn(o);
        return;
    }
    Vec3 p = o->Position();
    p.x += RandomPosition * dt * 5;
    p.y += Accel * dt;
    o->SetPosition(p);
    xAngle_ += XRot * dt;
    yAngle_ += YRot * dt;
    constexpr float kRad = 3.14159265f / 180.0f;
    o->localScale = {std::cos(yAngle_ * kRad), std::cos(xAngle_ * kRad), 1};
    if (!PullDown) Accel += dt * 2200;
    // Braking acts only above YMax; once back below it, the token keeps the falling speed it has.
    if (p.y > YMax) {
        PullDown = true;
        Accel -= dt * 2720;
    }
}

}  // namespace mw
