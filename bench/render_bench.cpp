// Cost of drawing one frame with the software renderer (the demo scene, and a level with a full 12 x 9
// board at 1024 x 768), of a start's sprite atlas from its cache file, and of synthesising the sounds.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/demo/DemoScene.h"
#include "board/BoardSaveLoad.h"
#include "headless/HeadlessLevel.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "platform/RecorderAudioBackend.h"
#include "platform/sdl/AtlasCache.h"
#include "platform/sdl/HeadlessScreen.h"
#include "platform/sdl/SvgAtlas.h"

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
    mw::HeadlessScreen screen(MOONWICK_SOURCE_ASSETS, 1024, 768, mw::HeadlessAtlasCache(platform));
    for (auto _ : state)
        screen.Render(platform.GetEngine());
}
BENCHMARK(BM_DrawDemoFrame)->Unit(benchmark::kMillisecond);

// Every cell of the board in play, the goal panel and the level's background: the frame a player sees.
void BM_DrawFullBoardFrame(benchmark::State& state) {
    mw::Platform platform(BenchSettings());
    mw::Engine& engine = platform.GetEngine();
    engine.SetScreenSize(1024, 768);
    const std::string file = std::string(MOONWICK_SOURCE_ASSETS) + "/levels/005.txt";
    std::string why;
    const auto text = mw::Files::Read(file, &why);
    mw::HeadlessScreen screen(MOONWICK_SOURCE_ASSETS, 1024, 768, mw::HeadlessAtlasCache(platform));
    if (!text || !mw::BuildHeadlessLevel(engine, *text, file, &why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    // Past the opening: the tokens have fallen and the board rests.
    for (int i = 0; i < 240; ++i)
        platform.Step(1.0 / 60.0);
    screen.Render(engine);  // the first frame makes the textures of the drawn sizes
    for (auto _ : state)
        screen.Render(engine);
    mw::BoardSaveLoad::ClearCurrentBoard();
}
BENCHMARK(BM_DrawFullBoardFrame)->Unit(benchmark::kMillisecond);

// The sprite atlas of a start that finds the cache file an earlier start wrote (the first is made
// before timing): what a second start pays for its pictures.
void BM_AtlasFromCache(benchmark::State& state) {
    mw::Platform platform(BenchSettings());
    const std::string cache = mw::HeadlessAtlasCache(platform);
    { mw::HeadlessScreen first(MOONWICK_SOURCE_ASSETS, 1024, 768, cache); }
    for (auto _ : state) {
        mw::HeadlessScreen screen(MOONWICK_SOURCE_ASSETS, 1024, 768, cache);
        benchmark::DoNotOptimize(screen.Ok());
    }
}
BENCHMARK(BM_AtlasFromCache)->Unit(benchmark::kMillisecond);

// What the first frame of a start pays for its full-screen picture from the cache file: the sprite's
// pixels checked and unpacked (2048 x 1536).
void BM_UnpackFullScreenPicture(benchmark::State& state) {
    mw::Platform platform(BenchSettings());
    const std::string folder = mw::HeadlessAtlasCache(platform);
    { mw::HeadlessScreen first(MOONWICK_SOURCE_ASSETS, 1024, 768, folder); }
    mw::SvgAtlas atlas(nullptr, std::string(MOONWICK_SOURCE_ASSETS) + "/sprites", folder);
    mw::AtlasCache cache;
    std::string error;
    const std::string file = atlas.CacheFile();
    for (auto _ : state) {
        state.PauseTiming();
        cache.Close();
        std::size_t index = 0;
        if (!cache.Open(file, atlas.CacheKey(), &error)) state.SkipWithError(error.c_str());
        while (index < cache.Rasters().size() && cache.Rasters()[index].name != "splash_bg")
            ++index;
        state.ResumeTiming();
        benchmark::DoNotOptimize(cache.Verified(index));
    }
}
BENCHMARK(BM_UnpackFullScreenPicture)->Unit(benchmark::kMillisecond);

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
