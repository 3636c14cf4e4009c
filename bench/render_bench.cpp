// Cost of drawing one frame of the demo scene with the software renderer, and of synthesising the sounds.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/demo/DemoScene.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "platform/RecorderAudioBackend.h"
#include "platform/sdl/HeadlessScreen.h"

namespace {

mw::PlatformSettings BenchSettings() {
    mw::PlatformSettings s;
    s.headless = true;
    s.seed = 1;
    s.saveDir = (std::filesystem::temp_directory_path() / "moonwick-bench").string();
    s.assetsDir = MOONWICK_SOURCE_ASSETS;
    return s;
}

void BM_DrawDemoFrame(benchmark::State& state) {
    mw::Platform platform(BenchSettings());
    mw::RegisterDemoScene(platform.GetEngine());
    platform.GetEngine().Scenes().Load("demo");
    for (int i = 0; i < 90; ++i)
        platform.Step(1.0 / 60.0);
    mw::HeadlessScreen screen(MOONWICK_SOURCE_ASSETS);
    for (auto _ : state)
        screen.Render(platform.GetEngine());
}
BENCHMARK(BM_DrawDemoFrame)->Unit(benchmark::kMillisecond);

void BM_SynthesiseRecipeTable(benchmark::State& state) {
    const auto text = mw::Files::Read(std::string(MOONWICK_SOURCE_ASSETS) + "/sounds/recipes.tsv");
    for (auto _ : state) {
        mw::Audio audio(std::make_unique<mw::RecorderAudioBackend>());
        audio.LoadRecipes(text.value_or(""), "recipes.tsv");
        benchmark::DoNotOptimize(audio.HasSound("sfx_match"));
    }
}
BENCHMARK(BM_SynthesiseRecipeTable)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
