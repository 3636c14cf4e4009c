// Object pools: spawn, reuse, despawn now and later, notifications and their order, new lives.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "EngineTestKit.h"
#include "platform/Log.h"

namespace mw {
namespace {

using testkit::Frames;
using testkit::Recorder;
using Journal = std::vector<std::string>;

class PoolTest : public ::testing::Test {
  protected:
    // The builder runs once for each instance made, not for each spawn, so the counter tells a
    // fresh instance from a reused one.
    PoolTest() {
        pool.RegisterTemplate("Token", [this](GameObject& o) {
            ++built;
            o.AddComponent<Recorder>(&journal, "t");
        });
    }
    // Members are destroyed in reverse order, so the journal outlives the engine whose recorders
    // hold a pointer to it. The engine in turn must come before the pool reference taken from it.
    Journal journal;
    int built = 0;
    Engine engine;
    Pool& pool = engine.Pools().Get("BoardItems");
};

TEST_F(PoolTest, SpawnDespawnNotifyInOrderAndReuseTheInstance) {
    GameObject* a = pool.Spawn("Token", {5, 6, 0});
    EXPECT_EQ(journal, (Journal{"t:OnCreate", "t:OnEnable", "t:OnSpawned"}));
    EXPECT_EQ(a->Position(), (Vec3{5, 6, 0}));
    EXPECT_TRUE(pool.IsSpawned(a));
    // The id is kept because the pointer can't tell two lives apart: the next spawn returns the
    // same object, while this id must stop resolving.
    const ObjectId first = a->Id();
    journal.clear();
    pool.Despawn(a);
    EXPECT_EQ(journal, (Journal{"t:OnDespawned", "t:OnDisable"}));
    EXPECT_FALSE(pool.IsSpawned(a));
    EXPECT_EQ(engine.Resolve(first), nullptr);  // the old life is over
    EXPECT_FALSE(a->ActiveSelf());
    journal.clear();
    GameObject* b = pool.Spawn("Token", {1, 1, 0});
    EXPECT_EQ(b, a);
    EXPECT_EQ(built, 1);
    // There is no OnCreate this time, since the instance and its component were built for the
    // first life.
    EXPECT_EQ(journal, (Journal{"t:OnEnable", "t:OnSpawned"}));
    // The only instance is in use, so this spawn has to build a second.
    GameObject* c = pool.Spawn("Token", {});
    EXPECT_NE(c, b);
    EXPECT_EQ(built, 2);
    EXPECT_EQ(pool.SpawnedCount(), 2);
}

TEST_F(PoolTest, DelayedDespawnWaitsAndSkipsANewLife) {
    GameObject* a = pool.Spawn("Token", {});
    // With frames of 0.1 s, four reach 0.4 s and leave the token spawned; the fifth reaches 0.5 s
    // and takes it away.
    pool.Despawn(a, 0.5f);
    Frames(engine, 4, 0.1);
    EXPECT_TRUE(pool.IsSpawned(a));
    Frames(engine, 1, 0.1);
    EXPECT_FALSE(pool.IsSpawned(a));

    GameObject* b = pool.Spawn("Token", {});
    // The delayed request is still waiting when the token is despawned at once and spawned again.
    // Ten frames make a full second, well past the 0.3 s, so a request that remembered only the
    // pointer would end the new life.
    pool.Despawn(b, 0.3f);
    pool.Despawn(b);
    GameObject* again = pool.Spawn("Token", {});
    ASSERT_EQ(again, b);
    Frames(engine, 10, 0.1);
    EXPECT_TRUE(pool.IsSpawned(again));  // the request was for the earlier life
}

TEST_F(PoolTest, SpawnUnderParentAndBadRequestsAreLogged) {
    GameObject* board = engine.CreateObject("Board");
    board->localPosition = {100, 0, 0};
    // The spawn position is in world space: 110 under a parent at 100 leaves a local x of 10.
    GameObject* a = pool.Spawn("Token", {110, 0, 0}, board);
    EXPECT_EQ(a->Parent(), board);
    EXPECT_NEAR(a->localPosition.x, 10.f, 1e-4f);
    // Capturing starts here, so only the bad requests below are counted: the unknown template is
    // the one error, while despawning a token twice and despawning an object the pool never made
    // are the two warnings.
    LogCapture log;
    EXPECT_EQ(pool.Spawn("Nope", {}), nullptr);
    pool.Despawn(a);
    pool.Despawn(a);
    GameObject* loose = engine.CreateObject("Loose");
    pool.Despawn(loose);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(log.Contains("Nope"));
}

TEST_F(PoolTest, DestroyedInstanceIsForgotten) {
    GameObject* a = pool.Spawn("Token", {});
    engine.Destroy(a);
    // The count is read after a frame has run, not straight after the request to destroy.
    engine.Advance(0.01);
    EXPECT_EQ(pool.InstanceCount(), 0);
    EXPECT_NE(pool.Spawn("Token", {}), nullptr);
    EXPECT_EQ(built, 2);
}

TEST_F(PoolTest, DespawningAParentRenewsItsPlainChildrenButNotASpawnedPooledChild) {
    pool.RegisterTemplate("Tab", [](GameObject& o) { o.GetEngine().CreateObject("Frame", &o); });
    GameObject* tab = pool.Spawn("Tab", {});
    GameObject* frame = tab->Find("Frame");
    GameObject* token = pool.Spawn("Token", {}, tab);
    // Ids are taken while both objects are alive, since afterwards they show whose life ended. The
    // frame was made by the tab's own builder, the token by a separate spawn that merely put it
    // under the tab.
    const ObjectId frameId = frame->Id(), tokenId = token->Id();
    pool.Despawn(tab);
    EXPECT_EQ(engine.Resolve(frameId), nullptr);  // part of the tab's life
    EXPECT_EQ(engine.Resolve(tokenId), token);    // a life of its own, ended only by its own despawn
    EXPECT_TRUE(pool.IsSpawned(token));
}

TEST_F(PoolTest, ADestroyedIdleInstanceLeavesTheOthersToBeReusedInTurn) {
    // Three instances are built ahead, so the spawns below draw on them and the counter still
    // stands at 3 at the end.
    pool.Prewarm("Token", 3);
    GameObject* a = pool.Spawn("Token", {});
    GameObject* b = pool.Spawn("Token", {});
    GameObject* c = pool.Spawn("Token", {});
    pool.Despawn(a);
    pool.Despawn(b);
    pool.Despawn(c);
    // The middle one of the three idle instances is destroyed. The others must keep their order:
    // the last despawned, c, is reused first, then a.
    engine.Destroy(b);
    engine.Advance(0.01);
    EXPECT_EQ(pool.InstanceCount(), 2);
    EXPECT_EQ(pool.Spawn("Token", {}), c);
    EXPECT_EQ(pool.Spawn("Token", {}), a);
    EXPECT_EQ(built, 3);
}

// Spawn and despawn hooks after the first spawn come from a list kept per instance; a hook that
// changes the tree's shape must leave the order and the set of hooks told as a walk of the tree
// does: each object's components as they were before its hooks, its children as they are after.
class HookNote : public Component {
  public:
    HookNote(Journal* j, std::string tag) : j_(j), tag_(std::move(tag)) {}
    std::function<void()> once;  // run at the next hook, then dropped

