// A breathing scale: grows and shrinks between MinValue and MaxValue on the chosen axes.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace mw {

class ScaleUpDown : public Component {
  public:
    float MinValue = 0.9f;
    float MaxValue = 1.f;
    float Speed = 1.f;  // scale units per second
    bool ScaleX = true, ScaleY = true, ScaleZ = true;
    bool PadraoMin = false;  // rest at the minimum instead of the maximum
    bool Active = true;      // false: stays at the rest scale
    Vec3 Scale;
    float ScaleAnim = 1.f;

    // Back to the rest scale (also applied when created).
    void ResetScale();

  protected:
    void OnCreate() override;
    void Update(float dt) override;

  private:
    void Apply();
    int UpDown = 0;  // 0 growing, 1 shrinking
};

}  // namespace mw
