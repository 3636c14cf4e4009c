// The program's entry: parses the command line and runs the game in a window or headless.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "app/RunOptions.h"
#include "app/demo/DemoScene.h"
#include "headless/HeadlessBot.h"
#include "headless/HeadlessLevelPlay.h"
#include "board/LevelScene.h"
#include "headless/SoakRun.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/sdl/HeadlessScreen.h"
#include "platform/sdl/SdlWindow.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <algorithm>

// The frame time the page grants in seconds: 0 for the real one, below 0 for no step; browser/library.js.
extern "C" double moonwick_page_frame_dt();
#endif

namespace {

// Headless runs need an end; this is ten seconds of play.
constexpr int kDefaultHeadlessFrames = 600;

void RegisterScenes(mw::Engine& engine, const mw::RunOptions& o) {
    mw::RegisterDemoScene(engine);
    // Until the school map exists the level scene plays the given file, else level 1.
    mw::LevelSource level;
    level.file = o.levelFile;
    mw::RegisterLevelScene(engine, level);
}

#ifdef __EMSCRIPTEN__
// The browser owns the loop: it calls this once per display frame.
void BrowserFrame(void* arg) {
    static double last = -1;
    const double now = emscripten_get_now() / 1000.0;
    // The first frame only applies the first scene, at time 0 as the headless level play builds it.
    double dt = 0;
    if (last >= 0) {
        const double granted = moonwick_page_frame_dt();
        if (granted < 0) return;  // a check holds the game between the frames it hands out
        // A hidden tab pauses the callbacks; the first frame after must not be one huge step.
        dt = granted > 0 ? granted : std::min(now - last, 0.1);
    }
    last = now;
    if (!static_cast<mw::SdlWindow*>(arg)->Frame(dt)) emscripten_cancel_main_loop();
}
#endif

}  // namespace

int main(int argc, char** argv) {
    const mw::RunOptionsResult parsed = mw::ParseRunOptions(argc, argv);
    if (!parsed.Ok()) {
        std::fprintf(stderr, "moonwick: %s (see --help)\n", parsed.error.c_str());
        return 2;
    }
    const mw::RunOptions& o = parsed.options;
    if (o.help) {
        std::fputs(mw::RunOptionsUsage().c_str(), stdout);
        return 0;
    }
    mw::Log::SetVerbose(o.verbose);
    // After main's objects are gone: SDL_Quit also closes what SDL opened on its own (D-Bus, drivers).
    std::atexit(SDL_Quit);
    if (o.headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (o.headless && !o.bot.empty()) {
        mw::BotOptions bot;
        const std::optional<mw::BotPolicy> policy = mw::ParseBotPolicy(o.bot);
        if (!policy) {
            std::fprintf(stderr, "moonwick: unknown bot policy '%s' (greedy, random, goals)\n",
                         o.bot.c_str());
            return 2;
        }
        if (o.levelFile.empty() == o.levelDir.empty()) {
            std::fprintf(stderr, "moonwick: the bot needs one of --level-file and --level-dir\n");
            return 2;
        }
        bot.policy = *policy;
        bot.levelFile = o.levelFile;
        bot.levelDir = o.levelDir;
        bot.plays = o.plays;
        bot.seed = o.seed.value_or(0);
        bot.maxSeconds = o.maxSeconds;
        bot.saveDir = o.saveDir;
        bot.assetsDir = o.assetsDir;
        bot.recordFile = o.record;
        return mw::RunBot(bot, std::cout, std::cerr);
    }
    if (o.headless && o.soak) {
        if (o.levelFile.empty() == o.levelDir.empty()) {
            std::fprintf(stderr, "moonwick: the soak run needs one of --level-file and --level-dir\n");
            return 2;
        }
        mw::SoakOptions soak;
        soak.levelFile = o.levelFile;
        soak.levelDir = o.levelDir;
        soak.plays = o.plays;
        soak.seed = o.seed.value_or(0);
        soak.maxSeconds = o.maxSeconds;
        soak.watchdogSeconds = o.watchdogSeconds;
        soak.saveDir = o.saveDir;
        soak.assetsDir = o.assetsDir;
        return mw::RunSoak(soak, std::cout, std::cerr);
    }
    if (o.headless && !o.replay.empty() && !o.levelFile.empty()) {
        mw::ReplayOptions replay;
        replay.levelFile = o.levelFile;
        replay.tapeFile = o.replay;
        replay.saveDir = o.saveDir;
        replay.assetsDir = o.assetsDir;
        return mw::RunReplay(replay, std::cout, std::cerr);
    }
    if (o.headless && !o.levelFile.empty()) {
        mw::LevelPlayOptions play;
        play.levelFile = o.levelFile;
        play.scriptFile = o.script;
        play.seed = o.seed;
        play.saveDir = o.saveDir;
        play.assetsDir = o.assetsDir;
        play.recordFile = o.record;
        return mw::RunLevelPlay(play, std::cout, std::cerr);
    }

    mw::PlatformSettings settings;
    settings.headless = o.headless;
    settings.seed = o.seed;
    settings.saveDir = o.saveDir;
    settings.assetsDir = o.assetsDir;
    settings.executablePath = argc > 0 ? argv[0] : "";
    mw::Platform platform(settings);
    mw::Engine& engine = platform.GetEngine();
    RegisterScenes(engine, o);
    if (!engine.Scenes().Has(o.scene)) {
        std::fprintf(stderr, "moonwick: no scene named '%s'\n", o.scene.c_str());
        return 2;
    }
    engine.Scenes().Load(o.scene);

    if (o.headless)
        return mw::RunHeadless(platform, o.frames < 0 ? kDefaultHeadlessFrames : o.frames, o.screenshot);
    mw::SdlWindow window(platform, "Moonwick");
    if (!window.Ok()) return 1;
#ifdef __EMSCRIPTEN__
    // Never returns: main's objects stay alive for the frame callbacks.
    emscripten_set_main_loop_arg(BrowserFrame, &window, 0, /*simulate_infinite_loop=*/1);
    return 0;
#else
    return window.Run(o.frames);
#endif
}
