// Tweens: loops, kill, relative, delay, paths, shakes, sequences, pooled targets, time scale.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "EngineTestKit.h"
#include "platform/Graphic.h"
#include "platform/Log.h"

namespace mw {
namespace {

using testkit::Frames;

// Runs tweens on a real engine by advancing its clock in small steps, then compares positions,
// rotations, scales and callback counts with values worked out by hand. The fixture supplies one
// target object and the engine's tween manager, through which the tests start, kill and count
// tweens. Most rows use linear easing, so that a value halfway through can be predicted. Expected
// values depend on the total time run so far, so the order of the Run calls within a test matters.
class TweenTest : public ::testing::Test {
  protected:
    Engine engine;
    // The manager and the target both come from engine, and members are initialised in the order
    // declared, so engine has to stay first.
    TweenManager& tw = engine.Tweens();
    GameObject* obj = engine.CreateObject("Target");
    // Advances in steps of 0.1 s, which the loop cases below land on exactly.
    void Run(float seconds) {
        // Rounded, not truncated: a float quotient can fall just short of the whole number, and
        // truncation would then lose a step.
        const int n = static_cast<int>(std::lround(seconds / 0.1f));
        Frames(engine, n, 0.1);
    }
};

// One row of the loop table. A count of -1 for loops means without end, so such a row stays active
// however long it runs.
struct LoopCase {
    const char* name;
    int loops;
    LoopType type;
    float runFor;       // seconds, with a run of 1 s from 0 to 10 (linear)
    float expectedX;    // position then
    bool expectActive;  // still running then
};
void PrintTo(const LoopCase& c, std::ostream* os) {
    *os << c.name;
}

class TweenLoops : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoops, ValueAfterRuns) {
    const LoopCase& c = GetParam();
    int completions = 0;
    // The handle is kept so the tween can be asked about after it may have ended.
    TweenHandle t = tw.MoveX(obj, 10.f, 1.f).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] {
        ++completions;
    });
    Run(c.runFor);
    EXPECT_NEAR(obj->Position().x, c.expectedX, 1e-3f);
    EXPECT_EQ(t.IsActive(), c.expectActive);
    // Completion counts once for the whole tween, not once per run: three loops that have finished
    // still give 1, and a tween in its second run gives 0.
    EXPECT_EQ(completions, c.expectActive ? 0 : 1);
}

