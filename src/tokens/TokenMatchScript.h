// The sparkle left where a token clears: it returns itself to "BoardItems" once its particles are gone.
#pragma once

#include "platform/Component.h"

namespace mw {

class ParticleBurst;

class TokenMatchScript : public Component {
  public:
    ParticleBurst* particle = nullptr;

  protected:
    void OnCreate() override;
    void Update(float dt) override;
};

}  // namespace mw
