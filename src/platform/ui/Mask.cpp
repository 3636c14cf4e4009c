// The clip rectangles of masks through the parent chain.
#include "platform/ui/Mask.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/ui/UIRect.h"

namespace mw {

// Walks from the parent of `o` up to the root and intersects the canvas rectangles of the enabled
// masks that have a UIRect; a mask on `o` itself has no say. Shows tests a point against the
// result.
std::optional<Rect> Mask::ClipFor(const GameObject* o) {
    std::optional<Rect> clip;
    for (const GameObject* a = o ? o->Parent() : nullptr; a; a = a->Parent()) {
        const Mask* mask = a->GetComponent<Mask>();
        const UIRect* rect = a->GetComponent<UIRect>();
        if (!mask || !mask->Enabled() || !rect) continue;
        const Rect r = rect->CanvasRect();
        if (!clip) {
            clip = r;
            continue;
        }
        const float x0 = std::max(clip->x, r.x), y0 = std::max(clip->y, r.y);
        const float x1 = std::min(clip->x + clip->w, r.x + r.w), y1 = std::min(clip->y + clip->h, r.y + r.h);
        // Masks that do not overlap give a size of 0, not a negative one: spans 0..10 and 20..30
        // give x 20, w 0.
        clip = Rect{x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
    }
    return clip;
}

bool Mask::Shows(const GameObject* o, Vec2 canvasPoint) {
    const std::optional<Rect> clip = ClipFor(o);
    return !clip || (clip->w > 0 && clip->h > 0 && clip->Contains(canvasPoint));
}

}  // namespace mw
