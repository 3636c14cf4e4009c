// The power-up carriers and their bursts, built once per pooled object.
#include "tokens/PowerUpTemplates.h"

#include "platform/GameObject.h"
#include "platform/Pool.h"
#include "platform/Sprite.h"
#include "tokens/BlastEffect.h"
#include "tokens/BombParticle.h"
#include "tokens/ExplodePowerUp01Trail.h"
#include "tokens/ParticleBurst.h"
#include "tokens/PowerUp3.h"

namespace mw {

namespace {

// Gives the pool a builder for each power-up carrier and explosion, skipping names it already has.
// The rocket, the trail and the bomb are built by their own classes, while the three explosions
// share Blast and differ in pictures, spark settings and timings.
void AddPowerUpTemplate(Pool& pool, const char* name, Pool::Builder b) {
    if (!pool.HasTemplate(name)) pool.RegisterTemplate(name, std::move(b));
}

void Blast(GameObject& o, const char* sprite, float from, float to, float seconds, float removeAfter,
           const ParticleBurst::Settings& sparks) {
    // Set before the burst is built, because ParticleBurst::Build copies the layer to its
    // particles.
    o.layer = "Board";
    o.AddComponent<Sprite>(sprite, 120);
    // The sparks keep the default sorting order 101, so they lie under the picture at 120.
    ParticleBurst::Build(o, sparks);
    auto* b = o.AddComponent<BlastEffect>();
    b->startScale = from;
    b->endScale = to;
    b->seconds = seconds;
    b->removeAfter = removeAfter;
}

}  // namespace

void RegisterPowerUpTemplates(Pool& pool) {
    // The key has to match the name PowerUp3::Spawn asks for.
    AddPowerUpTemplate(pool, "Rocket", [](GameObject& o) { PowerUp3::BuildTemplate(o); });
    AddPowerUpTemplate(pool, "ExplodePowerUp1Trail",
                       [](GameObject& o) { ExplodePowerUp01Trail::BuildTemplate(o); });
    AddPowerUpTemplate(pool, "BombParticle", [](GameObject& o) { BombParticle::BuildTemplate(o); });
    AddPowerUpTemplate(pool, "BombParticleExplode", [](GameObject& o) {
        ParticleBurst::Settings s;
        s.sprite = "ParticleEmber";
        s.count = 8;
        s.speed = 140;
        s.lifetime = 0.6f;
        s.gravity = 200;
        s.color = Color::Hex(0xffd36a);
        Blast(o, "BombParticleExplode", 0.5f, 1.2f, 0.45f, 0, s);  // the bomb returns it after 3 s
    });
    AddPowerUpTemplate(pool, "ExplodePowerUp1", [](GameObject& o) {
        ParticleBurst::Settings s;
        s.sprite = "ParticleSpark";
        s.count = 10;
        s.speed = 160;
        s.lifetime = 0.6f;
        // Gravity stays at its default 0, so these sparks fly straight.
        s.color = Color::Hex(0xe8fbff);
        // The 0.7 s before removal outlasts the 0.6 s sparks; raise it along with their lifetime.
        Blast(o, "ExplodePowerUp1", 0.3f, 1.4f, 0.5f, 0.7f, s);
    });
    AddPowerUpTemplate(pool, "ExplodePowerUp2", [](GameObject& o) {
        ParticleBurst::Settings s;
        s.sprite = "ParticleEmber";
        s.count = 12;
        s.speed = 220;
        s.lifetime = 0.7f;
        // Over the 0.7 s life this adds 105 units per second downwards, against starting speeds of
        // 132 to 220.
        s.gravity = 150;
        s.color = Color::Hex(0xff7a1f);
        Blast(o, "ExplodePowerUp2", 0.4f, 1.5f, 0.5f, 0.8f, s);
    });
}

}  // namespace mw
