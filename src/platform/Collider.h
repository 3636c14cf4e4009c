// Box collider: the area picking and the camera raycaster test against.
#pragma once

#include <cmath>

#include "Component.h"
#include "GameObject.h"
#include "Math.h"

namespace mw {

// An axis-aligned box in the object's local space (so it turns and scales with the object).
class BoxCollider final : public Component {
  public:
    Vec2 size{1.f, 1.f};
    Vec2 offset;

    BoxCollider() = default;
    explicit BoxCollider(Vec2 boxSize, Vec2 boxOffset = {}) : size(boxSize), offset(boxOffset) {}

    bool ContainsWorld(Vec2 world) const {
        const Vec3 local = gameObject()->InverseTransformPoint(Vec3(world));
        return std::fabs(local.x - offset.x) <= size.x * 0.5f &&
               std::fabs(local.y - offset.y) <= size.y * 0.5f;
    }

    BoxCollider* AsBoxCollider() final { return this; }

  protected:
    // The engine's pick walks only the colliders that are active and enabled: a board keeps a
    // disabled one on every cell, which the pointer would otherwise look at every frame.
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace mw
