// Clips the drawing and the pointer hits of everything below an interface element to its rectangle.
#pragma once

#include <optional>

#include "platform/Component.h"
#include "platform/Math.h"

namespace mw {

// Needs a UIRect on its object. Masks nest (the clip is their intersection); the element's own
// graphics are not clipped, only its descendants', so a scroll view's frame stays whole.
class Mask : public Component {
  public:
    // The canvas rectangle that the enabled masks above `o` leave it, or nothing when none is above.
    // An empty rectangle (w or h 0) means nothing of it shows.
    static std::optional<Rect> ClipFor(const GameObject* o);
    // Whether a canvas point of `o` survives those masks.
    static bool Shows(const GameObject* o, Vec2 canvasPoint);
};

}  // namespace mw
