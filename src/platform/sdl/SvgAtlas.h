// The sprite atlas: every assets/sprites/*.svg rasterised into pixels once (or mapped from the cache
// file of an earlier start), each made a texture of one renderer when it is first drawn.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/SpriteAtlas.h"
#include "platform/sdl/AtlasCache.h"
#include "platform/sdl/SpanImage.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;

namespace mw {

class SvgAtlas : public SpriteAtlas {
  public:
    // SVGs are rasterised at this many pixels per SVG pixel, so sprites stay crisp in large windows.
    static constexpr int kRasterScale = 2;
    // Sprites larger than this (in SVG pixels) are rasterised at their natural size.
    static constexpr int kFullScaleLimit = 1024;

    // Loads every .svg of the folder; a file that does not load is skipped with one logged line.
    // With a `cacheFolder`, the rasters come from its file for these very SVGs at this scale
    // (AtlasCache::FileName of their key); otherwise (missing or damaged, which is logged) they are
    // rasterised, the file is written and the folder trimmed to its limits.
    SvgAtlas(SDL_Renderer* renderer, const std::string& folder, const std::string& cacheFolder = {});
    // The cache file this atlas reads and writes; empty without a cache folder.
    const std::string& CacheFile() const { return cacheFile_; }
    uint64_t CacheKey() const { return key_; }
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
    // The sprite resampled once to exactly width x height pixels, for a renderer that would otherwise
    // scale it on every draw (the software one), with its fully transparent margins cut off: `part` is
    // where the texture goes inside the width x height rectangle. `opaque`: every pixel has full alpha,
    // so it may be copied without blending. nullptr when there is nothing to draw. On a software
    // renderer `spans`, when asked, gets the same pixels (the part) for drawing by hand, or nullptr.
    SDL_Texture* TextureAt(const std::string& name, int width, int height, bool* opaque, SDL_Rect* part,
                           const SpanImage** spans = nullptr) const;
    size_t Count() const { return sprites_.size(); }
    // Whether this start's rasters came from the cache file.
    bool FromCache() const { return fromCache_; }
    // Bytes of sprite pixels unpacked from the cache file and held outside textures.
    std::size_t HeldPixelBytes() const { return cache_.UnpackedBytes(); }
    // The most held at once since the cache file opened.
    std::size_t PeakHeldPixelBytes() const { return cache_.PeakUnpackedBytes(); }

  private:
    struct Sized {
        int width, height;
        SDL_Texture* texture;  // nullptr: wholly transparent
        bool opaque;
        int x, y, w, h;                          // the part the texture fills
        std::shared_ptr<const SpanImage> spans;  // the part's pixels, on a software renderer
    };
    struct Entry {
        SDL_Texture* texture = nullptr;
        Vec2 size;
        int raster = -1;  // index into the rasters (the cache's or built_); -1: a picture file
        bool opaque = false;
        std::vector<Sized> sized;  // resampled copies, a few sizes at most
    };
    struct Built {
        AtlasCache::Raster raster;
        std::string pixels;
    };
    Entry* Picture(const std::string& name) const;
    Entry* Find(const std::string& name) const;
    SDL_Texture* Whole(const std::string& name, Entry& entry) const;
    // A large sprite's texture filled from the cache file band by band; nullptr when that does not
    // apply or fails (the caller then takes the ordinary path).
    SDL_Texture* InBands(const Entry& entry) const;
    // The raster behind an entry; a damaged one in the cache file rebuilds the whole atlas first.
    const AtlasCache::Raster* RasterOf(const Entry& entry) const;
    void Rebuild() const;
    void UseRasters(const std::vector<AtlasCache::Raster>& rasters) const;
    void ClearSized() const;

    SDL_Renderer* renderer_ = nullptr;
    bool software_ = false;
    std::string folder_;
    std::string cacheFolder_;
    std::string cacheFile_;
    std::vector<std::pair<std::string, std::string>> svgs_;  // name, contents
    uint64_t key_ = 0;
    mutable AtlasCache cache_;
    mutable std::vector<Built> built_;  // when the cache file cannot serve
    mutable bool fromCache_ = false;
    mutable std::map<std::string, Entry> sprites_;
    mutable std::set<std::string> reported_;
    mutable std::size_t sizedCount_ = 0;
    mutable std::size_t sizedBytes_ = 0;
};

}  // namespace mw
