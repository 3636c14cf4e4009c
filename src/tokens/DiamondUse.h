// The diamond-spend effect: shows diamonds leaving the purse (the caller deducts them).
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace mw {

class Label;

class DiamondUse : public Component {
  public:
    Label* label = nullptr;
    float Diamonds = 0;

    static DiamondUse* Spawn(float _coin, Vec3 _position);
    void Animate(float diamonds);

    static void BuildTemplate(GameObject& o);

  protected:
    void OnSpawned() override;
};

}  // namespace mw
