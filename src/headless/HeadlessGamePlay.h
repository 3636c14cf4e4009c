// The whole game headless: the start chain (or a named scene) on the virtual clock, following a
// script, printing dumps of whatever screen is up.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

namespace mw {

struct GamePlayOptions {
    std::string scene;       // empty: the start chain, as ./run starts
    std::string scriptFile;  // empty: only the frames below are run
    std::optional<uint64_t> seed;
    std::string saveDir;
    std::string assetsDir;
    std::string recordFile;  // the scene, the seed and every input event
    std::string replayFile;  // a whole-game tape to play back; the final dump is compared
    std::string screenshot;  // the last frame as a PNG
    int frames = -1;         // without a script: frames to run (default 600)
    int windowWidth = 1024, windowHeight = 768;
};

// Exit statuses as the level play's: 0, 2 (script, scene or tape), 4 (a file not written), 5 (a
// replay that ends elsewhere than recorded).
int RunGamePlay(const GamePlayOptions& options, std::ostream& out, std::ostream& err);

}  // namespace mw
