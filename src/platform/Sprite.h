// A picture from the sprite atlas drawn at its object in the world (or on a canvas).
#pragma once

#include <optional>
#include <string>

#include "Graphic.h"

namespace mw {

// The picture's centre (pivot 0.5, 0.5 by default) sits at the object's position; it turns and scales
// with the object. Within the object's drawing layer, higher sortingOrder draws on top.
class Sprite : public Graphic {
  public:
    std::string sprite;  // exact name in the atlas (the SVG file's base name); empty draws nothing
    bool flipX = false;
    bool flipY = false;
    Vec2 pivot{0.5f, 0.5f};
    std::optional<Vec2> size;  // world units; unset: the SVG's own width and height

    Sprite() = default;
    explicit Sprite(std::string spriteName, int order = 0) : sprite(std::move(spriteName)) {
        sortingOrder = order;
    }

    // The drawn size before the object's scale: `size`, else the atlas's, else 75 x 75 (one cell).
    Vec2 Size() const;
    // The world rectangle it covers, ignoring rotation.
    Rect WorldBounds() const;
};

}  // namespace mw
