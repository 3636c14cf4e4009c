// What the page may ask the running game in the browser build: the board dump, the screen, where cells
// and buttons are.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <string>

#include "board/Board.h"
#include "headless/HeadlessLevelPlay.h"
#include "headless/SceneDump.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Platform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Letterbox.h"
#include "platform/ui/UIRect.h"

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

// The screen as the headless driver dumps it: scene, forms, buttons, input block (one JSON line).
EMSCRIPTEN_KEEPALIVE const char* moonwick_screen() {
    mw::Platform* platform = mw::Platform::Get();
    if (!platform) return "null";
    nlohmann::ordered_json d;
    mw::AddSceneFields(platform->GetEngine(), d);
    answer = d.dump();
    return answer.c_str();
}

// The centre of the button the headless driver's "press NAME" would click, in page pixels, or "null".
EMSCRIPTEN_KEEPALIVE const char* moonwick_button_point(const char* name) {
    mw::Platform* platform = mw::Platform::Get();
    if (!platform || !name) return "null";
    for (const mw::Pressable& p : mw::PressableButtons(platform->GetEngine())) {
        if (p.name != name) continue;
        double w = 0, h = 0;
        emscripten_get_element_css_size("#canvas", &w, &h);
        const mw::Vec2 at =
            mw::Letterbox::Fit(static_cast<int>(w), static_cast<int>(h))
                .CanvasToWindow(p.button->gameObject()->GetComponent<mw::UIRect>()->CanvasRect().Center());
        answer = "[" + std::to_string(at.x) + "," + std::to_string(at.y) + "]";
        return answer.c_str();
    }
    return "null";
}

}  // extern "C"
