// The hand-drawn copy of a picture leaves the very bytes that SDL's software renderer leaves for the
// same texture, position and clip: every alpha, runs cut by the clip and by the screen's edges.
#include "platform/sdl/SpanImage.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace mw {
namespace {

// Draws each picture twice onto identical screens, once through SDL's software renderer and once
// through SpanImage::Draw, then compares the surfaces byte by byte. Pixels makes the picture and
// Screen the background, both by fixed formulas, so a difference can only come from the drawing.
// The table of SpanDrawCase rows supplies picture, position, clip, blending and tint. A third,
// untouched screen shows whether a case changed anything at all.
constexpr int kScreenW = 256, kScreenH = 128;

enum class Picture { Mixed, Opaque, OpaqueLeftHalf, Clear };

// Rows of every alpha one after another, rows of long opaque and transparent runs with single
// partial pixels between, and colours that change with every pixel.
std::vector<uint32_t> Pixels(Picture picture, int w, int h) {
    std::vector<uint32_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Each channel moves by its own step per column and wraps at 256: red at x = 7, y = 0
            // is 259 & 0xff = 3. Neighbouring pixels always differ, so a run drawn one pixel off
            // shows up.
            const uint32_t colour = (static_cast<uint32_t>(x * 37 + y * 11) & 0xff) << 16 |
                                    (static_cast<uint32_t>(x * 5 + y * 71) & 0xff) << 8 |
                                    (static_cast<uint32_t>(x * 13 + y * 29 + 7) & 0xff);
            // Clear matches no branch below and keeps alpha 0 while its colours stay set, so a
            // blend that ignored alpha would leave marks.
            uint32_t alpha = 0;
            if (picture == Picture::Opaque) {
                alpha = 255;
            } else if (picture == Picture::OpaqueLeftHalf) {
                alpha = x < w / 2 ? 255 : 0;
            } else if (picture == Picture::Mixed) {
                switch (y % 3) {
                    case 0:
                        // Alpha climbs by one per pixel and wraps, so a row needs 256 visible
                        // pixels to show every value.
                        alpha = static_cast<uint32_t>(x + y) & 0xff;
                        break;
                    case 1:
                        // 40 clear pixels, 80 opaque ones, then half-transparent and clear pixels
                        // in turn, which makes runs of length one.
                        alpha = x < 40 ? 0 : x < 120 ? 255 : x % 2 ? 0 : 128;
                        break;
                    default:
                        // Every ninth pixel is partial, such as alpha 28 at x = 9. The eight
                        // between are clear and opaque by turns: x = 1 to 8 clear, 10 to 17
                        // opaque.
                        alpha = x % 9 == 0 ? static_cast<uint32_t>(x * 3 + 1) & 0xff : (x / 9) % 2 ? 255 : 0;
                }
            }
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] =
                alpha << 24 | colour;
        }
    }
    return pixels;
}

// A screen with something on it to blend over, its unused top byte included.
SDL_Surface* Screen() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kScreenW, kScreenH, 32, SDL_PIXELFORMAT_RGB888);
    for (int y = 0; y < kScreenH; ++y) {
        // Steps by pitch, which counts bytes and may exceed four times the width.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        // The sums wrap as unsigned numbers. Pixel (1, 0) is 0x01030507 ^ 0x5a000000 = 0x5b030507,
        // so the top byte is not zero there. The caller frees the surface.
        for (int x = 0; x < kScreenW; ++x)
            row[x] = (static_cast<uint32_t>(x) * 0x01030507u + static_cast<uint32_t>(y) * 0x0b0d1113u) ^
                     0x5a000000u;
    }
    return s;
}

// Copies width * 4 bytes from each row, so padding at the row's end is left out while the unused
// top byte of each pixel is compared. Works for 32-bit surfaces only.
std::string Bytes(const SDL_Surface& s) {
    std::string out;
    for (int y = 0; y < s.h; ++y)
        out.append(static_cast<const char*>(s.pixels) + y * s.pitch, static_cast<std::size_t>(s.w) * 4);
    return out;
}

// The size in `at` is both the picture's own and the drawn one, so nothing is scaled. Rows without
// a tint give both drawings the defaults of SpanImage::Tint.
struct SpanDrawCase {
    const char* name;
    Picture picture;
    bool blend;
    SDL_Rect at;  // x, y, and the picture's size
    SDL_Rect clip;
    bool draws;  // something of the picture lands inside the clip
    SpanImage::Tint tint{};
};

// GoogleTest finds this by argument type and prints the case's name instead of its raw bytes.
void PrintTo(const SpanDrawCase& c, std::ostream* os) {
    *os << c.name;
}

class SpanImageTest : public testing::TestWithParam<SpanDrawCase> {};

