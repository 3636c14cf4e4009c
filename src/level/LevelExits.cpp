// The level's menu and ways out, below the board.
#include "level/LevelExits.h"

#include "app/Dialogs.h"
#include "app/LoadingScreen.h"
#include "app/ReturnEscapeEvent.h"
#include "app/UiBuild.h"
#include "board/Board.h"
#include "menus/SmallForms.h"
#include "platform/Engine.h"
#include "platform/ui/UIRect.h"

namespace mw {

void BuildLevelExits(Engine& e) {
    GameObject* canvas = ui::MakeCanvas(e, "LevelExits", 10);
    // Below the board, clear of the read-out above it and the goals beside it.
    GameObject* bar = ui::MakeRect(e, canvas, "Exits", {0, 52}, {620, 56});
    auto* rect = bar->GetComponent<UIRect>();
    rect->anchorMin = rect->anchorMax = {0.5f, 0.f};
    auto leave = [](const char* scene) {
        return [scene] {
            Dialogs::CloseModals();
            if (Board::board) Board::board->FadeOut();
            LoadingScreen::LoadLevel(scene, true);
        };
    };
    Dialog* menu = BuildFormMenu(e, canvas);
    auto openMenu = [menu] { Dialogs::ShowDialog(menu, 0.f, ShowDialogEffect::Fade); };
    ui::MakeButton(e, bar, "Menu", "menu", "button_violet", {-210, 0}, {200, 48}, openMenu);
    ui::MakeButton(e, bar, "Map", "scene_school", "button_violet", {0, 0}, {200, 48}, leave("school"));
    ui::MakeButton(e, bar, "MainMenu", "scene_mainmenu", "button_violet", {210, 0}, {200, 48},
                   leave("mainmenu"));
    // Escape pauses, as the menu button does.
    canvas->AddComponent<ReturnEscapeEvent>()->EscapeEvent.push_back(openMenu);
}

}  // namespace mw
