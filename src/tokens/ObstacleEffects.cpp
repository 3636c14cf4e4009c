// The obstacles' effect templates: a picture that swells and fades over a burst of its pieces.
#include "tokens/ObstacleEffects.h"

#include "level/LevelItemFound.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Pool.h"
#include "platform/Sprite.h"
#include "platform/Tween.h"
#include "tokens/ParticleBurst.h"

namespace mw {

namespace {

constexpr float kBreakSeconds = 0.6f;

// The broken piece's picture swells and fades; the burst throws small copies of it out. It removes
// itself once both are over.
class BreakEffect : public Component {
  protected:
    void OnSpawned() override {
        GameObject* o = gameObject();
        o->localScale = {0.8f, 0.8f, 1};
        if (auto* s = o->GetComponent<Sprite>()) s->color = Color{1, 1, 1, 1};
        engine().Tweens().Scale(o, {1.3f, 1.3f, 1}, kBreakSeconds).SetEase(Ease::OutSine);
        engine().Tweens().Fade(o, 0, kBreakSeconds);
        if (Pool* pool = o->OwnerPool()) pool->Despawn(o, kBreakSeconds + 0.05f);
    }
};

struct BreakLook {
    const char* name;
    int pieces;
    float speed;
    float gravity;
};

const BreakLook kBreaks[] = {
    {"chain_break", 6, 160, 300},     {"ice_break", 8, 200, 200},          {"rock_break", 8, 180, 500},
    {"rock_break_big", 10, 220, 500}, {"rock_break_middle", 14, 260, 400}, {"gate_break", 8, 200, 450},
};

}  // namespace

void RegisterObstacleEffects(Pool& pool) {
    for (const BreakLook& look : kBreaks) {
        if (pool.HasTemplate(look.name)) continue;
        pool.RegisterTemplate(look.name, [look](GameObject& o) {
            o.layer = "Board";
            o.AddComponent<Sprite>(look.name, 100);
            ParticleBurst::Settings s;
            s.sprite = look.name;
            s.count = look.pieces;
            s.speed = look.speed;
            s.gravity = look.gravity;
            s.size = 0.3f;
            s.lifetime = kBreakSeconds;
            ParticleBurst::Build(o, s);
            o.AddComponent<BreakEffect>();
        });
    }
    // The finds are driven by the tweens of the rules that spawn them.
    if (!pool.HasTemplate("KeyFound"))
        pool.RegisterTemplate("KeyFound", [](GameObject& o) {
            o.layer = "Board";
            o.AddComponent<Sprite>("KeyFound", 120);
        });
    if (!pool.HasTemplate("LevelItemFound"))
        pool.RegisterTemplate("LevelItemFound", [](GameObject& o) {
            o.layer = "UIGlobal";
            o.AddComponent<Sprite>("LevelItemFound", 120);
            o.AddComponent<LevelItemFound>();
        });
}

}  // namespace mw
