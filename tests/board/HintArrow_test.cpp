// The hint arrow: shown by the frame loop after 10 s, its direction and bob, its fade and glow, hidden by a
// match.
#include <gtest/gtest.h>

#include <cmath>

#include "TestWorld.h"
#include "board/HintArrow.h"
#include "platform/Camera.h"
#include "platform/Sprite.h"
#include "platform/sdl/HeadlessScreen.h"

namespace mw {
namespace {

using test::LevelFixture;
using test::TestWorld;

// (6,2) up lines up five of token1; (3,3) up three of token5.
const std::vector<std::string> kHintBoard = {"12411311", "55342142", "24534234", "31243423"};

Board& Loaded(TestWorld& w) {
    Board* b = w.Load(LevelFixture{kHintBoard});
    EXPECT_NE(b, nullptr);
    b->SpawnActive = false;
    return *b;
}

bool ArrowShown(const Board& b) {
    return b.HintArrow && b.HintArrow->Shown();
}

TEST(HintArrow, FrameLoopHintsTheBestMoveAfterTenQuietSecondsUnlessThePlayerTurnedHintsOff) {
    for (const bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "hints on" : "hints off");
        TestWorld w;
        Board& b = Loaded(w);
        b.ShowHintEnabled = [enabled] { return enabled; };
        w.Seconds(9.5);
        EXPECT_FALSE(ArrowShown(b));
        w.Seconds(1);
        EXPECT_EQ(ArrowShown(b), enabled);
        if (enabled) {
            EXPECT_EQ(b.HintArrow->Direction, HintArrowDirection::Up);
            EXPECT_EQ(b.HintArrow->gameObject()->Position().x, w.Cell(6, 2)->gameObject()->Position().x);
        }
    }
}

TEST(HintArrow, FadesInForFiveSecondsThenOutWithAGlowFollowingAndHidesItself) {
    TestWorld w;
    Board& b = Loaded(w);
    ASSERT_TRUE(w.Settle());
    b.HintTickCount = -1000;  // the frame loop shows nothing of its own meanwhile
    ASSERT_TRUE(b.ShowHint(false));
    HintArrow& a = *b.HintArrow;
    auto glowMatches = [&] {
        return std::abs(a.Glow->color.a - std::round(a.Arrow->color.a * 70.0f) / 255.0f) < 1e-6f &&
               a.Glow->color.g == 195.0f / 255.0f && a.Glow->color.b == 0;
    };
    EXPECT_EQ(a.Arrow->color.a, 0);
    w.Seconds(0.5);
    EXPECT_NEAR(a.Arrow->color.a, 0.5f, 0.05f);
    EXPECT_TRUE(glowMatches());
    w.Seconds(2);
    EXPECT_EQ(a.Arrow->color.a, 1) << "kept within 0 and 1";
    EXPECT_TRUE(glowMatches());
    w.Seconds(3);  // 5.5 s since shown
    EXPECT_NEAR(a.Arrow->color.a, 0.5f, 0.05f);
    EXPECT_TRUE(a.Shown());
    w.Seconds(1);
    EXPECT_FALSE(a.Shown()) << "faded out";
}

struct DirectionCase {
    HintArrowDirection dir;
    float rotation;
    float dx, dy;  // the sign of the bob along x and y
};

TEST(HintArrow, TurnsAndBobsTowardsTheSwap) {
    const DirectionCase cases[] = {{HintArrowDirection::Left, 180, -1, 0},
                                   {HintArrowDirection::Right, 0, 1, 0},
                                   {HintArrowDirection::Up, 90, 0, 1},
                                   {HintArrowDirection::Down, 270, 0, -1}};
    TestWorld w;
    Board& b = Loaded(w);
    ASSERT_TRUE(w.Settle());
    b.HintTickCount = -1000;
    ASSERT_TRUE(b.ShowHint(false));
    HintArrow& a = *b.HintArrow;
    GameObject* arrow = a.Arrow->gameObject();
    for (const DirectionCase& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.dir));
        a.Show(k.dir, {100, 100, 0});
        EXPECT_EQ(arrow->localRotation, k.rotation);
        w.Seconds(1);  // one whole run of the bob: 50 away from the cell
        EXPECT_NEAR(arrow->localPosition.x, 50 * k.dx, 1);
        EXPECT_NEAR(arrow->localPosition.y, 50 * k.dy, 1);
        EXPECT_GT(a.TickCount, 0.9f) << "a new show restarts the count";
    }
}

TEST(HintArrow, MatchHidesIt) {
    TestWorld w;
    Board& b = Loaded(w);
    ASSERT_TRUE(w.Settle());
    b.HintTickCount = -1000;
    ASSERT_TRUE(b.ShowHint(false));
    ASSERT_TRUE(ArrowShown(b));
    w.Drag(3, 3, 3, 2);
    w.Seconds(1);
    EXPECT_GE(b.Statistics.Matchs, 1);
    EXPECT_FALSE(ArrowShown(b));
}

// The arrow's own colours: its gold body, light at the top and darker at the bottom.
bool ArrowGold(Color c) {
    return c.r > 0.8f && c.g > 0.6f && c.g < 0.97f && c.b < 0.7f && c.r - c.b > 0.3f;
}

// What the window shows 12 s into an idle level: the hint arrow over the tiles, not hidden under them.
TEST(HintArrow, IsDrawnAboveTheTilesInTheWindow) {
    HeadlessScreen screen(MOONWICK_SOURCE_ASSETS);
    ASSERT_TRUE(screen.Ok());
    TestWorld w;
    Board& b = Loaded(w);
    w.Seconds(12);
    ASSERT_TRUE(ArrowShown(b));
    ASSERT_GT(b.HintArrow->Arrow->color.a, 0.9f);
    const Vec3 vp = b.BoardCamera->WorldToViewport(b.HintArrow->Arrow->gameObject()->Position());
    const int cx = static_cast<int>(vp.x * 1024), cy = static_cast<int>((1 - vp.y) * 768);

    // The same frame drawn with and without the arrow: only the arrow's own pixels may differ.
    auto goldPixels = [&] {
        screen.Render(w.GetEngine());
        std::vector<bool> gold;
        for (int y = cy - 45; y <= cy + 45; ++y)
            for (int x = cx - 45; x <= cx + 45; ++x)
                gold.push_back(ArrowGold(screen.Pixel(x, y)));
        return gold;
    };
    const std::vector<bool> with = goldPixels();
    b.HintArrow->gameObject()->SetActive(false);
    const std::vector<bool> without = goldPixels();
    b.HintArrow->gameObject()->SetActive(true);
    int shown = 0;
    for (size_t i = 0; i < with.size(); ++i)
        if (with[i] && !without[i]) ++shown;
    // About 600 at full strength; none while the tiles cover it.
    EXPECT_GT(shown, 300) << "arrow-gold pixels added around (" << cx << ", " << cy << ")";
}

}  // namespace
}  // namespace mw
