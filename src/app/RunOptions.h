// Command-line options of one run of the program, parsed into a plain record.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mw {

struct RunOptions {
    bool headless = false;
    std::optional<uint64_t> seed;  // unset: seeded from the clock
    std::string saveDir;           // empty: the per-user save folder
    std::string assetsDir;         // empty: the compiled-in source assets, then ./assets by the binary
    int frames = -1;               // frames to run before quitting; -1 runs until closed
    std::string screenshot;        // PNG written after the last frame, when set
    std::string scene;             // first scene to load; empty: the start chain (logo, launch, menu)
    int windowWidth = 1024;        // the window's (or a headless screenshot's) size in pixels
    int windowHeight = 768;
    std::string levelFile;        // a level file to play (headless: with --script, printing dumps)
    std::string script;           // headless level play: the script of taps, drags, waits and dumps
    std::string bot;              // headless: the bot's policy (greedy, random, goals)
    int plays = 1;                // bot: plays of each level
    int jobs = 1;                 // bot: processes playing at once
    double maxSeconds = 600;      // bot: virtual seconds a play may last
    std::string levelDir;         // bot: measure every level file of this folder
    std::string record;           // script or bot run: write the seed and input events here
    std::string replay;           // headless: play a recorded file back and print the final dump
    bool noTutorial = false;      // the in-level tutorial's helps stay away, for scripts that drive the board
    bool soak = false;            // headless: random player swaps, the board checked after every frame
    double watchdogSeconds = 30;  // soak: wall seconds one frame may take before the run is hung
    bool editor = false;          // the level editor is on whatever the build configuration says
    bool verbose = false;         // info lines of the log go to stderr too
    bool startupTime = false;     // print the start-up figure (StartupTime) to stderr
    std::string crossPromoUrl;    // the other games' catalogue folder instead of the build's (https)
    std::string crossPromoCa;     // the PEM bundle its server must chain to
    bool help = false;
};

// The outcome of parsing: `error` is empty on success and names the offending argument otherwise.
struct RunOptionsResult {
    RunOptions options;
    std::string error;
    bool Ok() const { return error.empty(); }
};

RunOptionsResult ParseRunOptions(const std::vector<std::string>& args);
RunOptionsResult ParseRunOptions(int argc, const char* const* argv);

// The usage text printed for --help and after an error.
std::string RunOptionsUsage();

}  // namespace mw
