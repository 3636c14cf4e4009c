// The stand-in screens.
#include "app/PlaceholderScreen.h"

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

// The save comes first, so it is attempted before the scene change is asked for. Its result is
// ignored: a failed save, or no controller at all, still lets the player leave.
void Go(const std::string& scene) {
    if (Main* m = Main::main()) m->Save();
    LoadingScreen::LoadLevel(scene, true);
}

}  // namespace

void PlaceholderScreen::Back() {
    Go(BackTo);
}

void BuildPlaceholderScene(Engine& e, const std::string& scene) {
    GameObject* canvas = ui::MakeCanvas(e, "PlaceholderCanvas", 0);
    auto* screen = canvas->AddComponent<PlaceholderScreen>();
    screen->Scene = scene;
    Image* bg = ui::MakeImage(e, canvas, "Background", "placeholder_bg", {}, {1024, 768});
    bg->gameObject()->GetComponent<UIRect>()->Stretch();
    // The key follows the scene name: "editor" gives "scene_editor".
    ui::MakeLabel(e, canvas, "Title", "scene_" + scene, {0, 250}, {640, 64}, 44, Color::Hex(0xF2C14E));
    Label* note = ui::MakeLabel(e, canvas, "Note", "placeholder_note", {0, 170}, {660, 80}, 22);
    note->lineSpacing = 1.25f;
    note->wordWrap = true;
    // The button and Escape share Back, which reads BackTo when pressed, so a target set after the
    // build still counts. The bare pointer relies on the screen living on the button's own canvas.
    ui::MakeButton(e, canvas, "Back", "placeholder_back", "button_gold", {0, 60}, {300, 72},
                   [screen] { screen->Back(); });
    // Escape leads back too when no form is open.
    canvas->AddComponent<ReturnEscapeEvent>()->EscapeEvent.push_back([screen] { screen->Back(); });
}

}  // namespace mw
