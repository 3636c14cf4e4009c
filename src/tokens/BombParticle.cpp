// The fire bomb: waits its arm's delay, flies to the target and burns or breaks it on arrival.
#include "tokens/BombParticle.h"

#include "board/BoardTab.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Pool.h"
#include "platform/Sprite.h"
#include "platform/Tween.h"
#include "tokens/ParticleBurst.h"
#include "tokens/Token.h"
#include "tokens/TokenServices.h"

namespace mw {

// BuildTemplate puts the burst on the same object, so it can be looked up once here and kept
// across reuses.
void BombParticle::OnCreate() {
    ParticleSystem = gameObject()->GetComponent<ParticleBurst>();
}

// Undoes what Explode left behind: a pooled bomb comes back with its sprite hidden and Dead set,
// and Update would despawn it again.
void BombParticle::OnSpawned() {
    Dead = false;
    Token = nullptr;
    tokenId_ = {};
    if (auto* s = gameObject()->GetComponent<Sprite>()) s->SetEnabled(true);
}

// The target's position is read now, not after Delay, so the bomb flies to where the token was
// when thrown. The bomb keeps its own z.
void BombParticle::Play(mw::Token* _token, float Delay) {
    Dead = false;
    Token = _token;
    tokenId_ = _token ? _token->gameObject()->Id() : ObjectId{};
    if (!_token) return;
    Vec3 to = _token->gameObject()->Position();
    to.z = gameObject()->Position().z;
    engine().Tweens().Move(gameObject(), to, 0.5f).SetEase(Ease::InSine).SetDelay(Delay).OnComplete([this] {
        Explode();
    });
}

void BombParticle::Explode() {
    if (GameObject* fx = SpawnEffect("BombParticleExplode", gameObject()->Position()))
        if (Pool* pool = fx->OwnerPool()) pool->Despawn(fx, 3);
    // The bomb is hidden but stays spawned, because its embers belong to this object. Update
    // returns it to the pool once they have died out.
    Dead = true;
    if (auto* s = gameObject()->GetComponent<Sprite>()) s->SetEnabled(false);
    if (ParticleSystem) ParticleSystem->Play();
    PlaySfx("sfx_fireburn");
    // The target must still be the life that was thrown at; a despawned and reused object is left alone.
    mw::Token* x = engine().Resolve(tokenId_) ? Token : nullptr;
    Token = nullptr;
    if (!x) return;
    x->Blocked = false;
    // An ordinary token with no obstacle pattern burns. Otherwise its cell is tried first, and
    // Mata runs if QuebraSeTiverAlgo(0) returned false; a target without a cell is left as it is.
    if (x->Info.TipoToken == TipoToken::Token && x->PresoPattern() == TabObstacle::None) {
        x->Burn();
    } else if (BoardTab* cell = x->Anexasdoem(); cell && !cell->QuebraSeTiverAlgo(0)) {
        x->Mata(1, true, true);
    }
}

void BombParticle::Update(float /*dt*/) {
    if (Dead && (!ParticleSystem || !ParticleSystem->IsAlive()))
        if (Pool* pool = gameObject()->OwnerPool()) pool->Despawn(gameObject());
}

void BombParticle::BuildTemplate(GameObject& o) {
    o.layer = "Board";
    o.AddComponent<Sprite>("BombParticle", 150);
    ParticleBurst::Settings s;
    s.sprite = "ParticleEmber";
    s.count = 10;
    s.speed = 110;
    s.lifetime = 0.5f;
    s.gravity = 120;
    s.color = Color::Hex(0xff7a1f);
    s.sortingOrder = 151;
    // The embers must wait for Explode, which plays them on arrival.
    s.playOnSpawn = false;
    ParticleBurst::Build(o, s);
    o.AddComponent<BombParticle>();
}

}  // namespace mw
