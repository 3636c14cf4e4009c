// One level running headless on its own platform, fed through the same input path as a player's;
// shared by the bot, the replay and the soak run.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "headless/InputTape.h"
#include "platform/Platform.h"

namespace mw {

class Board;
class Engine;

class HeadlessLevel {
  public:
    // `tape`: the seed and every input event are written there. `keepSounds`: the played sounds
    // are kept for a dump; otherwise the recorder is just emptied.
    HeadlessLevel(uint64_t seed, int fps, const std::string& saveDir, const std::string& assetsDir,
                  InputTape* tape, bool keepSounds);
    ~HeadlessLevel();

    Board* Build(const std::string& text, const std::string& name, std::string* why);
    void Step();
    void Tap(int c, int r);  // press in one frame, release in the next
    void PressKey(Key key);  // down in one frame, up in the next, as a script's "key"
    void Feed(const InputTape::Event& e) { TapeInput::Feed(platform_.GetEngine().GetInput(), e); }
    TapeInput& Input() { return input_; }
    int64_t Frame() const { return frame_; }
    double Time() { return platform_.GetEngine().GetClock().time; }
    Engine& GetEngine() { return platform_.GetEngine(); }
    std::vector<std::string>& Sounds() { return sounds_; }

  private:
    void Drain();

    Platform platform_;
    InputTape* tape_;
    double frameSeconds_;
    bool keepSounds_;
    int64_t frame_ = 0;
    TapeInput input_;
    std::vector<std::string> sounds_;
};

// The level scene from a level file's text, with the game's scenes around it (its buttons lead on as
// in play), built before the first frame; nullptr with `why` when the level cannot be used.
Board* BuildHeadlessLevel(Engine& engine, const std::string& text, const std::string& file, std::string* why);

// Every goal was met: the level is finishing or finished.
bool LevelWon(const Board& board);
// The text of a level file; nullopt with the one line naming the file and the reason on `err`.
std::optional<std::string> ReadLevel(const std::string& file, std::ostream& err);
// Removes a file or a folder with everything in it.
void RemoveTree(const std::string& path);
// Empties (or makes) a save folder of its own for one play under `base` (the per-user folder when
// empty): a play books into its profile (gold tiles stay collected), so plays that shared one would
// not each start the level afresh.
std::string FreshSaveFolder(const std::string& base, const char* name);
// The level files a run asks for: `levelFile`, or every file of `levelDir`. Non-zero (the bot's
// exit status, with the reason on `err`) when there are none.
int LevelFiles(const std::string& levelFile, const std::string& levelDir, std::vector<std::string>& files,
               std::ostream& err);

}  // namespace mw
