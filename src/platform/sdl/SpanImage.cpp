// Runs of a picture's rows, and their copy and blend onto a 32-bit software screen.
#include "platform/sdl/SpanImage.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace mw {
namespace {

constexpr uint32_t kAlpha = 0xff000000u;
constexpr uint32_t kColour = 0x00ffffffu;

// One pixel of partial alpha over the screen, with SDL's arithmetic for a 32-bit blit of per-pixel
// alpha: each colour channel s * a / 256 + d * (255 - a) / 256, each product rounded down on its
// own; the screen's top byte takes 255 for the source's share, the same way.
inline uint32_t Blend(uint32_t s, uint32_t d) {
    const uint32_t a = s >> 24, na = 255 - a;
    // Red and blue side by side: neither product passes 16 bits, so they do not meet.
    const uint32_t rb =
        ((((s & 0xff00ffu) * a) >> 8) & 0xff00ffu) + ((((d & 0xff00ffu) * na) >> 8) & 0xff00ffu);
    const uint32_t g = ((((s >> 8) & 0xffu) * a) >> 8) + ((((d >> 8) & 0xffu) * na) >> 8);
    const uint32_t top = ((a * 255) >> 8) + (((d >> 24) * na) >> 8);
    return top << 24 | g << 8 | rb;
}

// A run of partial pixels, four at a time where the machine has SSE2: the same sums in 16-bit lanes.
void BlendRun(const uint32_t* src, uint32_t* dst, int n) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i byte = _mm_set1_epi16(0xff);
    // The top byte's factor is 255 whatever the alpha.
    const __m128i topFactor = _mm_set_epi16(0xff, 0, 0, 0, 0xff, 0, 0, 0);
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        __m128i halves[2];
        for (int h = 0; h < 2; ++h) {
            const __m128i s16 = h ? _mm_unpackhi_epi8(s, zero) : _mm_unpacklo_epi8(s, zero);
            const __m128i d16 = h ? _mm_unpackhi_epi8(d, zero) : _mm_unpacklo_epi8(d, zero);
            const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xff), 0xff);
            const __m128i mine = _mm_srli_epi16(_mm_mullo_epi16(s16, _mm_or_si128(a, topFactor)), 8);
            const __m128i theirs = _mm_srli_epi16(_mm_mullo_epi16(d16, _mm_xor_si128(a, byte)), 8);
            halves[h] = _mm_add_epi16(mine, theirs);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(halves[0], halves[1]));
    }
#endif
    for (; i < n; ++i)
        dst[i] = Blend(src[i], dst[i]);
}

}  // namespace

SpanImage::SpanImage(const uint32_t* argb, int width, int height, int stride)
    : width_(std::max(0, width)), height_(std::max(0, height)) {
    pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    rowRuns_.reserve(static_cast<std::size_t>(height_) + 1);
    for (int y = 0; y < height_; ++y) {
        const uint32_t* from = argb + static_cast<std::ptrdiff_t>(y) * stride;
        uint32_t* row = pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
        std::memcpy(row, from, static_cast<std::size_t>(width_) * sizeof(uint32_t));
        rowRuns_.push_back(static_cast<uint32_t>(runs_.size()));
        for (int x = 0; x < width_;) {
            const uint32_t alpha = row[x] & kAlpha;
            int end = x + 1;
            if (alpha == 0) {
                while (end < width_ && (row[end] & kAlpha) == 0)
                    ++end;
            } else if (alpha == kAlpha) {
                while (end < width_ && (row[end] & kAlpha) == kAlpha)
                    ++end;
                runs_.push_back({x, end - x, Kind::Opaque});
            } else {
                while (end < width_ && (row[end] & kAlpha) != 0 && (row[end] & kAlpha) != kAlpha)
                    ++end;
                runs_.push_back({x, end - x, Kind::Partial});
            }
            x = end;
        }
    }
    rowRuns_.push_back(static_cast<uint32_t>(runs_.size()));
    for (const Run& run : runs_)
        opaque_ = opaque_ && run.kind == Kind::Opaque && run.length == width_;
    opaque_ = opaque_ && runs_.size() == static_cast<std::size_t>(height_);
    if (opaque_)
        for (uint32_t& p : pixels_)
            p &= kColour;
}

