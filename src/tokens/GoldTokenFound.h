// The reward token a broken metal piece throws: shoots up, overshoots its peak, drops while fading.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace mw {

class Sprite;

class GoldTokenFound : public Component {
  public:
    float Accel = 0;  // vertical speed, units per second
    float Lerp = 0;   // fade progress 0..1
    Vec3 OriginalPosition;
    bool PullDown = false;
    float RandomPosition = 0;  // sideways drift factor
    float XRot = 0, YRot = 0;  // spin, degrees per second about x and y
    Sprite* sprite = nullptr;
    float YMax = 0;
    std::string Gold = "GoldTokenFound";  // the two pictures it can show
    std::string Metal = "GoldTokenFound_metal";

    void SetDestino(bool _metal);
    static void BuildTemplate(GameObject& o);

  protected:
    void Update(float dt) override;

  private:
    void Step(float dt);
    bool launched_ = false;
    float xAngle_ = 0, yAngle_ = 0;  // the spin about x and y, drawn as a squash of the picture
};

}  // namespace mw
