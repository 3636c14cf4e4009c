// Orthographic camera: world <-> screen <-> viewport conversions on the engine's canvas.
#include "Camera.h"

#include <algorithm>

#include "Engine.h"
#include "GameObject.h"

namespace mw {

namespace {
// Converts points between world, viewport and screen space for a view 2 * orthographicSize high
// and as wide as the canvas aspect makes it. World and screen meet through the viewport, so each
// conversion must stay the exact inverse of its partner. The view is centred on the object's
// position, or on the origin when the component has no object.
Vec3 CameraCenter(const Camera& c) {
    return c.gameObject() ? c.gameObject()->Position() : Vec3{};
}
}  // namespace

Vec3 Camera::WorldToViewport(Vec3 world) const {
    const Vec3 c = CameraCenter(*this);
    const float h = 2.f * orthographicSize, w = h * Aspect();
    // With size 5 the view is 10 high, so a point 5 above the centre gets y = 5 / 10 + 0.5 = 1,
    // the top edge.
    return {(world.x - c.x) / w + 0.5f, (world.y - c.y) / h + 0.5f, world.z - c.z};
}

Vec3 Camera::ViewportToWorld(Vec3 viewport) const {
    const Vec3 c = CameraCenter(*this);
    const float h = 2.f * orthographicSize, w = h * Aspect();
    return {c.x + (viewport.x - 0.5f) * w, c.y + (viewport.y - 0.5f) * h, c.z + viewport.z};
}

Vec2 Camera::CanvasSize() const {
    // engine() goes through the object, so a camera without one must not ask it.
    return gameObject() ? engine().CanvasSize() : Vec2{kCanvasWidth, kCanvasHeight};
}

float Camera::Aspect() const {
    const Vec2 canvas = CanvasSize();
    return canvas.x / canvas.y;
}

Vec3 Camera::ViewportToScreen(Vec3 v) const {
    const Vec2 canvas = CanvasSize();
    return {v.x * canvas.x, v.y * canvas.y, v.z};
}
Vec3 Camera::ScreenToViewport(Vec3 s) const {
    const Vec2 canvas = CanvasSize();
    return {s.x / canvas.x, s.y / canvas.y, s.z};
}
Vec3 Camera::WorldToScreen(Vec3 world) const {
    return ViewportToScreen(WorldToViewport(world));
}
Vec3 Camera::ScreenToWorld(Vec3 screen) const {
    return ViewportToWorld(ScreenToViewport(screen));
}

Rect Camera::WorldRect() const {
    const Vec3 c = CameraCenter(*this);
    const float h = 2.f * orthographicSize, w = h * Aspect();
    return {c.x - w / 2.f, c.y - h / 2.f, w, h};
}

bool Camera::SeesLayer(const std::string& layer) const {
    return layers.empty() || std::find(layers.begin(), layers.end(), layer) != layers.end();
}

}  // namespace mw
