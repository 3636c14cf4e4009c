// Letterbox mapping between window pixels and the reference canvas.
#include "platform/ui/Letterbox.h"

#include <algorithm>

namespace mw {

Letterbox Letterbox::Fit(int windowWidth, int windowHeight) {
    Letterbox box;
    box.windowWidth = std::max(1, windowWidth);
    box.windowHeight = std::max(1, windowHeight);
    const float w = static_cast<float>(box.windowWidth);
    const float h = static_cast<float>(box.windowHeight);
    box.scale = std::min(w / kCanvasWidth, h / kCanvasHeight);
    box.offsetX = (w - kCanvasWidth * box.scale) / 2;
    box.offsetY = (h - kCanvasHeight * box.scale) / 2;
    return box;
}

Vec2 Letterbox::WindowToCanvas(float x, float y) const {
    return {(x - offsetX) / scale, kCanvasHeight - (y - offsetY) / scale};
}

Vec2 Letterbox::CanvasToWindow(Vec2 canvas) const {
    return {offsetX + canvas.x * scale, offsetY + (kCanvasHeight - canvas.y) * scale};
}

}  // namespace mw
