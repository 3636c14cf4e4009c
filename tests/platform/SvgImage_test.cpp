// The application icon rasterised on its own: every desktop size comes out whole and in its colours,
// and a file that cannot be one is refused with its name and the cause.
#include "platform/sdl/SvgImage.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "platform/Files.h"
#include "platform/TempFolder.h"
#include "platform/sdl/SdlWindow.h"

namespace mw {
namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

struct Pixel {
    Uint8 r, g, b, a;
};

// The pixel at a place given in the icon's own 256-unit grid.
Pixel At(SDL_Surface* s, int x256, int y256) {
    const int x = x256 * s->w / 256, y = y256 * s->h / 256;
    Uint32 value = 0;
    std::memcpy(&value, static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4, 4);
    Pixel p{};
    SDL_GetRGBA(value, s->format, &p.r, &p.g, &p.b, &p.a);
    return p;
}

class ShippedIcon : public ::testing::TestWithParam<int> {};

TEST_P(ShippedIcon, ComesOutWholeAtTheSizeAndInItsColours) {
    const int size = GetParam();
    std::string error;
    Surface icon(RasteriseSvg(Files::Join(MOONWICK_SOURCE_ASSETS, SdlWindow::kIconFile), size, size, &error),
                 SDL_FreeSurface);
    ASSERT_TRUE(icon) << error;
    EXPECT_EQ(icon->w, size);
    EXPECT_EQ(icon->h, size);
    ASSERT_EQ(icon->format->BytesPerPixel, 4);
    // The rounded corner is see-through, the tile itself opaque.
    EXPECT_EQ(At(icon.get(), 0, 0).a, 0);
    EXPECT_EQ(At(icon.get(), 128, 128).a, 255);
    // The gold trim on the left edge: warm, red over blue.
    const Pixel trim = At(icon.get(), 18, 128);
    EXPECT_GT(trim.r, 150);
    EXPECT_GT(trim.r, trim.b + 50);
    // The crystal's body left of the middle: blue, and bright enough to read on the night.
    const Pixel crystal = At(icon.get(), 80, 128);
    EXPECT_GT(crystal.b, crystal.r + 60);
    EXPECT_GT(crystal.b, 150);
    // The night in the crescent's opening is dark.
    const Pixel night = At(icon.get(), 200, 56);
    EXPECT_LT(night.r + night.g + night.b, 200);
}

INSTANTIATE_TEST_SUITE_P(DesktopSizes, ShippedIcon, ::testing::Values(16, 32, 48, 64, 128, 256),
                         [](const auto& row) { return std::to_string(row.param) + "px"; });

struct RefusedCase {
    const char* name;
    const char* contents;  // nullptr: no file at all
    int width, height;
    const char* cause;
};
void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

class RefusedSvg : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedSvg, SaysWhichFileAndWhy) {
    const testing_support::TempFolder folder;
    const std::string path = folder / "picture.svg";
    if (GetParam().contents) {
        ASSERT_TRUE(Files::Write(path, GetParam().contents));
    }
    std::string error;
    SDL_Surface* surface = RasteriseSvg(path, GetParam().width, GetParam().height, &error);
    EXPECT_EQ(surface, nullptr);
    if (surface) SDL_FreeSurface(surface);
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().cause), std::string::npos) << error;
}

constexpr const char* kWide =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50" viewBox="0 0 100 50">)"
    R"(<rect width="100" height="50" fill="#f2c14e"/></svg>)";

INSTANTIATE_TEST_SUITE_P(Cases, RefusedSvg,
                         ::testing::Values(RefusedCase{"Missing", nullptr, 64, 64, "cannot open"},
                                           RefusedCase{"NotAnSvg", "candle wax", 64, 64, "not an SVG"},
                                           RefusedCase{"OtherShape", kWide, 64, 64, "came out 64x32"},
                                           RefusedCase{"NoSize", kWide, 0, 64, "cannot rasterise at 0x64"}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace mw
