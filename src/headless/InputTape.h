// A recorded play: its seed, frame length and every input event with the frame it was fed before.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Input.h"
#include "platform/Math.h"

namespace mw {

struct InputTape {
    // What a tape may ask for, so that a damaged or hostile one ends in reasonable time. A recorded
    // play lasts at most a day of virtual time (the bot's longest, --max-seconds 86400); a play feeds a
    // few events per move and dumps when its script says.
    static constexpr int64_t kMaxSeconds = 86400;
    static constexpr std::size_t kMaxEvents = 1000000;
    static constexpr std::size_t kMaxDumps = 100000;
    static constexpr int kMaxFingers = 10;
    static constexpr float kMaxPosition = 1e6f;  // screen pixels; the window is a few thousand wide
    static constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;

    struct Event {
        enum Kind { Down, Up, Move, KeyDown, KeyUp, Text, TouchBegin, TouchMove, TouchEnd } kind = Move;
        int64_t frame = 0;  // fed before this frame's step (frames counted from 0)
        int button = 0;     // the mouse button; the finger for touches
        Vec2 position{};
        Key key = Key::None;  // KeyDown, KeyUp
        std::string text;     // Text: UTF-8, written as hexadecimal bytes
    };

    // The scene the recorded run started in; empty: a level play of one level file.
    std::string scene;
    uint64_t seed = 0;
    int framesPerSecond = 60;
    // Whether the in-level helps could show while it was recorded; a replay must match, since a help
    // that opens takes the board's input and its dialog the clicks.
    bool helps = true;
    std::vector<Event> events;
    std::vector<int64_t> dumps;  // frames after which a dump was taken; the last one ends the play
    std::string finalDump;       // the recorded run's last dump, kept for comparison

    std::string Write() const;
    // Parses a tape; nullopt with `why` naming the line and the cause when it is broken or asks for
    // more than the limits above.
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
    void KeyDown(Key key);
    void KeyUp(Key key);
    void TextTyped(const std::string& utf8);
    void TouchBegin(int finger, Vec2 p);
    void TouchMove(int finger, Vec2 p);
    void TouchEnd(int finger, Vec2 p);
    // Replays one recorded event.
    static void Feed(Input& input, const InputTape::Event& e);

  private:
    void Note(InputTape::Event::Kind kind, int button, Vec2 p);
    Input& input_;
    InputTape* tape_;
    const int64_t& frame_;
};

}  // namespace mw
