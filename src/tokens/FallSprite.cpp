// Debris motion and fade.
#include "tokens/FallSprite.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Pool.h"
#include "platform/Sprite.h"
#include "tokens/TokenServices.h"

namespace mw {

void FallSprite::OnCreate() {
    sprite = gameObject()->GetComponent<Sprite>();
}

// Resets colour, scale and clock, since a pooled piece returns faded and scaled. The second scale
// tween is delayed by 0.3 s, exactly the length of the first.
void FallSprite::OnSpawned() {
    if (!sprite) sprite = gameObject()->GetComponent<Sprite>();
    GameObject* o = gameObject();
    if (sprite) sprite->color = Color{1, 1, 1, 1};
    o->localScale = {1, 1, 1};
    SpeedX = static_cast<float>(LooksRandomRange(-150, 150));
    SpeedY = LooksRandomRange(220.0f, 330.0f);
    auto& tw = engine().Tweens();
    tw.Scale(o, {0.7f, 0.7f, 0.7f}, 0.3f).SetEase(Ease::InSine);
    tw.Scale(o, {1.1f, 1.1f, 1.1f}, 0.5f).SetEase(Ease::OutSine).SetDelay(0.3f);
    TickTime = 0;
}

void FallSprite::Update(float dt) {
    GameObject* o = gameObject();
    TickTime += dt;
    // The vertical speed stays constant for the first half second; AccelY acts after that.
    if (TickTime >= 0.5f) SpeedY += AccelY * dt;
    Vec3 p = o->Position();
    p.x += SpeedX * dt;
    p.y += SpeedY * dt;
    o->SetPosition(p);
    if (!sprite) return;
    const float a = sprite->color.a;
    // The step grows as alpha falls: alpha squared drops by about dt / 3, so a full fade takes
    // roughly 3 s. The test for a > 0 avoids dividing by zero.
    const float next = a > 0 ? std::clamp(a - dt / (6 * a), 0.0f, a) : 0.0f;
    sprite->color.a = next;
    if (next <= 0)
        if (Pool* pool = o->OwnerPool(); pool && pool->IsSpawned(o)) pool->Despawn(o);
}

}  // namespace mw
