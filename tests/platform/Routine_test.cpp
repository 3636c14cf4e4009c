// Waiting routines: virtual-clock waits, nesting, and stopping with their owner.
#include <gtest/gtest.h>

#include "EngineTestKit.h"
#include "platform/Log.h"

namespace mw {
namespace {

using testkit::Frames;

// An empty component, there only to own routines.
class Host : public Component {};

// Members are initialised in the order they are declared, so engine must stay ahead of obj, and
// obj ahead of host.
class RoutineTest : public ::testing::Test {
  protected:
    Engine engine;
    GameObject* obj = engine.CreateObject("Owner");
    Host* host = obj->AddComponent<Host>();
    std::vector<std::string> steps;
};

// Goes through a timed wait, a one-frame wait and a condition, noting each stage it gets past.
// Both arguments are held by reference across the waits, so the caller's variables must outlive
// the routine.
Routine Steps(std::vector<std::string>& out, bool& flag) {
    out.push_back("begin");
    co_await Wait(0.3f);
    out.push_back("waited");
    co_await NextFrame();
    out.push_back("frame");
    co_await Until([&] { return flag; });
    out.push_back("until");
}

TEST_F(RoutineTest, WaitsFollowTheVirtualClock) {
    bool flag = false;
    RoutineHandle h = host->StartRoutine(Steps(steps, flag));
    EXPECT_EQ(steps, (std::vector<std::string>{"begin"}));  // runs at once to its first wait
    // Two steps make 0.2 of the 0.3 seconds, so the wait still holds; the third step ends it.
    Frames(engine, 2, 0.1);
    EXPECT_EQ(steps.size(), 1u);
    engine.Advance(0.1);
    EXPECT_EQ(steps.back(), "waited");
    // A one-frame wait ends on the next step, whatever its length.
    engine.Advance(0.1);
    EXPECT_EQ(steps.back(), "frame");
    // The condition is still false, so no number of frames moves the routine on.
    Frames(engine, 5, 0.1);
    EXPECT_EQ(steps.back(), "frame");
    flag = true;
    engine.Advance(0.1);
    EXPECT_EQ(steps.back(), "until");
    // A routine that ran to its end is dropped by the scheduler, and its handle no longer counts
    // as running.
    EXPECT_FALSE(engine.Routines().IsRunning(h));
    EXPECT_EQ(engine.Routines().Count(), 0u);
}

TEST_F(RoutineTest, TimeScaleSlowsWaitsButNotUnscaledOnes) {
    // Each 0.1 step now adds 0.05 to scaled time. After five steps scaled time is 0.25 and
    // unscaled time 0.5, so only the unscaled wait is over; the scaled one needs ten.
    engine.GetClock().timeScale = 0.5f;
    int scaled = 0, unscaled = 0;
    // The counter is passed as a parameter and not captured. Parameters are kept in the
    // coroutine's frame, but captures live in the lambda object, a temporary that is gone before
    // the first wait ends.
    host->StartRoutine([](int& n) -> Routine {
        co_await Wait(0.5f);
        ++n;
    }(scaled));
    host->StartRoutine([](int& n) -> Routine {
        co_await WaitUnscaled(0.5f);
        ++n;
    }(unscaled));
    Frames(engine, 5, 0.1);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(unscaled, 1);
    Frames(engine, 5, 0.1);
    EXPECT_EQ(scaled, 1);
}

Routine Inner(std::vector<std::string>& out) {
    out.push_back("inner-begin");
    co_await Wait(0.2f);
    out.push_back("inner-end");
}

// Awaits the same inner routine twice, so the log shows both that the caller is held back and that
// it can go on to another nested wait.
Routine Outer(std::vector<std::string>& out) {
    out.push_back("outer-begin");
    co_await Inner(out);
    out.push_back("outer-after");
    co_await Inner(out);
    out.push_back("outer-end");
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndBeforeTheCallerGoesOn) {
    host->StartRoutine(Outer(steps));
    // The nested routine starts within the same call, without a frame in between.
    EXPECT_EQ(steps, (std::vector<std::string>{"outer-begin", "inner-begin"}));
    // The 0.2 seconds end the first inner routine. In that same step the caller resumes and starts
    // the second, which begins a wait of its own.
    Frames(engine, 2, 0.1);
    EXPECT_EQ(steps, (std::vector<std::string>{"outer-begin", "inner-begin", "inner-end", "outer-after",
                                               "inner-begin"}));
    Frames(engine, 2, 0.1);
    EXPECT_EQ(steps.back(), "outer-end");
}

// A way for the owner to lose its life. stop is a plain function pointer, so the lambdas in the
// table cannot capture anything and get what they need as arguments.
struct StopCase {
    const char* name;
    void (*stop)(Engine&, GameObject*);
};
void PrintTo(const StopCase& c, std::ostream* os) {
    *os << c.name;
}

// RoutineTest already brings in the test base class, so only the parameter interface is added;
// TestWithParam would bring in a second one.
class RoutineStops : public RoutineTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(RoutineStops, OwnerLosingItsLifeStopsAndFreesTheRoutine) {
    // A nested routine is suspended at the moment of the stop; ASan checks its frame is freed too.
    host->StartRoutine(Outer(steps));
    GetParam().stop(engine, obj);
    // One second is well past the 0.4 that the whole routine needs, so a routine still alive would
    // have added steps.
    Frames(engine, 10, 0.1);
    EXPECT_EQ(steps, (std::vector<std::string>{"outer-begin", "inner-begin"}));
    EXPECT_EQ(engine.Routines().Count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Owner, RoutineStops,
    ::testing::Values(StopCase{"Deactivated", [](Engine&, GameObject* o) { o->SetActive(false); }},
                      StopCase{"ParentDeactivated",
                               [](Engine& e, GameObject* o) {
                                   // Only the parent is switched off, so the stop has to reach the
                                   // owner through the hierarchy.
                                   GameObject* p = e.CreateObject("P");
                                   o->SetParent(p);
                                   p->SetActive(false);
                               }},
                      StopCase{"Destroyed", [](Engine& e, GameObject* o) { e.Destroy(o); }}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(RoutineTest, ReactivatingDoesNotResumeAStoppedRoutine) {
    host->StartRoutine(Outer(steps));
    // No frame passes between the two calls, so the stop must happen on deactivation itself and
    // not when a later frame finds the object inactive.
    obj->SetActive(false);
    obj->SetActive(true);
    Frames(engine, 10, 0.1);
    EXPECT_EQ(steps.size(), 2u);
}

TEST_F(RoutineTest, DespawnedPooledOwnerStopsItsRoutineAndTheNewLifeIsUntouched) {
    Pool& pool = engine.Pools().Get("Fx");
    pool.RegisterTemplate("Spark", [](GameObject& o) { o.AddComponent<Host>(); });
    GameObject* s = pool.Spawn("Spark", {});
    int ticks = 0;
    s->GetComponent<Host>()->StartRoutine([](int& n) -> Routine {
        // This loop never ends by itself; only a stop can keep the counter at 3.
        for (;;) {
            co_await NextFrame();
            ++n;
        }
    }(ticks));
    Frames(engine, 3);
    EXPECT_EQ(ticks, 3);
    pool.Despawn(s);
    // The pool must hand back the same object, or the check below would prove nothing: a leftover
    // routine would go on counting in the object's new life.
    ASSERT_EQ(pool.Spawn("Spark", {}), s);
    Frames(engine, 3);
    EXPECT_EQ(ticks, 3);
}

// The owner is switched off while the routine's own code is running. A coroutine may only be
// destroyed while suspended, so its frame has to last until the next wait.
TEST_F(RoutineTest, RoutineThatDeactivatesItsOwnObjectEndsAtItsNextWait) {
    host->StartRoutine([](GameObject* o, std::vector<std::string>& out) -> Routine {
        co_await NextFrame();
        o->SetActive(false);
        out.push_back("after-deactivate");  // still runs: the stop takes effect at the wait
        co_await NextFrame();
        out.push_back("never");
    }(obj, steps));
    Frames(engine, 3);
    EXPECT_EQ(steps, (std::vector<std::string>{"after-deactivate"}));
}

TEST_F(RoutineTest, StartOnInactiveOwnerIsRefused) {
    obj->SetActive(false);
    LogCapture log;
    RoutineHandle h = host->StartRoutine(Outer(steps));
    EXPECT_FALSE(h.Valid());
    // Creating the coroutine runs none of its body, so a refused start leaves not even
    // "outer-begin".
    EXPECT_TRUE(steps.empty());
    EXPECT_TRUE(log.Contains("inactive"));
}

TEST_F(RoutineTest, StopAllRoutinesOfAComponentLeavesOthersOnTheObject) {
    auto* other = obj->AddComponent<Host>();
    int a = 0, b = 0;
    auto counter = [](int& n) -> Routine {
        for (;;) {
            co_await NextFrame();
            ++n;
        }
    };
    host->StartRoutine(counter(a));
    other->StartRoutine(counter(b));
    // Both counters reach 1 here; then a stays and b gets two more frames, which makes 3.
    engine.Advance(0.01);
    host->StopAllRoutines();
    Frames(engine, 2);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 3);
}

}  // namespace
}  // namespace mw
