// Fitting the canvas into a window of any size: the 1024 x 768 reference, or the reference grown to the
// window's shape, with bars on the long side for whatever is left.
#pragma once

#include "platform/Math.h"

namespace mw {

// How a scene's canvas meets the window. Letterbox: always the reference size, bars around it. Expand:
// one side grows from the reference to the window's shape (never below 1024 x 768), so that pictures
// and edge-anchored elements reach the window's edges; shapes beyond 21:9 or 9:21 get bars again.
enum class CanvasFit { Letterbox, Expand };

struct Letterbox {
    static constexpr float kCanvasWidth = 1024;
    static constexpr float kCanvasHeight = 768;
    // The widest and the tallest canvas Expand makes (width / height).
    static constexpr float kMaxAspect = 21.f / 9.f;
    static constexpr float kMinAspect = 9.f / 21.f;

    float scale = 1;    // window pixels per canvas pixel
    float offsetX = 0;  // window pixels of the left bar
    float offsetY = 0;  // window pixels of the top bar
    int windowWidth = 1024, windowHeight = 768;
    float canvasWidth = kCanvasWidth, canvasHeight = kCanvasHeight;

    // The canvas size for a window of this size (sizes below 1 count as 1).
    static Vec2 CanvasSize(CanvasFit fit, int windowWidth, int windowHeight);
    // A canvas of `canvas` size, centred in the window at the largest scale that shows it whole.
    static Letterbox Fit(int windowWidth, int windowHeight, Vec2 canvas = {kCanvasWidth, kCanvasHeight});
    static Letterbox Fit(int windowWidth, int windowHeight, CanvasFit fit) {
        return Fit(windowWidth, windowHeight, CanvasSize(fit, windowWidth, windowHeight));
    }

    // Window pixels (origin top-left, y down) to canvas pixels (origin bottom-left, y up). Points on
    // the bars map outside [0, canvasWidth] x [0, canvasHeight].
    Vec2 WindowToCanvas(float x, float y) const;
    Vec2 CanvasToWindow(Vec2 canvas) const;
    // The canvas area in window pixels (x, y top-left, w, h).
    Rect Viewport() const { return {offsetX, offsetY, canvasWidth * scale, canvasHeight * scale}; }
};

}  // namespace mw
