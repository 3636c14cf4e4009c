// The program's entry: parses the command line and runs the game in a window or headless.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "app/GameConfig.h"
#include "app/GameScenes.h"
#include "app/RunOptions.h"
#include "crosspromo/CrossLinks.h"
#include "headless/HeadlessBot.h"
#include "headless/HeadlessGamePlay.h"
#include "headless/HeadlessLevel.h"
#include "headless/HeadlessLevelPlay.h"
#include "headless/SoakRun.h"
#include "level/LevelHelp.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/StartupTime.h"
#include "platform/sdl/HeadlessScreen.h"
#include "platform/sdl/SdlWindow.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <algorithm>

// The frame time the page grants in seconds: 0 for the real one, below 0 for no step; browser/library.js.
extern "C" double moonwick_page_frame_dt();
#endif

namespace {

// A headless run without --save-dir never touches the player's own folder: it gets a fresh temporary
// one, removed when the run ends.
class HeadlessSaveFolder {
  public:
    explicit HeadlessSaveFolder(std::string& saveDir) {
        if (!saveDir.empty()) return;
        std::string base = "/tmp";
        if (const char* tmp = std::getenv("TMPDIR"); tmp && *tmp) base = tmp;
        std::string pattern = mw::Files::Join(base, "moonwick-run-XXXXXX");
        if (!mkdtemp(pattern.data())) {
            std::fprintf(stderr, "moonwick: no temporary save folder under %s; headless runs need one\n",
                         base.c_str());
            failed_ = true;
            return;
        }
        folder_ = pattern;
        saveDir = folder_;
    }
    ~HeadlessSaveFolder() {
        if (!folder_.empty()) mw::RemoveTree(folder_);
    }
    bool Failed() const { return failed_; }

  private:
    std::string folder_;
    bool failed_ = false;
};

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
    mw::StartupTime::PrintFigure(o.startupTime);
    mw::GameConfig::LevelEditorFromCommandLine = o.editor;
    if (!o.crossPromoUrl.empty()) mw::crosspromo::CommandLineOverrides().url = o.crossPromoUrl;
    if (!o.crossPromoCa.empty()) mw::crosspromo::CommandLineOverrides().caFile = o.crossPromoCa;
    // After main's objects are gone: SDL_Quit also closes what SDL opened on its own (D-Bus, drivers).
    std::atexit(SDL_Quit);
    if (o.headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    mw::RunOptions run = o;
    std::optional<HeadlessSaveFolder> temporary;
    // The bot and the soak drive the board itself; the tutorial's bubbles would stand in their way.
    if (o.noTutorial || (o.headless && (o.soak || !o.bot.empty()))) mw::LevelHelp::Enabled = false;
    if (o.headless) {
        const bool throwaway = run.saveDir.empty();
        temporary.emplace(run.saveDir);
        if (temporary->Failed()) return 1;
        mw::KeepHeadlessAtlasCache(!throwaway);
    }
    if (run.headless && !run.bot.empty()) {
        mw::BotOptions bot;
        const std::optional<mw::BotPolicy> policy = mw::ParseBotPolicy(run.bot);
        if (!policy) {
            std::fprintf(stderr, "moonwick: unknown bot policy '%s' (greedy, random, goals, lookahead)\n",
                         run.bot.c_str());
            return 2;
        }
        if (run.levelFile.empty() == run.levelDir.empty()) {
            std::fprintf(stderr, "moonwick: the bot needs one of --level-file and --level-dir\n");
            return 2;
        }
        bot.policy = *policy;
        bot.levelFile = run.levelFile;
        bot.levelDir = run.levelDir;
        bot.plays = run.plays;
        bot.jobs = run.jobs;
        bot.seed = run.seed.value_or(0);
        bot.maxSeconds = run.maxSeconds;
        bot.saveDir = run.saveDir;
        bot.assetsDir = run.assetsDir;
        bot.recordFile = run.record;
        return mw::RunBot(bot, std::cout, std::cerr);
    }
    if (run.headless && run.soak) {
        if (run.levelFile.empty() == run.levelDir.empty()) {
            std::fprintf(stderr, "moonwick: the soak run needs one of --level-file and --level-dir\n");
            return 2;
        }
        mw::SoakOptions soak;
        soak.levelFile = run.levelFile;
        soak.levelDir = run.levelDir;
        soak.plays = run.plays;
        soak.seed = run.seed.value_or(0);
        soak.maxSeconds = run.maxSeconds;
        soak.watchdogSeconds = run.watchdogSeconds;
        soak.saveDir = run.saveDir;
        soak.assetsDir = run.assetsDir;
        return mw::RunSoak(soak, std::cout, std::cerr);
    }
    if (run.headless && !run.replay.empty() && !run.levelFile.empty()) {
        mw::ReplayOptions replay;
        replay.levelFile = run.levelFile;
        replay.tapeFile = run.replay;
        replay.saveDir = run.saveDir;
        replay.assetsDir = run.assetsDir;
        return mw::RunReplay(replay, std::cout, std::cerr);
    }
    if (run.headless && !run.levelFile.empty()) {
        mw::LevelPlayOptions play;
        play.levelFile = run.levelFile;
        play.scriptFile = run.script;
        play.frames = run.frames;
        play.seed = run.seed;
        play.saveDir = run.saveDir;
        play.assetsDir = run.assetsDir;
        play.recordFile = run.record;
        play.screenshot = run.screenshot;
        play.windowWidth = run.windowWidth;
        play.windowHeight = run.windowHeight;
        return mw::RunLevelPlay(play, std::cout, std::cerr);
    }
    if (run.headless) {
        mw::GamePlayOptions game;
        game.scene = run.scene;
        game.scriptFile = run.script;
        game.seed = run.seed;
        game.saveDir = run.saveDir;
        game.assetsDir = run.assetsDir;
        game.recordFile = run.record;
        game.replayFile = run.replay;
        game.screenshot = run.screenshot;
        game.frames = run.frames;
        game.windowWidth = run.windowWidth;
        game.windowHeight = run.windowHeight;
        return mw::RunGamePlay(game, std::cout, std::cerr);
    }

    mw::PlatformSettings settings;
    settings.headless = false;
    settings.seed = run.seed;
    settings.saveDir = run.saveDir;
    settings.assetsDir = run.assetsDir;
    settings.executablePath = argc > 0 ? argv[0] : "";
    mw::Platform platform(settings);
    mw::Engine& engine = platform.GetEngine();
    mw::GameScenesOptions scenes;
    scenes.levelFile = run.levelFile;
    mw::RegisterGameScenes(engine, scenes);
    const std::string first = run.scene.empty() ? std::string(mw::kStartScene) : run.scene;
    if (!engine.Scenes().Has(first)) {
        std::fprintf(stderr, "moonwick: no scene named '%s'\n", first.c_str());
        return 2;
    }
    engine.Scenes().Load(first);

    mw::SdlWindow window(platform, "Moonwick", run.windowWidth, run.windowHeight);
    if (!window.Ok()) return 1;
#ifdef __EMSCRIPTEN__
    // Never returns: main's objects stay alive for the frame callbacks.
    emscripten_set_main_loop_arg(BrowserFrame, &window, 0, /*simulate_infinite_loop=*/1);
    return 0;
#else
    return window.Run(run.frames, run.screenshot);
#endif
}
