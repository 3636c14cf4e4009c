// Resting components: out of the frame pass until woken, and their frame-time sums kept to the bit.
#include "platform/FrameSum.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EngineTestKit.h"
#include "platform/Tween.h"

namespace mw::test {
namespace {

// Grows a sum by each frame's dt and rests after every Update unless told to stay.
class Sleeper : public Component {
  public:
    FrameSum sum{this};
    int updates = 0;
    bool stay = false;

  protected:
    void Update(float dt) override {
        sum.Add(dt);
        ++updates;
        if (!stay) {
            sum.Rest();
            Rest();
        }
    }
    void OnWakeUp() override { sum.Resume(); }
};

// Runs `act` in its Update of the frames it is given, before or after the sleeper in the pass.
class Poker : public Component {
  public:
    std::function<void(uint64_t frame)> act;

  protected:
    void Update(float) override {
        if (act) act(engine().GetClock().frameCount);
    }
};

// The float a component adding each dt in turn holds after frames first..last (counted from 1).
float Added(float start, const std::vector<float>& dts, size_t first, size_t last) {
    for (size_t f = first; f <= last; ++f)
        start += dts[f - 1];
    return start;
}

std::vector<float> Times(const std::string& kind, size_t n) {
    std::vector<float> dts;
    for (size_t i = 0; i < n; ++i) {
        if (kind == "steady")
            dts.push_back(static_cast<float>(1.0 / 60.0));
        else if (kind == "alternating")
            dts.push_back(static_cast<float>(i % 2 ? 1.0 / 30.0 : 1.0 / 60.0));
        else  // every frame its own time, past the log's run limit
            dts.push_back(static_cast<float>(0.01 + 0.0001 * static_cast<double>(i % 397)));
    }
    return dts;
}

struct World {
    Engine e{1};
    Poker* before = nullptr;
    Sleeper* sleeper = nullptr;
    Poker* after = nullptr;
    World() {
        before = e.CreateObject("before")->AddComponent<Poker>();
        sleeper = e.CreateObject("sleeper")->AddComponent<Sleeper>();
        after = e.CreateObject("after")->AddComponent<Poker>();
    }
    void Run(const std::vector<float>& dts, size_t from, size_t to) {
        for (size_t f = from; f <= to; ++f)
            e.Advance(static_cast<double>(dts[f - 1]));
    }
};

class FrameTimes : public ::testing::TestWithParam<const char*> {};

// Resting from its first frame on, the sum read between frames is the one of adding every frame.
TEST_P(FrameTimes, ARestingSumReadsAsIfItAddedEveryFrame) {
    const std::vector<float> dts = Times(GetParam(), 700);
    World w;
    for (size_t f = 1; f <= dts.size(); ++f) {
        w.Run(dts, f, f);
        if (f % 50 == 0 || f == 1 || f == 257 || f == 258) {
            ASSERT_EQ(w.sleeper->sum.Get(), Added(0, dts, 1, f)) << "after frame " << f;
        }
    }
    EXPECT_EQ(w.sleeper->updates, 1) << "it ran once, then rested";
    EXPECT_LE(w.e.Frames().Runs(), 257u) << "the log keeps a bounded number of runs";
}

// Woken now and then (as a token is by a write), it picks its additions up without a gap or a
// repeat, whether the log was trimmed meanwhile or not.
TEST_P(FrameTimes, AWokenSumCarriesOnFromWhereTheFramesAre) {
    const std::vector<float> dts = Times(GetParam(), 900);
    World w;
    w.after->act = [&](uint64_t frame) {
        if (frame % 97 == 0) w.sleeper->WakeUp();
    };
    w.Run(dts, 1, dts.size());
    EXPECT_EQ(w.sleeper->sum.Get(), Added(0, dts, 1, dts.size()));
    EXPECT_EQ(w.sleeper->updates, 1 + static_cast<int>(dts.size() / 97)) << "each wake runs one Update";
}

INSTANTIATE_TEST_SUITE_P(Rest, FrameTimes, ::testing::Values("steady", "alternating", "varying"));

// Within a frame the pass decides: a component before the sleeper in the order sees the sum without
// this frame's dt, one after it with it; a wake from before runs the sleeper in this same frame, one
// from after in the next; a value written counts the frames the sleeper would still add.
struct InPassCase {
    const char* name;
    bool fromBefore;
    enum { Read, Wake, Write } what;
};

void PrintTo(const InPassCase& c, std::ostream* os) {
    *os << c.name;
}

class InPass : public ::testing::TestWithParam<InPassCase> {};

TEST_P(InPass, TheFrameCountsOnceThePassHasReachedTheSleeper) {
    const InPassCase& c = GetParam();
    const std::vector<float> dts = Times("alternating", 40);
    const uint64_t k = 20;
    World w;
    float seen = -1;
    int updatesBeforeK = -1;
    Poker* poker = c.fromBefore ? w.before : w.after;
    poker->act = [&](uint64_t frame) {
        if (frame != k) return;
        updatesBeforeK = w.sleeper->updates;
        if (c.what == InPassCase::Read) seen = w.sleeper->sum.Get();
        if (c.what == InPassCase::Wake) w.sleeper->WakeUp();
        if (c.what == InPassCase::Write) w.sleeper->sum = 0.5f;
    };
    w.Run(dts, 1, k);
    const size_t thisFrame = c.fromBefore ? k : k + 1;  // the first frame still to be added
    size_t next = k + 1;
    switch (c.what) {
        case InPassCase::Read:
            EXPECT_EQ(seen, Added(0, dts, 1, thisFrame - 1));
            break;
        case InPassCase::Wake:
            EXPECT_EQ(w.sleeper->updates - updatesBeforeK, c.fromBefore ? 1 : 0) << "runs in frame k or not";
            w.Run(dts, k + 1, k + 1);
            EXPECT_EQ(w.sleeper->updates - updatesBeforeK, 1);
            next = k + 2;
            break;
        case InPassCase::Write:
            break;
    }
    w.Run(dts, next, dts.size());
    const float start = c.what == InPassCase::Write ? 0.5f : 0.0f;
    const size_t first = c.what == InPassCase::Write ? thisFrame : 1;
    EXPECT_EQ(w.sleeper->sum.Get(), Added(start, dts, first, dts.size()));
}

INSTANTIATE_TEST_SUITE_P(Rest, InPass,
                         ::testing::Values(InPassCase{"ReadFromBefore", true, InPassCase::Read},
                                           InPassCase{"ReadFromAfter", false, InPassCase::Read},
                                           InPassCase{"WakeFromBefore", true, InPassCase::Wake},
                                           InPassCase{"WakeFromAfter", false, InPassCase::Wake},
                                           InPassCase{"WriteFromBefore", true, InPassCase::Write},
                                           InPassCase{"WriteFromAfter", false, InPassCase::Write}),
                         [](const auto& row) { return std::string(row.param.name); });

// What wakes a resting component besides its own fields: being disabled (it adds nothing while
// off, and runs again once on), a tween begun on its object or on one below it, a move of its object.
TEST(Rest, DisablingTweeningOrMovingTheObjectWakesIt) {
    const std::vector<float> dts = Times("steady", 60);
    World w;
    GameObject* child = w.e.CreateObject("picture", w.sleeper->gameObject());
    w.Run(dts, 1, 5);
    ASSERT_TRUE(w.sleeper->Resting());

    w.sleeper->SetEnabled(false);
    EXPECT_FALSE(w.sleeper->Resting());
    w.Run(dts, 6, 10);
    EXPECT_EQ(w.sleeper->sum.Get(), Added(0, dts, 1, 5)) << "nothing added while disabled";
    w.sleeper->SetEnabled(true);
    w.Run(dts, 11, 11);
    EXPECT_EQ(w.sleeper->updates, 2);
    EXPECT_TRUE(w.sleeper->Resting());

    w.e.Tweens().Scale(child, 2.0f, 0.1f);
    EXPECT_FALSE(w.sleeper->Resting()) << "a tween below it";
    w.Run(dts, 12, 12);
    EXPECT_EQ(w.sleeper->updates, 3);

    w.sleeper->gameObject()->SetPosition({3, 4, 0});
    EXPECT_FALSE(w.sleeper->Resting()) << "its object moved";
    w.Run(dts, 13, 13);
    EXPECT_EQ(w.sleeper->updates, 4);

    child->SetPosition({1, 1, 0});
    EXPECT_TRUE(w.sleeper->Resting()) << "a picture below it moving is not its business";
    EXPECT_EQ(w.sleeper->sum.Get(), Added(Added(0, dts, 1, 5), dts, 11, 13));
}

}  // namespace
}  // namespace mw::test
