// The comet a PowerUp01 sends to each diagonal target; on arrival the target is struck.
#pragma once

#include "platform/Component.h"
#include "platform/ObjectId.h"

namespace mw {

class GameObject;
class Token;

class ExplodePowerUp01Trail : public Component {
  public:
    Token* TokenDestino = nullptr;

    static ExplodePowerUp01Trail* Spawn(Token* Origem, Token* Destino);
    void Kill(Token* destino);
    void KillToken();

    static void BuildTemplate(GameObject& o);

  private:
    ObjectId destinoId_;  // the target's life when the trail left; a reused object is not struck
};

}  // namespace mw
