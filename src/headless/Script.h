// The headless driver's script: one command per line, read whole before anything is played.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace mw {

struct ScriptLine {
    enum Kind {
        Tap,
        Drag,
        Wait,
        Dump,
        Press,
        KeyPress,
        Click,
        Screenshot,
        Ad,
        Buy,
        Abort,
        Booster,
        Set,
        Type,
        // the level editor
        Tool,
        Paint,
        EditorButton,
        SaveAs,
        Pinch,
        Swipe
    } kind = Dump;
    int number = 0;  // line number in the file, for messages
    int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    double seconds = 0;
    float x = 0, y = 0;  // click: the point; set: a slider's value; pinch: D in x; swipe: DX, DY
    // press: the button; key: the key's name; type: the text; screenshot: the file; ad, buy: the outcome;
    // booster: its name; set: the control's field name
    std::string text;
    int setSwitch = -1;  // set: 1 on, 0 off; -1 a slider value, in x
    bool right = false;  // paint: with the right button (removes)
};

// A save-as line waits this long after opening the save dialog and after its press: a form takes
// the input 0.7 s when it opens and when it closes.
constexpr int kSaveAsWaitFrames = 48;

// The cells a paint line crosses: one a frame, from the first cell to the second.
int PaintCells(const ScriptLine& line);

// Frames a line advances the clock by when played.
int64_t FramesOf(const ScriptLine& line);

// Frames the two fingers of `pinch` and `swipe` move over.
constexpr int kGestureMoveFrames = 6;

// Reads a script file whole: 0, or 2 with the reason (naming the file and the line) on `err`.
int ReadScript(const std::string& path, std::vector<ScriptLine>& lines, std::ostream& err);

}  // namespace mw
