// Plays a script on a running game on the virtual clock, 60 frames a second, printing dumps.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "headless/InputTape.h"
#include "headless/Script.h"

namespace mw {

class HeadlessScreen;
class Platform;

class ScriptPlayer {
  public:
    static constexpr double kFrame = 1.0 / 60.0;

    // `tape`: every input event is written there. Screenshots are `width` x `height`.
    ScriptPlayer(Platform& platform, InputTape* tape, const std::string& scriptName, std::ostream& out,
                 std::ostream& err, int width = 1024, int height = 768);
    ~ScriptPlayer();

    // 0 after the last line; 2 for a line that cannot be played here (the error names it); 4 for a
    // screenshot that cannot be written.
    int Run(const std::vector<ScriptLine>& script);
    void Step(int frames);
    // One line of JSON: the board's fields when the scene has a board, then the scene's.
    std::string Dump();
    bool Screenshot(const std::string& path, std::string* error);
    // Forgets the sounds played so far, as a dump does.
    void ClearSounds() { sounds_.clear(); }
    int64_t Frame() const { return frame_; }

  private:
    int Fail(const ScriptLine& line, const std::string& why);
    // A booster line: its drag or tap, or its stock button when it has no stock; -1 after a failure.
    int PlayBooster(const ScriptLine& line);

    Platform& platform_;
    InputTape* tape_;
    std::string scriptName_;
    std::ostream& out_;
    std::ostream& err_;
    int width_, height_;
    int64_t frame_ = 0;
    TapeInput input_;
    std::vector<std::string> sounds_;
    std::unique_ptr<HeadlessScreen> screen_;
};

}  // namespace mw
