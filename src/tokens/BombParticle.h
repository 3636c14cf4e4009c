// The fire bomb a PowerUp02 throws at each target of its cross.
#pragma once

#include "platform/Component.h"
#include "platform/ObjectId.h"

namespace mw {

class GameObject;
class ParticleBurst;
class Token;

class BombParticle : public Component {
  public:
    mw::Token* Token = nullptr;
    ParticleBurst* ParticleSystem = nullptr;
    bool Dead = false;

    void Play(mw::Token* _token, float Delay);
    void Explode();

    static void BuildTemplate(GameObject& o);

  protected:
    void OnCreate() override;
    void OnSpawned() override;
    void Update(float dt) override;

  private:
    ObjectId tokenId_;  // the target's life when thrown
};

}  // namespace mw
