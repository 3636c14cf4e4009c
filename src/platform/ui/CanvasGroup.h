// Alpha and interactivity for a whole branch of an interface.
#pragma once

#include "platform/Component.h"

namespace mw {

// Groups nest: alphas multiply, and a branch is interactable only if every group above says so.
class CanvasGroup : public Component {
  public:
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;  // false: the branch lets the pointer through

    explicit CanvasGroup(float groupAlpha = 1.f) : alpha(groupAlpha) {}

    // Products and conjunctions over the enabled groups on the object and its ancestors.
    static float AlphaOf(const GameObject* o);
    static bool InteractableAt(const GameObject* o);
    static bool BlocksRaycastsAt(const GameObject* o);
};

}  // namespace mw
