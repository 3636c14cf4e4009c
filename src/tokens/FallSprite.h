// Falling debris carried by effect templates: thrown sideways and up, then falls and fades.
#pragma once

#include "platform/Component.h"

namespace mw {

class Sprite;

class FallSprite : public Component {
  public:
    float AccelY = 1;  // vertical acceleration; the template sets it (negative pulls down)
    float SpeedX = 0, SpeedY = 0;
    float TickTime = 0;
    Sprite* sprite = nullptr;

  protected:
    void OnCreate() override;
    void OnSpawned() override;
    void Update(float dt) override;
};

}  // namespace mw
