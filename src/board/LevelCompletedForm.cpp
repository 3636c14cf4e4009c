// The level-completed form: a note that the results come soon, and a button back to the school.
#include "board/LevelCompletedForm.h"

#include "app/Dialog.h"
#include "app/LoadingScreen.h"
#include "app/UiBuild.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"

namespace mw {

namespace {
// Above the level's menu and exits (10), so nothing of the level shows through the form.
constexpr int kCanvasOrder = 20;
}  // namespace

Dialog* BuildFormLevelCompleted(Engine& e) {
    GameObject* canvas = ui::MakeCanvas(e, "LevelCompleted", kCanvasOrder);
    Dialog* d = ui::MakeForm(e, canvas, "formLevelCompleted", {640, 360}, "level_completed");
    ui::MakeLabel(e, d->gameObject(), "labelResultsSoon", "level_completed_soon", {0, 30}, {580, 90}, 22);
    Button* next = ui::MakeButton(e, d->gameObject(), "Continue", "continue", "button_gold", {0, -100},
                                  {300, 68}, [] { LoadingScreen::LoadLevel("school", true); });
    d->OkButton = next;
    d->EscapeButton = next;
    return d;
}

}  // namespace mw
