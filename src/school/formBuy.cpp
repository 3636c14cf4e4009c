// The purchase form of the item store.
#include "school/formBuy.h"

#include <algorithm>
#include <optional>
#include <string>

#include "app/Dialog.h"
#include "app/Dialogs.h"
#include "app/Main.h"
#include "app/PlayerSaveData.h"
#include "app/SchoolItemSave.h"
#include "app/UiBuild.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Label.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/SpriteAtlas.h"
#include "platform/TextFormat.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIRect.h"
#include "school/School.h"
#include "school/StoreButton.h"

namespace mw {

namespace {

void PlayBuySound(const std::string& name, float delay = 0.f) {
    if (Platform* p = Platform::Get()) p->GetAudio().Play(name, 1.f, 1.f, delay);
}

// Without a platform the term itself is shown in place of its translation.
std::string TextOf(const std::string& term) {
    Platform* p = Platform::Get();
    return p ? p->GetLocalization().Text(term) : term;
}

TweenHandle FadeBuyGroup(Engine& e, CanvasGroup* group, float to, float seconds) {
    return e.Tweens().To(
        group->gameObject()->Id(), [group] { return group->alpha; }, [group](float a) { group->alpha = a; },
        to, seconds);
}

// Gives null for a missing button as well as for one without a group, so callers can skip the fade
// with a single test.
CanvasGroup* GroupOf(const Button* b) {
    return b ? b->gameObject()->GetComponent<CanvasGroup>() : nullptr;
}

// Canvas coordinates let the form and the map items be compared although their parents differ.
// Without a rectangle the result is the origin.
Vec2 CanvasCentreOf(const GameObject* o) {
    const UIRect* r = o ? o->GetComponent<UIRect>() : nullptr;
    return r ? r->CanvasRect().Center() : Vec2{};
}

}  // namespace

Dialog* formBuy::dialog() const {
    return gameObject()->GetComponent<Dialog>();
}

// Variants are numbered from 1 to 3, as in the record's Bought. Any other number gives null, which
// the callers skip.
Toggle* formBuy::VariantToggle(int n) const {
    return n == 1 ? Item1 : n == 2 ? Item2 : n == 3 ? Item3 : nullptr;
}

Image* formBuy::VariantImage(int n) const {
    return n == 1 ? Item1Image : n == 2 ? Item2Image : n == 3 ? Item3Image : nullptr;
}

// Sets all three toggles in one pass, so exactly one is on for a variant from 1 to 3. The toggles
// do not exclude each other by themselves.
void formBuy::Choose(int variant) {
    for (int n = 1; n <= 3; ++n)
        if (Toggle* t = VariantToggle(n)) t->SetIsOn(n == variant);
}

int formBuy::Chosen() const {
    for (int n = 1; n <= 3; ++n)
        if (const Toggle* t = VariantToggle(n); t && t->IsOn()) return n;
    // With no toggle on, the first variant is taken, so a purchase always stores a valid number.
    return 1;
}

void formBuy::SetButtonsInteractable(bool on) {
    if (btBuy) btBuy->interactable = on;
    if (btChange) btChange->interactable = on;
}

void formBuy::Start() {
    if (labelPrice) labelPrice->SetText(std::to_string(Price));
    if (CoinPrice) CoinPrice->alpha = 1.f;
    if (CoinNeedMore) CoinNeedMore->alpha = 0.f;
    if (btBuy) btBuy->interactable = true;
}

// Refills the one shared form for the given button and undoes what the last purchase or change
// left behind, then opens it. Buy and Change later work on the button stored here.
void formBuy::Show(mw::StoreButton& _button, Vec3 _position) {
    Main* m = Main::main();
    if (m) m->SetBlockedUITickCount(0.5f);
    StoreButton = &_button;
    // The buttons stay off until the dialog has finished appearing; the callback at the end turns
    // them on.
    SetButtonsInteractable(false);
    const SchoolItemSave* record = _button.Record();
    const int bought = record ? record->Bought : -1;
    // Not bought (-1), 0 and 1 all select the first variant, while 2 and 3 select the one already
    // owned.
    Choose(bought < 2 ? 1 : bought);

    const School* item = _button.SchoolItem;
    for (int n = 1; n <= 3; ++n) {
        Image* picture = VariantImage(n);
        if (!picture) continue;
        const Image* source = item ? item->Variant(n) : nullptr;
        // The picture on the map decides the sprite when there is one. Otherwise the name is built
        // from the item and variant, in the form item_NAME_2.
        picture->sprite = source ? source->sprite : "item_" + _button.ItemName() + "_" + std::to_string(n);
        // Native size, bounded to the slot.
        Vec2 size{100.f, 85.f};
        if (const SpriteAtlas* atlas = SpriteAtlas::Current())
            if (const std::optional<Vec2> native = atlas->NaturalSize(picture->sprite))
                size = {std::min(100.f, native->x), std::min(85.f, native->y)};
        picture->gameObject()->GetComponent<UIRect>()->sizeDelta = size;
        // A purchase fades the pictures that were not chosen to alpha 0 and scales the chosen one,
        // so colour and scale are reset for the next item.
        picture->color = Color::White();
        picture->gameObject()->localScale = {1.f, 1.f, 1.f};
        if (Toggle* t = VariantToggle(n); t && t->checkmark) t->checkmark->color = Color::White();
    }

    Price = _button.Price;
    if (labelPrice) labelPrice->SetText(std::to_string(Price));
    if (labelTitle) labelTitle->SetTerm(_button.ItemName() + "_name");
    if (labelDescription) labelDescription->SetTerm(_button.ItemName() + "_desc");
    // A pending shortfall message from the last item would otherwise run its fades over the price
    // of this one.
    needMore_.Kill();
    if (CoinPrice) CoinPrice->alpha = 1.f;
    if (CoinNeedMore) CoinNeedMore->alpha = 0.f;

    const bool isBought = bought != -1;
    for (Button* b : {btBuy, btChange})
        if (CanvasGroup* g = GroupOf(b)) g->alpha = 1.f;
    if (btBuy) btBuy->gameObject()->SetActive(!isBought);
    if (Reward) Reward->SetActive(!isBought);
    if (RewardValue) RewardValue->SetText("<sprite=0>+" + std::to_string(_button.Reward));
    if (btChange) btChange->gameObject()->SetActive(isBought);

    // Opened from the picture, the form grows out of the item and moves to its place.
    if (GameObject* body = gameObject()->Find("Body")) {
        UIRect* rect = body->GetComponent<UIRect>();
        engine().Tweens().Kill(body);
        body->localScale = {1.f, 1.f, 1.f};
        rect->anchoredPosition = {};
        // A zero position means the form was opened from the row. Only an owned item with a real
        // position gets the growing effect.
        if (isBought && (_position.x != 0.f || _position.y != 0.f)) {
            const Vec2 scale = rect->CanvasScale();
            const Vec2 delta = Vec2{_position.x, _position.y} - rect->CanvasRect().Center();
            // The offset is measured on the canvas but applied in the body's own units. An offset
            // of (200, -100) at scale 2 becomes (100, -50). A zero scale would divide by zero, so
            // it gives no offset.
            rect->anchoredPosition = {scale.x != 0.f ? delta.x / scale.x : 0.f,
                                      scale.y != 0.f ? delta.y / scale.y : 0.f};
            body->localScale = {0.f, 0.f, 1.f};
            engine().Tweens().Scale(body, Vec3{1.f, 1.f, 1.f}, 0.5f).SetEase(Ease::OutBack);
            engine().Tweens().MoveAnchored(rect, {}, 0.5f);
        }
    }
    // The callback keeps the id, not the pointer, because the form may be destroyed before the
    // fade ends. Resolving the id then finds nothing and the callback does nothing.
    const ObjectId self = gameObject()->Id();
    Dialogs::ShowDialog(dialog(), 0.f, ShowDialogEffect::Fade, [self] {
        Engine* e = Engine::Current();
        GameObject* o = e ? e->Resolve(self) : nullptr;
        if (formBuy* f = o ? o->GetComponent<formBuy>() : nullptr) f->SetButtonsInteractable(true);
    });
    PlayBuySound("sfx-frame-show");
}

// Either shows how many coins are missing and changes nothing, or takes the coins, records the
// variant, credits the diamonds and starts the animations. Everything that must be saved is set
// before the save below.
void formBuy::Buy() {
    Main* m = Main::main();
    PlayerSaveData* d = m ? &m->EnsurePlayer() : nullptr;
    SchoolItemSave* record = StoreButton ? StoreButton->Record() : nullptr;
    // Bought is written further down, so a second call for the same item stops here and cannot
    // charge twice.
    if (!d || !record || record->Bought != -1) return;
    // Gold equal to the price is enough. With 1500 coins and a price of 2000 the message names
    // 500.
    if (d->Gold < Price) {
        PlayBuySound("sfx-needmorecoins");
        // Off while the message shows, so that repeated presses do not restart it.
        if (btBuy) btBuy->interactable = false;
        if (labelNeedMore) labelNeedMore->SetText(FormatNumber(TextOf("needmorecoins"), Price - d->Gold));
        needMore_.Kill();
        // The shortfall shows for its 3 s (faded in and out over half a second each way).
        CanvasGroup* price = CoinPrice;
        CanvasGroup* need = CoinNeedMore;
        Button* buy = btBuy;
        if (price && need) {
            price->alpha = 1.f;
            need->alpha = 0.f;
            FadeBuyGroup(engine(), price, 0.f, 0.5f);
            FadeBuyGroup(engine(), need, 1.f, 0.5f);
        }
        // Tied to this object's id because the callback uses the form itself; needMore_ lets Show
        // and the next attempt cancel it.
        needMore_ = engine().Tweens().DelayedCall(
            kNeedMoreSeconds,
            [this, price, need, buy] {
                if (price && need) {
                    FadeBuyGroup(engine(), price, 1.f, 0.5f);
                    // The buy button comes back only once the message has faded out completely, so
                    // a new attempt cannot cross with these fades.
                    FadeBuyGroup(engine(), need, 0.f, 0.5f).OnComplete([buy] {
                        if (buy) buy->interactable = true;
                    });
                } else if (buy) {
                    buy->interactable = true;
                }
            },
            gameObject()->Id());
        return;
    }

    // The 2 s delay matches FlyIn, where the item starts to move to its place after 2 s.
    PlayBuySound("hiss", 2.f);
    PlayBuySound("buy_item");
    d->AddGold(-Price);
    if (btBuy) {
        btBuy->interactable = false;
        if (CanvasGroup* g = GroupOf(btBuy)) FadeBuyGroup(engine(), g, 0.f, 0.3f);
    }
    const int variant = Chosen();
    record->Bought = variant;
    // Credited with the coins taken, in the same save: the flight that follows only shows it, and a
    // quit or a focus loss during it loses nothing.
    const int reward = StoreButton->Reward;
    d->AddDiamond(reward);
    Log::Info("School item \"" + StoreButton->ItemName() + "\" bought, variant " + std::to_string(variant) +
              ", for " + std::to_string(Price) + " coins and " + std::to_string(reward) + " diamonds");

    // Needs the chosen picture still in place, since the flight starts from its centre.
    FlyIn(variant);
    Image* chosen = VariantImage(variant);
    for (int n = 1; n <= 3; ++n)
        if (Image* other = VariantImage(n); other && n != variant)
            engine().Tweens().Fade(other->gameObject(), 0.f, 1.f);
    const ObjectId self = gameObject()->Id();
    auto close = [self] {
        Engine* e = Engine::Current();
        GameObject* o = e ? e->Resolve(self) : nullptr;
        if (formBuy* f = o ? o->GetComponent<formBuy>() : nullptr) f->Close();
    };
    // Two loops of 0.5 s grow the picture to 1.2 and back, which takes the same 1 s as the fade of
    // the others. The form closes after that, or at once when there is no picture to animate.
    if (chosen)
        engine()
            .Tweens()
            .Scale(chosen->gameObject(), Vec3{1.2f, 1.2f, 1.f}, 0.5f)
            .SetLoops(2, LoopType::Yoyo)
            .OnComplete(close);
    else
        close();

    if (StoreButton->SchoolItem) StoreButton->SchoolItem->Buy(*record);
    StoreButton->FadeOutButton();
    // Matches the length of the flight in FlyIn: a 2 s delay and a 3 s move.
    m->SetBlockedUITickCount(5.f);
    // On disk before the game goes on: a quit or a kill moments later keeps the coins paid and the reward.
    if (!(m->Save() && m->Flush())) Log::Error("The purchase of " + record->Item + " could not be saved");
    const Vec2 from = CanvasCentreOf(chosen ? chosen->gameObject() : gameObject());
    if (RewardFlight) RewardFlight(reward, Vec3{from.x, from.y, 0.f});
}

// The item appears at the chosen picture, grows there for 2 s, then glides to its place for 3 s.
// Without an item, a picture or a rectangle there is no flight, and the purchase is unaffected.
void formBuy::FlyIn(int variant) {
    School* item = StoreButton ? StoreButton->SchoolItem : nullptr;
    const Image* chosen = VariantImage(variant);
    UIRect* rect = item ? item->gameObject()->GetComponent<UIRect>() : nullptr;
    if (!item || !chosen || !rect) return;
    item->ShowHide(variant);
    GameObject* o = item->gameObject();
    // From the chosen picture to the item's place in the map, in the item's parent's units.
    const Vec2 home = rect->anchoredPosition;
    const Vec2 scale = o->Parent() && o->Parent()->GetComponent<UIRect>()
                           ? o->Parent()->GetComponent<UIRect>()->CanvasScale()
                           : Vec2{1.f, 1.f};
    const Vec2 delta = CanvasCentreOf(chosen->gameObject()) - rect->CanvasRect().Center();
    // With home at (50, 20), an offset of (300, -120) and a scale of 1.5, the start is (50 + 200,
    // 20 - 80) = (250, -60).
    const Vec2 start{home.x + (scale.x != 0.f ? delta.x / scale.x : 0.f),
                     home.y + (scale.y != 0.f ? delta.y / scale.y : 0.f)};
    Engine& e = engine();
    e.Tweens().Kill(o);
    rect->anchoredPosition = start;
    o->localScale = {0.f, 0.f, 1.f};
    e.Tweens().Scale(o, Vec3{1.f, 1.f, 1.f}, 2.f).SetEase(Ease::OutBack);
    if (Image* shown = item->Variant(variant)) {
        shown->color = Color{1.f, 1.f, 1.f, 0.f};
        e.Tweens().Fade(shown->gameObject(), 1.f, 2.f);
    }
    e.Tweens().MoveAnchored(rect, home, 3.f).SetDelay(2.f).SetEase(Ease::InOutSine);
}

// Swaps the variant of an owned item without taking coins or giving a reward. An item not yet
// bought is refused, so this cannot stand in for a purchase.
void formBuy::Change() {
    SchoolItemSave* record = StoreButton ? StoreButton->Record() : nullptr;
    if (!record || record->Bought == -1) return;
    if (btChange) {
        btChange->interactable = false;
        if (CanvasGroup* g = GroupOf(btChange)) FadeBuyGroup(engine(), g, 0.f, 0.3f);
    }
    // Kept so that the sound plays only when the variant really changed; choosing the same one
    // still closes the form and saves.
    const int before = record->Bought;
    record->Bought = Chosen();
    if (StoreButton->SchoolItem) StoreButton->SchoolItem->Buy(*record);
    Close();
    if (record->Bought != before) PlayBuySound("hiss");
    if (Main* m = Main::main()) m->Save();
}

void formBuy::Close() {
    // Stops a further purchase or change while the dialog is closing. Show turns the buttons on
    // again.
    SetButtonsInteractable(false);
    if (Main* m = Main::main()) m->SetBlockedUITickCount(1.f);
    Dialogs::CloseDialog(dialog());
}

formBuy* BuildFormBuy(Engine& e, GameObject* canvas) {
    Dialog* d = ui::MakeForm(e, canvas, "formBuy", {720, 560}, "");
    auto* form = d->gameObject()->AddComponent<formBuy>();
    // Everything but the backdrop, so that the form can grow out of an item while the backdrop stays.
    GameObject* root = ui::MakeStretched(e, d->gameObject(), "Body");
    if (GameObject* panel = d->gameObject()->Find("Panel")) panel->SetParent(root, false);

    form->labelTitle =
        ui::MakeLabel(e, root, "labelTitle", "", {0, 212}, {620, 60}, 40, Color::Hex(0xF2C14E));
    form->labelDescription = ui::MakeLabel(e, root, "labelDescription", "", {0, 148}, {620, 70}, 22);
    form->labelDescription->wordWrap = true;

    for (int n = 1; n <= 3; ++n) {
        const std::string name = "Item" + std::to_string(n);
        Button* b =
            ui::MakeButton(e, root, name, "", "store_variant_frame", {200.f * static_cast<float>(n - 2), 20},
                           {160, 150}, [form, n] { form->Choose(n); });
        b->gameObject()->name = name;
        Image* mark = ui::MakeImage(e, b->gameObject(), "Checkmark", "store_variant_on", {}, {160, 150});
        GameObject* holder = ui::MakeRect(e, b->gameObject(), "Toggle", {}, {160, 150});
        auto* toggle = holder->AddComponent<Toggle>();
        toggle->interactable = false;  // the button chooses; the toggle holds the state and its mark
        toggle->checkmark = mark;
        Image* picture = ui::MakeImage(e, b->gameObject(), name + "Image", "", {0, 4}, {100, 85});
        picture->preserveAspect = true;
        (n == 1 ? form->Item1 : n == 2 ? form->Item2 : form->Item3) = toggle;
        (n == 1 ? form->Item1Image : n == 2 ? form->Item2Image : form->Item3Image) = picture;
    }

    GameObject* buyItems = ui::MakeRect(e, root, "BuyItems", {0, -110}, {620, 90});
    form->BuyItems = buyItems->AddComponent<CanvasGroup>();
    GameObject* price = ui::MakeRect(e, buyItems, "CoinPrice", {0, 20}, {620, 44});
    form->CoinPrice = price->AddComponent<CanvasGroup>();
    ui::MakeImage(e, price, "Coin", "icon_coin", {-60, 0}, {40, 40});
    form->labelPrice =
        ui::MakeLabel(e, price, "labelPrice", "", {30, 0}, {140, 44}, 32, Color::Hex(0xF2C14E));
    GameObject* needMore = ui::MakeRect(e, buyItems, "CoinNeedMore", {0, 20}, {620, 44});
    // Lies in the same place as the price and starts invisible; Buy crossfades between the two.
    form->CoinNeedMore = needMore->AddComponent<CanvasGroup>(0.f);
    form->labelNeedMore =
        ui::MakeLabel(e, needMore, "labelNeedMore", "", {}, {600, 44}, 24, Color::Hex(0xFF9AA8));
    form->labelNeedMore->SetText(FormatNumber(TextOf("needmorecoins"), 0));
    form->Reward = ui::MakeRect(e, buyItems, "Reward", {0, -24}, {620, 40});
    ui::MakeLabel(e, form->Reward, "labelReward", "store_reward", {-70, 0}, {300, 40}, 22);
    form->RewardValue = ui::MakeLabel(e, form->Reward, "RewardValue", "", {140, 0}, {120, 40}, 26);

    form->btBuy = ui::MakeButton(e, root, "Buy", "store_buy", "button_gold", {-150, -210}, {260, 68},
                                 [form] { form->Buy(); });
    // GroupOf looks for this group. Without it the button would not fade after a purchase.
    form->btBuy->gameObject()->AddComponent<CanvasGroup>();
    // Shares the position of the buy button, as Show activates just one of the two depending on
    // whether the item is owned.
    form->btChange = ui::MakeButton(e, root, "Change", "store_change", "button_gold", {-150, -210}, {260, 68},
                                    [form] { form->Change(); });
    form->btChange->gameObject()->AddComponent<CanvasGroup>();
    Button* close = ui::MakeButton(e, root, "Close", "close", "button_violet", {150, -210}, {260, 68},
                                   [form] { form->Close(); });
    // The escape action goes through the same button as a press, so it also runs Close and its
    // input block.
    d->EscapeButton = close;
    return form;
}

}  // namespace mw
