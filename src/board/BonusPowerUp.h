// The end-of-level bonus: a picture flies from the moves display to a token and turns it into an on-board
// power-up.
#pragma once

#include "platform/Component.h"
#include "platform/ObjectId.h"
#include "tokens/TipoToken.h"

namespace mw {

class Pool;
class Sprite;
class Token;

class BonusPowerUp : public Component {
  public:
    static constexpr const char* kTemplate = "BonusPowerUp";
    static constexpr float kGrowSeconds = 0.4f;
    static constexpr float kFlightSeconds = 0.5f;

    Token* TokenToTurn = nullptr;
    TipoToken SpawnWhat = TipoToken::PowerUp01;
    Sprite* sprite = nullptr;

    // Flies to `_token` (blocked by the caller) and turns it into `spawn` on arrival, then leaves.
    void Animate(Token* _token, TipoToken spawn);
    // The token becomes the power-up `spawn` in its cell and is free again.
    static void Turn(Token* token, TipoToken spawn);

    static void RegisterTemplate(Pool& pool);

  protected:
    void OnCreate() override;

  private:
    void Arrived(ObjectId token);
};

}  // namespace mw
