// Which components a step updates, and in what order, when hooks enable or disable others mid-pass.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "EngineTestKit.h"

namespace mw {
namespace {

// Writes its letter into a shared log each time its hook runs; may act once, in a chosen pass.
class Logger : public Component {
  public:
    Logger(std::string* log, char letter, bool fixed) : log_(log), letter_(letter), fixed_(fixed) {}
    std::function<void()> act;
    // Steps out of (or back into) the pass this logger writes in.
    void Take(bool on) {
        if (fixed_)
            SetFixedUpdating(on);
        else
            SetUpdating(on);
    }

  protected:
    void Update(float) override {
        if (!fixed_) Run();
    }
    void FixedUpdate(float) override {
        if (fixed_) Run();
    }

  private:
    void Run() {
        *log_ += letter_;
        if (act) std::exchange(act, nullptr)();
    }
    std::string* log_;
    char letter_;
    bool fixed_;
};

using Loggers = std::array<Logger*, 4>;  // a, b, c on objects of their own, d on c's object

struct OrderCase {
    const char* name;
    // Before the pass that is watched (a, b and c have run once; d was added after them, disabled).
    std::function<void(Loggers&)> setup;
    char actor;  // whose hook acts during the watched pass
    std::function<void(Loggers&)> act;
    const char* expected;  // the letters of the watched pass, "|", those of the pass after it
};

const OrderCase kOrderCases[] = {
    {"ReEnabledKeepsItsPlace",
     [](Loggers& l) {
         l[0]->SetEnabled(false);
         l[0]->SetEnabled(true);
     },
     'b', nullptr, "abc|abc"},
    {"EnabledByAnEarlierOneRunsInThatPass", [](Loggers& l) { l[2]->SetEnabled(false); }, 'a',
     [](Loggers& l) { l[2]->SetEnabled(true); }, "abc|abc"},
    {"EnabledByALaterOneWaitsForTheNextPass", [](Loggers& l) { l[0]->SetEnabled(false); }, 'c',
     [](Loggers& l) { l[0]->SetEnabled(true); }, "bc|abc"},
    {"DisabledByAnEarlierOneIsSkipped", nullptr, 'a', [](Loggers& l) { l[2]->SetEnabled(false); }, "ab|ab"},
    {"DisabledByALaterOneHadItsTurn", nullptr, 'c', [](Loggers& l) { l[0]->SetEnabled(false); }, "abc|bc"},
    {"ObjectDeactivatedMidPassIsSkipped", nullptr, 'a',
     [](Loggers& l) { l[1]->gameObject()->SetActive(false); }, "ac|ac"},
    {"ObjectReactivatedKeepsItsPlace", [](Loggers& l) { l[0]->gameObject()->SetActive(false); }, 'b',
     [](Loggers& l) { l[0]->gameObject()->SetActive(true); }, "bc|abc"},
    {"NeverStartedOneWaitsForItsStart", nullptr, 'a', [](Loggers& l) { l[3]->SetEnabled(true); }, "abc|abcd"},
    {"DisabledInItsOwnHookStaysOut", nullptr, 'b', [](Loggers& l) { l[1]->SetEnabled(false); }, "abc|ac"},
    {"SteppedOutIsSkippedUntilItIsBackInItsPlace", [](Loggers& l) { l[0]->Take(false); }, 'c',
     [](Loggers& l) { l[0]->Take(true); }, "bc|abc"},
    {"SteppedBackByAnEarlierOneRunsInThatPass", [](Loggers& l) { l[2]->Take(false); }, 'a',
     [](Loggers& l) { l[2]->Take(true); }, "abc|abc"},
    {"SteppedOutInItsOwnHookHadItsTurn", nullptr, 'b', [](Loggers& l) { l[1]->Take(false); }, "abc|ac"},
    {"OutAndBackBeforeThePassRunsOnce",
     [](Loggers& l) {
         l[1]->Take(false);
         l[1]->Take(true);
     },
     'a', nullptr, "abc|abc"},
    {"ReEnabledStaysOutOfThePassItLeft",
     [](Loggers& l) {
         l[0]->Take(false);
         l[0]->SetEnabled(false);
         l[0]->SetEnabled(true);
     },
     'b', nullptr, "bc|bc"},
    {"BackWhileDisabledWaitsForTheEnable",
     [](Loggers& l) {
         l[0]->Take(false);
         l[0]->SetEnabled(false);
         l[0]->Take(true);
     },
     'b', [](Loggers& l) { l[0]->SetEnabled(true); }, "bc|abc"},
};

void PrintTo(const OrderCase& c, std::ostream* os) {
    *os << c.name;
}

class UpdateOrder : public ::testing::TestWithParam<std::tuple<OrderCase, bool>> {};

TEST_P(UpdateOrder, FollowsTheOrderAddedAndTheFlagsOfTheMoment) {
    const auto& param = GetParam();
    const OrderCase& c = std::get<0>(param);
    const bool fixed = std::get<1>(param);
    Engine engine;
    std::string log;
    Loggers l{};
    for (int i = 0; i < 3; ++i)
        l[static_cast<size_t>(i)] = engine.CreateObject(std::string(1, static_cast<char>('A' + i)))
                                        ->AddComponent<Logger>(&log, static_cast<char>('a' + i), fixed);
    // One fixed step and one frame per Advance.
    engine.Advance(0.02);
    ASSERT_EQ(log, "abc");
    l[3] = l[2]->gameObject()->AddComponent<Logger>(&log, 'd', fixed);
    l[3]->SetEnabled(false);
    if (c.setup) c.setup(l);
    if (c.act) l[static_cast<size_t>(c.actor - 'a')]->act = [&] { c.act(l); };
    log.clear();
    engine.Advance(0.02);
    log += '|';
    engine.Advance(0.02);
    EXPECT_EQ(log, c.expected);
}

// Pictures brought up to date before drawing: only when a frame is drawn, in the order added, and
// only for started components that are active.
class Painter : public Component {
  public:
    Painter(std::string* log, char letter) : log_(log), letter_(letter) {}