  protected:
    void OnSpawned() override { Note(); }
    void OnDespawned() override { Note(); }

  private:
    // The tag is recorded before the change runs, so the journal shows the hook that made it. The
    // function is moved out and the member cleared before the call, so it runs once only, even if
    // it leads to another hook on this component.
    void Note() {
        j_->push_back(tag_);
        if (auto fn = std::move(once)) {
            once = nullptr;
            fn();
        }
    }
    // Not owned; the journal must outlive the component.
    Journal* j_;
    std::string tag_;
};
// Overrides neither hook, so the tree also holds components that must leave no trace in the
// journal.
class NoHooks : public Component {};

struct HookShapeCase {
    const char* name;
    bool onDespawn;  // the change runs in the second despawn instead of the second spawn
    const char* by;  // the component whose hook makes the change
    const char* change;
    // Checked against the spawn or the despawn in which the change happens, as the flag above
    // says; the next list is always checked against a spawn.
    Journal second;  // what that spawn (or despawn) tells
    Journal third;   // and the next one, from the new shape
};
// GoogleTest finds this by argument lookup and shows the case's name when a test fails.
void PrintTo(const HookShapeCase& c, std::ostream* os) {
    *os << c.name;
}

class PoolHookShapes : public PoolTest, public ::testing::WithParamInterface<HookShapeCase> {
  protected:
    // Tab [a] with Left [b] (holding LeftIn [d]) and Right [c]; pictures without hooks between.
    PoolHookShapes() {
        pool.RegisterTemplate("Tab", [this](GameObject& o) {
            Engine& e = o.GetEngine();
            // These pointers belong to the one tab that gets built; they stay good because the
            // test insists that later spawns return that same tab.
            notes["a"] = o.AddComponent<HookNote>(&heard, "a");
            o.AddComponent<NoHooks>();
            GameObject* left = e.CreateObject("Left", &o);
            left->AddComponent<NoHooks>();
            notes["b"] = left->AddComponent<HookNote>(&heard, "b");
            notes["d"] = e.CreateObject("LeftIn", left)->AddComponent<HookNote>(&heard, "d");
            notes["c"] = e.CreateObject("Right", &o)->AddComponent<HookNote>(&heard, "c");
        });
    }
    // Runs from inside a hook, while the pool is still telling the others. An object moved under
    // Elsewhere leaves the tab's tree but stays alive, and an unknown change fails the test
    // instead of passing as no change.
    void Change(GameObject* tab, const std::string& what) {
        if (what.empty()) return;
        GameObject* elsewhere = engine.CreateObject("Elsewhere");
        if (what == "child on the tab")
            engine.CreateObject("New", tab)->AddComponent<HookNote>(&heard, "n");
        else if (what == "Right moved out")
            tab->Find("Right")->SetParent(elsewhere);
        else if (what == "LeftIn moved out")
            tab->Find("Left/LeftIn")->SetParent(elsewhere);
        else if (what == "component on Right")
            tab->Find("Right")->AddComponent<HookNote>(&heard, "n");
        else if (what == "component on the tab")
            tab->AddComponent<HookNote>(&heard, "n");
        else
            FAIL() << what;
    }
    Journal heard;
    std::map<std::string, HookNote*> notes;
};

TEST_P(PoolHookShapes, HooksToldAsTheWalkTellsThem) {
    const HookShapeCase& k = GetParam();
    // A full first life in the original shape comes first, so the change meets an instance that is
    // being reused.
    GameObject* tab = pool.Spawn("Tab", {});
    pool.Despawn(tab);
    EXPECT_EQ(heard, (Journal{"a", "b", "d", "c", "a", "b", "d", "c"}));
    if (!k.onDespawn) notes.at(k.by)->once = [&] { Change(tab, k.change); };
    heard.clear();
    ASSERT_EQ(pool.Spawn("Tab", {}), tab);
    if (!k.onDespawn) {
        EXPECT_EQ(heard, k.second) << "spawn";
    }
    // Set only after the second spawn: set any earlier, the change would run in that spawn's hook
    // instead of in the despawn.
    if (k.onDespawn) notes.at(k.by)->once = [&] { Change(tab, k.change); };
    heard.clear();
    pool.Despawn(tab);
    if (k.onDespawn) {
        EXPECT_EQ(heard, k.second) << "despawn";
    }
    heard.clear();
    pool.Spawn("Tab", {});
    EXPECT_EQ(heard, k.third) << "the spawn after";
}

// Two cases show the rule. When b's hook moves Right out, c is still told, because the tab's
// children were taken before b's turn; when it moves LeftIn out, d is not, because b's own
// children are taken after its hooks. A component added to the tab by a's hook waits for the next
// spawn, where n comes between a and b.
INSTANTIATE_TEST_SUITE_P(
    Pool, PoolHookShapes,
    ::testing::Values(
        HookShapeCase{"Unchanged", false, "a", "", {"a", "b", "d", "c"}, {"a", "b", "d", "c"}},
        HookShapeCase{"ChildAddedToTheTab",
                      false,
                      "a",
                      "child on the tab",
                      {"a", "b", "d", "c", "n"},
                      {"a", "b", "d", "c", "n"}},
        HookShapeCase{"LaterSiblingMovedOutStillTold",
                      false,
                      "b",
                      "Right moved out",
                      {"a", "b", "d", "c"},
                      {"a", "b", "d"}},
        HookShapeCase{
            "OwnChildMovedOutNotTold", false, "b", "LeftIn moved out", {"a", "b", "c"}, {"a", "b", "c"}},
        HookShapeCase{"ComponentOnALaterObjectTold",
                      false,
                      "a",
                      "component on Right",
                      {"a", "b", "d", "c", "n"},
                      {"a", "b", "d", "c", "n"}},
        HookShapeCase{"ComponentOnTheSameObjectWaits",
                      false,
                      "a",
                      "component on the tab",
                      {"a", "b", "d", "c"},
                      {"a", "n", "b", "d", "c"}},
        HookShapeCase{"DespawnLaterSiblingMovedOut",
                      true,
                      "d",
                      "Right moved out",
                      {"a", "b", "d", "c"},
                      {"a", "b", "d"}},
        HookShapeCase{
            "DespawnOwnChildMovedOut", true, "b", "LeftIn moved out", {"a", "b", "c"}, {"a", "b", "c"}}),
    [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
}  // namespace mw
