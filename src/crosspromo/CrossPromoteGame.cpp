/*
 * Counts calls in the preferences and shows a pop-up for one game when the count is reached.
 * RegisterTemplate must have run first, since CheckCrossGame builds the dialog from that template;
 * the dialog's Look button leads to OpenGame, which picks a link by build and passes it to
 * OpenLink.
 */
#include "crosspromo/CrossPromoteGame.h"

#include "app/Dialog.h"
#include "app/Dialogs.h"
#include "app/Main.h"
#include "app/Prefabs.h"
#include "app/UiBuild.h"
#include "crosspromo/CrossLinks.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

namespace mw {

bool CrossPromoteGame::CheckCrossGame() {
    Main* m = Main::main();
    Platform* p = Platform::Get();
    if (!m || !p || !m->Player()) return false;
    Prefs& prefs = p->GetPrefs();
    // A missing count reads as 5, so the first call shows the pop-up and stores 1. The next four
    // calls raise it to 2, 3, 4 and 5 without showing, and the one after finds 5 and shows it
    // again.
    const int n = prefs.GetInt(kCountKey, 5);
    Log::Info("Need Show CrossGame = " + std::to_string(n));
    if (n <= 4) {
        prefs.SetInt(kCountKey, n + 1);
        return false;
    }
    // The count restarts before the dialog is made, so a call that finds no canvas uses up the
    // turn as well.
    prefs.SetInt(kCountKey, 1);
    Log::Info("Starting Cross Game...");
    if (!m->Canvas) return false;
    Dialog* d = Prefabs::InstantiateDialog(kTemplate, m->Canvas->gameObject());
    if (!d) return false;
    Dialogs::ShowDialog(d);
    return true;
}

void CrossPromoteGame::OpenGame() {
    const Main* m = Main::main();
    if (!m) return;
    // Builds that are neither Google Android nor iOS get DefaultLink.
    const std::string& link = m->Config.PublisherIsGoogleAndroid() ? androidLink
                              : m->Config.PublisherIsiOS()         ? iOSLink
                                                                   : DefaultLink;
    crosspromo::OpenLink(link, m->Config);
}

void CrossPromoteGame::RegisterTemplate() {
    Prefabs::Register(kTemplate, [](Engine& e, GameObject* parent) {
        Dialog* d = ui::MakeForm(e, parent, "formCrossGame", {700, 520}, "crossgame_title");
        auto* game = d->gameObject()->AddComponent<CrossPromoteGame>();
        game->DefaultLink = "https://harrowmere.example/games/lanternfall";
        game->iOSLink = game->DefaultLink + "/ios";
        game->androidLink = game->DefaultLink + "/android";
        ui::MakeImage(e, d->gameObject(), "Banner", "cross_lanternfall_banner", {0, 20}, {480, 202});
        Button* look = ui::MakeButton(e, d->gameObject(), "Look", "crossgame_look", "button_gold",
                                      {-130, -180}, {240, 68}, [game] { game->OpenGame(); });
        Button* later = ui::MakeButton(e, d->gameObject(), "Later", "crossgame_later", "button_violet",
                                       {130, -180}, {240, 68}, [d] { d->CloseDialog(); });
        d->OkButton = look;
        d->EscapeButton = later;
        return d->gameObject();
    });
}

}  // namespace mw
