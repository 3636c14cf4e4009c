// Sprite sizes and bounds.
#include "Sprite.h"

#include <cmath>

#include "GameObject.h"
#include "SpriteAtlas.h"

namespace mw {

Vec2 Sprite::Size() const {
    if (size) return *size;
    if (const SpriteAtlas* atlas = SpriteAtlas::Current()) {
        if (auto natural = atlas->NaturalSize(sprite)) return *natural;
    }
    return {75.f, 75.f};
}

Rect Sprite::WorldBounds() const {
    const Vec2 s = Size();
    const Vec3 scale = gameObject()->LossyScale();
    const Vec3 p = gameObject()->Position();
    // A negative scale mirrors the picture, but the rectangle's width and height must stay
    // positive.
    const float w = s.x * std::fabs(scale.x), h = s.y * std::fabs(scale.y);
    // With pivot 0.5, a width of 75 at x = 100 starts at 62.5.
    return {p.x - w * pivot.x, p.y - h * pivot.y, w, h};
}

}  // namespace mw
