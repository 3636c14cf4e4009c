// The flash's tweens are tied to this life of the object, so a reused effect starts clean.
#include "tokens/BlastEffect.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Pool.h"
#include "platform/Sprite.h"
#include "platform/Tween.h"

namespace mw {

void BlastEffect::OnSpawned() {
    GameObject* o = gameObject();
    o->localScale = {startScale, startScale, 1};
    o->localRotation = 0;
    if (auto* s = o->GetComponent<Sprite>()) s->color = Color{1, 1, 1, 1};
    auto& tw = engine().Tweens();
    tw.Scale(o, {endScale, endScale, 1}, seconds).SetEase(Ease::OutQuad);
    tw.Fade(o, 0, seconds).SetEase(Ease::InQuad);
    if (removeAfter > 0)
        if (Pool* pool = o->OwnerPool()) pool->Despawn(o, removeAfter);
}

}  // namespace mw
