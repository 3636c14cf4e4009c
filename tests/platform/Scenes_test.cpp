// Scene loading: at once, in the background with held activation, and what survives a load.
#include <gtest/gtest.h>

#include "EngineTestKit.h"
#include "platform/Log.h"

namespace mw {
namespace {

using testkit::Frames;

// Registers two scenes and one pooled template. The menu scene counts how often it is built, so a
// test can tell a load that is ready from one that was activated.
class ScenesTest : public ::testing::Test {
  protected:
    ScenesTest() {
        engine.Scenes().Register("menu", [this](Engine& e) {
            ++menuBuilds;
            e.CreateObject("MenuRoot");
        });
        engine.Scenes().Register("level", [](Engine& e) { e.CreateObject("LevelRoot"); });
        engine.Pools().Get("BoardItems").RegisterTemplate("Token", [](GameObject&) {});
    }
    Engine engine;
    int menuBuilds = 0;
};

TEST_F(ScenesTest, LoadAppliesAtEndOfStepAndKeepsMarkedObjectsAndPools) {
    engine.Scenes().Load("menu");
    EXPECT_EQ(engine.Find("MenuRoot"), nullptr);  // not before the step ends
    engine.Advance(0.01);
    ASSERT_NE(engine.Find("MenuRoot"), nullptr);
    GameObject* main = engine.CreateObject("Main");
    engine.KeepAcrossLoads(main);
    // Board is not marked to be kept, so the load destroys it, and the token below is its child at
    // that moment.
    GameObject* board = engine.CreateObject("Board");
    Pool& pool = engine.Pools().Get("BoardItems");
    GameObject* token = pool.Spawn("Token", {}, board);
    engine.Scenes().Load("level");
    engine.Advance(0.01);
    EXPECT_EQ(engine.Find("MenuRoot"), nullptr);
    EXPECT_EQ(engine.Find("Board"), nullptr);
    EXPECT_NE(engine.Find("LevelRoot"), nullptr);
    EXPECT_EQ(engine.Find("Main"), main);
    EXPECT_EQ(engine.Scenes().Current(), "level");
    // The pooled token went home instead of dying with the board.
    EXPECT_EQ(pool.InstanceCount(), 1);
    EXPECT_FALSE(pool.IsSpawned(token));
    // Spawning gives back the same token, so it is still usable and no second instance was needed.
    EXPECT_EQ(pool.Spawn("Token", {}), token);
}

TEST_F(ScenesTest, AsyncLoadRisesOverFramesAndWaitsForActivation) {
    engine.Scenes().SetAsyncFrames(4);
    std::shared_ptr<AsyncLoad> load = engine.Scenes().LoadAsync("menu");
    // Must be set before the frames run, or the load would activate by itself when ready.
    load->allowActivation = false;
    float last = -1.f;
    for (int i = 0; i < 4; ++i) {
        engine.Advance(0.01);
        // Starting from -1, progress has to rise strictly on each of the four loading frames.
        EXPECT_GT(load->progress, last);
        last = load->progress;
    }
    Frames(engine, 5);
    // A load that is held back stays at 0.9; the last tenth comes only with activation.
    EXPECT_NEAR(load->progress, 0.9f, 1e-6f);
    EXPECT_FALSE(load->isDone);
    // The scene's builder has not run yet: activation is what builds it, one step after it is
    // allowed.
    EXPECT_EQ(menuBuilds, 0);
    load->allowActivation = true;
    engine.Advance(0.01);
    EXPECT_TRUE(load->isDone);
    EXPECT_EQ(load->progress, 1.f);
    EXPECT_EQ(menuBuilds, 1);
    EXPECT_FALSE(engine.Scenes().IsLoading());
}

TEST_F(ScenesTest, UnknownSceneIsLoggedAndNothingChanges) {
    engine.Scenes().Load("menu");
    engine.Advance(0.01);
    LogCapture log;
    engine.Scenes().Load("nowhere");
    // Even for an unknown scene a load object comes back, with failed set, so a caller can read it
    // without a null check.
    auto load = engine.Scenes().LoadAsync("nowhere");
    engine.Advance(0.01);
    EXPECT_TRUE(load->failed);
    EXPECT_EQ(engine.Scenes().Current(), "menu");
    EXPECT_NE(engine.Find("MenuRoot"), nullptr);
    // One error for each of the two calls.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

}  // namespace
}  // namespace mw
