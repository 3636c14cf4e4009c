// The coin bonus: the one way coins are given during a level; the purse grows at once, the read-out on
// arrival.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace mw {

class Label;

class CoinBonus : public Component {
  public:
    Label* label = nullptr;
    float Coins = 0;  // the amount this effect is delivering

    static CoinBonus* Spawn(float _coin, Vec3 _position, float Delay = 0,
                            GameObject* getPositionFrom = nullptr);
    void Animate(float coins, float delay, GameObject* getPositionFrom);
    void MoveToInterface();

    static void BuildTemplate(GameObject& o);
};

}  // namespace mw
