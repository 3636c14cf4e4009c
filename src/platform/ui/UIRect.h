// The rectangle of an interface element, anchored in its parent's rectangle.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace mw {

class Canvas;

// Anchors are fractions of the parent's rectangle (the whole canvas for a child of the Canvas object).
// With both anchors at one point the element has the size sizeDelta and its pivot sits anchoredPosition
// away from that point; with anchors apart it stretches, sizeDelta adding to the anchored span. The
// object's localScale scales the element and its children about the pivot; rotation is ignored.
class UIRect : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100.f, 100.f};

    UIRect() = default;
    // A fixed-size element whose centre is at `center` from the parent's centre.
    UIRect(Vec2 center, Vec2 size) : anchoredPosition(center), sizeDelta(size) {}

    // Stretches over the parent's rectangle, inset by `inset` pixels on every side.
    void Stretch(float inset = 0.f);
    // The rectangle in canvas pixels, every scale applied.
    Rect CanvasRect() const;
    // The unscaled width and height.
    Vec2 Size() const;
    // The product of the localScales from the canvas down to this element.
    Vec2 CanvasScale() const;
    bool Contains(Vec2 canvasPoint) const { return CanvasRect().Contains(canvasPoint); }
    Canvas* GetCanvas() const;

    UIRect* AsUIRect() final { return this; }
};

}  // namespace mw
