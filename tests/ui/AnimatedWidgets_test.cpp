// Fades, glows, breathing scales and progress labels, on the virtual clock.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/Main.h"
#include "app/PlayerSaveData.h"
#include "platform/Label.h"
#include "platform/Sprite.h"
#include "ui/Glow.h"
#include "ui/PlayerLabel.h"
#include "ui/Rotate.h"
#include "ui/ScaleUpDown.h"
#include "ui/SpriteFadeInOut.h"
#include "ui/UiWorld.h"

namespace mw {
namespace {

using test::UiWorld;

// The sprite gets an alpha of 0.8 before the fade component joins it, so the fade has a full level
// other than 1 and the tests can tell a remembered alpha from a hard-coded one. The world is built
// with the controller because these tests read and raise its interface block.
class FadeTest : public testing::Test {
  protected:
    FadeTest() {
        GameObject* o = world.engine().CreateObject("Black");
        sprite = o->AddComponent<Sprite>("b1");
        sprite->color.a = 0.8f;
        fade = o->AddComponent<SpriteFadeInOut>();
    }
    UiWorld world;
    Sprite* sprite;
    SpriteFadeInOut* fade;
};

// No frame runs between creation and the first check, so adding the component alone must already
// have hidden the sprite. Half a second is 30 frames and should give half of 0.8; the tolerance of
// 0.03 allows about two frames of 0.8 / 60 each.
TEST_F(FadeTest, FadeInRisesToTheCreatedAlphaAndRunsItsActionOnce) {
    EXPECT_FLOAT_EQ(sprite->color.a, 0.f);
    int done = 0;
    fade->FadeIn([&] { ++done; });
    world.Seconds(0.5);
    EXPECT_NEAR(sprite->color.a, 0.4f, 0.03f);
    EXPECT_TRUE(world.main()->IsUiBlocked());
    // This makes 1.1 seconds in all, just past the default fade of one second, so the alpha must
    // rest at exactly 0.8 and the block must be gone.
    world.Seconds(0.6);
    EXPECT_FLOAT_EQ(sprite->color.a, 0.8f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(world.main()->IsUiBlocked());
    // A further second with the fade at rest would expose an action that is kept and run again.
    world.Seconds(1);
    EXPECT_EQ(done, 1);
}

TEST_F(FadeTest, FadeOutWhileFadingInRestartsFromFullAndHidesAtTheEnd) {
    int fadedOut = 0;
    fade->FadeIn();
    world.Seconds(0.3);
    fade->FadeOut([&] { ++fadedOut; });
    // Checked without stepping a frame: the fade in had reached only about 0.24, and FadeOut
    // itself must lift the alpha to 0.8. The halfway value of 0.4 below depends on that full
    // start.
    EXPECT_FLOAT_EQ(sprite->color.a, 0.8f);
    world.Seconds(0.5);
    EXPECT_NEAR(sprite->color.a, 0.4f, 0.03f);
    world.Seconds(0.6);
    EXPECT_EQ(fadedOut, 1);
    EXPECT_FALSE(fade->gameObject()->ActiveSelf());
}

// Status 2 is a running fade out, and 0, in the tests below, is a fade at rest. Both instances
// must switch inside the call, since no frame is stepped before the check.
TEST_F(FadeTest, FadeOutAllFadesEveryEnabledInstance) {
    GameObject* other = world.engine().CreateObject("Other");
    other->AddComponent<Sprite>("b2");
    auto* second = other->AddComponent<SpriteFadeInOut>();
    SpriteFadeInOut::FadeOutAll();
    EXPECT_EQ(fade->Status(), 2);
    EXPECT_EQ(second->Status(), 2);
}

// Whoever else blocks the interface keeps their block when a fade ends.
struct WidgetBlockCase {
    const char* name;
    float otherBlock;  // seconds raised by someone else when the fade starts
    float afterFade;   // seconds that must be left just after the fade ends
};
// GoogleTest finds this by argument lookup and prints the row's name when a test fails, instead of
// the raw bytes of the struct.
void PrintTo(const WidgetBlockCase& c, std::ostream* os) {
    *os << c.name;
}

// FadeTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class FadeBlockTest : public FadeTest, public testing::WithParamInterface<WidgetBlockCase> {};

TEST_P(FadeBlockTest, EndOfAFadeReleasesOnlyItsOwnBlock) {
    const WidgetBlockCase& c = GetParam();
    if (c.otherBlock > 0.f) world.main()->SetBlockedUITickCount(c.otherBlock);
    // Half a second is 30 frames, so the 36 frames stepped below run past the end of the fade. The
    // other block keeps counting down meanwhile: 100 - 0.6 leaves 99.4, and 3 - 0.6 leaves 2.4.
    fade->FadeTime = 0.5f;
    fade->FadeIn();
    world.Seconds(0.6);
    // The time left says something about the release only once the fade has ended, so a fade still
    // running stops the test here.
    ASSERT_EQ(fade->Status(), 0);
    EXPECT_NEAR(world.main()->BlockedUITickCount, c.afterFade, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Blocks, FadeBlockTest,
                         testing::Values(WidgetBlockCase{"NoOtherBlock", 0.f, 0.f},
                                         WidgetBlockCase{"SceneChangeOfHundredSeconds", 100.f, 99.4f},
                                         WidgetBlockCase{"LongerThanTheFadesSecond", 3.f, 2.4f}),
                         [](const auto& row) { return std::string(row.param.name); });

struct ZeroTimeCase {
    const char* name;
    bool fadeIn;
    float alpha;  // right after the first frame
    bool active;
};
void PrintTo(const ZeroTimeCase& c, std::ostream* os) {
    *os << c.name;
}

class ZeroTimeFadeTest : public FadeTest, public testing::WithParamInterface<ZeroTimeCase> {};

// With a FadeTime of zero, elapsed time divided by it would be infinite or not a number. One frame
// must be enough to reach the end state, run the action once and release the block.
TEST_P(ZeroTimeFadeTest, FinishesAtOnce) {
    const ZeroTimeCase& c = GetParam();
    fade->FadeTime = 0.f;
    int done = 0;
    if (c.fadeIn) {
        fade->FadeIn([&] { ++done; });
    } else {
        fade->FadeOut([&] { ++done; });
    }
    world.Frames(1);
    EXPECT_EQ(fade->Status(), 0);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(std::isnan(sprite->color.a));
    EXPECT_FLOAT_EQ(sprite->color.a, c.alpha);
    EXPECT_EQ(fade->gameObject()->ActiveSelf(), c.active);
    EXPECT_FALSE(world.main()->IsUiBlocked());
}

INSTANTIATE_TEST_SUITE_P(Fades, ZeroTimeFadeTest,
                         testing::Values(ZeroTimeCase{"In", true, 0.8f, true},
                                         ZeroTimeCase{"Out", false, 0.f, false}),
                         [](const auto& row) { return std::string(row.param.name); });

// The world is made without the controller, so no frame has run before the glow is created and
// each test starts from its first one.
class GlowTest : public testing::Test {
  protected:
    GlowTest() : world(false) {
        GameObject* o = world.engine().CreateObject("Glow");
        sprite = o->AddComponent<Sprite>("b1");
        glow = o->AddComponent<Glow>();
    }
    UiWorld world;
    Sprite* sprite;
    Glow* glow;
};

TEST_F(GlowTest, EndlessGlowPulsesBetweenMinAndMax) {
    // Both start outside the range of alpha, so the first sample replaces them. The 180 frames are
    // three seconds of pulsing.
    float lo = 2.f, hi = -1.f;
    for (int i = 0; i < 180; ++i) {
        world.Frames(1);
        lo = std::min(lo, sprite->color.a);
        hi = std::max(hi, sprite->color.a);
        ASSERT_TRUE(sprite->Enabled());
    }
    EXPECT_NEAR(lo, 0.f, 0.02f);
    EXPECT_NEAR(hi, 1.f, 0.02f);
}

TEST_F(GlowTest, DurationZeroHidesAndPlayPulsesForItsTimeThenHides) {
    glow->Duration = 0.f;
    world.Frames(2);
    EXPECT_FALSE(sprite->Enabled());
    // A positive time is a limit: 114 frames later the sprite still shows, and 12 more bring the
    // total to 2.1 seconds, past the 2 asked for. A negative time, as below, has no end.
    glow->Play(2.f);
    world.Seconds(1.9);
    EXPECT_TRUE(sprite->Enabled());
    world.Seconds(0.2);
    EXPECT_FALSE(sprite->Enabled());
    glow->Play(-1.f);
    world.Seconds(5);
    EXPECT_TRUE(sprite->Enabled());
}

TEST_F(GlowTest, GlowTimeZeroJumpsToEachEndEvenInAFrameOfNoTime) {
    glow->GlowTime = 0.f;
    world.Frames(1);
    EXPECT_FLOAT_EQ(sprite->color.a, 1.f);
    // The game paused: frames of no time must not turn the alpha into nonsense.
    world.engine().GetClock().timeScale = 0.f;
    // The clock now gives frames of zero length while GlowTime is zero too, so a plain division
    // would be 0 / 0. The alpha may rest at either end, hence only its range is checked.
    world.Frames(2);
    EXPECT_FALSE(std::isnan(glow->Value));
    EXPECT_GE(sprite->color.a, 0.f);
    EXPECT_LE(sprite->color.a, 1.f);
}

TEST(ScaleUpDownTest, DefaultsBreatheBetweenNineTenthsAndOneAboutFiveTimesASecond) {
    UiWorld world(false);
    GameObject* o = world.engine().CreateObject("Pulse");
    auto* pulse = o->AddComponent<ScaleUpDown>();
    EXPECT_FLOAT_EQ(o->localScale.x, 1.f) << "rests at the maximum";
    int peaks = 0;
    float lo = 2.f, hi = 0.f;
    bool wasShrinking = false;
    // Starting from the rest scale of 1 lets the very first shrink count as a peak.
    float previous = o->localScale.x;
    for (int i = 0; i < 60; ++i) {
        world.Frames(1);
        const float s = o->localScale.x;
        EXPECT_FLOAT_EQ(o->localScale.y, s);
        EXPECT_FLOAT_EQ(o->localScale.z, s);
        lo = std::min(lo, s);
        hi = std::max(hi, s);
        const bool shrinking = s < previous;
        // A peak is counted where shrinking begins, not on each shrinking frame. Sampling 60
        // frames can catch or miss one at the edges, so 4 to 6 are accepted for about five a
        // second.
        if (shrinking && !wasShrinking) ++peaks;
        wasShrinking = shrinking;
        previous = s;
    }
    EXPECT_NEAR(lo, 0.9f, 0.01f);
    EXPECT_NEAR(hi, 1.f, 0.01f);
    EXPECT_GE(peaks, 4);
    EXPECT_LE(peaks, 6);
    // Switching it off must bring the scale back to its rest value, wherever in the breath it
    // stopped.
    pulse->Active = false;
    world.Frames(3);
    EXPECT_FLOAT_EQ(o->localScale.x, 1.f);
}

TEST(ScaleUpDownTest, UnflaggedAxesStayAtOneAndPadraoMinRestsAtTheMinimum) {
    UiWorld world(false);
    GameObject* o = world.engine().CreateObject("Pulse");
    o->localScale = {3, 3, 3};
    // Fields are set in the scene before creation is finished: rebuild the rest scale by hand.
    auto* pulse = o->AddComponent<ScaleUpDown>();
    pulse->ScaleY = false;
    pulse->PadraoMin = true;
    // AddComponent has already set a scale from the default fields, so this must follow the
    // changes above. The starting scale of 3 is dropped: x goes to the minimum of 0.9 and the
    // unflagged y to 1.
    pulse->ResetScale();
    EXPECT_FLOAT_EQ(o->localScale.x, 0.9f);
    EXPECT_FLOAT_EQ(o->localScale.y, 1.f);
    world.Frames(5);
    EXPECT_GT(o->localScale.x, 0.9f);
    EXPECT_FLOAT_EQ(o->localScale.y, 1.f);
}

TEST(RotateTest, SpinsByItsRatePerSecond) {
    UiWorld world(false);
    GameObject* o = world.engine().CreateObject("Spin");
    o->AddComponent<Rotate>()->RotateDir = {0, 0, -90};
    // Sixty frames at -90 degrees a second give -90; the tolerance of 2 covers one frame, which is
    // 1.5 degrees.
    world.Seconds(1);
    EXPECT_NEAR(o->localRotation, -90.f, 2.f);
}

struct PlayerLabelCase {
    const char* name;
    PlayerLabelInfo info;
    const char* text;
};
void PrintTo(const PlayerLabelCase& c, std::ostream* os) {
    *os << c.name;
}

class PlayerLabelTest : public testing::TestWithParam<PlayerLabelCase> {};

TEST_P(PlayerLabelTest, ShowsItsPieceOfTheActiveProfile) {
    UiWorld world;
    Main* m = world.main();
    m->SaveData.playerList.emplace_back("Ana");
    // Pointing at the last entry selects the profile just added, whatever the list held before.
    m->SaveData.ActivePlayerIndex = static_cast<int>(m->SaveData.playerList.size()) - 1;
    PlayerSaveData* data = m->PlayerData();
    ASSERT_NE(data, nullptr);
    data->Level = 7;
    data->Score = 1234.5f;
    data->Gold = 250;
    data->Diamond = 12;
    GameObject* o = world.engine().CreateObject("Label");
    auto* label = o->AddComponent<Label>();
    o->AddComponent<PlayerLabel>()->Info = GetParam().info;
    world.Frames(2);
    EXPECT_EQ(label->Text(), GetParam().text);
    // Every field changes, so each row must see new text whichever piece it shows.
    data->Level = 8;
    data->Diamond = 13;
    data->Gold = 251;
    data->Score = 99.f;
    world.Frames(1);
    EXPECT_NE(label->Text(), GetParam().text) << "follows the profile every frame";
}

TEST_P(PlayerLabelTest, ShowsNothingWithoutAProfile) {
    UiWorld world;
    ASSERT_EQ(world.main()->PlayerData(), nullptr);
    GameObject* o = world.engine().CreateObject("Label");
    // The label starts with text so that the test can tell clearing it from leaving it alone.
    auto* label = o->AddComponent<Label>("old");
    o->AddComponent<PlayerLabel>()->Info = GetParam().info;
    world.Frames(3);
    EXPECT_EQ(label->Text(), "");
}

// Each row runs in both tests above, though the expected text matters only in the first. It must
// match the values written there, such as Level 7 and Diamond 12.
INSTANTIATE_TEST_SUITE_P(
    Infos, PlayerLabelTest,
    testing::Values(PlayerLabelCase{"Level", PlayerLabelInfo::Level, "7"},
                    PlayerLabelCase{"Score", PlayerLabelInfo::Score, "1234.5"},
                    PlayerLabelCase{"Gold", PlayerLabelInfo::Gold, "250"},
                    PlayerLabelCase{"LevelFormatted", PlayerLabelInfo::LevelFormatted, "Level 7"},
                    PlayerLabelCase{"Diamond", PlayerLabelInfo::Diamond, "<sprite=0>12"},
                    PlayerLabelCase{"DiamondNoIcon", PlayerLabelInfo::DiamondNoIcon, "12"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace mw
