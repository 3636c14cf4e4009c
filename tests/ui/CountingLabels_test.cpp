// labelCounter and AnimatedValue: what the label shows as values come in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Label.h"
#include "ui/AnimatedValue.h"
#include "ui/UiWorld.h"
#include "ui/labelCounter.h"

namespace mw {
namespace {

using test::UiWorld;

// Two objects each carry their own label, one driven by labelCounter and one by AnimatedValue, so
// neither writes over the other's text. Easing is set to linear on the second because the midway
// estimates below, such as half the distance after half the time, hold only for a steady rate.
class CountingLabelTest : public testing::Test {
  protected:
    CountingLabelTest() : world(false) {
        GameObject* o = world.engine().CreateObject("Counter");
        label = o->AddComponent<Label>();
        counter = o->AddComponent<labelCounter>();
        GameObject* a = world.engine().CreateObject("Score");
        scoreLabel = a->AddComponent<Label>();
        score = a->AddComponent<AnimatedValue>();
        score->Easing = Ease::Linear;
    }
    UiWorld world;
    Label* label;
    labelCounter* counter;
    Label* scoreLabel;
    AnimatedValue* score;
};

TEST_F(CountingLabelTest, FirstCounterValueShowsAtOnceAndTheSameAgainDoesNothing) {
    counter->Value(120.f);
    EXPECT_EQ(label->Text(), "120");
    world.Frames(3);
    EXPECT_EQ(label->Text(), "120");
    // Text put in from outside acts as a tripwire: any count started by the repeated value would
    // overwrite it within the ten frames.
    label->SetText("marker");
    counter->Value(120.f);
    world.Frames(10);
    EXPECT_EQ(label->Text(), "marker") << "the same value must not start a count";
}

TEST_F(CountingLabelTest, CounterCountsOverOneSecondRoundingUp) {
    // The first value is shown at once and so only sets the starting point; the second one is what
    // starts a count.
    counter->Value(0.f);
    counter->Value(100.f);
    world.Frames(2);
    const float mid = counter->Shown();
    EXPECT_GT(mid, 0.f);
    EXPECT_LT(mid, 100.f);
    world.Seconds(0.4);
    EXPECT_GT(counter->Shown(), mid);
    EXPECT_LT(counter->Shown(), 100.f);
    // The label shows the running number rounded up, so 41.3 reads as 42.
    EXPECT_EQ(label->Text(), std::to_string(static_cast<int>(std::ceil(counter->Shown()))));
    world.Seconds(0.7);
    EXPECT_EQ(label->Text(), "100");
}

TEST_F(CountingLabelTest, CounterNewTargetWhileCountingGoesOnFromTheShownNumber) {
    counter->Value(0.f);
    counter->Value(100.f);
    world.Seconds(0.5);
    const float shown = counter->Shown();
    ASSERT_GT(shown, 0.f);
    ASSERT_LT(shown, 100.f);
    counter->Value(50.f);
    // Two frames into the new count the number has hardly moved. The bounds together need it to be
    // about 50 or more at half time, so an easing with a slower first half would fail here.
    world.Frames(2);
    // Between the number on screen and the new target, never back at the old target or at 0.
    EXPECT_LT(counter->Shown(), shown + 0.5f);
    EXPECT_GT(counter->Shown(), 50.f - 0.5f);
    // The new target gets a full second of its own, so the wait is 66 frames from here and not the
    // rest of the first count.
    world.Seconds(1.1);
    EXPECT_EQ(label->Text(), "50");
}

struct FormatCase {
    const char* name;
    const char* format;
    float value;
    const char* shown;
};
void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << c.name;
}

class CounterFormatTest : public CountingLabelTest, public testing::WithParamInterface<FormatCase> {};

TEST_P(CounterFormatTest, ShowsTheValueThroughItsFormat) {
    // The format must be in place before Value, because a first value writes its text during the
    // call and no frame follows.
    counter->StringFormat = GetParam().format;
    counter->Value(GetParam().value);
    EXPECT_EQ(label->Text(), GetParam().shown);
}

// 12.5 is exact in a float and lies midway, so the whole-number row pins a half going up to 13.
// 1234567 is below 2^24, so a float holds it without loss.
INSTANTIATE_TEST_SUITE_P(Formats, CounterFormatTest,
                         testing::Values(FormatCase{"NoFormatRoundsUp", "", 12.2f, "13"},
                                         FormatCase{"PlainPlaceholder", "x{0}", 12.5f, "x12.5"},
                                         FormatCase{"WholeNumber", "{0:0} pts", 12.5f, "13 pts"},
                                         FormatCase{"TwoDecimals", "{0:0.00}", 3.14159f, "3.14"},
                                         FormatCase{"Thousands", "{0:N0}", 1234567.f, "1,234,567"},
                                         FormatCase{"NegativeThousands", "{0:N0}", -4321.f, "-4,321"}),
                         [](const auto& row) { return std::string(row.param.name); });

// Unlike labelCounter, the first target here starts a count from 0. Half a second should give
// about 150, and the bounds of 50 and 250 are deliberately wide.
TEST_F(CountingLabelTest, FirstAnimatedValueCountsFromZero) {
    score->SetValue(300.f);
    EXPECT_EQ(scoreLabel->Text(), "0") << "the first target is counted to, not shown at once";
    world.Seconds(0.5);
    EXPECT_GT(score->CurrentValue, 50.f);
    EXPECT_LT(score->CurrentValue, 250.f);
    world.Seconds(0.6);
    EXPECT_FLOAT_EQ(score->CurrentValue, 300.f);
    EXPECT_EQ(scoreLabel->Text(), "300");
}

TEST_F(CountingLabelTest, AnimatedValueNewTargetRestartsFromTheShownValue) {
    score->SetValue(100.f);
    world.Seconds(0.5);
    const float shown = score->CurrentValue;
    ASSERT_GT(shown, 10.f);
    ASSERT_LT(shown, 90.f);
    score->SetValue(200.f);
    // Linear over a full AnimTime from `shown`: a frame later it has moved a sixtieth of the way.
    world.Frames(2);
    // With about 50 shown, a frame moves 150 / 60 = 2.5, so the tolerance accepts one frame either
    // way.
    EXPECT_NEAR(score->CurrentValue, shown + (200.f - shown) / 60.f, 2.5f);
    world.Seconds(0.5);
    // About 32 of 60 frames have passed since the new target, a share near 0.53. From 50 that
    // allows 117.5 to 140.
    EXPECT_GT(score->CurrentValue, shown + (200.f - shown) * 0.45f);
    EXPECT_LT(score->CurrentValue, shown + (200.f - shown) * 0.6f);
    world.Seconds(0.6);
    EXPECT_EQ(scoreLabel->Text(), "200");
}

TEST_F(CountingLabelTest, AnimatedValueSameTargetKeepsItsCount) {
    score->SetValue(100.f);
    world.Seconds(0.3);
    const float before = score->CurrentValue;
    score->SetValue(100.f);
    world.Seconds(0.3);
    EXPECT_GT(score->CurrentValue, before) << "a repeated target must not stop the count";
    // Only 48 frames follow the repeated call, less than a full count. Reaching 100 therefore
    // shows that the call did not restart the time either.
    world.Seconds(0.5);
    EXPECT_EQ(scoreLabel->Text(), "100");
}

}  // namespace
}  // namespace mw
