// The rasterised sprites kept in one file between runs, so a start maps that file instead of
// rasterising every SVG again. No SDL here: rasters are plain RGBA bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace mw {

// A fast 64-bit hash of bytes (not for security: it tells versions and damage apart).
uint64_t Hash64(const void* data, std::size_t size, uint64_t seed = 0);

class AtlasCache {
  public:
    // Bumped whenever the file's layout or the way sprites are rasterised changes.
    static constexpr uint32_t kVersion = 1;

    struct Source {
        std::string name;      // the sprite's name
        std::string_view svg;  // its file's contents
    };
    // Names every SVG's contents, in the given order, and the raster scale: any change gives another key.
    static uint64_t Key(const std::vector<Source>& sources, int rasterScale);

    // One sprite as it goes into the file: width x height pixels, 4 bytes each, rows without gaps.
    struct Raster {
        std::string name;
        Vec2 naturalSize;
        int width = 0, height = 0;
        uint32_t pixelFormat = 0;  // the SDL pixel format of the bytes
        bool opaque = false;       // every pixel has full alpha
        std::string_view pixels;
    };
    // Writes beside the target and renames over it; false with `error` naming the path and the cause.
    static bool Write(const std::string& path, uint64_t key, const std::vector<Raster>& rasters,
                      std::string* error);

    AtlasCache() = default;
    ~AtlasCache();
    AtlasCache(const AtlasCache&) = delete;
    AtlasCache& operator=(const AtlasCache&) = delete;

    // Maps the file and checks its header and index. False with `error` (naming the file and what is
    // wrong: missing, another key, damaged) when the file cannot serve this key; nothing is kept then.
    bool Open(const std::string& path, uint64_t key, std::string* error);
    bool IsOpen() const { return map_ != nullptr; }
    void Close();

    // The sprites of the open file; `pixels` point into the mapping and are checked by Verified.
    const std::vector<Raster>& Rasters() const { return rasters_; }
    // Whether the pixels of raster `index` are as written. Checked once per raster, when it is first
    // wanted, so a start does not read the whole file.
    bool Verified(std::size_t index);

  private:
    void* map_ = nullptr;
    std::size_t mapSize_ = 0;
    std::vector<Raster> rasters_;
    std::vector<uint64_t> sums_;
    std::vector<int8_t> checked_;  // -1 unknown, 0 damaged, 1 good
};

}  // namespace mw
