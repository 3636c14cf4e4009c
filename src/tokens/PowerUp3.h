// The rocket of PowerUp03A / PowerUp03B: flies off the board along a row or column, hitting each token once.
#pragma once

#include <vector>
#include "platform/Component.h"

#include "platform/Math.h"
#include "platform/ObjectId.h"
#include "tokens/RockectDirection.h"

namespace mw {

class Board;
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
    void CheckResting() const override;

  private:
    struct Hit {
        ObjectId id;
        float distance;
    };
    // Its place in the board's space.
    Vec3 OnBoard(const Board& b) const;
    // The tokens within half a cell of its path from `before` to `now`, in the board's order.
    void Sweep(const Board& b, Vec3 before, Vec3 now, std::vector<Hit>& hits) const;

    bool flying_ = false;
    bool landed_ = false;  // its flight's tween has ended
    bool havePrevious_ = false;
    Vec3 previous_{};  // board-local position in the last frame; the sweep covers fast frames
};

}  // namespace mw
