// The item store's buttons and their row.
#include "school/StoreButton.h"

#include <algorithm>

#include "app/Main.h"
#include "app/PlayerSaveData.h"
#include "app/SchoolItemSave.h"
#include "app/UiBuild.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Label.h"
#include "platform/Localization.h"
#include "platform/Platform.h"
#include "platform/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/UIRect.h"
#include "school/School.h"
#include "school/SchoolItems.h"

namespace mw {

namespace {

// Plays nothing when there is no platform, so the callers need no check of their own.
void PlayButtonSound(const std::string& name) {
    if (Platform* p = Platform::Get()) p->GetAudio().Play(name);
}

UIRect* RectOf(const Component* c) {
    return c ? c->gameObject()->GetComponent<UIRect>() : nullptr;
}

// The tween is registered under the id of the group's own object, so ShowHint and HideHint can
// stop a running fade by killing that object's tweens.
TweenHandle FadeButtonGroup(Engine& e, CanvasGroup* group, float to, float seconds) {
    return e.Tweens().To(
        group->gameObject()->Id(), [group] { return group->alpha; }, [group](float a) { group->alpha = a; },
        to, seconds);
}

}  // namespace

const std::string& StoreButton::ItemName() const {
    return SchoolItem ? SchoolItem->ItemName : Item;
}

// Looks the record up again on each call instead of reusing the stored pointer, because the active
// profile can change. Without a Main the stored pointer becomes null, so callers have to test the
// result.
mw::SchoolItemSave* StoreButton::Record() {
    Main* m = Main::main();
    PlayerSaveData* d = m ? &m->EnsurePlayer() : nullptr;
    SchoolItemSave = d ? &d->GetSchoolItem(ItemName(), DefaultUnlocked) : nullptr;
    return SchoolItemSave;
}

// A missing record counts as locked, so without a profile Buy only shakes the padlock and no hint
// is shown.
bool StoreButton::Locked() {
    const mw::SchoolItemSave* r = Record();
    return !r || r->Locked;
}

// Brings the map item, the icon and the padlock in line with the record. It can be repeated at
// will, and does nothing without a record.
void StoreButton::GetInfo() {
    const mw::SchoolItemSave* r = Record();
    if (!r) return;
    if (SchoolItem) SchoolItem->ShowHide(r->Bought);
    // A negative Bought means not bought. Values from 0 up dim the icon as a sign that the item is
    // owned.
    if (r->Bought >= 0) {
        FadeOutButton();
    } else if (!gameObject()->Children().empty()) {
        // Another profile's record may have dimmed it before.
        if (Image* i = gameObject()->Children().front()->GetComponent<Image>()) i->color = Color::White();
    }
    // While UnlockRoutine runs the record is still locked, so a refresh at that moment would put
    // the closed padlock back in the middle of the animation.
    if (PadLockCanvasGroup && !unlocking_) {
        PadLockCanvasGroup->gameObject()->SetActive(r->Locked);
        // An earlier unlock leaves the group and the closed padlock at alpha 0. Both are restored,
        // or the padlock would stay invisible for a profile that still has the item locked.
        PadLockCanvasGroup->alpha = 1.f;
        if (PadLock) PadLock->SetAlpha(1.f);
        if (PadLockOpen) PadLockOpen->gameObject()->SetActive(false);
    }
}

// A locked item only rattles. An unlocked one reports the press first and then opens the form with
// a zero position, which formBuy::Show takes as coming from the row, so the form does not grow out
// of a point.
void StoreButton::Buy() {
    if (Locked()) {
        PlayButtonSound("padlock_shake");
        ShakePadLock(5.f);
        return;
    }
    StoreButtons* shop = StoreButtons::instance;
    if (!shop) return;
    if (shop->FirstItemPressed) shop->FirstItemPressed();
    if (shop->OpenItem) shop->OpenItem(*this, Vec3{});
}

void StoreButton::ShakePadLock(float Strength) {
    if (!PadLock) return;
    GameObject* lock = PadLock->gameObject();
    engine().Tweens().Kill(lock);
    // A shake killed halfway leaves the padlock at an angle, and the next shake would then swing
    // around that angle.
    lock->localRotation = 0.f;
    engine().Tweens().ShakeRotation(lock, 0.4f, Strength, 10, 90.f, true);
}

void StoreButton::FadeOutButton() {
    if (gameObject()->Children().empty()) return;
    if (Image* i = gameObject()->Children().front()->GetComponent<Image>())
        i->color = Color{0.f, 0.f, 0.f, 66.f / 255.f};
}

// The flag is set before the routine starts, so a second call returns at once and the padlock is
// not animated twice.
void StoreButton::Unlock() {
    if (unlocking_) return;
    unlocking_ = true;
    StartRoutine(UnlockRoutine());
}

void StoreButton::Update(float) {
    // A developer holding F1 sees the save's edits at once.
    const Main* m = Main::main();
    if (m && m->IsCheatEnabled() && engine().GetInput().GetKey(Key::F1)) GetInfo();
}

void StoreButton::OnDisable() {
    // Left set, the flag would make Unlock return early from then on and GetInfo skip the padlock.
    // The record is still locked if the routine was cut short, so the unlock can be started again
    // from the beginning.
    unlocking_ = false;  // the routine stops with the object
}

// Two shakes, then the crossfade to the open padlock, then the group fades out. The waits add up
// to 0.5 + 1 + 2.5 = 4 s before the record changes.
Routine StoreButton::UnlockRoutine() {
    if (PadLockCanvasGroup) {
        PadLockCanvasGroup->gameObject()->SetActive(true);
        PadLockCanvasGroup->alpha = 1.f;
    }
    GameObject* lock = PadLock ? PadLock->gameObject() : nullptr;
    // The first wait equals the 0.5 s shake, so the second shake follows directly. The longer
    // second wait leaves a pause before the padlock opens.
    for (float wait : {0.5f, 1.f}) {
        PlayButtonSound("padlock_shake");
        if (lock) {
            engine().Tweens().Kill(lock);
            engine().Tweens().ShakeRotation(lock, 0.5f, 7.f, 10, 90.f, true);
        }
        co_await Wait(wait);
    }
    PlayButtonSound("padlock_open");
    if (lock) engine().Tweens().Fade(lock, 0.f, 0.5f);
    if (PadLockOpen) {
        PadLockOpen->color = Color{1.f, 1.f, 1.f, 0.f};
        PadLockOpen->gameObject()->SetActive(true);
        engine().Tweens().Fade(PadLockOpen->gameObject(), 1.f, 0.5f);
    }
    // The crossfade takes 0.5 s of this, so the open padlock stays in full view for about 2 s.
    co_await Wait(2.5f);
    if (PadLockCanvasGroup) FadeButtonGroup(engine(), PadLockCanvasGroup, 0.f, 1.f);
    // The record is fetched after the waits, not held across them, since the pointer belongs to a
    // profile's list. It is cleared before the save is requested, so that the save contains it.
    if (mw::SchoolItemSave* r = Record()) r->Locked = false;
    if (Main* m = Main::main()) m->RequestSave();
    unlocking_ = false;
}

// A locked item keeps its name hidden: the bubble is moved above the button, but its text and
// alpha are left alone.
void StoreButton::ShowHint() {
    StoreButtons* shop = StoreButtons::instance;
    if (!shop) return;
    if (!Locked()) shop->ShowHint(ItemName() + "_name");
    const UIRect* mine = RectOf(this);
    UIRect* bubble = shop->Hint ? RectOf(shop->Hint) : nullptr;
    if (mine && bubble) bubble->anchoredPosition = mine->anchoredPosition + Vec2{0.f, 100.f};
}

void StoreButton::HideHint() {
    StoreButtons* shop = StoreButtons::instance;
    if (shop && !Locked()) shop->HideHint();
}

void StoreButton::OnPointerEnter(const PointerEvent&) {
    ShowHint();
}

void StoreButton::OnPointerExit(const PointerEvent&) {
    HideHint();
}

void StoreButtons::OnCreate() {
    instance = this;
}

void StoreButtons::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Index must equal the position in the list, because FocusFirstUnlockedItem uses it as the first
// button of the page.
void StoreButtons::NumberButtons() {
    for (size_t i = 0; i < StoreButtonsList.size(); ++i)
        StoreButtonsList[i]->Index = static_cast<int>(i);
}

void StoreButtons::Start() {
    NumberButtons();
    for (size_t i = 0; i < StoreButtonsList.size(); ++i) {
        StoreButton* b = StoreButtonsList[i];
        // Slot pictures repeat every four buttons: button 5 gives 5 % 4 = 1, the second sprite.
        // The second remainder keeps the index in range when fewer than four sprites are set.
        if (b->SlotSprite && !SlotSprites.empty())
            b->SlotSprite->sprite = SlotSprites[i % kVisible % SlotSprites.size()];
    }
    ReorderButtons(0.f, false);
}

int StoreButtons::LastPage() const {
    return std::max(0, static_cast<int>(StoreButtonsList.size()) - kVisible);
}

void StoreButtons::UpdateButtonsInfo() {
    for (StoreButton* b : StoreButtonsList)
        b->GetInfo();
}

// Puts the first item that can be bought now at the left of the page. If there is none, the
// current page stays. Numbering again here means it does not depend on Start having run.
void StoreButtons::FocusFirstUnlockedItem() {
    NumberButtons();
    for (StoreButton* b : StoreButtonsList) {
        const SchoolItemSave* r = b->Record();
        if (r && !r->Locked && r->Bought < 0) {
            ActiveButtonIndex = b->Index;
            break;
        }
    }
    // The last page must stay full. With 7 buttons LastPage is 3, so a found index of 5 becomes 3
    // and the item appears in the third slot instead of the first.
    ActiveButtonIndex = std::clamp(ActiveButtonIndex, 0, LastPage());
    ReorderButtons(0.f, false);
}

// Moves by one button, not by a whole page, and wraps: with 7 buttons, 0 goes to -1 and then to 3.
// ReorderButtons disables the arrow at each end, so the wrap matters for calls made in other ways.
void StoreButtons::Prior() {
    ActiveButtonIndex -= 1;
    if (ActiveButtonIndex < 0) ActiveButtonIndex = LastPage();
    ReorderButtons(0.2f, true);
}

void StoreButtons::Next() {
    ActiveButtonIndex += 1;
    if (ActiveButtonIndex > LastPage()) ActiveButtonIndex = 0;
    ReorderButtons(0.2f, true);
}

// Places every button from its distance to ActiveButtonIndex. With index 2, button 4 is in slot 2
// at x 59.5, button 1 waits at -350 and button 6 at 350.
void StoreButtons::ReorderButtons(float time, bool _Shake) {
    if (btLeft) btLeft->interactable = ActiveButtonIndex > 0;
    if (btRight) btRight->interactable = ActiveButtonIndex < LastPage();
    static constexpr float kY = -4.9f;
    static constexpr float kPage[kVisible] = {-162.5f, -51.5f, 59.5f, 170.5f};
    for (size_t n = 0; n < StoreButtonsList.size(); ++n) {
        StoreButton* b = StoreButtonsList[n];
        const int i = static_cast<int>(n);
        UIRect* rect = RectOf(b);
        if (!rect) continue;
        // A move still running from a quick earlier press would pull the button towards its old
        // slot. The new move starts from wherever the button is now.
        engine().Tweens().Kill(rect->gameObject());
        if (_Shake) b->ShakePadLock(10.f);
        const int slot = i - ActiveButtonIndex;
        const bool shown = slot >= 0 && slot < kVisible;
        // A button off the page is masked away and must not take a press through the script either.
        if (Button* button = b->gameObject()->GetComponent<Button>()) button->interactable = shown;
        // The page is 448 wide and a button 104, so at 350 its near edge is at 298, well outside
        // the half width of 224.
        const float x = slot < 0 ? -350.f : slot >= kVisible ? 350.f : kPage[slot];
        const Vec3 to{x, kY, 0.f};
        if (time <= 0.f) {
            rect->anchoredPosition = {to.x, to.y};
            continue;
        }
        TweenHandle t = engine().Tweens().MoveAnchored(rect, {to.x, to.y}, time);
        if (slot != kVisible - 1) t.SetEase(Ease::OutSine);
    }
}

void StoreButtons::ShowHint(const std::string& schoolItemItemName) {
    Platform* p = Platform::Get();
    if (labelHint) labelHint->SetText(p ? p->GetLocalization().Text(schoolItemItemName) : schoolItemItemName);
    if (!Hint) return;
    engine().Tweens().Kill(Hint->gameObject());
    Hint->alpha = 0.f;
    FadeButtonGroup(engine(), Hint, 1.f, 0.3f);
}

void StoreButtons::HideHint() {
    if (!Hint) return;
    // A fade-in still running would raise the alpha again after it is set to 0.
    engine().Tweens().Kill(Hint->gameObject());
    Hint->alpha = 0.f;
}

StoreButtons* BuildItemStore(Engine& e, GameObject* parent, const std::vector<School*>& items) {
    GameObject* row = ui::MakeRect(e, parent, "StoreButtons", {}, {560, 130});
    UIRect* rowRect = row->GetComponent<UIRect>();
    rowRect->anchorMin = rowRect->anchorMax = {0.5f, 0.f};
    rowRect->pivot = {0.5f, 0.f};
    rowRect->anchoredPosition = {0.f, 12.f};
    ui::MakeImage(e, row, "Shelf", "store_shelf", {}, {560, 130});
    auto* shop = row->AddComponent<StoreButtons>();
    shop->SlotSprites = {"store_slot_1", "store_slot_2", "store_slot_3", "store_slot_4"};

    // The page: buttons slide in and out under it, clipped to the four slots.
    GameObject* page = ui::MakeRect(e, row, "Page", {4, 0}, {448, 130});
    page->AddComponent<Mask>();
    for (const SchoolItemInfo& info : SchoolItemCatalogue()) {
        const std::string name = info.Name;
        School* school = nullptr;
        // An item without a match keeps a null School, and the button then takes its name from
        // Item. If two share a name, the later one is used.
        for (School* s : items)
            if (s && s->ItemName == name) school = s;
        // Buttons start beyond the right edge of the page and stay there until Start calls
        // ReorderButtons.
        Button* b = ui::MakeButton(e, page, "item:" + name, "", "store_slot_1", {350, -4.9f}, {104, 104}, {});
        b->gameObject()->name = "item:" + name;
        auto* sb = b->gameObject()->AddComponent<StoreButton>();
        sb->SlotSprite = b->gameObject()->GetComponent<Image>();
        sb->SchoolItem = school;
        sb->Item = name;
        sb->Price = info.Price;
        sb->Reward = info.Reward;
        sb->DefaultUnlocked = info.DefaultUnlocked;
        // The first child is the picture FadeOutButton dims.
        Image* icon = ui::MakeImage(e, b->gameObject(), "Icon", "item_" + name + "_1", {0, 2}, {84, 84});
        icon->preserveAspect = true;
        GameObject* lockGroup = ui::MakeRect(e, b->gameObject(), "PadLockGroup", {}, {104, 104});
        sb->PadLockCanvasGroup = lockGroup->AddComponent<CanvasGroup>();
        // The padlock lies over the button, so it must let presses through. Otherwise a locked
        // item could not answer with its shake.
        sb->PadLockCanvasGroup->blocksRaycasts = false;
        ui::MakeImage(e, lockGroup, "Veil", "", {}, {96, 96}, Color{0.05f, 0.06f, 0.19f, 0.55f});
        sb->PadLock = ui::MakeImage(e, lockGroup, "PadLock", "padlock_closed", {0, -4}, {56, 64});
        sb->PadLockOpen = ui::MakeImage(e, lockGroup, "PadLockOpen", "padlock_open", {0, 4}, {56, 76});
        sb->PadLockOpen->gameObject()->SetActive(false);
        b->AddListener([sb] { sb->Buy(); });
        shop->StoreButtonsList.push_back(sb);
    }
    shop->btLeft = ui::MakeButton(e, row, "Prior", "", "store_arrow_left", {-254, -4.9f}, {44, 72},
                                  [shop] { shop->Prior(); });
    shop->btRight = ui::MakeButton(e, row, "Next", "", "store_arrow_right", {262, -4.9f}, {44, 72},
                                   [shop] { shop->Next(); });
    // Both arrows stay off until Start has laid out the row and knows whether there is anything to
    // page to.
    shop->btLeft->interactable = shop->btRight->interactable = false;

    GameObject* bubble = ui::MakeRect(e, row, "Hint", {0, 100}, {300, 56});
    shop->Hint = bubble->AddComponent<CanvasGroup>(0.f);
    // The bubble must not catch the pointer, or showing it could end the hover that brought it up.
    shop->Hint->blocksRaycasts = false;
    ui::MakeImage(e, bubble, "Bubble", "store_hint_bubble", {}, {300, 56});
    shop->labelHint = ui::MakeLabel(e, bubble, "labelHint", "", {0, 4}, {276, 40}, 22, Color::Hex(0x2A1608));
    return shop;
}

}  // namespace mw
