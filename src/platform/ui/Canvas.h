// The root of an interface: the engine's canvas (1024 x 768, or grown to the window's shape) drawn over
// the world.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace mw {

class Graphic;
class UIRect;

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
    // A graphic that may answer the pointer: reached through active objects, enabled, taking the
    // pointer, on an object with a rectangle.
    struct HitCandidate {
        const GameObject* object;
        const UIRect* rect;
        bool operator==(const HitCandidate&) const = default;
    };
    // Enabled canvases of every engine, in the order they were enabled, and a count renewed at every
    // change of that list.
    static std::vector<Canvas*>& EnabledCanvases();
    static uint64_t& EnabledCanvasesVersion();
    // Renews the walk and the candidates when the tree's shape or pointer targets changed.
    void RefreshCandidates() const;
    // The candidates of the kept walk, as the pointer's walk meets them.
    void CollectCandidates(std::vector<HitCandidate>& out) const;
    int raycaster_ = 0;
    // The tree's walk in the pointer's order, flattened while the tree keeps its shape (its root's
    // ShapeStamp), and the graphics of it that may answer while neither that nor the root's
    // PointerStamp changes; what each candidate reads (rectangles, masks, groups) is read at each
    // question.
    mutable std::vector<HitStep> hitSteps_;
    mutable std::vector<HitCandidate> candidates_;
    mutable const GameObject* hitStepsRoot_ = nullptr;
    mutable uint64_t hitStepsStamp_ = 0;
    mutable uint64_t candidatesStamp_ = 0;
};

}  // namespace mw
