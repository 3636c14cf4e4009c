// The diamond shop.
#include "store/formInAppPurchase.h"

#include "app/Dialog.h"
#include "app/Dialogs.h"
#include "app/Main.h"
#include "app/PleaseWait.h"
#include "app/UiBuild.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"
#include "store/AdsHelper.h"
#include "store/PurchaseLedger.h"

namespace mw {

namespace {

// A null component, or one without a UIRect, yields the zero vector, so callers can add results
// without checking. The value is relative to the object's own parent, so two of them compare
// directly only under the same parent.
Vec2 PositionOf(const Component* c) {
    const UIRect* r = c ? c->gameObject()->GetComponent<UIRect>() : nullptr;
    return r ? r->anchoredPosition : Vec2{};
}

// The shop's object id and a live pointer to it again, or nullptr once it is gone.
formInAppPurchase* ShopAlive(ObjectId id) {
    Engine* e = Engine::Current();
    GameObject* o = e ? e->Resolve(id) : nullptr;
    return o ? o->GetComponent<formInAppPurchase>() : nullptr;
}

}  // namespace

// Rebuilds the reward text from DiamondsReward on enable, so an amount changed by Click shows here
// the next time. The free pack stops at the second check, because Build gives it neither a price
// label nor a product id.
void ShopItem::OnEnable() {
    if (LabelDiamondsReward) LabelDiamondsReward->SetText("<sprite=0>" + std::to_string(DiamondsReward));
    if (!LabelPrice || ProductId.empty()) return;
    Platform* p = Platform::Get();
    // A product the catalogue lacks keeps the authored text.
    if (const Product* product = p ? p->GetPurchases().Find(ProductId) : nullptr)
        LabelPrice->SetText(product->price);
}

Vec2 ShopItem::Position() const {
    return PositionOf(this);
}

void ShopItem::Click() {
    if (ProductId.empty() || !LabelPrice || !iapButton || !Shop) return;
    Platform* p = Platform::Get();
    if (!p) return;
    // The wait goes up before Buy, so a report that comes back at once still finds it shown and
    // can take it down.
    if (Shop->PleaseWait) Shop->PleaseWait->ShowPleaseWait();
    // The callback keeps the object's id instead of `this`: the item may be destroyed before the
    // store answers, and resolving the id then gives null.
    const ObjectId self = gameObject()->Id();
    p->GetPurchases().Buy(ProductId, [self](const PurchaseReport& report) {
        // The credit does not wait for the shop: it is paid for even when the shop is gone by now.
        int credited = 0;
        if (report.outcome == PurchaseOutcome::Completed)
            if (Main* m = Main::main()) credited = m->OnPurchaseCompleted(report);
        Engine* e = Engine::Current();
        GameObject* o = e ? e->Resolve(self) : nullptr;
        ShopItem* item = o ? o->GetComponent<ShopItem>() : nullptr;
        if (!item) return;
        // The credited amount decides the branch, not the outcome alone. A completed purchase for
        // which OnPurchaseCompleted returns 0 is therefore handled as a failure, and no flight is
        // shown.
        if (credited > 0) {
            // The flight reads DiamondsReward, so it is set to what was really credited. If a pack
            // built with 130 were credited as 150, the label would fly as "+150".
            item->DiamondsReward = credited;
            item->PurchaseCompleted(report);
        } else {
            item->PurchaseFailed(report);
        }
    });
}

// Hands over from the wait to the flight: DiamondBought runs from the callback given to
// HidePleaseWait. Amount and position are copied first, so the callback needs nothing from this
// item and looks the shop up again by id.
void ShopItem::PurchaseCompleted(const PurchaseReport& /*report*/) {
    if (!Shop || !Shop->PleaseWait) return;
    const ObjectId shop = Shop->gameObject()->Id();
    const int qtde = DiamondsReward;
    const Vec2 at = Position();
    Shop->PleaseWait->HidePleaseWait([shop, qtde, at] {
        if (formInAppPurchase* s = ShopAlive(shop)) s->DiamondBought(qtde, at);
    });
}

void ShopItem::PurchaseFailed(const PurchaseReport& report) {
    Log::Info("Purchase of \"" + report.product + "\" not completed: " + report.reason);
    if (Shop && Shop->PleaseWait) Shop->PleaseWait->HidePleaseWait();
}

// Runs on the free item when the confirmation's yes button is pressed. As in Click, the callbacks
// hold the shop's id and copied values, because a video can outlast the shop.
void ShopItem::ShowAD() {
    Main* m = Main::main();
    if (!Shop || !m || !m->AdsHelper) return;
    if (Shop->PleaseWait) Shop->PleaseWait->ShowPleaseWait();
    const ObjectId shop = Shop->gameObject()->Id();
    const int qtde = DiamondsReward;
    const Vec2 at = Position();
    // Takes the wait down and passes `then` on to it. If the shop or its wait is gone, `then` runs
    // directly, so the continuation is not lost; an empty one is skipped.
    auto hide = [shop](std::function<void()> then) {
        formInAppPurchase* s = ShopAlive(shop);
        if (s && s->PleaseWait)
            s->PleaseWait->HidePleaseWait(std::move(then));
        else if (then)
            then();
    };
    m->AdsHelper->ShowRewardedAd(
        [shop, qtde, at, hide] {
            // Credited and saved when earned; the flight that follows only shows it.
            Main* main = Main::main();
            if (PlayerSaveData* d = main ? main->PlayerData() : nullptr) {
                // The reward is added before Save so that the saved record includes it. Doing this
                // ahead of `hide` keeps the credit independent of whether the shop still exists.
                d->AddDiamond(qtde);
                Log::Info("Rewarded video watched: " + std::to_string(qtde) + " diamonds");
                main->Save();
            }
            hide([shop, qtde, at] {
                if (formInAppPurchase* s = ShopAlive(shop)) s->DiamondBought(qtde, at);
            });
        },
        [hide] { hide({}); });
    // The confirmation closes as soon as the video has been requested, without waiting for its
    // result. Both callbacks work through the shop, so they don't need this form.
    if (Shop->formWatchAdConfirm) Dialogs::CloseDialog(Shop->formWatchAdConfirm);
}

// The free pack's visibility is decided here, at opening: it is shown if a rewarded video is ready
// at that moment. The wait is switched off too, so one left over from an earlier visit cannot
// cover the shop.
void formInAppPurchase::Show() {
    Dialogs::ShowDialog(gameObject()->GetComponent<Dialog>(), 0.f, ShowDialogEffect::Fade);
    if (AdReward) {
        Main* m = Main::main();
        AdReward->gameObject()->SetActive(m && m->AdsHelper && m->AdsHelper->RewardedAdReady());
    }
    if (PleaseWait) PleaseWait->gameObject()->SetActive(false);
}

void formInAppPurchase::OnEnable() {
    RefreshCounter();
    if (!CanvasGroupDiamond) return;
    mw::CanvasGroup* group = CanvasGroupDiamond;
    // The counter starts transparent and fades in over 0.3 s after a 0.5 s delay. The previous
    // fade is killed first, otherwise two tweens would write the same alpha.
    group->alpha = 0.f;
    counterFade_.Kill();
    counterFade_ = engine()
                       .Tweens()
                       .To(
                           gameObject()->Id(), [group] { return group->alpha; },
                           [group](float a) { group->alpha = a; }, 1.f, 0.3f)
                       .SetDelay(0.5f);
}

// Without a profile the counter reads 0. During a purchase it is refreshed when the flight lands:
// with 40 diamonds and a pack of 50, the profile already holds 90 while the label still reads 40.
void formInAppPurchase::RefreshCounter() {
    Main* m = Main::main();
    const PlayerSaveData* d = m ? m->PlayerData() : nullptr;
    if (labelDiamonds) labelDiamonds->SetText("<sprite=0>" + std::to_string(d ? d->Diamond : 0));
}

// One flight runs at a time, since both would move the same bonus label. A stopped flight doesn't
// reach its closing step, so the newer one closes the shop.
void formInAppPurchase::DiamondBought(int qtde, Vec2 position) {
    if (flight_.Valid()) StopRoutine(flight_);
    flight_ = StartRoutine(Flight(qtde, position));
}

// Timeline in seconds: the label pops up from 0 to 1, travels from 1.5 to 2.5 and shrinks until
// 2.8. The counter then updates, stays readable until 4.3, fades until 4.6, and the shop closes.
Routine formInAppPurchase::Flight(int qtde, Vec2 position) {
    Main* m = Main::main();
    if (m) m->SetBlockedUITickCount(2.f);
    Log::Info("<color=green>Diamonds Bought</green> " + std::to_string(qtde));
    if (Platform* p = Platform::Get()) p->GetAudio().Play("sfx_use_coin");
    Label* bonus = labelDiamondsBonus;
    UIRect* rect = bonus ? bonus->gameObject()->GetComponent<UIRect>() : nullptr;
    if (bonus && rect) {
        GameObject* o = bonus->gameObject();
        o->SetActive(true);
        rect->anchoredPosition = position;
        o->localRotation = 0.f;
        bonus->SetText("<sprite=0>+" + std::to_string(qtde));
        o->localScale = {0.f, 0.f, 1.f};
        engine().Tweens().Scale(o, Vec3{1.f, 1.f, 1.f}, 1.f).SetEase(Ease::OutBounce);
    }
    co_await Wait(1.5f);
    if (bonus && rect) {
        GameObject* o = bonus->gameObject();
        // The counter label sits inside the CanvasGroupDiamond object, while the bonus label hangs
        // from the shop's root. Adding both offsets gives the target in the root's coordinates:
        // {0, 0} + {0, 330} as built.
        const Vec2 to = PositionOf(labelDiamonds ? static_cast<Component*>(labelDiamonds) : nullptr) +
                        PositionOf(CanvasGroupDiamond);
        engine().Tweens().MoveAnchored(rect, to, 1.f).SetEase(Ease::InOutSine);
        // The 1 s delay lets the move finish before the shrink starts; together they take 1.3 s,
        // which is the wait below.
        engine().Tweens().Scale(o, Vec3{0.f, 0.f, 1.f}, 0.3f).SetDelay(1.f).SetEase(Ease::InBack);
    }
    co_await Wait(1.3f);
    if (bonus) bonus->gameObject()->SetActive(false);
    RefreshCounter();
    co_await Wait(1.5f);
    if (CanvasGroupDiamond) {
        mw::CanvasGroup* group = CanvasGroupDiamond;
        counterFade_.Kill();
        counterFade_ = engine().Tweens().To(
            gameObject()->Id(), [group] { return group->alpha; }, [group](float a) { group->alpha = a; }, 0.f,
            0.3f);
    }
    co_await Wait(0.3f);
    CloseInAppPurchase();
}

void formInAppPurchase::CloseInAppPurchase() {
    // Raises the block to at least 0.5 without cutting a longer one short: 0.1 becomes 0.5, while
    // 1.2 stays.
    if (Main* m = Main::main(); m && m->BlockedUITickCount < 0.5f) m->SetBlockedUITickCount(0.5f);
    // An unfinished fade is brought to its end before the next one starts, so closing during the
    // fade-in doesn't leave two tweens pulling alpha in opposite directions.
    counterFade_.Complete();
    if (CanvasGroupDiamond) {
        mw::CanvasGroup* group = CanvasGroupDiamond;
        counterFade_ = engine().Tweens().To(
            gameObject()->Id(), [group] { return group->alpha; }, [group](float a) { group->alpha = a; }, 0.f,
            0.3f);
    }
    Dialogs::CloseDialog(gameObject()->GetComponent<Dialog>());
}

void formInAppPurchase::WatchAdConfirm() {
    if (formWatchAdConfirm) Dialogs::ShowDialog(formWatchAdConfirm, 0.f, ShowDialogEffect::Fade);
}

void formInAppPurchase::AbortPleaseWait() {
    if (PleaseWait) PleaseWait->AbortPleaseWait();
}

formInAppPurchase* formInAppPurchase::Build(Engine& e, GameObject* parent) {
    Dialog* d = ui::MakeForm(e, parent, "formInAppPurchase", {820, 600}, "shop_title");
    GameObject* root = d->gameObject();
    auto* shop = root->AddComponent<formInAppPurchase>();

    GameObject* counter = ui::MakeRect(e, root, "Diamonds", {0, 330}, {240, 72});
    shop->CanvasGroupDiamond = counter->AddComponent<CanvasGroup>();
    ui::MakeImage(e, counter, "Plate", "hud_panel", {}, {240, 72});
    shop->labelDiamonds = ui::MakeLabel(e, counter, "labelDiamonds", "", {}, {220, 60}, 34);

    struct Pack {
        const char* product;
        int diamonds;
        const char* picture;
    };
    const Pack packs[] = {{"50diamonds", 50, "shop_pack_small"},
                          {"130diamonds", 130, "shop_pack_medium"},
                          {"250diamonds", 250, "shop_pack_large"}};
    // The three packs are centred at -250, 0 and 250; at 220 wide this leaves gaps of 30.
    float x = -250.f;
    for (const Pack& pack : packs) {
        // The product id doubles as the button's object name. The click handler stays empty here
        // because the item it must call doesn't exist yet; it is added below.
        Button* b = ui::MakeButton(e, root, pack.product, "", "button_violet", {x, 40}, {220, 250}, {});
        auto* item = b->gameObject()->AddComponent<ShopItem>();
        item->ProductId = pack.product;
        item->DiamondsReward = pack.diamonds;
        item->iapButton = b;
        item->Shop = shop;
        b->AddListener([item] { item->Click(); });
        ui::MakeImage(e, b->gameObject(), "Picture", pack.picture, {0, -4}, {150, 120});
        item->LabelDiamondsReward =
            ui::MakeLabel(e, b->gameObject(), "LabelDiamondsReward", "", {0, 78}, {200, 44}, 32);
        item->LabelPrice =
            ui::MakeLabel(e, b->gameObject(), "LabelPrice", "shop_price", {0, -90}, {200, 40}, 22);
        shop->Items.push_back(item);
        x += 250.f;
    }

    // This button opens the confirmation, and the video starts from that form's yes button. The
    // ShopItem added to it supplies the amount and the starting position of the flight.
    Button* free = ui::MakeButton(e, root, "AdReward", "", "button_gold", {0, -150}, {460, 84},
                                  [shop] { shop->WatchAdConfirm(); });
    ui::MakeImage(e, free->gameObject(), "Picture", "shop_video", {-180, 0}, {64, 64});
    Label* freeText = ui::MakeLabel(e, free->gameObject(), "Text", "shop_free", {-10, 2}, {290, 80}, 21,
                                    Color::Hex(0x2A1608));
    freeText->wordWrap = true;
    ShopItem* adItem = free->gameObject()->AddComponent<ShopItem>();
    adItem->DiamondsReward = kFreeDiamonds;
    adItem->Shop = shop;
    adItem->LabelDiamondsReward = ui::MakeLabel(e, free->gameObject(), "LabelDiamondsReward", "", {180, 0},
                                                {90, 44}, 26, Color::Hex(0x2A1608));
    shop->AdReward = adItem;
    shop->Items.push_back(adItem);

    Button* close = ui::MakeButton(e, root, "Close", "close", "button_violet", {0, -245}, {260, 64},
                                   [shop] { shop->CloseInAppPurchase(); });
    d->EscapeButton = close;

    // Parented to the root like the pack buttons, so Flight can use an item's position for it
    // unchanged.
    shop->labelDiamondsBonus =
        ui::MakeLabel(e, root, "labelDiamondsBonus", "", {}, {240, 70}, 48, Color::Hex(0xF2C14E));
    shop->labelDiamondsBonus->gameObject()->SetActive(false);
    shop->PleaseWait = mw::PleaseWait::Create(e, root);

    // Its own form, above the shop: asked before a video starts.
    Dialog* confirm = ui::MakeForm(e, parent, "formWatchAdConfirm", {560, 380}, "shop_watch_question");
    Label* note = ui::MakeLabel(e, confirm->gameObject(), "Note", "shop_watch_note", {0, 20}, {460, 90}, 22);
    note->wordWrap = true;
    Button* yes = ui::MakeButton(e, confirm->gameObject(), "ShowAD", "shop_watch_yes", "button_gold",
                                 {0, -70}, {300, 68}, [adItem] { adItem->ShowAD(); });
    Button* no = ui::MakeButton(e, confirm->gameObject(), "Close", "close", "button_violet", {0, -150},
                                {300, 68}, [confirm] { Dialogs::CloseDialog(confirm); });
    confirm->OkButton = yes;
    confirm->EscapeButton = no;
    shop->formWatchAdConfirm = confirm;
    return shop;
}

}  // namespace mw