// The expected x follows from the runs done. Restart at 1.4 s is 0.4 into run two, so 4. Yoyo at
// 1.3 s is 0.3 into the way back, so 10 - 3 = 7. Incremental at 2.5 s has two whole runs of 10
// behind it plus half of the third, so 25. Endless yoyo at 5.2 s is 0.2 into its sixth run, a
// backward one, so 8.
INSTANTIATE_TEST_SUITE_P(
    Loops, TweenLoops,
    ::testing::Values(LoopCase{"OnceMidway", 1, LoopType::Restart, 0.3f, 3.f, true},
                      LoopCase{"OnceDone", 1, LoopType::Restart, 1.5f, 10.f, false},
                      LoopCase{"RestartSecondRun", 3, LoopType::Restart, 1.4f, 4.f, true},
                      LoopCase{"RestartEndsAtTarget", 3, LoopType::Restart, 3.5f, 10.f, false},
                      LoopCase{"YoyoComingBack", 2, LoopType::Yoyo, 1.3f, 7.f, true},
                      LoopCase{"YoyoEvenEndsAtStart", 2, LoopType::Yoyo, 2.5f, 0.f, false},
                      LoopCase{"YoyoOddEndsAtTarget", 3, LoopType::Yoyo, 3.5f, 10.f, false},
                      LoopCase{"IncrementalKeepsGoing", 3, LoopType::Incremental, 2.5f, 25.f, true},
                      LoopCase{"IncrementalEnd", 3, LoopType::Incremental, 3.5f, 30.f, false},
                      LoopCase{"EndlessRestart", -1, LoopType::Restart, 5.2f, 2.f, true},
                      LoopCase{"EndlessYoyo", -1, LoopType::Yoyo, 5.2f, 8.f, true}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(TweenTest, KillStopsWithoutCompletingUnlessAsked) {
    GameObject* other = engine.CreateObject("Other");
    int done = 0;
    tw.MoveX(obj, 10.f, 1.f).SetEase(Ease::Linear).OnComplete([&] { ++done; });
    tw.Rotate(obj, 90.f, 1.f).OnComplete([&] { ++done; });
    tw.MoveX(other, 5.f, 1.f).SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_TRUE(tw.IsTweened(obj));
    // Kill answers how many tweens it stopped: the move and the rotation, but not the one on the
    // other object.
    EXPECT_EQ(tw.Kill(obj), 2);
    EXPECT_FALSE(tw.IsTweened(obj));
    EXPECT_TRUE(tw.IsTweened(other));
    // Runs past the time both killed tweens would have ended, so a survivor would show in the
    // position or in done.
    Run(1.f);
    EXPECT_NEAR(obj->Position().x, 5.f, 1e-3f);  // left where it was
    EXPECT_EQ(done, 0);

    tw.MoveX(obj, 20.f, 1.f).SetLoops(2, LoopType::Yoyo).OnComplete([&] { ++done; });
    // Here the target is given by its id, and the kill comes before any step has run. Completing
    // must still put the value at the end of both loops and run the action.
    tw.Kill(obj->Id(), /*complete*/ true);
    EXPECT_NEAR(obj->Position().x, 5.f, 1e-3f);  // a yoyo of two ends at its start
    EXPECT_EQ(done, 1);
}

// IsTweened and Kill(target) keep a count per target life: it must fall to zero with the last of that
// life's tweens however each one ends, and never while another is left.
TEST_F(TweenTest, IsTweenedUntilTheLastTweenOfTheTargetEnds) {
    struct Row {
        const char* name;
        std::function<void(TweenHandle)> end;  // ends the first of the two tweens
    };
    // Each row ends the 0.3 s move in its own way while the 1 s rotation goes on. The first row
    // waits 0.5 s, which lies between the two durations.
    const Row rows[] = {
        {"Completes", [&](TweenHandle) { Run(0.5f); }},
        {"Killed", [](TweenHandle t) { t.Kill(); }},
        {"CompletedEarly", [](TweenHandle t) { t.Complete(); }},
        {"InSequenceKilled",
         [&](TweenHandle t) {
             // Once appended, the tween belongs to the sequence, so killing the sequence must end
             // it and lower the target's count too.
             Sequence s = tw.CreateSequence().Append(t);
             s.Kill();
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GameObject* o = engine.CreateObject(row.name);
        TweenHandle first = tw.MoveX(o, 1.f, 0.3f);
        tw.Rotate(o, 90.f, 1.f);
        row.end(first);
        EXPECT_FALSE(first.IsActive());
        EXPECT_TRUE(tw.IsTweened(o));
        // Enough for the rotation to finish in every row, whether or not the row has already used
        // 0.5 s.
        Run(1.f);
        EXPECT_FALSE(tw.IsTweened(o));
        EXPECT_EQ(tw.Kill(o), 0);
    }
    // A destroyed target's tweens are dropped: the object made in its slot is not tweened.
    GameObject* gone = engine.CreateObject("Gone");
    tw.MoveX(gone, 1.f, 1.f);
    engine.Destroy(gone);
    // Gives the engine a step to carry out the destruction before another object is made.
    Run(0.1f);
    GameObject* next = engine.CreateObject("Next");
    EXPECT_FALSE(tw.IsTweened(next));
    tw.MoveX(next, 1.f, 1.f);
    // Exactly 1: the tween of the destroyed object must not be counted for the new one.
    EXPECT_EQ(tw.Kill(next), 1);
    EXPECT_FALSE(tw.IsTweened(next));
}

TEST_F(TweenTest, RelativeAndDelayAndStartAction) {
    obj->localPosition = {3, 4, 0};
    bool started = false;
    // Relative makes {10, 0, 0} a distance to add to the start value, not a place to go to.
    tw.Move(obj, {10, 0, 0}, 1.f).SetRelative().SetDelay(0.5f).SetEase(Ease::Linear).OnStart([&] {
        started = true;
    });
    Run(0.4f);
    EXPECT_FALSE(started);
    EXPECT_EQ(obj->Position(), (Vec3{3, 4, 0}));
    obj->localPosition = {5, 4, 0};  // the start value is read when the delay is over
    // 0.6 s in total, so the 0.5 s delay is over and the tween has begun from the new place.
    Run(0.2f);
    EXPECT_TRUE(started);
    Run(1.f);
    // 5 + 10 = 15. Had the start been read when the tween was made, it would end at 13.
    EXPECT_NEAR(obj->Position().x, 15.f, 1e-3f);
    EXPECT_NEAR(obj->Position().y, 4.f, 1e-3f);
}

TEST_F(TweenTest, PathPassesThroughEveryPointAndEndsOnTheLast) {
    const std::vector<Vec3> pts{{10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    tw.Path(obj, pts, 1.f);
    // Starts far larger than any distance on the path, so the first sample replaces it.
    std::vector<float> closest(pts.size(), 1e9f);
    for (int i = 0; i < 200; ++i) {
        // 200 steps cover the whole second. The path is at least 30 units long, so an average step
        // is 0.15 or more, and a point may fall between two samples; the limit of 0.2 allows for
        // that.
        engine.Advance(1.0 / 200);
        for (size_t k = 0; k < pts.size(); ++k)
            closest[k] = std::min(closest[k], Vec3::Distance(obj->Position(), pts[k]));
    }
    for (size_t k = 0; k < pts.size(); ++k)
        EXPECT_LT(closest[k], 0.2f) << "point " << k;
    EXPECT_NEAR(Vec3::Distance(obj->Position(), pts.back()), 0.f, 1e-3f);
}

TEST_F(TweenTest, ShakesMoveThenReturnToStart) {
    // Starts that differ from zero, so a shake that ended by resetting to zero instead of
    // restoring would be noticed.
    obj->localPosition = {1, 2, 0};
    obj->localRotation = 30.f;
    obj->localScale = {1, 1, 1};
    tw.ShakePosition(obj, 0.5f, 2.f, 20);
    tw.ShakeRotation(obj, 0.5f, 45.f);
    tw.ShakeScale(obj, 0.5f, 0.3f, 10, 90.f, false);
    float maxOffset = 0.f;
    for (int i = 0; i < 20; ++i) {
        // 20 steps of 0.02 s make 0.4 s, so every sample is taken while the 0.5 s shake is still
        // going.
        engine.Advance(0.02);
        maxOffset = std::max(maxOffset, Vec3::Distance(obj->localPosition, {1, 2, 0}));
    }
    EXPECT_GT(maxOffset, 0.2f);
    // The factor is just above the square root of 2: full strength on x and y together gives a
    // diagonal of about 2.83.
    EXPECT_LE(maxOffset, 2.f * 1.4143f);
    Run(0.5f);
    EXPECT_NEAR(obj->localPosition.x, 1.f, 1e-4f);
    EXPECT_NEAR(obj->localPosition.y, 2.f, 1e-4f);
    EXPECT_NEAR(obj->localRotation, 30.f, 1e-4f);
    EXPECT_NEAR(obj->localScale.x, 1.f, 1e-4f);
    EXPECT_FALSE(tw.IsTweened(obj));
}

TEST(TweenShake, SameSeedShakesTheSameWay) {
    // Each trace has an engine of its own, so the seed is the only difference between them. The
    // ten samples end at 0.2 s, inside the 0.3 s shake.
    auto trace = [](uint64_t seed) {
        Engine e(seed);
        GameObject* o = e.CreateObject("O");
        e.Tweens().ShakePosition(o, 0.3f, 1.f, 30);
        std::vector<float> xs;
        for (int i = 0; i < 10; ++i) {
            e.Advance(0.02);
            xs.push_back(o->localPosition.x);
        }
        return xs;
    };
    // Compared without tolerance: the same seed must repeat the same floats exactly.
    EXPECT_EQ(trace(5), trace(5));
    EXPECT_NE(trace(5), trace(6));
}

TEST_F(TweenTest, PooledTargetReusedIsNeverTouchedByTheOldTween) {
    Pool& pool = engine.Pools().Get("BoardItems");
    pool.RegisterTemplate("Token", [](GameObject&) {});
    GameObject* t = pool.Spawn("Token", {0, 0, 0});
    int completed = 0;
    tw.MoveX(t, 100.f, 1.f).OnComplete([&] { ++completed; });
    // The call is tied to the id of the token's first life, and despawning at 0.2 s comes before
    // it is due at 0.5 s.
    tw.DelayedCall(
        0.5f, [&] { ++completed; }, t->Id());
    Run(0.2f);
    pool.Despawn(t);
    GameObject* again = pool.Spawn("Token", {7, 0, 0});
    // Without the same instance coming back, the checks below would prove nothing.
    ASSERT_EQ(again, t);  // the same instance, a new life
    Run(2.f);
    // Compared exactly, since the old move must not write even once after the respawn.
    EXPECT_EQ(again->Position().x, 7.f);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(tw.IsTweened(again));
}

TEST_F(TweenTest, IgnoreTimeScaleRunsWhilePaused) {
    GameObject* other = engine.CreateObject("Other");
    engine.GetClock().timeScale = 0.f;
    tw.MoveX(obj, 10.f, 1.f).SetEase(Ease::Linear).SetIgnoreTimeScale();
    tw.MoveX(other, 10.f, 1.f).SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_NEAR(obj->Position().x, 5.f, 1e-3f);
    EXPECT_EQ(other->Position().x, 0.f);
}

TEST_F(TweenTest, CompletionActionsMayStartAndKillTweens) {
    GameObject* other = engine.CreateObject("Other");
    // Lasts 5 s against a run of 1 s, so only the kill can make it inactive.
    TweenHandle victim = tw.MoveX(other, 10.f, 5.f);
    tw.MoveX(obj, 1.f, 0.2f).OnComplete([&] {
        victim.Kill();
        // Starts a tween on the same object from inside the action of the one just ending, and
        // that one starts a third. The three take 0.5 s together, well inside the run.
        tw.MoveX(obj, 2.f, 0.2f).SetEase(Ease::Linear).OnComplete([&] { tw.MoveY(obj, 3.f, 0.1f); });
    });
    Run(1.f);
    EXPECT_FALSE(victim.IsActive());
    EXPECT_NEAR(obj->Position().x, 2.f, 1e-4f);
    EXPECT_NEAR(obj->Position().y, 3.f, 1e-4f);
    EXPECT_EQ(tw.ActiveTweens(), 0);
}

TEST_F(TweenTest, FadeWorksOnTheGraphicAndWarnsWithout) {
    auto* g = obj->AddComponent<Graphic>();
    tw.Fade(obj, 0.f, 1.f).SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_NEAR(g->Alpha(), 0.5f, 1e-3f);
    // Capturing starts after the valid fade, so the message must come from the object without a
    // graphic.
    LogCapture log;
    GameObject* bare = engine.CreateObject("Bare");
    EXPECT_FALSE(tw.Fade(bare, 0.f, 1.f).IsActive());
    EXPECT_TRUE(log.Contains("Bare"));
}

TEST_F(TweenTest, SequenceRunsItemsInTimelineOrder) {
    std::vector<std::string> events;
    float xAtCallback = -1.f;
    GameObject* other = engine.CreateObject("Other");
    Sequence s = tw.CreateSequence();
    // The timeline: both moves of obj from 0 to 0.5, the gap to 0.7, the callback at 0.7, the
    // other object's move from 0.7 to 1.0. Insert places the rotation at 0.1 to 0.3 without
    // pushing anything later, so the whole lasts 1.0.
    s.Append(tw.MoveX(obj, 10.f, 0.5f).SetEase(Ease::Linear))
        .Join(tw.MoveY(obj, 5.f, 0.5f).SetEase(Ease::Linear))
        .AppendInterval(0.2f)
        .AppendCallback([&] {
            events.push_back("callback");
            xAtCallback = other->Position().x;
        })
        .Append(
            tw.MoveX(other, 4.f, 0.3f).SetEase(Ease::Linear).OnComplete([&] { events.push_back("other"); }))
        .Insert(0.1f, tw.Rotate(obj, 90.f, 0.2f).SetEase(Ease::Linear))
        .OnComplete([&] { events.push_back("done"); });
    EXPECT_NEAR(s.Duration(), 1.0f, 1e-4f);
    Run(0.2f);
    // At 0.2 s the move has done 0.2 of 0.5, so 4 of 10, and the rotation 0.1 of 0.2, so 45 of 90.
    EXPECT_NEAR(obj->Position().x, 4.f, 1e-3f);
    EXPECT_NEAR(obj->localRotation, 45.f, 1e-3f);
    EXPECT_EQ(other->Position().x, 0.f);  // not its turn yet
    Run(0.6f);
    EXPECT_NEAR(obj->Position().y, 5.f, 1e-3f);
    // The callback stands where the other move begins, and must run before that move has written
    // anything, even when one step passes both.
    EXPECT_EQ(xAtCallback, 0.f);
    Run(0.3f);
    EXPECT_NEAR(other->Position().x, 4.f, 1e-3f);
    // The last item's own action comes before the sequence's.
    EXPECT_EQ(events, (std::vector<std::string>{"callback", "other", "done"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, AnEndedValueTweenLetsGoOfItsFunctionsAndTheNextStartsAfresh) {
    // Ended tweens' insides are reused by later ones: nothing of the last tween may stay behind.
    auto held = std::make_shared<int>(0);
    float first = 0.f, second = 100.f;
    tw.To(
          obj->Id(), [held, &first] { return first; }, [held, &first](float v) { first = v; }, 10.f, 0.2f)
        .SetEase(Ease::Linear);
    tw.Scale(obj, 3.f, 0.2f).SetEase(Ease::Linear);
    // The local pointer and the copies held by the getter and the setter.
    EXPECT_EQ(held.use_count(), 3);
    Run(0.3f);
    EXPECT_EQ(first, 10.f);
    EXPECT_EQ(held.use_count(), 1);  // let go at the end of the frame the tween ended in
    tw.To(
          obj->Id(), [&second] { return second; }, [&second](float v) { second = v; }, 50.f, 1.f)
        .SetEase(Ease::Linear);
    tw.Scale(obj, 1.f, 1.f).SetEase(Ease::Linear);
    // Half of the way from 100 to 50 is 75, and half of the scale's way from 3 back to 1 is 2.
    Run(0.5f);
    EXPECT_NEAR(second, 75.f, 1e-3f);  // from its own start, written through its own setter
    EXPECT_EQ(first, 10.f);
    EXPECT_NEAR(obj->localScale.x, 2.f, 1e-3f);
    Run(0.5f);
    EXPECT_NEAR(second, 50.f, 1e-3f);
    EXPECT_EQ(tw.ActiveTweens(), 0);
}

TEST_F(TweenTest, CapacityIsExceededWithOneWarning) {
    // Room for three tweens and one sequence. Both limits are then passed, and everything asked
    // for is still made; each kind warns once, which gives the 2 below.
    tw.SetCapacity(3, 1);
    LogCapture log;
    for (int i = 0; i < 6; ++i)
        tw.MoveX(obj, 1.f, 1.f);
    tw.CreateSequence();
    tw.CreateSequence();
    EXPECT_EQ(tw.ActiveTweens(), 6);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

TEST_F(TweenTest, DelayedCallFiresOnceAfterItsDelay) {
    int calls = 0;
    tw.DelayedCall(0.3f, [&] { ++calls; });
    Run(0.2f);
    EXPECT_EQ(calls, 0);
    // 0.4 s in total, past the 0.3 s delay; the longer run after it shows that the call does not
    // repeat.
    Run(0.2f);
    EXPECT_EQ(calls, 1);
    Run(1.f);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace mw