TEST_P(SpanImageTest, LeavesTheBytesOfSdlsOwnBlit) {
    const SpanDrawCase& c = GetParam();
    std::vector<uint32_t> pixels = Pixels(c.picture, c.at.w, c.at.h);

    SDL_Surface* theirs = Screen();
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(theirs);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    // This surface borrows the vector's memory without copying it, so `pixels` must outlive it.
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), c.at.w, c.at.h, 32, c.at.w * 4,
                                                             SDL_PIXELFORMAT_ARGB8888);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, source);
    ASSERT_NE(texture, nullptr) << SDL_GetError();
    // Set in both cases, because a texture made from a surface with alpha starts out blending.
    SDL_SetTextureBlendMode(texture, c.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(texture, c.tint.r, c.tint.g, c.tint.b);
    SDL_SetTextureAlphaMod(texture, c.tint.a);
    SDL_RenderSetClipRect(renderer, &c.clip);
    SDL_RenderCopy(renderer, texture, nullptr, &c.at);
    // SDL may queue the copy; without the flush the surface could be read before the picture is on
    // it.
    SDL_RenderFlush(renderer);

    SDL_Surface* ours = Screen();
    ASSERT_TRUE(SpanImage::Fits(*ours));
    // The width is given twice, both times in pixels, where SDL's call above takes the row length
    // in bytes.
    const SpanImage image(pixels.data(), c.at.w, c.at.h, c.at.w);
    image.Draw(*ours, c.at.x, c.at.y, c.clip, c.blend, c.tint);

    const std::string want = Bytes(*theirs), got = Bytes(*ours);
    ASSERT_EQ(want.size(), got.size());
    // `first` starts past the end, so the first differing byte always replaces it.
    std::size_t differ = 0, first = want.size();
    for (std::size_t i = 0; i < want.size(); ++i) {
        if (want[i] != got[i]) {
            ++differ;
            first = std::min(first, i);
        }
    }
    // `first` is a byte offset: 1030 / 4 is pixel 257, which is (1, 1), and the remainder 2 is the
    // byte within it.
    EXPECT_EQ(differ, 0u) << "first at pixel (" << first / 4 % kScreenW << ", " << first / 4 / kScreenW
                          << "), byte " << first % 4;
    // A case that should draw does: otherwise it would compare two untouched screens.
    SDL_Surface* untouched = Screen();
    // Works both ways: a case with `draws` false must leave the screen exactly as it was.
    EXPECT_EQ(Bytes(*untouched) != got, c.draws);
    SDL_FreeSurface(untouched);

    // The texture goes before its renderer, which would destroy it too, and the renderer before
    // the surface it draws on.
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(source);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(theirs);
    SDL_FreeSurface(ours);
}

constexpr SDL_Rect kWhole{0, 0, kScreenW, kScreenH};

// Negative positions and sizes past 256 x 128 cut runs at the edges: BlendedInside starts at -20
// and is 300 wide, so screen columns 0 to 255 show picture columns 20 to 275. In OutsideTheClip
// the picture ends at column 49 and the clip starts at 60.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpanImageTest,
    testing::Values(
        SpanDrawCase{"BlendedInside", Picture::Mixed, true, {-20, 5, 300, 60}, kWhole, true},
        SpanDrawCase{"BlendedPastTopLeft", Picture::Mixed, true, {-45, -17, 200, 90}, kWhole, true},
        SpanDrawCase{"BlendedPastBottomRight", Picture::Mixed, true, {100, 70, 200, 90}, kWhole, true},
        SpanDrawCase{"BlendedInAClip", Picture::Mixed, true, {-30, 0, 300, 100}, {33, 21, 101, 47}, true},
        SpanDrawCase{"OpaqueBlended", Picture::Opaque, true, {10, 10, 80, 50}, {0, 0, 60, 128}, true},
        SpanDrawCase{"OpaqueCopied", Picture::Opaque, false, {3, 4, 120, 70}, kWhole, true},
        SpanDrawCase{"OpaqueCopiedInAClipPastTheEdges",
                     Picture::Opaque,
                     false,
                     {-7, -9, 300, 150},
                     {12, 6, 200, 100},
                     true},
        SpanDrawCase{"OpaqueLeftHalfBlended", Picture::OpaqueLeftHalf, true, {20, 8, 90, 40}, kWhole, true},
        SpanDrawCase{
            "FadedBlended", Picture::Mixed, true, {-10, -3, 280, 70}, kWhole, true, {255, 255, 255, 89}},
        SpanDrawCase{"TintedBlended",
                     Picture::Mixed,
                     true,
                     {7, 9, 280, 70},
                     {0, 0, 200, 100},
                     true,
                     {250, 128, 3, 255}},
        SpanDrawCase{
            "TintedAndFaded", Picture::Mixed, true, {-50, 40, 300, 90}, kWhole, true, {17, 255, 200, 254}},
        SpanDrawCase{
            "OpaqueFaded", Picture::Opaque, true, {30, 20, 100, 60}, kWhole, true, {255, 255, 255, 1}},
        SpanDrawCase{"OpaqueTintedCopied",
                     Picture::Opaque,
                     false,
                     {-5, 60, 120, 90},
                     kWhole,
                     true,
                     {90, 180, 254, 255}},
        SpanDrawCase{"Transparent", Picture::Clear, true, {5, 5, 60, 30}, kWhole, false},
        SpanDrawCase{"OutsideTheClip", Picture::Mixed, true, {0, 0, 50, 50}, {60, 60, 20, 20}, false}),
    [](const testing::TestParamInfo<SpanDrawCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace mw
