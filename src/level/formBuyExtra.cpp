// The rescue offers of a lost level: diamonds, or a rewarded video behind the wait panel.
#include "level/formBuyExtra.h"

#include "app/Dialog.h"
#include "app/Main.h"
#include "app/PleaseWait.h"
#include "app/UiBuild.h"
#include "board/Board.h"
#include "level/LevelInterface.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"
#include "tokens/DiamondUse.h"
#include "tokens/TokenServices.h"

namespace mw {

// Runs the offer that lets a lost level go on, with two routes that both end in Give: Buy takes
// diamonds at once, while Free waits for a video to report back. Each time the form is enabled it
// checks whether a video is ready and shows or hides the free button to match. BuildExtraOffer
// creates the buttons and wait panel these methods use, and StartOnBoard runs a routine on the
// current board.
void formBuyExtra::OnEnable() {
    const LevelInterface* screen = LevelInterface::instance;
    // Both callbacks must be set, and RewardedVideoReady is tested before it is called. The answer
    // is read once per enabling, so a video that becomes ready later does not bring the button
    // back while the form stays open.
    const bool ready =
        screen && screen->ShowRewardedVideo && screen->RewardedVideoReady && screen->RewardedVideoReady();
    if (btFree) btFree->gameObject()->SetActive(ready);
    // Alone, the diamond offer takes the middle of the row.
    if (btBuy)
        if (UIRect* r = btBuy->gameObject()->GetComponent<UIRect>())
            r->anchoredPosition.x = ready ? -150.f : 0.f;
}

void formBuyExtra::Buy() {
    Main* m = Main::main();
    PlayerSaveData* p = m ? m->PlayerData() : nullptr;
    if (!p) return;
    // Having exactly kPrice is enough to buy. Too few diamonds leads to the store and returns
    // before anything is deducted or given.
    if (p->Diamond < kPrice) {
        // Nothing is spent and this dialog stays under the shop.
        LevelInterface* screen = LevelInterface::instance;
        if (screen) screen->ShowInAppStore();
        return;
    }
    Vec3 at{};
    if (btBuy)
        if (const UIRect* r = btBuy->gameObject()->GetComponent<UIRect>()) {
            // The effect is placed at the centre of the Buy button on the canvas; without a button
            // or a UIRect it stays at the origin.
            const Vec2 c = r->CanvasRect().Center();
            at = {c.x, c.y, 0};
        }
    DiamondUse::Spawn(static_cast<float>(kPrice), at);
    p->AddDiamond(-kPrice);
    m->RequestSave();
    PlaySfx("sfx_use_coin");
    PlaySfx("sfx-coins");
    Give();
}

void formBuyExtra::Free() {
    const LevelInterface* screen = LevelInterface::instance;
    if (!screen || !screen->ShowRewardedVideo) return;
    // A copy of the callback, so the closure given to the wait panel does not depend on the screen
    // still existing when it runs.
    auto show = screen->ShowRewardedVideo;
    // The video answers later: the dialog is found again by its id, so a scene changed meanwhile pays
    // nothing to a dialog or board that is gone; and only the first answer counts.
    Engine* e = &engine();
    const ObjectId self = gameObject()->Id();
    // Shared by pointer because reward and failed are separate closures that may be copied; a
    // plain bool captured by value would give each its own flag, and a failure after a reward
    // would not be recognised as a second answer.
    auto answered = std::make_shared<bool>(false);
    auto form = [e, self]() -> formBuyExtra* {
        GameObject* o = e->Resolve(self);
        return o ? o->GetComponent<formBuyExtra>() : nullptr;
    };
    auto hideWait = [form] {
        if (formBuyExtra* f = form())
            if (f->PleaseWait) f->PleaseWait->HidePleaseWait();
    };
    auto reward = [form, hideWait, answered] {
        if (*answered) return;
        *answered = true;
        hideWait();
        // The form is looked up again after the panel is hidden, and Give is skipped if it no
        // longer resolves.
        if (formBuyExtra* f = form()) f->Give();
    };
    auto failed = [hideWait, answered] {
        if (*answered) return;
        *answered = true;
        hideWait();
    };
    // The panel receives the start of the video as a callback; with no panel the video is
    // requested directly. Either way the same two answers are passed on.
    if (PleaseWait)
        PleaseWait->ShowPleaseWait([show, reward, failed] { show(reward, failed); });
    else
        show(reward, failed);
}

// The routine is started on the board, not on this dialog, so it is the board that runs it. With
// no board the routine is dropped and an empty handle returned.
RoutineHandle formBuyExtra::StartOnBoard(Routine routine) {
    Board* b = Board::board;
    if (!b) {
        Log::Warning("Nothing bought can be added: the level has no board");
        return {};
    }
    return b->StartRoutine(std::move(routine));
}

void BuildExtraOffer(Engine& e, Dialog& dialog, formBuyExtra& form, LevelInterface& screen,
                     const ExtraOfferLook& look) {
    GameObject* root = dialog.gameObject();
    Label* note = ui::MakeLabel(e, root, "Note", look.noteTerm, {0, 120}, {560, 80}, 24);
    note->wordWrap = true;
    Image* badge = ui::MakeImage(e, root, "Badge", look.badge, {0, 30}, {120, 120});
    badge->preserveAspect = true;
    // The click handlers keep raw pointers to the form and the screen, so both must outlive the
    // buttons.
    formBuyExtra* f = &form;
    // The x of -150 matches the place OnEnable gives this button when both offers show; change the
    // two together.
    form.btBuy = ui::MakeButton(e, root, "Buy", look.buyTerm, "button_gold", {-150, -70}, {280, 68},
                                [f] { f->Buy(); });
    // The price sits on the button's lower edge, the diamond icon before it.
    Label* price = ui::MakeLabel(e, form.btBuy->gameObject(), "labelPrice", "", {0, -46}, {200, 34}, 26);
    price->SetText("<sprite=0>" + std::to_string(formBuyExtra::kPrice));
    form.btFree = ui::MakeButton(e, root, "Free", look.freeTerm, "button_violet", {150, -70}, {280, 68},
                                 [f] { f->Free(); });
    ui::MakeImage(e, form.btFree->gameObject(), "VideoIcon", "icon_video", {-112, 0}, {44, 44});
    LevelInterface* s = &screen;
    ui::MakeButton(e, root, "RestartLevel", "try_again", "button_violet", {-150, -170}, {280, 60},
                   [s] { s->RestartLevel(); });
    Button* leave = ui::MakeButton(e, root, "BackToMap", "scene_school", "button_violet", {150, -170},
                                   {280, 60}, [s] { s->BackToMap(); });
    form.PleaseWait = PleaseWait::Create(e, root);
    // The confirm slot gets Buy, and the escape slot gets the button that returns to the map, not
    // the one that restarts the level.
    dialog.OkButton = form.btBuy;
    dialog.EscapeButton = leave;
}

}  // namespace mw
