// What the page may ask the running game in the browser build: the board dump and where cells are.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <string>

#include "board/Board.h"
#include "headless/HeadlessLevelPlay.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Platform.h"
#include "platform/ui/Letterbox.h"

namespace {

// The last answer; the page copies it out before asking again.
std::string answer;

}  // namespace

extern "C" {

// The live board as the headless level play dumps it (one JSON line), or "null" while there is no
// board; `sounds` are those played since the previous dump. With `print` it also goes to the console
// after "moonwick-dump ".
EMSCRIPTEN_KEEPALIVE const char* moonwick_dump(int print) {
    mw::Platform* platform = mw::Platform::Get();
    if (!platform || !mw::Board::board) return "null";
    answer = mw::BoardDump(*mw::Board::board, platform->GetEngine().GetClock().time,
                           platform->GetAudio().TakePlayedNames());
    if (print) {
        std::printf("moonwick-dump %s\n", answer.c_str());
        std::fflush(stdout);
    }
    return answer.c_str();
}

// The centre of cell (column, row) in page pixels of the canvas, as "[x,y]", or "null" without a board.
EMSCRIPTEN_KEEPALIVE const char* moonwick_cell_point(int column, int row) {
    if (!mw::Board::board) return "null";
    // The page sizes the canvas, and the SDL window follows its CSS size.
    double w = 0, h = 0;
    emscripten_get_element_css_size("#canvas", &w, &h);
    const mw::Vec2 p = mw::Letterbox::Fit(static_cast<int>(w), static_cast<int>(h))
                           .CanvasToWindow(mw::Board::board->CellScreenCentre(column, row));
    answer = "[" + std::to_string(p.x) + "," + std::to_string(p.y) + "]";
    return answer.c_str();
}

}  // extern "C"
