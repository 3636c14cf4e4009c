// Returns the match effect to "BoardItems" once its particles have all faded.
#include "tokens/TokenMatchScript.h"

#include "platform/GameObject.h"
#include "platform/Pool.h"
#include "tokens/ParticleBurst.h"

namespace mw {

void TokenMatchScript::OnCreate() {
    particle = gameObject()->GetComponent<ParticleBurst>();
}

void TokenMatchScript::Update(float /*dt*/) {
    if (particle && particle->IsAlive()) return;
    if (particle) particle->Stop();
    if (Pool* pool = gameObject()->OwnerPool()) pool->Despawn(gameObject());
}

}  // namespace mw
