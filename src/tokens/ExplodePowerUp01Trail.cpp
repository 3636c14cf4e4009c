// The trail flies a short curve to its target's cell, bursts there and starts the target's strike.
#include "tokens/ExplodePowerUp01Trail.h"

#include <vector>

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

// The trail starts at the origin token with z lowered by 20, and Kill keeps that z for the whole
// flight.
ExplodePowerUp01Trail* ExplodePowerUp01Trail::Spawn(Token* Origem, Token* Destino) {
    if (!Origem || !Destino) return nullptr;
    Vec3 at = Origem->gameObject()->Position();
    at.z -= 20;
    GameObject* o = SpawnEffect("ExplodePowerUp1Trail", at);
    auto* trail = o ? o->GetComponent<ExplodePowerUp01Trail>() : nullptr;
    if (trail) trail->Kill(Destino);
    return trail;
}

void ExplodePowerUp01Trail::Kill(Token* destino) {
    TokenDestino = destino;
    destinoId_ = destino->gameObject()->Id();
    // The target is marked blocked at launch, 0.4 s before the strike lands.
    destino->SetBlocked("ExploderPowerUp");
    GameObject* o = gameObject();
    const Vec3 from = o->Position();
    // The cell's position is preferred, so a token that is off its cell at this moment doesn't
    // bend the aim; without a cell its own position serves.
    Vec3 to = destino->Anexasdoem() ? destino->Anexasdoem()->gameObject()->Position()
                                    : destino->gameObject()->Position();
    to.z = from.z;
    engine().Tweens().Path(o, {from + Vec3{-5, 20, 0}, to}, 0.4f).SetEase(Ease::InSine).OnComplete([this] {
        KillToken();
    });
}

// Resolving the stored id tells whether the target's life at launch still lasts; if not, the trail
// just ends.
void ExplodePowerUp01Trail::KillToken() {
    GameObject* target = engine().Resolve(destinoId_);
    if (target && TokenDestino) {
        SpawnEffect("ExplodePowerUp1", target->Position());
        // The routine is started on the target, not on the trail, because the trail is despawned a
        // few lines below.
        if (target->ActiveInHierarchy()) TokenDestino->StartRoutine(TokenDestino->KillToken(0.6f, 2));
    }
    TokenDestino = nullptr;
    destinoId_ = {};
    if (Pool* pool = gameObject()->OwnerPool()) pool->Despawn(gameObject());
}

void ExplodePowerUp01Trail::BuildTemplate(GameObject& o) {
    o.layer = "Board";
    o.AddComponent<Sprite>("ExplodePowerUp1Trail", 150);
    o.AddComponent<ExplodePowerUp01Trail>();
    ParticleBurst::Settings s;
    s.sprite = "ParticleSpark";
    s.count = 5;
    s.speed = 40;
    s.lifetime = 0.25f;
    s.size = 0.6f;
    s.color = Color::Hex(0x5fe0ff);
    s.sortingOrder = 149;
    // The sparks loop for as long as the trail flies, one sorting step below its sprite.
    s.loop = true;
    ParticleBurst::Build(o, s);
}

}  // namespace mw
