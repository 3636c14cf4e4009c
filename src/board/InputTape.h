// A recorded play: its seed, frame length and every input event with the frame it was fed before.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace mw {

class Input;

struct InputTape {
    struct Event {
        enum Kind { Down, Up, Move } kind = Move;
        int64_t frame = 0;  // fed before this frame's step (frames counted from 0)
        int button = 0;
        Vec2 position{};
    };

    uint64_t seed = 0;
    int framesPerSecond = 60;
    std::vector<Event> events;
    std::vector<int64_t> dumps;  // frames after which a dump was taken; the last one ends the play
    std::string finalDump;       // the recorded run's last dump, kept for comparison

    std::string Write() const;
    // Parses a tape; nullopt with `why` naming the line and the cause when it is broken.
    static std::optional<InputTape> Read(const std::string& text, std::string* why);
};

// Feeds the engine's input and, when given a tape, writes each event to it with the current frame.
class TapeInput {
  public:
    TapeInput(Input& input, InputTape* tape, const int64_t& frame)
        : input_(input), tape_(tape), frame_(frame) {}
    void MouseMove(Vec2 p);
    void MouseDown(int button, Vec2 p);
    void MouseUp(int button, Vec2 p);
    // Replays one recorded event.
    static void Feed(Input& input, const InputTape::Event& e);

  private:
    void Note(InputTape::Event::Kind kind, int button, Vec2 p);
    Input& input_;
    InputTape* tape_;
    const int64_t& frame_;
};

}  // namespace mw
