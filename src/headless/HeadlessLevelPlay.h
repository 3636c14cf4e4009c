// Headless play of one level file driven by a script, printing JSON dumps of the board.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace mw {

class Board;
class Platform;

// Exit statuses of a headless level play.
inline constexpr int kLevelPlayOk = 0;
inline constexpr int kLevelPlayScriptError = 2;
inline constexpr int kLevelPlayBadLevel = 3;
inline constexpr int kLevelPlayRecordError = 4;

struct LevelPlayOptions {
    std::string levelFile;
    std::string scriptFile;  // empty: no script, the program ends after building the board
    int frames = 0;          // with no script: frames to play before the end (and the screenshot)
    std::optional<uint64_t> seed;
    std::string saveDir;
    std::string assetsDir;
    std::string recordFile;  // when set, the seed and every input event are written there
    std::string screenshot;  // the last frame as a PNG, when set
    int windowWidth = 1024, windowHeight = 768;
};

// One line of JSON describing the board now; `sounds` are the names played since the last dump.
std::string BoardDump(const Board& board, double time, const std::vector<std::string>& sounds);

// Runs the level scene (with the game around it) on the virtual clock at 60 frames a second and
// follows the script (headless/Script.h):
//   tap C R | drag C1 R1 C2 R2 | wait S | dump | press NAME | key NAME | click X Y | screenshot FILE
// Dumps go to `out`; errors (a bad level file, a bad script line) go to `err`.
int RunLevelPlay(const LevelPlayOptions& options, std::ostream& out, std::ostream& err);

}  // namespace mw
