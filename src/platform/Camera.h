// Orthographic camera: world <-> screen <-> viewport conversions on the engine's canvas.
#pragma once

#include <string>
#include <vector>

#include "Component.h"
#include "Math.h"

namespace mw {

// The reference canvas. Screen coordinates are canvas pixels, origin at the bottom left, y up; the canvas
// is this size unless the scene fits it to the window's shape (Engine::CanvasSize).
inline constexpr float kCanvasWidth = 1024.f;
inline constexpr float kCanvasHeight = 768.f;

// Looks along -z from its object's world position (rotation is ignored). Viewport is [0,1]² over the canvas.
class Camera : public Component {
  public:
    Camera* AsCamera() final { return this; }
    float orthographicSize = 5.f;  // half the visible height, world units
    int depth = 0;                 // higher draws later and is asked first by picking
    Color backgroundColor = Color::Black();
    bool clearBackground = true;
    std::vector<std::string> layers;  // drawing layers it shows; empty shows every layer

    Vec3 WorldToViewport(Vec3 world) const;
    Vec3 ViewportToWorld(Vec3 viewport) const;
    Vec3 WorldToScreen(Vec3 world) const;
    Vec3 ScreenToWorld(Vec3 screen) const;
    Vec3 ScreenToViewport(Vec3 screen) const;
    Vec3 ViewportToScreen(Vec3 viewport) const;
    // The engine's canvas, in canvas pixels; the visible width is the height times its aspect.
    Vec2 CanvasSize() const;
    float Aspect() const;
    // The visible world rectangle.
    Rect WorldRect() const;
    bool SeesLayer(const std::string& layer) const;
};

}  // namespace mw
