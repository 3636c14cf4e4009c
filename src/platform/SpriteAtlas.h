// What the drawing side knows of the sprite atlas, so components can ask a sprite's natural size.
#pragma once

#include <optional>
#include <string>

#include "Math.h"

namespace mw {

class SpriteAtlas {
  public:
    virtual ~SpriteAtlas() = default;
    // The SVG's width and height (one SVG pixel is one world unit), or nothing for an unknown name.
    virtual std::optional<Vec2> NaturalSize(const std::string& name) const = 0;

    // The atlas of the live renderer; null before one is loaded (sizes then fall back to the caller's).
    static const SpriteAtlas* Current() { return current_; }
    static void SetCurrent(const SpriteAtlas* atlas) { current_ = atlas; }

  private:
    static inline const SpriteAtlas* current_ = nullptr;
};

}  // namespace mw
