// The school items of the map picture.
#include "school/School.h"

#include "app/Dialogs.h"
#include "app/Main.h"
#include "app/SchoolItemSave.h"
#include "app/UiBuild.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Label.h"
#include "platform/Localization.h"
#include "platform/Platform.h"
#include "platform/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"
#include "school/StoreButton.h"

namespace mw {

// Numbers outside 1..3 give null, so callers test the result; an item may also lack one of its
// pictures.
Image* School::Variant(int n) const {
    return n == 1 ? Item1 : n == 2 ? Item2 : n == 3 ? Item3 : nullptr;
}

// With bought 2, Item2 goes on, Item1 and Item3 go off and the object is active. The object itself
// is hidden for -1 alone.
void School::ShowHide(int bought) {
    for (int n = 1; n <= 3; ++n)
        if (Image* i = Variant(n)) i->gameObject()->SetActive(bought == n);
    gameObject()->SetActive(bought != -1);
}

// Reads the record without changing it, so Bought must already hold the new variant when this is
// called.
void School::Buy(const SchoolItemSave& save) {
    ShowHide(save.Bought);
    if (Main* m = Main::main()) m->Save();
}

// The pointer counts while no modal form is up and the interface is not blocked. Without a Main,
// the modal list alone decides.
bool School::InputOpen() {
    const Main* m = Main::main();
    return Dialogs::Modals.empty() && !(m && m->IsUiBlocked());
}

void School::ShowHint(const std::string& schoolItemItemName) {
    if (!Hint) return;
    Platform* p = Platform::Get();
    if (labelHint) labelHint->SetText(p ? p->GetLocalization().Text(schoolItemItemName) : schoolItemItemName);
    CanvasGroup* group = Hint;
    // The earlier fade has to go before alpha returns to 0, or two tweens would write the same
    // alpha.
    engine().Tweens().Kill(group->gameObject());
    group->alpha = 0.f;
    group->gameObject()->SetActive(true);
    engine().Tweens().To(
        group->gameObject()->Id(), [group] { return group->alpha; }, [group](float a) { group->alpha = a; },
        1.f, 0.3f);
}

void School::HideHint() {
    if (!Hint) return;
    engine().Tweens().Kill(Hint->gameObject());
    Hint->alpha = 0.f;
    Hint->gameObject()->SetActive(false);
}

void School::OnPointerEnter(const PointerEvent&) {
    if (InputOpen()) ShowHint(ItemName + "_name");
}

// Not gated by InputOpen as entering is: a bubble already showing when a form opens can still be
// put away.
void School::OnPointerExit(const PointerEvent&) {
    HideHint();
}

// Looks up the shop button that sells this item and hands it to OpenItem, with the centre of the
// item's rect on the canvas as the place it came from. With no shop, no matching button or no
// OpenItem set, the click does nothing.
void School::OnPointerClick(const PointerEvent&) {
    if (!InputOpen()) return;
    StoreButtons* shop = StoreButtons::instance;
    if (!shop) return;
    for (StoreButton* b : shop->StoreButtonsList) {
        if (b && b->SchoolItem == this) {
            const UIRect* r = gameObject()->GetComponent<UIRect>();
            const Vec2 at = r ? r->CanvasRect().Center() : Vec2{};
            if (shop->OpenItem) shop->OpenItem(*b, Vec3{at.x, at.y, 0.f});
            return;
        }
    }
}

School* MakeSchoolItem(Engine& e, GameObject* parent, const std::string& item, Vec2 position) {
    constexpr float kSize = 160.f;
    GameObject* o = ui::MakeRect(e, parent, "school:" + item, position, {kSize, kSize});
    auto* school = o->AddComponent<School>();
    school->ItemName = item;
    Image* variants[3];
    for (int n = 1; n <= 3; ++n) {
        Image* i = ui::MakeImage(e, o, "Item" + std::to_string(n), "item_" + item + "_" + std::to_string(n),
                                 {}, {kSize, kSize});
        i->raycastTarget = true;  // the pointer finds the item through its picture
        i->preserveAspect = true;
        i->gameObject()->SetActive(false);
        variants[n - 1] = i;
    }
    school->Item1 = variants[0];
    school->Item2 = variants[1];
    school->Item3 = variants[2];
    // The centre is 160 / 2 + 30 = 110 from the item's centre; at 56 high the bubble starts at 82,
    // just clear of the picture's edge at 80.
    GameObject* bubble = ui::MakeRect(e, o, "Hint", {0, kSize / 2 + 30}, {300, 56});
    school->Hint = bubble->AddComponent<CanvasGroup>(0.f);
    // The bubble must not take the pointer, or it could get in the way of whatever lies beneath
    // it.
    school->Hint->blocksRaycasts = false;
    ui::MakeImage(e, bubble, "Bubble", "store_hint_bubble", {}, {300, 56});
    school->labelHint =
        ui::MakeLabel(e, bubble, "labelHint", "", {0, 4}, {276, 40}, 22, Color::Hex(0x2A1608));
    bubble->SetActive(false);
    // Hidden until ShowHide is given a variant to show.
    o->SetActive(false);
    return school;
}

}  // namespace mw
