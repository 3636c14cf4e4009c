// A picture drawn by hand onto a 32-bit software screen: each row is cut once into runs of
// transparent, opaque and partly transparent pixels, so a frame skips the first, copies the second
// and blends only the third. The bytes left are those SDL's own software blit leaves for the same copy.
#pragma once

#include <cstdint>
#include <vector>

struct SDL_Surface;
struct SDL_Rect;

namespace mw {

// A texture's colour and alpha modulation (SDL_SetTextureColorMod, SDL_SetTextureAlphaMod).
struct SpanTint {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    bool None() const { return (r & g & b & a) == 255; }
};

class SpanImage {
  public:
    // `argb`: width x height pixels of SDL_PIXELFORMAT_ARGB8888, straight (not premultiplied) alpha,
    // `stride` pixels from one row to the next.
    SpanImage(const uint32_t* argb, int width, int height, int stride);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Whether the picture can be drawn here: a surface of SDL_PIXELFORMAT_RGB888 (or ARGB8888).
    static bool Fits(const SDL_Surface& target);
    using Tint = SpanTint;
    // The picture with its top left at (x, y) of `target`, cut to `clip` and the surface: what
    // SDL_RenderCopy of its texture with `tint` leaves there, blended (SDL_BLENDMODE_BLEND) or, when
    // `blend` is false, copied (SDL_BLENDMODE_NONE).
    void Draw(SDL_Surface& target, int x, int y, const SDL_Rect& clip, bool blend, Tint tint = {}) const;

  private:
    // One row's columns [from, to) with a tint; the picture's column i lands on line[x + i].
    void Tinted(const uint32_t* src, uint32_t* line, int x, int from, int to, bool blend, Tint tint) const;
    enum class Kind : uint8_t { Opaque, Partial };
    struct Run {
        int32_t start;
        int32_t length;
        Kind kind;
    };
    int width_ = 0, height_ = 0;
    // Wholly opaque: the pixels are kept without their alpha, as a copy without blending leaves
    // them, so that copy is a memcpy.
    bool opaque_ = true;
    std::vector<uint32_t> pixels_;   // width_ x height_, no padding
    std::vector<Run> runs_;          // the rows' runs, row by row, transparent ones left out
    std::vector<uint32_t> rowRuns_;  // row y's runs are [rowRuns_[y], rowRuns_[y + 1])
};

}  // namespace mw
