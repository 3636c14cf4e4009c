// The token-side templates of "BoardItems".
#include "tokens/TokenTemplates.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Pool.h"
#include "platform/Sprite.h"
#include "tokens/CoinBonus.h"
#include "tokens/DiamondUse.h"
#include "tokens/GoldTokenFound.h"
#include "tokens/ParticleBurst.h"
#include "tokens/PowerUpTemplates.h"
#include "tokens/ScoreEffect.h"
#include "tokens/Token.h"
#include "tokens/TokenMatchScript.h"

namespace mw {

namespace {

// A short flash where a matched token was; its sparkles decide when it goes (TokenMatchScript).
class TokenMatchEffect : public Component {
  protected:
    // Runs for each life of the pooled object. The last life left it at scale 1.4 and fully faded,
    // so scale and colour are reset before the new tweens start from them.
    void OnSpawned() override {
        GameObject* o = gameObject();
        o->localScale = {0.6f, 0.6f, 1};
        if (auto* s = o->GetComponent<Sprite>()) s->color = Color{1, 1, 1, 0.9f};
        engine().Tweens().Scale(o, {1.4f, 1.4f, 1}, 0.4f).SetEase(Ease::OutSine);
        engine().Tweens().Fade(o, 0, 0.4f);
    }
};

void AddTokenTemplate(Pool& pool, const char* name, Pool::Builder b) {
    // The check lets registration run again without replacing a builder the pool already has.
    if (!pool.HasTemplate(name)) pool.RegisterTemplate(name, std::move(b));
}

}  // namespace

void RegisterTokenTemplates(Pool& pool) {
    AddTokenTemplate(pool, "Token", [](GameObject& o) { Token::BuildTemplate(o); });
    // The builder sets up parts that last across lives; what must restart on each spawn belongs in
    // OnSpawned.
    AddTokenTemplate(pool, "TokenMatchEffect", [](GameObject& o) {
        o.layer = "Board";
        o.AddComponent<Sprite>("TokenMatchEffect", 100);
        ParticleBurst::Settings sparks;
        sparks.sprite = "ParticleSpark";
        sparks.count = 6;
        sparks.speed = 90;
        // Longer than the flash's 0.4, so sparks can still be seen after the sprite has faded.
        sparks.lifetime = 0.5f;
        sparks.size = 0.7f;
        sparks.color = Color::Hex(0xfff2c4);
        ParticleBurst::Build(o, sparks);
        o.AddComponent<TokenMatchEffect>();
        o.AddComponent<TokenMatchScript>();
    });
    AddTokenTemplate(pool, "prefab_score", [](GameObject& o) { ScoreEffect::BuildTemplate(o); });
    AddTokenTemplate(pool, "prefab_coinbonus", [](GameObject& o) { CoinBonus::BuildTemplate(o); });
    AddTokenTemplate(pool, "prefab_diamonduse", [](GameObject& o) { DiamondUse::BuildTemplate(o); });
    // These names are the strings passed to SpawnEffect. Change one here alone and the spawn
    // returns null, as KillMetalTile would find with this one.
    AddTokenTemplate(pool, "GoldTokenFound", [](GameObject& o) { GoldTokenFound::BuildTemplate(o); });
    RegisterPowerUpTemplates(pool);
}

}  // namespace mw
