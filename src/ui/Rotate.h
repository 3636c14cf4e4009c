// A constant spin.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace mw {

// Degrees per second about x, y and z. Objects turn about z only; turns about x and y are drawn as
// the squash of the picture they would give seen from the front (cosine of the angle).
class Rotate : public Component {
  public:
    Vec3 RotateDir;

  protected:
    void OnCreate() override;
    void Update(float dt) override;

  private:
    Vec3 angles_;
    Vec3 baseScale_{1.f, 1.f, 1.f};
};

}  // namespace mw