void SpanImage::Tinted(const uint32_t* src, uint32_t* line, int x, int from, int to, bool blend,
                       Tint tint) const {
    // SDL's blit with modulation, channel by channel, each product divided by 255 and rounded down:
    // the source modulated, premultiplied by its alpha when blended, then over the screen. It writes
    // every pixel of the rectangle, transparent ones too, and leaves the screen's top byte 0.
    const bool colour = (tint.r & tint.g & tint.b) != 255, alpha = tint.a != 255;
    for (int i = from; i < to; ++i) {
        const uint32_t s = src[i], d = line[x + i];
        uint32_t r = s >> 16 & 0xff, g = s >> 8 & 0xff, b = s & 0xff;
        uint32_t a = opaque_ ? 255 : s >> 24;
        if (colour) r = r * tint.r / 255, g = g * tint.g / 255, b = b * tint.b / 255;
        if (alpha) a = a * tint.a / 255;
        if (blend) {
            if (a < 255) r = r * a / 255, g = g * a / 255, b = b * a / 255;
            const uint32_t na = 255 - a;
            r += na * (d >> 16 & 0xff) / 255;
            g += na * (d >> 8 & 0xff) / 255;
            b += na * (d & 0xff) / 255;
        }
        line[x + i] = r << 16 | g << 8 | b;
    }
}

bool SpanImage::Fits(const SDL_Surface& target) {
    return target.format && (target.format->format == SDL_PIXELFORMAT_RGB888 ||
                             target.format->format == SDL_PIXELFORMAT_ARGB8888);
}

void SpanImage::Draw(SDL_Surface& target, int x, int y, const SDL_Rect& clip, bool blend, Tint tint) const {
    const int left = std::max({x, clip.x, 0});
    const int top = std::max({y, clip.y, 0});
    const int right = std::min({x + width_, clip.x + clip.w, target.w});
    const int bottom = std::min({y + height_, clip.y + clip.h, target.h});
    if (left >= right || top >= bottom) return;
    auto* screen = static_cast<uint8_t*>(target.pixels);
    // The picture's columns [from, to) land on the screen.
    const int from = left - x, to = right - x;
    for (int row = top; row < bottom; ++row) {
        const int sy = row - y;
        const uint32_t* src =
            pixels_.data() + static_cast<std::size_t>(sy) * static_cast<std::size_t>(width_);
        // Indexed from the picture's left edge, which may lie before the screen's.
        uint32_t* line =
            reinterpret_cast<uint32_t*>(screen + static_cast<std::ptrdiff_t>(row) * target.pitch);
        const auto at = [line, x](int i) -> uint32_t& { return line[x + i]; };
        if (!tint.None()) {
            Tinted(src, line, x, from, to, blend, tint);
            continue;
        }
        if (opaque_) {
            // Every run is the whole row. A copy without blending keeps the colour only, as SDL's
            // does onto a screen without alpha; a blend of opaque pixels keeps them whole.
            if (!blend) {
                std::memcpy(&at(from), src + from, static_cast<std::size_t>(to - from) * sizeof(uint32_t));
            } else {
                for (int i = from; i < to; ++i)
                    at(i) = src[i] | kAlpha;
            }
            continue;
        }
        if (!blend) {
            for (int i = from; i < to; ++i)
                at(i) = src[i] & kColour;
            continue;
        }
        for (uint32_t r = rowRuns_[static_cast<std::size_t>(sy)];
             r < rowRuns_[static_cast<std::size_t>(sy) + 1]; ++r) {
            const Run& run = runs_[r];
            if (run.start >= to) break;
            const int begin = std::max(run.start, from), end = std::min(run.start + run.length, to);
            if (begin >= end) continue;
            if (run.kind == Kind::Opaque) {
                std::memcpy(&at(begin), src + begin,
                            static_cast<std::size_t>(end - begin) * sizeof(uint32_t));
            } else {
                BlendRun(src + begin, &at(begin), end - begin);
            }
        }
    }
}

}  // namespace mw
