// The root of an interface: the engine's canvas (1024 x 768, or grown to the window's shape) drawn over
// the world.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace mw {

class Graphic;

// Every UIRect below the Canvas's object lays out in canvas pixels (origin bottom-left, y up). Canvases
// draw after the world, lower sortingOrder first; within one canvas, in tree order (a parent before its
// children, earlier siblings first), so what is drawn last is on top and takes the pointer first.
class Canvas : public Component {
  public:
    int sortingOrder = 0;

    // The active and enabled graphics of this canvas in drawing order.
    std::vector<Graphic*> DrawOrder() const;
    // The topmost object under a canvas point that takes the pointer, or nullptr.
    GameObject* Raycast(Vec2 canvasPoint) const;

    Canvas* AsCanvas() final { return this; }

  protected:
    // The canvas answers the engine's pointer routing while it is enabled.
    void OnEnable() override;
    void OnDisable() override;

  private:
    // One step of the pointer's walk: an object (`graphic` null; `end` is where its subtree's steps
    // end) or one of its graphics.
    struct HitStep {
        const GameObject* object;
        const Graphic* graphic;
        uint32_t end;
    };
    // Enabled canvases of every engine, in the order they were enabled.
    static std::vector<Canvas*>& EnabledCanvases();
    int raycaster_ = 0;
    // The tree's walk in the pointer's order, flattened while the tree keeps its shape (its root's
    // ShapeStamp); what each step reads (activity, enabling, rectangles) is read at each question.
    mutable std::vector<HitStep> hitSteps_;
    mutable const GameObject* hitStepsRoot_ = nullptr;
    mutable uint64_t hitStepsStamp_ = 0;
};

}  // namespace mw
