// The item store of the school map: buying with coins, the shortfall, paging, focus, changes of
// variant, padlocks, and the reward kept whatever happens after the purchase.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "app/DialogWorld.h"
#include "app/PlayerSaveData.h"
#include "app/SaveGame.h"
#include "app/UiBuild.h"
#include "platform/Label.h"
#include "platform/Localization.h"
#include "platform/TextFormat.h"
#include "platform/ui/Toggle.h"
#include "school/School.h"
#include "school/SchoolItems.h"
#include "school/StoreButton.h"
#include "school/formBuy.h"

namespace mw::test {
namespace {

// Puts one School item per catalogue entry on a map, then builds the shop and the buy form on the
// same canvas. The shop's OpenItem callback is wired to the form's Show, and the callbacks also
// log into opened, flights and firstItemPresses. Tests change records through player, act by
// clicks and virtual seconds, then read the result from the widgets, from player or, through
// Saved, from disk.
class ItemStore : public DialogWorld {
  public:
    ItemStore() {
        GameObject* map = ui::MakeRect(engine(), canvas->gameObject(), "Map", {}, {1024, 768});
        for (const SchoolItemInfo& info : SchoolItemCatalogue())
            items.push_back(MakeSchoolItem(engine(), map, info.Name, {0, 0}));
        // The shop is built from the item list, so the list is filled first; its order is the
        // catalogue order, which tests rely on when they index items.
        shop = BuildItemStore(engine(), canvas->gameObject(), items);
        form = BuildFormBuy(engine(), canvas->gameObject());
        // The name is logged before the form is shown, so a test can tell a press that reached
        // this callback from a form that really opened.
        shop->OpenItem = [this](StoreButton& b, Vec3 at) {
            opened.push_back(b.ItemName());
            form->Show(b, at);
        };
        shop->FirstItemPressed = [this] { ++firstItemPresses; };
        // Stands in for the flight of the diamonds: the amount is kept and nothing is animated, so
        // a reward found on the profile cannot have come from here.
        form->RewardFlight = [this](int diamonds, Vec3) { flights.push_back(diamonds); };
        player = &main->EnsurePlayer();
        Frames(1);
        shop->UpdateButtonsInfo();
        // Reading the sounds also clears them, so those of the set-up do not count in a test that
        // expects an exact list.
        Sounds();
    }

    // Searches by name, so tests do not depend on shop positions. An unknown name gives null,
    // which the callers dereference, so the name must be one of the shop's.
    StoreButton* ButtonFor(const std::string& item) const {
        for (StoreButton* b : shop->StoreButtonsList)
            if (b->ItemName() == item) return b;
        return nullptr;
    }
    // Returns a reference into the player's profile: assigning to its fields changes what the shop
    // and the form work from. The name must be in the catalogue, since the lookup result is
    // dereferenced unchecked.
    SchoolItemSave& Record(const std::string& item) {
        return player->GetSchoolItem(item, FindSchoolItem(item)->DefaultUnlocked);
    }
    // Opens the form of an unlocked item, past its show.
    void Open(const std::string& item) {
        // The record is unlocked before GetInfo so that the button takes in the new state; Buy on
        // a button still locked would not lead to the form.
        Record(item).Locked = false;
        ButtonFor(item)->GetInfo();
        ButtonFor(item)->Buy();
        Seconds(1);
        // Showing a form blocks input for a while; clearing the block lets the next click count at
        // once.
        main->BlockedUITickCount = 0.f;
        Sounds();
    }
    // The profile as the next start reads it from disk.
    PlayerSaveData Saved() {
        // Flush comes first so that pending changes are on disk before a separate SaveGame loads
        // them. The result is therefore independent of the profile in memory.
        main->Flush();
        SaveData read;
        SaveGame(platform.GetFiles(), platform.GetPrefs(), main->Config).Load(read);
        // A bad index is reported as a failure and an empty profile is returned, so the test goes
        // on without indexing a list that may have no entry.
        EXPECT_TRUE(read.ValidActivePlayerIndex());
        return read.ValidActivePlayerIndex() ? read.playerList[0].SaveData : PlayerSaveData{};
    }
    // Uses the base class overload that takes a Dialog. The Open above, which takes a name, would
    // hide it without the using declaration that follows.
    bool FormOpen() const { return Open(form->gameObject()->GetComponent<Dialog>()); }
    using DialogWorld::Open;