  protected:
    void BeforeDraw() override { *log_ += letter_; }

  private:
    std::string* log_;
    char letter_;
};

TEST(PrepareDraw, RunsOnlyWhenAFrameIsDrawnForStartedActiveComponents) {
    Engine engine;
    std::string log;
    auto* a = engine.CreateObject("A")->AddComponent<Painter>(&log, 'a');
    auto* b = engine.CreateObject("B")->AddComponent<Painter>(&log, 'b');
    engine.CreateObject("C")->AddComponent<Painter>(&log, 'c');
    engine.PrepareDraw();
    EXPECT_EQ(log, "") << "nothing has started yet";
    engine.Advance(0.02);
    engine.Advance(0.02);
    EXPECT_EQ(log, "") << "steps never draw";
    engine.PrepareDraw();
    EXPECT_EQ(log, "abc");
    log.clear();
    b->gameObject()->SetActive(false);
    a->SetEnabled(false);
    engine.PrepareDraw();
    EXPECT_EQ(log, "c");
    log.clear();
    a->SetEnabled(true);
    b->gameObject()->SetActive(true);
    engine.PrepareDraw();
    EXPECT_EQ(log, "abc");
    log.clear();
    // Added once frames are being drawn: last in the order added, from its start on.
    a->gameObject()->AddComponent<Painter>(&log, 'd');
    engine.Advance(0.02);
    engine.PrepareDraw();
    EXPECT_EQ(log, "abcd");
}

INSTANTIATE_TEST_SUITE_P(Engine, UpdateOrder,
                         ::testing::Combine(::testing::ValuesIn(kOrderCases), ::testing::Bool()),
                         [](const auto& tp) {
                             return std::string(std::get<0>(tp.param).name) +
                                    (std::get<1>(tp.param) ? "_Fixed" : "_Frame");
                         });

// Enough components leaving and coming back that the lists' gaps are closed between steps: each
// keeps its place, by the order added, whether it comes back before or after a compaction.
TEST(UpdateOrderGaps, ManyLeavingAndComingBackKeepTheirPlaces) {
    constexpr int kCount = 90;  // letters '!' to 'z'
    for (const bool fixed : {false, true}) {
        SCOPED_TRACE(fixed ? "fixed steps" : "frames");
        Engine engine;
        std::string log;
        std::vector<Logger*> loggers;
        for (int i = 0; i < kCount; ++i)
            loggers.push_back(
                engine.CreateObject("L")->AddComponent<Logger>(&log, static_cast<char>('!' + i), fixed));
        for (int round = 0; round < 8; ++round) {
            // Half of them are out each round, by a step out of the pass or by disabling, and back the
            // next: enough gaps that the lists are compacted between rounds.
            std::string expected;
            for (int i = 0; i < kCount; ++i) {
                const bool out = i % 2 == round % 2;
                if (i % 3 == 0) {
                    loggers[static_cast<size_t>(i)]->Take(!out);
                } else {
                    loggers[static_cast<size_t>(i)]->SetEnabled(!out);
                }
                if (!out) expected += static_cast<char>('!' + i);
            }
            log.clear();
            engine.Advance(0.02);
            EXPECT_EQ(log, expected) << "round " << round;
        }
    }
}

}  // namespace
}  // namespace mw
