// Headless measurement of levels: a bot plays each level many times and reports one JSON line per level;
// and the replay of a recorded play.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include "headless/LevelBot.h"

namespace mw {

struct InputTape;

inline constexpr int kBotBadOptions = 2;
inline constexpr int kBotBadLevel = 3;
inline constexpr int kBotRecordError = 4;
inline constexpr int kReplayMismatch = 5;

struct BotOptions {
    std::string levelFile;  // one level, or
    std::string levelDir;   // every level file of a folder, one line each
    BotPolicy policy = BotPolicy::Greedy;
    int plays = 1;
    uint64_t seed = 0;         // the plays' own seeds are drawn from it
    double maxSeconds = 600;   // virtual seconds a play may last
    int framesPerSecond = 60;  // frame length of the virtual clock; the fixed steps stay 0.02 s
    std::string saveDir;
    std::string assetsDir;
    std::string recordFile;             // the first play of the (first) level is recorded here
    int jobs = 1;                       // chunks of plays played at once, each in a process of its own
    int chunkPlays = 0;                 // plays of a level per chunk; 0: chosen from the run's size
    std::string saveName = "bot-play";  // the plays' save folder under saveDir
};

// The outcome of one play.
struct BotPlay {
    bool won = false;
    int moves = 0;
    int score = 0;
    double virtualSeconds = 0;
    int shuffles = 0;         // no-moves shuffles seen
    bool sawPowerUp = false;  // an on-board power-up stood on the board at some move
};

class Board;

// The board rests as a player would wait for it: nothing falling, swapping or shuffling, and no line
// left standing for the cascade watcher to claim.
bool BotMayMove(const Board& board);

// Plays the level text once with `seed`; nullopt with `why` when the level cannot be used. With a tape
// the seed and the bot's input are recorded, and `finalDump` receives the board at the end.
std::optional<BotPlay> PlayLevelOnce(const std::string& levelText, const std::string& levelName,
                                     uint64_t seed, const BotOptions& options, InputTape* tape,
                                     std::string* why);

// Runs every play of every level asked for; one JSON line per level on `out`, errors on `err`.
int RunBot(const BotOptions& options, std::ostream& out, std::ostream& err);

struct ReplayOptions {
    std::string levelFile;
    std::string tapeFile;
    std::string saveDir;
    std::string assetsDir;
};

// Plays a recorded tape back on the level and prints the board's final dump. A tape that carries the
// recorded run's final dump is compared with it: a difference is reported and gives kReplayMismatch.
int RunReplay(const ReplayOptions& options, std::ostream& out, std::ostream& err);

}  // namespace mw
