// Reading the headless driver's script.
#include "headless/Script.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <sstream>

#include "editor/BoardEditor.h"
#include "headless/InputTape.h"
#include "platform/Files.h"
#include "platform/Input.h"

namespace mw {

namespace {

// A script plays at most what a tape may hold, so that every script ends in reasonable time and its
// recording replays.
constexpr int64_t kMaxScriptFrames = InputTape::kMaxSeconds * 60;
// Some hundred thousand lines; a longer script cannot be played within the frames above anyway.
constexpr std::size_t kMaxScriptBytes = std::size_t{4} << 20;
// A drag moves the pointer from one cell to the next over this many frames.
constexpr int kScriptDragFrames = 4;
// A booster is carried from its slot to its cell over this many frames.
constexpr int kBoosterDragFrames = 8;

// Takes one whitespace-separated word and accepts it only if the whole word is a number: for "3x"
// std::stoi stops after one character, used is 1 and the size is 2, so it fails. A missing word
// fails too, as does a value too large for int, for which std::stoi throws. A sign is accepted, so
// the range checks are left to ParseLine. After a failure v may already have been changed.
bool ParseInt(std::istringstream& in, int& v) {
    std::string word;
    if (!(in >> word)) return false;
    size_t used = 0;
    try {
        v = std::stoi(word, &used);
    } catch (...) {
        return false;
    }
    return used == word.size();
}

// The same whole-word rule as ParseInt, for decimals. std::stod also reads "nan" and "inf", which
// std::isfinite turns away. A NaN would otherwise slip through the callers' range checks, since
// both v < 0 and v > 1 are false for it.
bool ReadScriptNumber(std::istringstream& in, double& v) {
    std::string s;
    if (!(in >> s)) return false;
    size_t used = 0;
    try {
        v = std::stod(s, &used);
    } catch (...) {
        return false;
    }
    return used == s.size() && std::isfinite(v);
}

// Reads one line; false with `why` for a line that is not a command.
bool ParseLine(const std::string& text, ScriptLine& line, std::string& why) {
    // Extraction skips a trailing carriage return as white space, so scripts with Windows line
    // ends parse the same. Only "type", which works on the raw text, has to strip it.
    std::istringstream in(text);
    std::string word;
    in >> word;
    // Receives a word left over after the arguments. In the conditions below, a successful "in >>
    // rest" means that the line has too much on it and is refused.
    std::string rest;
    if (word == "tap") {
        // Cells are written column first, then row, here and in the other commands that take them.
        // Their range is checked once, after the chain of commands.
        line.kind = ScriptLine::Tap;
        if (!ParseInt(in, line.c1) || !ParseInt(in, line.r1) || (in >> rest)) {
            why = "tap needs a column and a row";
            return false;
        }
    } else if (word == "drag") {
        line.kind = ScriptLine::Drag;
        if (!ParseInt(in, line.c1) || !ParseInt(in, line.r1) || !ParseInt(in, line.c2) ||
            !ParseInt(in, line.r2) || (in >> rest)) {
            why = "drag needs two columns and rows";
            return false;
        }
    } else if (word == "wait") {
        line.kind = ScriptLine::Wait;
        // Zero is allowed and plays no frames. The upper bound keeps one line to 86400 * 60 =
        // 5184000 frames, which fits the int that the player steps by.
        if (!ReadScriptNumber(in, line.seconds) || line.seconds < 0 || line.seconds > 86400 || (in >> rest)) {
            why = "wait needs seconds between 0 and 86400";
            return false;
        }
    } else if (word == "dump") {
        line.kind = ScriptLine::Dump;
        if (in >> rest) {
            why = "dump takes nothing after it";
            return false;
        }
    } else if (word == "press") {
        line.kind = ScriptLine::Press;
        if (!(in >> line.text) || (in >> rest)) {
            why = "press needs one button name";
            return false;
        }
    } else if (word == "key") {
        line.kind = ScriptLine::KeyPress;
        // The name is looked up here only to refuse an unknown key before play begins. The player
        // looks it up again from line.text.
        if (!(in >> line.text) || (in >> rest) || KeyFromName(line.text) == Key::None) {
            why = "key needs one key name (Escape, Return, F11, A ...)";
            return false;
        }
    } else if (word == "click") {
        line.kind = ScriptLine::Click;
        // Read as doubles so that the bounds are checked on the number as written, then narrowed
        // to the floats of ScriptLine. The edges 0, 1024 and 768 themselves are accepted.
        double x = 0, y = 0;
        if (!ReadScriptNumber(in, x) || !ReadScriptNumber(in, y) || (in >> rest) || x < 0 || x > 1024 ||
            y < 0 || y > 768) {
            why = "click needs X and Y on the 1024 x 768 canvas";
            return false;
        }
        line.x = static_cast<float>(x);
        line.y = static_cast<float>(y);
    } else if (word == "booster") {
        line.kind = ScriptLine::Booster;
        if (!(in >> line.text)) {
            why = "booster needs a name: wand C R, hammer C R, lightning C R or whirlwind";
            return false;
        }
        // The whirlwind has no target cell. Its c1 and r1 stay 0 and so pass the grid check at the
        // end.
        if (line.text == "whirlwind") {
            if (in >> rest) {
                why = "booster whirlwind takes nothing after it (it is tapped)";
                return false;
            }
        } else if (line.text == "wand" || line.text == "hammer" || line.text == "lightning") {
            // The other three boosters are dragged onto a cell, so the column and row are
            // required.
            if (!ParseInt(in, line.c1) || !ParseInt(in, line.r1) || (in >> rest)) {
                why = "booster " + line.text + " needs a column and a row";
                return false;
            }
        } else {
            why = "unknown booster \"" + line.text + "\" (wand, whirlwind, hammer, lightning)";
            return false;
        }
    } else if (word == "screenshot") {
        line.kind = ScriptLine::Screenshot;
        if (!(in >> line.text) || (in >> rest)) {
            why = "screenshot needs one file name";
            return false;
        }
    } else if (word == "ad") {
        line.kind = ScriptLine::Ad;
        if (!(in >> line.text) || (in >> rest) ||
            (line.text != "watch" && line.text != "skip" && line.text != "fail")) {
            why = "ad needs watch, skip or fail";
            return false;
        }
    } else if (word == "buy") {
        line.kind = ScriptLine::Buy;
        if (!(in >> line.text) || (in >> rest) ||
            (line.text != "ok" && line.text != "cancel" && line.text != "fail")) {
            why = "buy needs ok, cancel or fail";
            return false;
        }
    } else if (word == "set") {
        line.kind = ScriptLine::Set;
        std::string value;
        if (!(in >> line.text) || !(in >> value) || (in >> rest)) {
            why = "set needs a field name and a value (0 to 1 for a slider, on or off for a switch)";
            return false;
        }
        // The form of the value decides the kind of control: "on" and "off" set setSwitch, while a
        // number leaves it at -1. So "set" with 1 means a slider at its far end, not a switch
        // turned on. The player refuses a value that does not fit the control it finds.
        if (value == "on" || value == "off") {
            line.setSwitch = value == "on" ? 1 : 0;
        } else {
            // The word gets a stream of its own so that ReadScriptNumber can apply its whole-word
            // rule to it.
            std::istringstream number(value);
            double v = 0;
            if (!ReadScriptNumber(number, v) || v < 0 || v > 1) {
                why = "set " + line.text + ": \"" + value + "\" is neither 0 to 1 nor on or off";
                return false;
            }
            line.x = static_cast<float>(v);
        }
    } else if (word == "type") {
        // The rest of the line after one space, spaces and all, as the keyboard would type it.
        line.kind = ScriptLine::Type;
        // Only white space can stand before the command word, so the first "type" found is the
        // command itself even if the text contains that word again. The text starts 4 characters
        // further on.
        std::string typed = text.substr(std::min(text.size(), text.find("type") + 4));
        // Just the one separating space goes: "type  ab", with two spaces, types " ab". A bare
        // "type" gives an empty text and is accepted.
        if (!typed.empty() && typed.front() == ' ') typed.erase(0, 1);
        while (!typed.empty() && typed.back() == '\r')
            typed.pop_back();
        line.text = typed;
    } else if (word == "tool") {
        line.kind = ScriptLine::Tool;
        // Filled only to test the name. The player converts line.text again when it looks for the
        // tool's button.
        EditorOperation op;
        if (!(in >> line.text) || (in >> rest) || !EditorOperationFromName(line.text, op)) {
            why = "tool needs an editor tool name (CreateTab, Rock, Key, Gold, PowerUpWand ...)";
            return false;
        }
    } else if (word == "paint") {
        line.kind = ScriptLine::Paint;
        if (!ParseInt(in, line.c1) || !ParseInt(in, line.r1) || !ParseInt(in, line.c2) ||
            !ParseInt(in, line.r2)) {
            why = "paint needs two columns and rows, then right or nothing";
            return false;
        }
        // The fifth word is optional. Once it is read it must be "right", and the second
        // extraction makes sure that nothing follows it.
        if (in >> rest) {
            if (rest != "right" || (in >> rest)) {
                why = "paint takes only \"right\" after its cells";
                return false;
            }
            line.right = true;
        }
    } else if (word == "button") {
        line.kind = ScriptLine::EditorButton;
        if (!(in >> line.text) || (in >> rest)) {
            why = "button needs one editor operation (Save, NextLevel, Play ...)";
            return false;
        }
    } else if (word == "save-as") {
        line.kind = ScriptLine::SaveAs;
        // The level number travels in c1, which otherwise holds a column. That is why SaveAs is
        // left out of the grid check below, where a number above 13 would be refused.
        if (!ParseInt(in, line.c1) || (in >> rest) || line.c1 < 1 || line.c1 > kEditorSaveSlots) {
            why = "save-as needs a level number from 1 to " + std::to_string(kEditorSaveSlots);
            return false;
        }
    } else if (word == "pinch") {
        // The fingers start 300 pixels apart: they may close to 20 or spread to the canvas's width.
        line.kind = ScriptLine::Pinch;
        // The value is the change in distance, not the distance: -280 takes the fingers from 300
        // pixels apart to 20, and 700 takes them to 1000. Each finger later moves half of it.
        double d = 0;
        if (!ReadScriptNumber(in, d) || (in >> rest) || d < -280 || d > 700) {
            why = "pinch needs the change of the fingers' distance, -280 to 700 pixels";
            return false;
        }
        line.x = static_cast<float>(d);
    } else if (word == "swipe") {
        line.kind = ScriptLine::Swipe;
        double dx = 0, dy = 0;
        // Both fingers move by this same offset, so the sign gives the direction and only its size
        // is limited, separately for each axis.
        if (!ReadScriptNumber(in, dx) || !ReadScriptNumber(in, dy) || (in >> rest) || std::fabs(dx) > 500 ||
            std::fabs(dy) > 500) {
            why = "swipe needs DX and DY, each -500 to 500 pixels";
            return false;
        }
        line.x = static_cast<float>(dx);
        line.y = static_cast<float>(dy);
    } else if (word == "abort") {
        line.kind = ScriptLine::Abort;
        if (in >> rest) {
            why = "abort takes nothing after it";
            return false;
        }
    } else {
        why = "unknown command \"" + word + "\"";
        return false;
    }
    // One check serves four commands, because coordinates a command does not use keep their
    // default of 0 and pass. Columns run from 0 to 13 and rows from 0 to 10, so "tap 13 10" is the
    // last cell and "tap 14 0" is refused. This relies on ParseLine being given a freshly made
    // ScriptLine.
    if ((line.kind == ScriptLine::Tap || line.kind == ScriptLine::Drag || line.kind == ScriptLine::Booster ||
         line.kind == ScriptLine::Paint) &&
        (line.c1 < 0 || line.c1 > 13 || line.r1 < 0 || line.r1 > 10 || line.c2 < 0 || line.c2 > 13 ||
         line.r2 < 0 || line.r2 > 10)) {
        why = "cell outside the 14 x 11 grid";
        return false;
    }
    return true;
}

}  // namespace

// The longer of the two axis distances, plus one for the starting cell. From (2,3) to (5,4) that
// is max(3, 1) + 1 = 4 cells, with diagonal steps counting as one. A line that starts and ends on
// the same cell gives 1.
int PaintCells(const ScriptLine& line) {
    return std::max(std::abs(line.c2 - line.c1), std::abs(line.r2 - line.r1)) + 1;
}

namespace {

// The first character that is not a space, tab or carriage return decides: '#' makes the line a
// comment, which is skipped like an empty one. A '#' after a command is not a comment, so "tap 1 2
// # note" is refused for its extra words.
bool Blank(const std::string& s) {
    for (char ch : s)
        if (ch != ' ' && ch != '\t' && ch != '\r') return ch == '#';
    return true;
}

}  // namespace

// ReadScript adds these counts up to limit the script's length. The player takes the length of
// drags, waits and boosters from here as well, so changing one of those also changes how the line
// is played.
int64_t FramesOf(const ScriptLine& line) {
    switch (line.kind) {
        case ScriptLine::Tap:
        case ScriptLine::Press:
        case ScriptLine::Tool:
        case ScriptLine::EditorButton:
        case ScriptLine::Click:
        case ScriptLine::Set:
            return 2;
        case ScriptLine::Drag:
            return kScriptDragFrames + 2;
        case ScriptLine::KeyPress:
        case ScriptLine::Type:
            return 1;
        case ScriptLine::SaveAs:
            // Two presses of 2 frames, each followed by its wait: 2 + 48 + 2 + 48 = 100 frames.
            return 2 + kSaveAsWaitFrames + 2 + kSaveAsWaitFrames;
        case ScriptLine::Paint:
            return PaintCells(line) + 1;
        case ScriptLine::Pinch:
        case ScriptLine::Swipe:
            return kGestureMoveFrames + 2;
        case ScriptLine::Booster:
            // The whirlwind is only tapped: one frame down and one up. The others add the 8 frames
            // of carrying, which makes 10.
            return line.text == "whirlwind" ? 2 : kBoosterDragFrames + 2;
        case ScriptLine::Wait:
            // Rounded to the nearest frame at 60 a second: 0.5 seconds is 30 frames, 0.01 is 0.6
            // and becomes 1, and 0.008 is 0.48 and becomes none.
            return std::llround(line.seconds * 60.0);
        case ScriptLine::Dump:
        case ScriptLine::Screenshot:
        case ScriptLine::Ad:
        case ScriptLine::Buy:
        case ScriptLine::Abort:
            // These act between two frames, so several in a row see the same moment of the game.
            return 0;
    }
    return 0;
}

// Lines are appended to `script` as they are read. When it returns 2, the lines before the bad one
// are already in there, and the caller must not play them.
int ReadScript(const std::string& path, std::vector<ScriptLine>& script, std::ostream& err) {
    std::string why;
    std::optional<std::string> text = Files::Read(path, &why, kMaxScriptBytes);
    if (!text) {
        err << "moonwick: script " << path << " cannot be read: " << why << "\n";
        return 2;
    }
    std::istringstream lines(*text);
    std::string line;
    int64_t frames = 0;
    // Blank lines and comments are counted too, so the number in a message is the one a text
    // editor shows.
    for (int n = 1; std::getline(lines, line); ++n) {
        if (Blank(line)) continue;
        // A new object for each line, so that fields the command does not set hold their defaults.
        // The grid check and the -1 of setSwitch depend on that.
        ScriptLine parsed;
        parsed.number = n;
        if (!ParseLine(line, parsed, why)) {
            err << "moonwick: script " << path << ", line " << n << ": " << why << "\n";
            return 2;
        }
        frames += FramesOf(parsed);
        // Checked after each line, so the message names the line that crosses the limit and the
        // sum cannot grow far beyond it. A script of exactly the limit is accepted.
        if (frames > kMaxScriptFrames) {
            err << "moonwick: script " << path << ", line " << n << ": the script plays past "
                << InputTape::kMaxSeconds << " seconds in all\n";
            return 2;
        }
        script.push_back(parsed);
    }
    return 0;
}

}  // namespace mw
