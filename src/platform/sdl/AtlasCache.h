// The rasterised sprites kept in one file between runs, so a start maps that file instead of
// rasterising every SVG again. Each sprite's pixels are packed (flat colours and gradients, which
// drawn art is made of, shrink to a few per cent) and unpacked when the sprite is first wanted.
// No SDL here: rasters are plain RGBA bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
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
    static constexpr uint32_t kVersion = 2;
    // A cache folder holds one file per key (another assets version or scale gets its own), the least
    // recently used dropped past these: a few versions side by side, never hundreds of megabytes.
    static constexpr std::size_t kMaxFolderBytes = std::size_t{64} << 20;
    static constexpr std::size_t kMaxFiles = 4;
    // The file of one key in a cache folder: "sprite-atlas-<key in hex>.bin".
    static std::string FileName(uint64_t key);
    // Drops the least recently used atlas files of the folder (by modification time, which Open
    // renews) until at most `maxFiles` are left and they take at most `maxBytes`; the file named
    // `keep` stays whatever its size; temporaries (another start's file being written) are left
    // alone. Returns how many were removed, each logged.
    static int Trim(const std::string& folder, const std::string& keep,
                    std::size_t maxBytes = kMaxFolderBytes, std::size_t maxFiles = kMaxFiles);

    // The packing of RGBA bytes (a multiple of 4): runs, a small table of recent colours and small
    // differences to the previous pixel. Unpack refuses (false) a stream that does not give exactly
    // `pixelCount` pixels.
    static std::string Pack(std::string_view rgba);
    static bool Unpack(std::string_view packed, std::size_t pixelCount, std::string& rgba);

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
    // A file that opens is marked as just used (its modification time), for Trim.
    bool Open(const std::string& path, uint64_t key, std::string* error);
    bool IsOpen() const { return map_ != nullptr; }
    void Close();

    // The sprites of the open file; `pixels` are empty until Verified unpacks them.
    const std::vector<Raster>& Rasters() const { return rasters_; }
    // Whether the pixels of raster `index` are as written; they are checked and unpacked once, when
    // the sprite is first wanted, so a start reads only what its first frame draws.
    bool Verified(std::size_t index);
    // Lets go of raster `index`'s unpacked pixels (once they are a texture, the renderer holds its own
    // copy); a later Verified unpacks and checks them again. Pixels stored unpacked stay mapped.
    void Release(std::size_t index);
    // Hands raster `index`'s pixels to `band` a few rows at a time (first row, row count, those rows'
    // bytes), unpacking into a buffer of `bandRows` rows: a large picture becomes a texture without
    // its whole unpacked copy. False when its pixels fail their check or their unpacking, maybe
    // after some bands were handed on; nothing is kept unpacked.
    bool InBands(std::size_t index, int bandRows,
                 const std::function<void(int y, int rows, const uint8_t* bytes)>& band);
    // The bytes of pixels unpacked and held now, and the most held at once since the file opened
    // (band buffers included).
    std::size_t UnpackedBytes() const;
    std::size_t PeakUnpackedBytes() const { return peakUnpacked_; }

  private:
    static bool UnpackInto(std::string_view packed, std::size_t pixelCount, uint8_t* out);

    void* map_ = nullptr;
    std::size_t mapSize_ = 0;
    std::vector<Raster> rasters_;
    std::vector<std::string_view> packed_;
    std::vector<std::unique_ptr<uint8_t[]>> unpacked_;
    std::vector<uint64_t> sums_;
    std::vector<uint32_t> encodings_;
    std::vector<int8_t> checked_;  // -1 unknown, 0 damaged, 1 good
    std::size_t peakUnpacked_ = 0;
};

}  // namespace mw
