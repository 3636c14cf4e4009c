// A picture (or a plain coloured box) filling its UIRect, with a fill amount for bars and timers.
#pragma once

#include <string>

#include "platform/Graphic.h"

namespace mw {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

class Image : public Graphic {
  public:
    std::string sprite;  // name in the atlas; empty draws a box of `color`
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.f;    // 0..1 of the picture shown
    bool fillFromEnd = false;  // horizontal: from the right; vertical: from the top; radial: clockwise
    PointerTargetField raycastTarget{this, true};
    bool preserveAspect = false;  // fit the sprite's proportions inside the rectangle
    bool coverAspect = false;     // keep them and cover the rectangle, centred (a full-screen picture)

    Image() = default;
    explicit Image(std::string spriteName, Color tint = Color::White()) : sprite(std::move(spriteName)) {
        color = tint;
    }

    bool TakesPointer() const override { return raycastTarget; }
};

}  // namespace mw
