/*
 * Runs the school map's rules while the scene is up. Each frame the profile's progress is compared
 * with a table of story lines: a conversation plays when its tag is not yet among the profile's
 * seen tags, and the end of some conversations opens a group of store items or shows a help arrow.
 * Button handlers pass control on to the forms or to another scene. The buttons, labels and forms
 * are wired in from outside before use, so they are checked for null where they are used.
 */
#include "school/SchoolScreen.h"

#include <algorithm>
#include <utility>

#include "app/Dialogs.h"
#include "app/LoadingScreen.h"
#include "app/Main.h"
#include "app/PlayerSaveData.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/Tween.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UIRect.h"
#include "school/MapDialog.h"
#include "school/MapDialogInfo.h"
#include "school/StoreButton.h"
#include "school/formBuy.h"
#include "store/AdsHelper.h"
#include "ui/ArrowHelp.h"

namespace mw {

namespace {

void Sound(const std::string& name) {
    if (Platform* p = Platform::Get()) p->GetAudio().Play(name);
}

// A line of the story: its term, its speaker, and whether the main character speaks alone.
MapDialogInfo DialogLine(const char* tag, int character, bool alone = false) {
    return MapDialogInfo(tag, character, "", "", "", -1, alone);
}

// The profile's list of tags is what makes a conversation a one-time event across visits; it is
// searched from the start on each call.
bool TagSeen(const PlayerSaveData& p, const std::string& tag) {
    const std::vector<std::string>& seen = p.PlayerDialog.Dialogs;
    return std::find(seen.begin(), seen.end(), tag) != seen.end();
}

// The level conversations: the level whose arrival plays it, its lines, and the item group its end
// opens (0: none). Past the level the group opens at once (a catch-up for players who never saw it).
struct LevelStory {
    // Compared with UnlockedLevel to play the lines, but with Level for the catch-up. The level
    // also forms the seen tag, which is not the line's own term: level 9 is remembered as
    // "dialog9" and speaks "dialog17".
    int level;
    std::vector<MapDialogInfo> lines;
    int group;
};

const std::vector<LevelStory>& LevelStories() {
    static const std::vector<LevelStory> stories{
        {9, {DialogLine("dialog17", 1)}, 1},  {19, {DialogLine("dialog18", 1)}, 2},
        {36, {DialogLine("dialog19", 1)}, 3}, {50, {DialogLine("dialog20", 1)}, 4},
        {65, {DialogLine("dialog21", 1)}, 5},
    };
    return stories;
}

// The seven items with a conversation of their own after their first purchase.
struct ItemStory {
    // A pointer to member, so that the table can be constant while the button itself is read from
    // the running screen.
    StoreButton* SchoolScreen::*button;
    // Serves as the seen tag too, so the hat's conversation is remembered as "hat", not as
    // "dialog12".
    const char* item;
    const char* line;
};

constexpr ItemStory kItemStories[] = {
    {&SchoolScreen::Pumpkin, "pumpkin", "dialog10"}, {&SchoolScreen::Skull, "skull", "dialog11"},
    {&SchoolScreen::Hat, "hat", "dialog12"},         {&SchoolScreen::Hand, "hand", "dialog13"},
    {&SchoolScreen::Broom, "broom", "dialog14"},     {&SchoolScreen::Cauldron, "cauldron", "dialog15"},
    {&SchoolScreen::Coffin, "coffin", "dialog16"},
};

}  // namespace

// Null when there is no Main or it has no player; callers must check.
PlayerSaveData* SchoolScreen::Profile() const {
    Main* m = Main::main();
    return m ? m->PlayerData() : nullptr;
}

void SchoolScreen::OnCreate() {
    instance = this;
}

void SchoolScreen::OnDestroy() {
    // The test keeps a screen that goes away late from clearing the pointer of one that has
    // already replaced it.
    if (instance == this) instance = nullptr;
}

void SchoolScreen::Start() {
    if (StoreButtons* shop = StoreButtons::instance) {
        shop->UpdateButtonsInfo();
        shop->FocusFirstUnlockedItem();
    }
    Main* m = Main::main();
    if (!m) return;
    // Every arrival counts towards the next interstitial; the count is the profile's, saved at once so
    // that a quit on the map does not reset the cadence.
    if (m->AdsHelper) m->AdsHelper->SchoolMapEntered(m->EnsurePlayer());
    m->Save();
}

void SchoolScreen::OnEnable() {
    Sound("wolf");
    StartRoutine(Howl());
}

void SchoolScreen::OnDisable() {
    // Ends the endless Howl loop, which OnEnable starts anew, and cuts short a reward flight under
    // way.
    StopAllRoutines();
}

Routine SchoolScreen::Howl() {
    for (;;) {
        // A pause of 30 to 200 seconds, drawn again for each howl.
        co_await Wait(static_cast<float>(engine().Random().Looks().Range(30, 200)));
        Sound("wolf");
    }
}

// The level must equal UnlockedLevel exactly. With UnlockedLevel at 10, the level 9 conversation
// no longer plays even if its tag was never seen; ShowDialog's catch-up opens its items instead.
bool SchoolScreen::NeedShowDialog(int level) const {
    const PlayerSaveData* p = Profile();
    return p && !TagSeen(*p, "dialog" + std::to_string(level)) && level == p->UnlockedLevel;
}

bool SchoolScreen::NeedShowDialog(const std::string& tag) const {
    const PlayerSaveData* p = Profile();
    return p && !TagSeen(*p, tag);
}

void SchoolScreen::Update(float /*dt*/) {
    PlayerSaveData* p = Profile();
    if (!p) return;
    // Only Level is held to the last level; UnlockedLevel is left alone, because the closing
    // conversation waits for it to be 101.
    if (p->Level > kLastLevel) p->Level = kLastLevel;
    ShowDialog();
    Main* m = Main::main();
    // The member MapDialog hides the class of the same name here, hence the namespace in front.
    if (mw::MapDialog::ShowingDialog || (m && m->IsUiBlocked())) return;
    for (const ItemStory& story : kItemStories) {
        StoreButton* button = this->*story.button;
        // A negative Bought means there is no purchase to talk about yet; zero already lets the
        // conversation through.
        if (!button || !button->SchoolItemSave || button->SchoolItemSave->Bought < 0) continue;
        // The profile's tag covers earlier visits, while the set covers this screen, so a later
        // frame cannot start the same conversation twice.
        if (!NeedShowDialog(story.item) || itemDialogsStarted_.count(story.item)) continue;
        // Checked before the insert, so that an item is not marked as started when nothing can
        // show its conversation.
        if (!MapDialog) continue;
        itemDialogsStarted_.insert(story.item);
        MapDialog->Show(story.item, {DialogLine(story.line, 1)}, nullptr);
        // One conversation at a time: the next item's waits for this one to end.
        return;
    }
}

// Called every frame, so it does nothing while the interface is blocked, a modal form is open or a
// conversation is showing. The level checks exclude one another, since UnlockedLevel can equal
// only one of their levels.
void SchoolScreen::ShowDialog() {
    Main* m = Main::main();
    PlayerSaveData* p = Profile();
    if (!p || !MapDialog || (m && m->IsUiBlocked()) || !Dialogs::Modals.empty() ||
        mw::MapDialog::ShowingDialog)
        return;
    if (NeedShowDialog(1)) {
        MapDialog->Show("dialog1",
                        {DialogLine("dialog1", 1), DialogLine("dialog2", 1), DialogLine("dialog3", 3),
                         DialogLine("dialog4", 2), DialogLine("dialog5", 2), DialogLine("dialog6", 1),
                         DialogLine("dialog7", 1, true), DialogLine("dialog8", 1, true)},
                        [this] {
                            if (ArrowPlay) ArrowPlay->Show();
                        });
    }
    if (NeedShowDialog(2)) {
        MapDialog->Show("dialog2", {DialogLine("dialog9", 1)}, [this] {
            if (ArrowFirstItem) ArrowFirstItem->Show();
        });
    }
    for (const LevelStory& story : LevelStories()) {
        if (NeedShowDialog(story.level)) {
            const int group = story.group;
            MapDialog->Show("dialog" + std::to_string(story.level), story.lines,
                            [this, group] { UnlockItems(group); });
        }
        // Strictly greater, so that on the story's own level the group waits for the conversation
        // to end. At Level 20 this opens groups 1 and 2 (levels 9 and 19) but not 3 (level 36).
        // Repeating it each frame is harmless, as UnlockItems returns early for a group already
        // open.
        if (p->Level > story.level) UnlockItems(story.group);
    }
    // This reminder and the closing conversation below cannot both start, because they need
    // opposite answers from BoughtEverything.
    if (p->Ending && !TagSeen(*p, "dialog26") && !p->BoughtEverything())
        MapDialog->Show("dialog26", {DialogLine("dialog26", 1)}, nullptr);
    if (NeedShowDialog(101) && p->BoughtEverything()) {
        MapDialog->Show("dialog101",
                        {DialogLine("dialog22", 3), DialogLine("dialog23", 2), DialogLine("dialog24", 1),
                         DialogLine("dialog25", 1, true)},
                        [this] { ShowGameCompleted(); });
    }
}

std::vector<StoreButton*>* SchoolScreen::GroupList(int group) {
    switch (group) {
        case 1:
            return &Group1;
        case 2:
            return &Group2;
        case 3:
            return &Group3;
        case 4:
            return &Group4;
        case 5:
            return &Group5;
        default:
            return nullptr;
    }
}

// Opens a whole group once. The first button stands for the group: if it is not locked, nothing
// happens to the rest. An unknown group, such as 0, has no list and is ignored.
void SchoolScreen::UnlockItems(int group) {
    std::vector<StoreButton*>* list = GroupList(group);
    if (!list || list->empty() || unlocking_.count(group)) return;
    StoreButton* first = list->front();
    if (!first || !first->SchoolItemSave || !first->SchoolItemSave->Locked) return;
    // Recorded before the unlocking begins, so that the calls of the following frames do not start
    // it again.
    unlocking_.insert(group);
    if (group <= 4) {
        FocusButton(first);
    } else if (!Group4.empty()) {
        // Group 5 brings the last button of group 4 into focus instead of its own first: with the
        // present catalogue, the cauldron when the coffin opens.
        FocusButton(Group4.back());
    }
    for (StoreButton* b : *list)
        if (b) b->Unlock();
}

void SchoolScreen::FocusButton(StoreButton* button) {
    StoreButtons* shop = StoreButtons::instance;
    if (!shop || !button) return;
    const auto& list = shop->StoreButtonsList;
    const auto at = std::find(list.begin(), list.end(), button);
    // A button the shop does not list leaves the focus where it was.
    if (at == list.end()) return;
    shop->ActiveButtonIndex = static_cast<int>(at - list.begin());
    shop->ReorderButtons(0.2f, false);
}

void SchoolScreen::Buy(StoreButton* button, Vec3 position) {
    if (formBuy && button) formBuy->Show(*button, position);
    if (ArrowPlay) ArrowPlay->Hide();
}

void SchoolScreen::DiamondBoughtAnimation(int qtde, Vec3 position) {
    if (qtde <= 0 || !labelDiamondsBonus) return;
    StartRoutine(RewardFlight(qtde, position));
}

// The label pops up at the given position within 1 second, rests until 1.5, then spins and flies
// to the diamond counter for 1 second. The shrinking starts 0.7 seconds into the flight and takes
// 0.3, so it vanishes just as it lands.
Routine SchoolScreen::RewardFlight(int qtde, Vec3 position) {
    GameObject* o = labelDiamondsBonus->gameObject();
    TweenManager& tweens = engine().Tweens();
    // One label serves every reward, so tweens left from an earlier flight must go before its
    // position and scale are reset.
    tweens.Kill(o);
    o->SetActive(true);
    o->SetPosition(position);
    o->localRotation = 0.f;
    o->localScale = {0.f, 0.f, 1.f};
    labelDiamondsBonus->SetText("<sprite=0>+" + std::to_string(qtde));
    tweens.Scale(o, 1.f, 1.f).SetEase(Ease::OutBounce);
    co_await Wait(1.5f);
    // Read after the pause, so the flight aims at where the counter is now; without a counter the
    // label shrinks on the spot.
    const Vec3 to = labelDiamonds ? labelDiamonds->gameObject()->Position() : position;
    tweens.Move(o, to, 1.f).SetEase(Ease::InOutSine);
    tweens.Rotate(o, 720.f, 1.f);
    tweens.Scale(o, 0.f, 0.3f).SetDelay(0.7f).SetEase(Ease::InBack);
    co_await Wait(1.f);
    o->SetActive(false);
}

void SchoolScreen::Play() {
    // Progress is written before the map is left for the level.
    if (Main* m = Main::main()) m->Save();
    LoadingScreen::LoadLevel("level", true);
}

void SchoolScreen::ShowLevels() {
    if (formLevels) Dialogs::ShowDialog(formLevels, 0.f, ShowDialogEffect::Fade);
}

void SchoolScreen::Menu() {
    if (formMenuSchool) Dialogs::ShowDialog(formMenuSchool, 0.f, ShowDialogEffect::Fade);
}

void SchoolScreen::Options() {
    if (Main* m = Main::main()) Dialogs::ShowDialog(m->formOptions, 0.f, ShowDialogEffect::Fade);
}

void SchoolScreen::MainMenu() {
    LoadingScreen::LoadLevel("mainmenu", true);
}

void SchoolScreen::ShowStore() {
    if (Main* m = Main::main()) m->ShowInAppPurchase();
}

void SchoolScreen::ShowGameCompleted() {
    LoadingScreen::LoadLevel("credits", true);
}

}  // namespace mw
