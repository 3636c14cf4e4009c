// The program's entry: parses the command line and runs the game in a window or headless.
#include <SDL.h>

#include <cstdio>

#include "app/RunOptions.h"
#include "app/demo/DemoScene.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/sdl/HeadlessScreen.h"
#include "platform/sdl/SdlWindow.h"

namespace {

// Headless runs need an end; this is ten seconds of play.
constexpr int kDefaultHeadlessFrames = 600;

void RegisterScenes(mw::Engine& engine) { mw::RegisterDemoScene(engine); }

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
    if (o.headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");

    mw::PlatformSettings settings;
    settings.headless = o.headless;
    settings.seed = o.seed;
    settings.saveDir = o.saveDir;
    settings.assetsDir = o.assetsDir;
    settings.executablePath = argc > 0 ? argv[0] : "";
    mw::Platform platform(settings);
    mw::Engine& engine = platform.GetEngine();
    RegisterScenes(engine);
    if (!engine.Scenes().Has(o.scene)) {
        std::fprintf(stderr, "moonwick: no scene named '%s'\n", o.scene.c_str());
        return 2;
    }
    engine.Scenes().Load(o.scene);

    if (o.headless) return mw::RunHeadless(platform, o.frames < 0 ? kDefaultHeadlessFrames : o.frames, o.screenshot);
    mw::SdlWindow window(platform, "Moonwick");
    if (!window.Ok()) return 1;
    return window.Run(o.frames);
}
