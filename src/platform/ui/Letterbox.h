// Fitting the 1024 x 768 reference canvas into a window of any size, with bars on the long side.
#pragma once

#include "platform/Math.h"

namespace mw {

struct Letterbox {
    static constexpr float kCanvasWidth = 1024;
    static constexpr float kCanvasHeight = 768;

    float scale = 1;    // window pixels per canvas pixel
    float offsetX = 0;  // window pixels of the left bar
    float offsetY = 0;  // window pixels of the top bar
    int windowWidth = 1024, windowHeight = 768;

    static Letterbox Fit(int windowWidth, int windowHeight);

    // Window pixels (origin top-left, y down) to canvas pixels (origin bottom-left, y up). Points on
    // the bars map outside [0, 1024] x [0, 768].
    Vec2 WindowToCanvas(float x, float y) const;
    Vec2 CanvasToWindow(Vec2 canvas) const;
    // The canvas area in window pixels (x, y top-left, w, h).
    Rect Viewport() const { return {offsetX, offsetY, kCanvasWidth * scale, kCanvasHeight * scale}; }
};

}  // namespace mw
