// The token-side templates of "BoardItems".
#include "tokens/TokenTemplates.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Pool.h"
#include "platform/Sprite.h"
#include "tokens/CoinBonus.h"
#include "tokens/DiamondUse.h"
#include "tokens/GoldTokenFound.h"
#include "tokens/ScoreEffect.h"
#include "tokens/Token.h"

namespace mw {

namespace {

// A short flash where a matched token was; it removes itself (the pool's delayed despawn).
class TokenMatchEffect : public Component {
  protected:
    void OnSpawned() override {
        GameObject* o = gameObject();
        o->localScale = {0.6f, 0.6f, 1};
        if (auto* s = o->GetComponent<Sprite>()) s->color = Color{1, 1, 1, 0.9f};
        engine().Tweens().Scale(o, {1.4f, 1.4f, 1}, 0.4f).SetEase(Ease::OutSine);
        engine().Tweens().Fade(o, 0, 0.4f);
        if (Pool* pool = o->OwnerPool()) pool->Despawn(o, 0.45f);
    }
};

void Add(Pool& pool, const char* name, Pool::Builder b) {
    if (!pool.HasTemplate(name)) pool.RegisterTemplate(name, std::move(b));
}

}  // namespace

void RegisterTokenTemplates(Pool& pool) {
    Add(pool, "Token", [](GameObject& o) { Token::BuildTemplate(o); });
    Add(pool, "TokenMatchEffect", [](GameObject& o) {
        o.layer = "Board";
        o.AddComponent<Sprite>("TokenMatchEffect", 100);
        o.AddComponent<TokenMatchEffect>();
    });
    Add(pool, "prefab_score", [](GameObject& o) { ScoreEffect::BuildTemplate(o); });
    Add(pool, "prefab_coinbonus", [](GameObject& o) { CoinBonus::BuildTemplate(o); });
    Add(pool, "prefab_diamonduse", [](GameObject& o) { DiamondUse::BuildTemplate(o); });
    Add(pool, "GoldTokenFound", [](GameObject& o) { GoldTokenFound::BuildTemplate(o); });
}

}  // namespace mw
