// Canvas sizes for window shapes, and the mapping between window pixels and the canvas.
#include "platform/ui/Letterbox.h"

#include <algorithm>

namespace mw {

// Sizes a canvas for the window, then places it there. Fit stores one scale and two bar offsets,
// and both point mappings read them, so each undoes the other up to rounding.
Vec2 Letterbox::CanvasSize(CanvasFit fit, int windowWidth, int windowHeight) {
    if (fit == CanvasFit::Letterbox) return {kCanvasWidth, kCanvasHeight};
    const float w = static_cast<float>(std::max(1, windowWidth));
    const float h = static_cast<float>(std::max(1, windowHeight));
    // 1920 x 1080 gives 1.78, within the limits, so the canvas becomes about 1365 x 768.
    const float aspect = std::clamp(w / h, kMinAspect, kMaxAspect);
    // Wider than the reference: the width grows; taller: the height does.
    if (aspect >= kCanvasWidth / kCanvasHeight) return {kCanvasHeight * aspect, kCanvasHeight};
    return {kCanvasWidth, kCanvasWidth / aspect};
}

Letterbox Letterbox::Fit(int windowWidth, int windowHeight, Vec2 canvas) {
    Letterbox box;
    box.windowWidth = std::max(1, windowWidth);
    box.windowHeight = std::max(1, windowHeight);
    box.canvasWidth = canvas.x;
    box.canvasHeight = canvas.y;
    const float w = static_cast<float>(box.windowWidth);
    const float h = static_cast<float>(box.windowHeight);
    // The smaller ratio keeps both sides inside: 1920 x 1080 around 1024 x 768 takes 1.40625, not
    // 1.875, leaving bars of 240 left and right.
    box.scale = std::min(w / canvas.x, h / canvas.y);
    box.offsetX = (w - canvas.x * box.scale) / 2;
    box.offsetY = (h - canvas.y * box.scale) / 2;
    return box;
}

Vec2 Letterbox::WindowToCanvas(float x, float y) const {
    return {(x - offsetX) / scale, canvasHeight - (y - offsetY) / scale};
}

Vec2 Letterbox::CanvasToWindow(Vec2 canvas) const {
    return {offsetX + canvas.x * scale, offsetY + (canvasHeight - canvas.y) * scale};
}

}  // namespace mw
