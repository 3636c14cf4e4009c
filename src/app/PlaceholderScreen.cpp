// The stand-in screens.
#include "app/PlaceholderScreen.h"

#include <vector>

#include "app/LoadingScreen.h"
#include "app/Main.h"
#include "app/UiBuild.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/Platform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"

namespace mw {

namespace {

struct Way {
    const char* operation;  // the name the real screen gives this button
    const char* term;
    const char* scene;      // "" quits
};

std::vector<Way> WaysFrom(const std::string& scene, const Main* main) {
    if (scene == "mainmenu") {
        std::vector<Way> ways{{"Play", "scene_school", "school"},
                              {"MoreGames", "scene_crosspromotion", "crosspromotion"},
                              {"Credits", "scene_credits", "credits"}};
        // The editor is there only in builds that carry it.
        if (main && main->Config.LevelEditor) ways.push_back({"LevelEditor", "scene_editor", "editor"});
        ways.push_back({"Quit", "placeholder_quit", ""});
        return ways;
    }
    if (scene == "school") return {{"PlayLevel", "placeholder_play", "level"}, {"Back", "placeholder_back", "mainmenu"}};
    return {{"Back", "placeholder_back", "mainmenu"}};
}

void Go(const std::string& scene) {
    if (scene.empty()) {
        if (Main* m = Main::main()) m->Save();
        if (Platform* p = Platform::Get()) p->RequestQuit();
        return;
    }
    LoadingScreen::LoadLevel(scene, true);
}

}  // namespace

void PlaceholderScreen::Back() {
    if (Scene == "credits" && !LoadingScreen::NeedBackTo.empty()) {
        const std::string to = LoadingScreen::NeedBackTo;
        LoadingScreen::NeedBackTo.clear();
        Go(to);
        return;
    }
    Go(BackTo);
}

void BuildPlaceholderScene(Engine& e, const std::string& scene) {
    GameObject* canvas = ui::MakeCanvas(e, "PlaceholderCanvas", 0);
    auto* screen = canvas->AddComponent<PlaceholderScreen>();
    screen->Scene = scene;
    screen->BackTo = scene == "mainmenu" ? "" : "mainmenu";
    Image* bg = ui::MakeImage(e, canvas, "Background", "placeholder_bg", {}, {1024, 768});
    bg->gameObject()->GetComponent<UIRect>()->Stretch();
    ui::MakeLabel(e, canvas, "Title", "scene_" + scene, {0, 250}, {640, 64}, 44, Color::Hex(0xF2C14E));
    Label* note = ui::MakeLabel(e, canvas, "Note", "placeholder_note", {0, 170}, {660, 80}, 22);
    note->lineSpacing = 1.25f; note->wordWrap = true;
    const std::vector<Way> ways = WaysFrom(scene, Main::main());
    float y = 60.f;
    for (const Way& way : ways) {
        const std::string to = way.scene;
        const bool primary = &way == &ways.front();
        ui::MakeButton(e, canvas, way.operation, way.term, primary ? "button_gold" : "button_violet", {0, y},
                       {300, 72}, [to] { Go(to); });
        y -= 88.f;
    }
}

}  // namespace mw
