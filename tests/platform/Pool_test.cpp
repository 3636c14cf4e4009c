// Object pools: spawn, reuse, despawn now and later, notifications, new lives.
#include <gtest/gtest.h>

#include "EngineTestKit.h"
#include "platform/Log.h"

namespace mw {
namespace {

using testkit::Frames;
using testkit::Recorder;
using Journal = std::vector<std::string>;

class PoolTest : public ::testing::Test {
  protected:
    PoolTest() {
        pool.RegisterTemplate("Token", [this](GameObject& o) {
            ++built;
            o.AddComponent<Recorder>(&journal, "t");
        });
    }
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
    EXPECT_EQ(journal, (Journal{"t:OnEnable", "t:OnSpawned"}));
    GameObject* c = pool.Spawn("Token", {});
    EXPECT_NE(c, b);
    EXPECT_EQ(built, 2);
    EXPECT_EQ(pool.SpawnedCount(), 2);
}

TEST_F(PoolTest, DelayedDespawnWaitsAndSkipsANewLife) {
    GameObject* a = pool.Spawn("Token", {});
    pool.Despawn(a, 0.5f);
    Frames(engine, 4, 0.1);
    EXPECT_TRUE(pool.IsSpawned(a));
    Frames(engine, 1, 0.1);
    EXPECT_FALSE(pool.IsSpawned(a));

    GameObject* b = pool.Spawn("Token", {});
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
    GameObject* a = pool.Spawn("Token", {110, 0, 0}, board);
    EXPECT_EQ(a->Parent(), board);
    EXPECT_NEAR(a->localPosition.x, 10.f, 1e-4f);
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
    const ObjectId frameId = frame->Id(), tokenId = token->Id();
    pool.Despawn(tab);
    EXPECT_EQ(engine.Resolve(frameId), nullptr);  // part of the tab's life
    EXPECT_EQ(engine.Resolve(tokenId), token);    // a life of its own, ended only by its own despawn
    EXPECT_TRUE(pool.IsSpawned(token));
}

}  // namespace
}  // namespace mw
