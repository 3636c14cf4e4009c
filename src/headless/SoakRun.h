// The soak run: every level played with a player's random swaps over many seeds, the board's
// consistency checked after every frame and a watchdog on every frame.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

namespace mw {

inline constexpr int kSoakFaults = 6;  // exit status when a play hung or broke the board

struct SoakOptions {
    std::string levelFile;  // one level, or
    std::string levelDir;   // every level file of a folder
    int plays = 1;          // plays of each level, each with its own seed drawn from `seed`
    uint64_t seed = 0;
    double maxSeconds = 300;      // virtual seconds a play may last
    double watchdogSeconds = 30;  // wall seconds one frame may take before the run is called hung
    std::string saveDir;          // plays use DIR/soak-play; tapes of failed plays are kept in DIR
    std::string assetsDir;
};

// One JSON line per level on `out`: plays, frames, moves, wins, faults. A broken invariant ends its
// play, is printed on `err` with the level, the play's seed and the frame, and its tape is written
// so `--replay` can show it again. A frame that outlasts the watchdog aborts the process, naming
// the level, the seed and the frame first.
int RunSoak(const SoakOptions& options, std::ostream& out, std::ostream& err);

}  // namespace mw