    // In catalogue order; the tests count on 1 being the skull, 2 the hat and 5 the cauldron.
    std::vector<School*> items;
    StoreButtons* shop = nullptr;
    formBuy* form = nullptr;
    PlayerSaveData* player = nullptr;
    std::vector<std::string> opened;
    std::vector<int> flights;
    int firstItemPresses = 0;
};

// Coins against the price: only enough coins buy, and a shortfall changes nothing.
struct CoinsCase {
    const char* name;
    // Subtracted from the price to get the starting coins, so 1 means one coin too few.
    int coinsLessThanPrice;  // 0: exactly the price
    bool bought;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in a failure instead
// of the raw bytes of the struct.
void PrintTo(const CoinsCase& c, std::ostream* os) {
    *os << c.name;
}

class ItemStoreCoins : public ItemStore, public testing::WithParamInterface<CoinsCase> {};

TEST_P(ItemStoreCoins, BuysOnlyWithEnoughCoins) {
    const CoinsCase& c = GetParam();
    const SchoolItemInfo& hat = *FindSchoolItem("hat");
    Open("hat");
    ASSERT_TRUE(FormOpen());
    // The coins are set with the form already open. The buy button is still expected to be enabled
    // with too few, because the shortfall is reported on the press and not by greying the button
    // out beforehand.
    player->Gold = hat.Price - c.coinsLessThanPrice;
    const int diamonds = player->Diamond;
    form->Choose(3);
    ASSERT_TRUE(form->btBuy->IsInteractable());
    form->btBuy->Click();
    // Taken once and kept, since reading clears the list and both outcomes below count from it.
    const std::vector<std::string> sounds = Sounds();
    if (c.bought) {
        // These checks run with no time passed since the click: coins, variant and reward must be
        // booked at once, not at the end of an animation.
        EXPECT_EQ(player->Gold, 0);
        EXPECT_EQ(Record("hat").Bought, 3);
        EXPECT_EQ(player->Diamond, diamonds + hat.Reward);
        EXPECT_EQ(Count(sounds, "buy_item"), 1);
        EXPECT_EQ(flights, std::vector<int>{hat.Reward});
        EXPECT_TRUE(items[2]->gameObject()->ActiveSelf());
        EXPECT_TRUE(items[2]->Item3->gameObject()->ActiveSelf());
        EXPECT_FALSE(items[2]->Item1->gameObject()->ActiveSelf());
        // The form closes by itself after a purchase, and this wait covers its closing.
        Seconds(1.5);
        EXPECT_FALSE(FormOpen());
        return;
    }
    const std::string shortfall =
        FormatNumber(platform.GetLocalization().Text("needmorecoins"), c.coinsLessThanPrice);
    // Guards the comparison below: if the translated text had no place for the number, both sides
    // would be equal and still tell the player nothing.
    EXPECT_NE(shortfall.find(std::to_string(c.coinsLessThanPrice)), std::string::npos);
    EXPECT_EQ(form->labelNeedMore->Text(), shortfall);
    EXPECT_EQ(Count(sounds, "sfx-needmorecoins"), 1);
    EXPECT_FALSE(form->btBuy->IsInteractable());
    Seconds(1);
    // One second in, the shortfall has taken the place of the price; the limits near 0 and 1 leave
    // room for rounding in the fade.
    EXPECT_GT(form->CoinNeedMore->alpha, 0.99f);
    EXPECT_LT(form->CoinPrice->alpha, 0.01f);
    Seconds(2);  // 3 s after the press the shortfall starts to fade away
    EXPECT_FALSE(form->btBuy->IsInteractable());
    // 3.6 s after the press the price is back and buying is possible again, so the player can
    // retry without reopening the form.
    Seconds(0.6);
    EXPECT_TRUE(form->btBuy->IsInteractable());
    EXPECT_GT(form->CoinPrice->alpha, 0.99f);
    EXPECT_EQ(player->Gold, hat.Price - c.coinsLessThanPrice);
    EXPECT_EQ(player->Diamond, diamonds);
    // A record with -1 has no variant bought; 1 to 3 name the bought one.
    EXPECT_EQ(Record("hat").Bought, -1);
    EXPECT_TRUE(flights.empty());
    EXPECT_FALSE(items[2]->gameObject()->ActiveSelf());
    EXPECT_TRUE(FormOpen());
}

INSTANTIATE_TEST_SUITE_P(formBuy, ItemStoreCoins,
                         testing::Values(CoinsCase{"ExactlyThePrice", 0, true},
                                         CoinsCase{"OneShort", 1, false}, CoinsCase{"FarShort", 999, false}),
                         [](const testing::TestParamInfo<CoinsCase>& i) {
                             // The case name becomes part of the test name, where GoogleTest
                             // accepts letters, digits and underscores and wants no duplicates.
                             return std::string(i.param.name);
                         });

TEST_F(ItemStore, TheRewardIsSavedWithTheCoinsWhenTheSceneEndsDuringItsFlight) {
    const SchoolItemInfo& pumpkin = *FindSchoolItem("pumpkin");
    Open("pumpkin");
    player->Gold = pumpkin.Price;
    const int diamonds = player->Diamond;
    form->Choose(2);
    form->btBuy->Click();
    // Half a second is inside the flight, so a reward booked on landing would be missing from the
    // profile read below.
    Seconds(0.5);
    // The scene goes (a quit, a scene change) while the item and the diamonds are still flying.
    engine().Destroy(canvas->gameObject());
    // One frame lets the destruction take effect before the profile is read.
    Frames(1);
    const PlayerSaveData saved = Saved();
    EXPECT_EQ(saved.Gold, 0);
    EXPECT_EQ(saved.Diamond, diamonds + pumpkin.Reward);
    // The record is searched by name because the order of the saved list is not promised; the
    // assertion keeps a missing record from being dereferenced.
    const auto it = std::find_if(saved.SchoolItems.begin(), saved.SchoolItems.end(),
                                 [](const SchoolItemSave& s) { return s.Item == "pumpkin"; });
    ASSERT_NE(it, saved.SchoolItems.end());
    EXPECT_EQ(it->Bought, 2);
}

// A change of variant of a bought item: free, saved, and hissing only when it changes something.
struct ChangeCase {
    const char* name;
    // The variant already bought when the form opens.
    int from;
    int to;
    bool hiss;
};

void PrintTo(const ChangeCase& c, std::ostream* os) {
    *os << c.name;
}

class ItemStoreChange : public ItemStore, public testing::WithParamInterface<ChangeCase> {};

TEST_P(ItemStoreChange, SavesTheVariantForFree) {
    const ChangeCase& c = GetParam();
    // Set before Open, because the form takes its starting choice, and whether it offers a
    // purchase or a change, from the record.
    Record("skull").Bought = c.from;
    Open("skull");
    EXPECT_EQ(form->Chosen(), c.from);
    EXPECT_FALSE(form->btBuy->gameObject()->ActiveSelf());
    ASSERT_TRUE(form->btChange->IsInteractable());
    player->Gold = 77;  // only a save after the change puts this on disk
    form->Choose(c.to);
    form->btChange->Click();
    // Going from 2 to 2 is accepted in silence, while 1 to 3 hisses once.
    EXPECT_EQ(Count(Sounds(), "hiss"), c.hiss ? 1 : 0);
    EXPECT_EQ(player->Gold, 77);
    EXPECT_TRUE(items[1]->Variant(c.to)->gameObject()->ActiveSelf());
    const PlayerSaveData saved = Saved();
    EXPECT_EQ(saved.Gold, 77);
    const auto it = std::find_if(saved.SchoolItems.begin(), saved.SchoolItems.end(),
                                 [](const SchoolItemSave& s) { return s.Item == "skull"; });
    ASSERT_NE(it, saved.SchoolItems.end());
    EXPECT_EQ(it->Bought, c.to);
}

INSTANTIATE_TEST_SUITE_P(formBuy, ItemStoreChange,
                         testing::Values(ChangeCase{"SameVariant", 2, 2, false},
                                         ChangeCase{"OtherVariant", 1, 3, true}),
                         [](const testing::TestParamInfo<ChangeCase>& i) {
                             return std::string(i.param.name);
                         });

// Paging: how many buttons the shop has, where it stands, which way it pages.
struct StorePageCase {
    const char* name;
    // Must be at least kVisible, or the last page start computed in the test would be negative,
    // and no more than the shop has, since the test can only remove buttons.
    int buttons;
    int start;
    bool next;  // false: Prior
    int expected;
};

void PrintTo(const StorePageCase& c, std::ostream* os) {
    *os << c.name;
}

class ItemStorePaging : public ItemStore, public testing::WithParamInterface<StorePageCase> {};

TEST_P(ItemStorePaging, PagesAndWraps) {
    const StorePageCase& c = GetParam();
    // Buttons go from the back, so the remaining ones keep their indices from 0 up. The list holds
    // plain pointers, so the destroyed button has to leave it as well.
    while (static_cast<int>(shop->StoreButtonsList.size()) > c.buttons) {
        engine().Destroy(shop->StoreButtonsList.back()->gameObject());
        shop->StoreButtonsList.pop_back();
    }
    shop->ActiveButtonIndex = c.start;
    // Setting the index does not lay anything out; this call brings the positions and the arrows
    // in line with it.
    shop->ReorderButtons(0.f, false);
    // The highest index a full page can start at: seven buttons with four visible give 3, four
    // buttons give 0.
    const int last = c.buttons - StoreButtons::kVisible;
    EXPECT_EQ(shop->btLeft->interactable, c.start > 0);
    EXPECT_EQ(shop->btRight->interactable, c.start < last);
    // Called directly, not through the arrows. At index 3 of seven the right arrow is disabled,
    // yet Next still has a defined result and wraps to 0.
    c.next ? shop->Next() : shop->Prior();
    EXPECT_EQ(shop->ActiveButtonIndex, c.expected);
    // Lets the slide finish, since the positions below are exact to a hundredth.
    Seconds(0.3);
    // The page shows four buttons side by side; the others are off it and cannot be pressed.
    for (StoreButton* b : shop->StoreButtonsList) {
        // Position within the page. With the page starting at 1, button 4 has slot 3 and is shown,
        // while button 0 has slot -1 and is not.
        const int slot = b->Index - c.expected;
        const bool shown = slot >= 0 && slot < StoreButtons::kVisible;
        EXPECT_EQ(b->gameObject()->GetComponent<Button>()->IsInteractable(), shown) << b->ItemName();
        // Slots 0 to 3 lie at -162.5, -51.5, 59.5 and 170.5. A hidden button waits at 350 on
        // either side, hence the absolute value.
        const float x = b->gameObject()->GetComponent<UIRect>()->anchoredPosition.x;
        if (shown)
            EXPECT_NEAR(x, -162.5f + 111.f * static_cast<float>(slot), 0.01f) << b->ItemName();
        else
            EXPECT_NEAR(std::abs(x), 350.f, 0.01f) << b->ItemName();
    }
}

INSTANTIATE_TEST_SUITE_P(StoreButtons, ItemStorePaging,
                         testing::Values(StorePageCase{"FourCannotPageRight", 4, 0, true, 0},
                                         StorePageCase{"FourCannotPageLeft", 4, 0, false, 0},
                                         StorePageCase{"NextMoves", 7, 0, true, 1},
                                         StorePageCase{"PriorMoves", 7, 2, false, 1},
                                         StorePageCase{"NextFromTheLastPageWraps", 7, 3, true, 0},
                                         StorePageCase{"PriorFromTheFirstPageWraps", 7, 0, false, 3}),
                         [](const testing::TestParamInfo<StorePageCase>& i) {
                             return std::string(i.param.name);
                         });

// Focus on the first item that can be bought, or where the shop stood, bounded to the last full page.
struct FocusCase {
    const char* name;
    std::vector<int> openUnbought;  // shop indices neither locked nor bought; the rest bought or locked
    int before;
    int expected;
};

void PrintTo(const FocusCase& c, std::ostream* os) {
    *os << c.name;
}

class ItemStoreFocus : public ItemStore, public testing::WithParamInterface<FocusCase> {};

TEST_P(ItemStoreFocus, FocusesTheFirstBuyableItem) {
    const FocusCase& c = GetParam();
    for (StoreButton* b : shop->StoreButtonsList) {
        // The records are changed without telling the buttons, so the focus has to follow the
        // profile as it stands at the call.
        SchoolItemSave& r = Record(b->ItemName());
        const bool open = std::count(c.openUnbought.begin(), c.openUnbought.end(), b->Index) > 0;
        // Alternate bought and locked among the others: both count as not buyable.
        r.Locked = !open && b->Index % 2 == 0;
        // With {2, 5} open, 0, 4 and 6 are locked, 1 and 3 have variant 1, and 2 and 5 are
        // unlocked with -1, which makes 2 the first buyable.
        r.Bought = open || r.Locked ? -1 : 1;
    }
    shop->ActiveButtonIndex = c.before;
    shop->FocusFirstUnlockedItem();
    EXPECT_EQ(shop->ActiveButtonIndex, c.expected);
}

// Seven buttons make 3 the last page start: buyable item 6 focuses 3 and is seen in the fourth
// slot, and an old index of 6 is cut to 3 in the same way.
INSTANTIATE_TEST_SUITE_P(
    StoreButtons, ItemStoreFocus,
    testing::Values(FocusCase{"FirstBuyable", {2, 5}, 0, 2}, FocusCase{"BuyableOnTheLastPage", {6}, 0, 3},
                    FocusCase{"NoneKeepsTheIndex", {}, 1, 1}, FocusCase{"NoneBoundsTheIndex", {}, 6, 3}),
    [](const testing::TestParamInfo<FocusCase>& i) { return std::string(i.param.name); });

TEST_F(ItemStore, ALockedButtonOnlyShakesItsPadlock) {
    StoreButton* hand = ButtonFor("hand");
    // The test needs an item that starts out locked on a new profile, so a change of the catalogue
    // shows up here.
    ASSERT_TRUE(Record("hand").Locked);
    hand->GetInfo();
    EXPECT_TRUE(hand->PadLockCanvasGroup->gameObject()->ActiveSelf());
    // A button outside the visible page takes no clicks; forcing it on makes sure that the lock is
    // what stops the press, not the paging.
    hand->gameObject()->GetComponent<Button>()->interactable = true;
    hand->gameObject()->GetComponent<Button>()->Click();
    EXPECT_EQ(Sounds(), std::vector<std::string>{"padlock_shake"});
    // Samples the angle in the middle of the shake, when the padlock is away from rest.
    Frames(6);
    EXPECT_NE(hand->PadLock->gameObject()->localRotation, 0.f);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(firstItemPresses, 0);
    EXPECT_FALSE(FormOpen());
    EXPECT_TRUE(Record("hand").Locked);

    // The same kind of click on an unlocked item does open the form and counts as the first press,
    // so the silence above came from the lock.
    ButtonFor("pumpkin")->gameObject()->GetComponent<Button>()->Click();
    EXPECT_EQ(opened, std::vector<std::string>{"pumpkin"});
    EXPECT_EQ(firstItemPresses, 1);
    EXPECT_TRUE(FormOpen());
}

// Timeline from the first Unlock: asked again at 2 s, still locked at 3.5 s, open at 4.5 s,
// padlock faded by 5.6 s. Had the second call restarted the animation, only 2.5 s of it would have
// run at the 4.5 s check and the record would still be locked.
TEST_F(ItemStore, UnlockOpensThePadlockAtTheEndOfItsAnimationOnce) {
    StoreButton* broom = ButtonFor("broom");
    broom->GetInfo();
    broom->Unlock();
    Seconds(2);
    broom->Unlock();  // asked again every frame by the story's catch-up: one animation is enough
    Seconds(1.5);
    EXPECT_TRUE(Record("broom").Locked);
    Seconds(1);
    EXPECT_FALSE(Record("broom").Locked);
    // Covers both calls: one animation makes two shakes and one opening sound, so a second
    // animation would raise the counts.
    const std::vector<std::string> sounds = Sounds();
    EXPECT_EQ(Count(sounds, "padlock_shake"), 2);
    EXPECT_EQ(Count(sounds, "padlock_open"), 1);
    Seconds(1.1);
    EXPECT_LT(broom->PadLockCanvasGroup->alpha, 0.01f);
    EXPECT_FALSE(broom->Unlocking());
}

// A press on an item of the picture opens its form only while nothing modal is open and input is free.
struct PressCase {
    const char* name;
    bool modal;
    bool blocked;
    bool opens;
};

void PrintTo(const PressCase& c, std::ostream* os) {
    *os << c.name;
}

class ItemStorePress : public ItemStore, public testing::WithParamInterface<PressCase> {};

TEST_P(ItemStorePress, PressOnThePictureOpensTheForm) {
    const PressCase& c = GetParam();
    // Unlocked with variant 2 bought: an item that is not bought is hidden on the map and could
    // not be pressed.
    Record("cauldron") = {"cauldron", false, 2};
    ButtonFor("cauldron")->GetInfo();
    ASSERT_TRUE(items[5]->gameObject()->ActiveSelf());
    Dialog* other = MakeForm("formOther");
    if (c.modal) Dialogs::ShowDialog(other);
    Frames(2);
    // Set after the other form is shown, because showing one blocks input too. With 0 here,
    // UnderAForm is refused because of the modal form alone, and 5 s outlasts the frames of the
    // press.
    main->BlockedUITickCount = c.blocked ? 5.f : 0.f;
    Input& in = engine().GetInput();
    const Vec2 centre{512, 384};  // the item sits in the middle of the map
    // Move, press and release get a frame of their own, so the engine sees the pointer arrive
    // before the button goes down and up.
    in.MouseMove(centre);
    Frames(1);
    in.MouseDown(0, centre);
    Frames(1);
    in.MouseUp(0, centre);
    Frames(1);
    EXPECT_EQ(opened.size(), c.opens ? 1u : 0u);
    EXPECT_EQ(FormOpen(), c.opens);
}

INSTANTIATE_TEST_SUITE_P(School, ItemStorePress,
                         testing::Values(PressCase{"Free", false, false, true},
                                         PressCase{"UnderAForm", true, false, false},
                                         PressCase{"Blocked", false, true, false}),
                         [](const testing::TestParamInfo<PressCase>& i) {
                             return std::string(i.param.name);
                         });

// Every label of the store and its form fits its box for every item in every language, the shortfall
// at its widest.
std::vector<std::string> Misfits(const std::vector<const Label*>& labels) {
    std::vector<std::string> found;
    for (const Label* label : labels) {
        const UIRect* rect = label->gameObject()->GetComponent<UIRect>();
        // A label with no text takes no room, and one without a rectangle has no box to measure
        // against.
        if (!rect || label->Text().empty()) continue;
        const Vec2 box = rect->Size();
        // Two lines at size 20 with spacing 1.2 take 48 units. Height counts for wrapping labels;
        // one that does not wrap must stay on a single line. Half a unit is allowed for rounding.
        const float height = static_cast<float>(label->LineCount()) * label->fontSize * label->lineSpacing;
        if (label->WidestLine() > box.x + 0.5f ||
            (label->wordWrap ? height > box.y + 0.5f : label->LineCount() > 1))
            found.push_back(label->gameObject()->name + " \"" + label->Text() + "\" takes " +
                            std::to_string(label->WidestLine()) + " x " + std::to_string(height) + " in " +
                            std::to_string(box.x) + " x " + std::to_string(box.y));
    }
    return found;
}

TEST_F(ItemStore, EveryTextFitsInEveryLanguage) {
    Localization& texts = platform.GetLocalization();
    // Fails when a language goes missing, which the loop below would otherwise pass over in
    // silence.
    ASSERT_EQ(texts.Languages().size(), 11u);
    std::vector<const Label*> labels;
    // Collects the labels under the form, the shop and the map, hidden parts included if the
    // engine returns them, and lists a label once even if two roots contain it.
    for (GameObject* root : {form->gameObject(), shop->gameObject(), items[0]->gameObject()->Parent()})
        for (const Label* l : engine().FindComponents<Label>())
            if (l->gameObject()->IsDescendantOf(root) &&
                std::find(labels.begin(), labels.end(), l) == labels.end())
                labels.push_back(l);
    // The largest possible shortfall is the dearest price with no coins at all.
    int widest = 0;
    for (const SchoolItemInfo& info : SchoolItemCatalogue())
        widest = std::max(widest, info.Price);
    for (const std::string& language : texts.Languages()) {
        // Refresh makes labels already on screen take up the new language.
        ASSERT_TRUE(texts.SetCurrentLanguage(language));
        texts.Refresh();
        for (const SchoolItemInfo& info : SchoolItemCatalogue()) {
            // Checked apart from the fit, because a missing text could fit its box perfectly well.
            for (const std::string& term :
                 {std::string(info.Name) + "_name", std::string(info.Name) + "_desc"})
                EXPECT_TRUE(texts.HasTerm(term)) << language << ": " << term;
            form->Show(*ButtonFor(info.Name), Vec3{});
            // Written straight into the label, which saves a failed purchase for each combination
            // of language and item.
            form->labelNeedMore->SetText(FormatNumber(texts.Text("needmorecoins"), widest));
            shop->ShowHint(std::string(info.Name) + "_name");
            // One item's hint box is tried with all the names.
            items[0]->ShowHint(std::string(info.Name) + "_name");
            // Failures are added without stopping, so one run lists the misfits of all languages.
            for (const std::string& misfit : Misfits(labels))
                ADD_FAILURE() << language << ", " << info.Name << ": " << misfit;
        }
    }
}

TEST_F(ItemStore, ShowHideShowsTheBoughtVariantAlone) {
    School* hat = items[2];
    // The values run on the same item, so going from 1 to 2 also proves that the earlier variant
    // is switched off.
    for (int bought : {-1, 1, 2, 3}) {
        hat->ShowHide(bought);
        EXPECT_EQ(hat->gameObject()->ActiveSelf(), bought != -1) << bought;
        for (int n = 1; n <= 3; ++n)
            EXPECT_EQ(hat->Variant(n)->gameObject()->ActiveSelf(), n == bought) << bought << " " << n;
    }
}

}  // namespace
}  // namespace mw::test
