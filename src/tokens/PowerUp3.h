// The rocket of PowerUp03A / PowerUp03B: flies off the board along a row or column, hitting each token once.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "tokens/RockectDirection.h"

namespace mw {

class BoardTab;
class GameObject;
class Sprite;
class Token;

class PowerUp3 : public Component {
  public:
    BoardTab* UltimoMatou = nullptr;  // the cell it hit last
    Sprite* sprite = nullptr;

    // Launches a rocket from the cell; the cell's token (the firing power-up) then hits its neighbours.
    static PowerUp3* Spawn(RockectDirection _direction, BoardTab* tab);
    void Fly(RockectDirection _direction);
    // The rocket overlaps a token: clears, breaks or fires it.
    void OnOverlap(Token* other);

    static void BuildTemplate(GameObject& o);

  protected:
    void OnSpawned() override;
    void Update(float dt) override;

  private:
    bool flying_ = false;
    bool havePrevious_ = false;
    Vec3 previous_{};  // board-local position in the last frame; the sweep covers fast frames
};

}  // namespace mw
