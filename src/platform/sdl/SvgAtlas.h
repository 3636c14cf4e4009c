// The sprite atlas: every assets/sprites/*.svg rasterised once at start into textures of one renderer.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "platform/SpriteAtlas.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace mw {

class SvgAtlas : public SpriteAtlas {
  public:
    // SVGs are rasterised at this many pixels per SVG pixel, so sprites stay crisp in large windows.
    static constexpr int kRasterScale = 2;
    // Sprites larger than this (in SVG pixels) are rasterised at their natural size.
    static constexpr int kFullScaleLimit = 1024;

    // Loads every .svg of the folder; a file that does not load is skipped with one logged line.
    SvgAtlas(SDL_Renderer* renderer, const std::string& folder);
    ~SvgAtlas() override;
    SvgAtlas(const SvgAtlas&) = delete;
    SvgAtlas& operator=(const SvgAtlas&) = delete;

    // A sprite named "file:" + a path is that picture file (JPEG or PNG), loaded at its first use.
    static constexpr const char* kFilePrefix = "file:";
    // A full-screen photograph is a few MB; more is not a picture we show.
    static constexpr std::size_t kMaxPictureBytes = std::size_t{32} << 20;

    std::optional<Vec2> NaturalSize(const std::string& name) const override;
    // The sprite's texture; nullptr for an unknown name, which is logged once.
    SDL_Texture* Texture(const std::string& name) const;
    size_t Count() const { return sprites_.size(); }

  private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        Vec2 size;
    };
    const Entry* Picture(const std::string& name) const;

    SDL_Renderer* renderer_ = nullptr;
    mutable std::map<std::string, Entry> sprites_;
    mutable std::set<std::string> reported_;
};

}  // namespace mw
