// The engine's frame cost with 300 objects, each with a small component, and 350 running tweens.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/Collider.h"
#include "platform/Engine.h"

namespace {

// Roughly what a board token does each frame: a little arithmetic on its own transform.
class Drift : public mw::Component {
  public:
    float phase = 0.f;

  protected:
    void Update(float dt) override {
        phase += dt;
        gameObject()->localRotation = std::sin(phase) * 5.f;
    }
};

void BM_EngineFrame(benchmark::State& state) {
    mw::Engine engine(1);
    engine.Tweens().SetCapacity(350, 50);
    mw::GameObject* board = engine.CreateObject("Board");
    std::vector<mw::GameObject*> objects;
    for (int i = 0; i < 300; ++i) {
        mw::GameObject* o = engine.CreateObject("Token", board);
        o->localPosition = {static_cast<float>(i % 14) * 75.f, static_cast<float>(i / 14) * 75.f, 0.f};
        o->AddComponent<Drift>();
        objects.push_back(o);
    }
    for (int i = 0; i < 350; ++i) {
        mw::GameObject* o = objects[static_cast<size_t>(i) % objects.size()];
        engine.Tweens()
            .MoveLocalY(o, o->localPosition.y + 10.f, 0.5f + static_cast<float>(i % 7) * 0.1f)
            .SetLoops(-1, mw::LoopType::Yoyo)
            .SetEase(mw::Ease::InOutSine);
    }
    engine.Advance(1.0 / 60.0);
    for (auto _ : state)
        engine.Advance(1.0 / 60.0);
    state.counters["tweens"] = engine.Tweens().ActiveTweens();
    state.counters["objects"] = static_cast<double>(engine.ObjectCount());
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

// Pointer routing on top: the mouse is over the board, so the camera raycaster runs every frame.
void BM_EngineFrameWithPointer(benchmark::State& state) {
    mw::Engine engine(1);
    mw::GameObject* cam = engine.CreateObject("Camera");
    cam->localPosition = {512.f, 384.f, -10.f};
    cam->AddComponent<mw::Camera>()->orthographicSize = 384.f;
    for (int i = 0; i < 300; ++i) {
        mw::GameObject* o = engine.CreateObject("Token");
        o->localPosition = {static_cast<float>(i % 14) * 75.f, static_cast<float>(i / 14) * 75.f, 0.f};
        o->AddComponent<Drift>();
        o->AddComponent<mw::BoxCollider>(mw::Vec2{70.f, 70.f});
    }
    engine.GetInput().MouseMove({300.f, 300.f});
    engine.Advance(1.0 / 60.0);
    for (auto _ : state)
        engine.Advance(1.0 / 60.0);
}
BENCHMARK(BM_EngineFrameWithPointer)->Unit(benchmark::kMicrosecond);

// Churn: a frame in which tweens and delayed calls end and are replaced, as in a cascade.
void BM_TweenChurn(benchmark::State& state) {
    mw::Engine engine(1);
    mw::GameObject* o = engine.CreateObject("Token");
    for (auto _ : state) {
        for (int i = 0; i < 50; ++i)
            engine.Tweens().MoveX(o, 1.f, 0.f);
        engine.Advance(1.0 / 60.0);
    }
}
BENCHMARK(BM_TweenChurn)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
