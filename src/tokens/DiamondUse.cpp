// Showing diamonds spent.
#include "tokens/DiamondUse.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Label.h"
#include "platform/Pool.h"
#include "platform/Sprite.h"
#include "platform/Tween.h"
#include "tokens/ScoreEffect.h"
#include "tokens/TokenServices.h"

namespace mw {

void DiamondUse::BuildTemplate(GameObject& o) {
    auto* fx = o.AddComponent<DiamondUse>();
    GameObject* icon = o.GetEngine().CreateObject("icon", &o);
    icon->localPosition = {-40, 0, 0};
    icon->AddComponent<Sprite>("prefab_diamonduse", 10);
    GameObject* l = o.GetEngine().CreateObject("label", &o);
    fx->label = l->AddComponent<Label>("", 36.0f);
    fx->label->color = Color::Hex(0x7fd8ff);
    // Applied after both children exist, so that they get the layer as well.
    SetLayerRecursive(&o, "UIGlobal");
}

// Purely visual: no profile or statistic is changed here, and a null result means that nothing is
// shown.
DiamondUse* DiamondUse::Spawn(float _coin, Vec3 _position) {
    GameObject* o = SpawnEffect("prefab_diamonduse", _position);
    DiamondUse* fx = o ? o->GetComponent<DiamondUse>() : nullptr;
    if (fx) fx->Animate(_coin);
    return fx;
}

void DiamondUse::Animate(float diamonds) {
    GameObject* o = gameObject();
    auto& tw = engine().Tweens();
    const float d = LooksRandomRange(1.0f, 1.5f);
    Diamonds = diamonds;
    if (label) label->SetText("-" + ShortNumber(diamonds));
    tw.MoveLocalY(o, 20 + 50 * d, d).SetRelative();
    tw.Scale(o, {0.75f, 0.75f, 0.75f}, 0.5f * d).SetEase(Ease::OutBack).SetDelay(0.1f * d);
    // The last tween to end, so the object goes back to its pool here.
    tw.Scale(o, {0, 0, 1}, 0.2f * d).SetEase(Ease::InBack).SetDelay(d).OnComplete([o] {
        if (Pool* pool = o->OwnerPool()) pool->Despawn(o);
    });
}

// A reused effect starts with an opaque label, whatever its previous life left.
void DiamondUse::OnSpawned() {
    if (label) label->SetAlpha(1);
}

}  // namespace mw
