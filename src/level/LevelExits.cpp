// The level's two ways out, top right.
#include "level/LevelExits.h"

#include "app/Dialogs.h"
#include "app/LoadingScreen.h"
#include "app/UiBuild.h"
#include "board/Board.h"
#include "platform/Engine.h"
#include "platform/ui/UIRect.h"

namespace mw {

void BuildLevelExits(Engine& e) {
    GameObject* canvas = ui::MakeCanvas(e, "LevelExits", 10);
    GameObject* bar = ui::MakeRect(e, canvas, "Exits", {-170, -36}, {320, 56});
    auto* rect = bar->GetComponent<UIRect>();
    rect->anchorMin = rect->anchorMax = {1.f, 1.f};
    auto leave = [](const char* scene) {
        return [scene] {
            Dialogs::CloseModals();
            if (Board::board) Board::board->FadeOut();
            LoadingScreen::LoadLevel(scene, true);
        };
    };
    ui::MakeButton(e, bar, "Map", "scene_school", "button_violet", {-80, 0}, {150, 48}, leave("school"));
    ui::MakeButton(e, bar, "MainMenu", "scene_mainmenu", "button_violet", {80, 0}, {150, 48}, leave("mainmenu"));
}

}  // namespace mw
