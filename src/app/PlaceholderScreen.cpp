// The stand-in screens.
#include "app/PlaceholderScreen.h"

#include <functional>
#include <vector>

#include "app/Dialogs.h"
#include "app/LoadingScreen.h"
#include "app/Main.h"
#include "app/ReturnEscapeEvent.h"
#include "app/UiBuild.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/Platform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"

namespace mw {

namespace {

// A button of a stand-in: to a scene, or to one of the controller's shared forms.
struct Way {
    const char* operation;  // the name the real screen gives this button
    const char* term;
    std::function<void()> action;
};

void Go(const std::string& scene) {
    if (Main* m = Main::main()) m->Save();
    LoadingScreen::LoadLevel(scene, true);
}

std::function<void()> ShowForm(Dialog* Main::*form) {
    return [form] {
        if (Main* m = Main::main()) Dialogs::ShowDialog(m->*form, 0.f, ShowDialogEffect::Fade);
    };
}

std::vector<Way> WaysFrom(const std::string& scene, const Main* main) {
    if (scene == "mainmenu") {
        std::vector<Way> ways{{"Play", "scene_school", [] { Go("school"); }},
                              {"Options", "options", ShowForm(&Main::formOptions)},
                              {"Extras", "extras", ShowForm(&Main::formExtras)}};
        // The editor is there only in builds that carry it; phones have no quit, desktops no store page.
        if (main && main->Config.LevelEditor)
            ways.push_back({"LevelEditor", "scene_editor", [] { Go("editor"); }});
        if (main && main->IsMobile())
            ways.push_back({"MoreGames", "scene_crosspromotion", [] { Go("crosspromotion"); }});
        else
            ways.push_back({"Quit", "placeholder_quit", ShowForm(&Main::formQuitGame)});
        return ways;
    }
    return {{"Back", "placeholder_back", [] { Go("mainmenu"); }}};
}

}  // namespace

void PlaceholderScreen::Back() {
    if (BackTo.empty()) {
        // The menu's way out is the quit confirmation (phones leave through the system instead).
        Main* m = Main::main();
        if (m && !m->IsMobile()) Dialogs::ShowDialog(m->formQuitGame, 0.f, ShowDialogEffect::Fade);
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
    note->lineSpacing = 1.25f;
    note->wordWrap = true;
    const std::vector<Way> ways = WaysFrom(scene, Main::main());
    float y = 60.f;
    for (const Way& way : ways) {
        const bool primary = &way == &ways.front();
        ui::MakeButton(e, canvas, way.operation, way.term, primary ? "button_gold" : "button_violet", {0, y},
                       {300, 72}, way.action);
        y -= 88.f;
    }
    // Escape leads back (on the menu: asks to quit) when no form is open.
    canvas->AddComponent<ReturnEscapeEvent>()->EscapeEvent.push_back([screen] { screen->Back(); });
}

}  // namespace mw
