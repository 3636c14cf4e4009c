// Letterboxing the reference canvas into windows of several shapes, both ways.
#include "platform/ui/Letterbox.h"

#include <gtest/gtest.h>

namespace mw {
namespace {

// Fits the 1024x768 canvas into windows of five shapes and checks the scale, the bar sizes and the
// mapping of points in both directions. Each row gives a window and the expected fit, and one test
// body derives the corner and centre checks from it. A separate test covers points that lie on the
// bars.
struct WindowCase {
    const char* name;
    int width, height;
    // The scale is the smaller of width / 1024 and height / 768, and the offsets are half of what
    // is left over. For 1920x1080 that is min(1.875, 1.40625) = 1.40625, the canvas is 1440 wide,
    // and each side bar is (1920 - 1440) / 2 = 240.
    float scale, offsetX, offsetY;
};
void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << c.name;
}

class LetterboxTest : public testing::TestWithParam<WindowCase> {};

TEST_P(LetterboxTest, FitsTheCanvasAndMapsCornersAndCentre) {
    const WindowCase& c = GetParam();
    Letterbox box = Letterbox::Fit(c.width, c.height);
    EXPECT_FLOAT_EQ(box.scale, c.scale);
    EXPECT_FLOAT_EQ(box.offsetX, c.offsetX);
    EXPECT_FLOAT_EQ(box.offsetY, c.offsetY);

    // The window's top-left of the canvas area is the canvas's top-left (0, 768).
    Vec2 topLeft = box.WindowToCanvas(c.offsetX, c.offsetY);
    EXPECT_NEAR(topLeft.x, 0, 1e-3);
    EXPECT_NEAR(topLeft.y, 768, 1e-3);
    const float w = static_cast<float>(c.width), h = static_cast<float>(c.height);
    // Window y grows downwards and canvas y upwards, so the window's bottom edge maps to canvas y
    // 0.
    Vec2 bottomRight = box.WindowToCanvas(w - c.offsetX, h - c.offsetY);
    EXPECT_NEAR(bottomRight.x, 1024, 1e-3);
    EXPECT_NEAR(bottomRight.y, 0, 1e-3);
    Vec2 centre = box.WindowToCanvas(w / 2, h / 2);
    EXPECT_NEAR(centre.x, 512, 1e-3);
    EXPECT_NEAR(centre.y, 384, 1e-3);

    // And back again.
    Vec2 there = box.CanvasToWindow({100, 700});
    Vec2 round = box.WindowToCanvas(there.x, there.y);
    EXPECT_NEAR(round.x, 100, 1e-3);
    EXPECT_NEAR(round.y, 700, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Windows, LetterboxTest,
                         testing::Values(WindowCase{"Reference", 1024, 768, 1, 0, 0},
                                         WindowCase{"Double", 2048, 1536, 2, 0, 0},
                                         WindowCase{"WideBarsLeftRight", 1920, 1080, 1.40625f, 240, 0},
                                         WindowCase{"TallBarsTopBottom", 768, 1024, 0.75f, 0, 224},
                                         WindowCase{"Small", 512, 300, 0.390625f, 56, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(LetterboxBarsTest, PointsOnTheBarsFallOutsideTheCanvas) {
    Letterbox box = Letterbox::Fit(1920, 1080);
    // Points on the bars are not clamped to the canvas: (100 - 240) / 1.40625 is about -99.6, and
    // x 1900 gives about 1180.
    EXPECT_LT(box.WindowToCanvas(100, 540).x, 0);
    EXPECT_GT(box.WindowToCanvas(1900, 540).x, 1024);
}

}  // namespace
}  // namespace mw
