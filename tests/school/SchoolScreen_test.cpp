// The school map's progress: which story plays at which point, the item groups opened on the way (and
// opened once), the item conversations, the ending and the credits, the interstitial's count.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/GameWorld.h"
#include "app/PlayerSaveData.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Input.h"
#include "platform/TempFolder.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UIRect.h"
#include "school/LevelButton.h"
#include "school/MapDialog.h"
#include "school/SchoolItems.h"
#include "school/SchoolScreen.h"
#include "ui/ArrowHelp.h"

namespace mw::test {
namespace {

using testing_support::TempFolder;

// A profile as the save holds it.
struct Progress {
    // The defaults describe a new player, so a case lists only the leading values it needs.
    Progress(int unlockedLevel = 1, int selectedLevel = 1, std::vector<std::string> storiesSeen = {},
             bool gameEnded = false, bool allBought = false, std::vector<std::string> itemsBought = {})
        : unlocked(unlockedLevel),
          level(selectedLevel),
          seen(std::move(storiesSeen)),
          ending(gameEnded),
          everythingBought(allBought),
          bought(std::move(itemsBought)) {}
    // May be 101, one past the last level, once level 100 is done; `level` stays at 100 then.
    int unlocked;
    int level;
    std::vector<std::string> seen;
    bool ending;
    bool everythingBought;
    std::vector<std::string> bought;  // items bought (variant 1), the others open and not bought
};

// Writes a save with one player, which GameWorld then loads as it would a real one. Help is
// switched off in it.
void WriteSave(const std::string& folder, const Progress& p) {
    nlohmann::json items = nlohmann::json::array();
    for (const SchoolItemInfo& info : SchoolItemCatalogue()) {
        const bool bought =
            p.everythingBought || std::find(p.bought.begin(), p.bought.end(), info.Name) != p.bought.end();
        // An item that is not bought gets no record, so whether it is locked follows from the
        // catalogue's default.
        if (p.everythingBought || bought)
            items.push_back({{"Item", info.Name}, {"Locked", false}, {"Bought", bought ? 1 : -1}});
    }
    const nlohmann::json profile = {{"Name", "Ada"},
                                    {"UnlockedLevel", p.unlocked},
                                    {"Level", p.level},
                                    {"Ending", p.ending},
                                    {"ShowHelp", false},
                                    {"SchoolItems", items},
                                    {"PlayerDialog", {{"Dialogs", p.seen}}}};
    // The extra pair of braces makes playerList an array holding one object; with one pair fewer
    // it would become an object itself.
    const nlohmann::json save = {{"playerList", {{{"SaveData", profile}}}}, {"ActivePlayerIndex", 0}};
    ASSERT_TRUE(Files::Write(Files::Join(folder, "save.sav"), save.dump()));
}

// The shipped assets with a hundred levels (copies of the first): the story runs to level 100 and past.
class SchoolMap : public testing::Test {
  protected:
    // Builds an assets folder of links: everything but "levels" points to the source assets, and
    // "levels" is a real folder in which each number links to level 001. Nothing is copied, and
    // the source folder is not written to.
    SchoolMap() {
        namespace fs = std::filesystem;
        fs::create_directories(save);
        fs::create_directories(fs::path(assets) / "levels");
        for (const fs::directory_entry& entry : fs::directory_iterator(MOONWICK_SOURCE_ASSETS))
            if (entry.path().filename() != "levels")
                fs::create_directory_symlink(entry.path(), fs::path(assets) / entry.path().filename());
        const fs::path first = fs::path(MOONWICK_SOURCE_ASSETS) / "levels" / "001.txt";
        for (int level = 1; level <= kLastLevel; ++level) {
            char name[16];
            // Three digits with leading zeros, so level 7 becomes "007.txt" and level 100
            // "100.txt".
            std::snprintf(name, sizeof name, "%03d.txt", level);
            fs::create_symlink(first, fs::path(assets) / "levels" / name);
        }
    }
    // The save has to be on disk before the GameWorld is made, since the world gets its player
    // from that folder.
    void Visit(const Progress& p) {
        WriteSave(save, p);
        world = std::make_unique<GameWorld>(save, assets);
        world->Start("school");
    }
    // Ask for the screen anew after each scene change instead of keeping the pointer, because a
    // reload replaces the screen.
    SchoolScreen* Screen() const { return SchoolScreen::instance; }
    // The conversation on screen, "" when none.
    std::string Story() const {
        // The screen can be missing, for example in the credits, so it is checked before its
        // dialog is used.
        const SchoolScreen* s = Screen();
        return s && s->MapDialog && MapDialog::ShowingDialog ? s->MapDialog->RunningTag() : "";
    }
    PlayerSaveData& Profile() { return *Main::main()->PlayerData(); }
    // An item without a record is judged by its catalogue default. The name must be in the
    // catalogue, as the found entry is used unchecked.
    bool Locked(const std::string& item) {
        return Profile().GetSchoolItem(item, FindSchoolItem(item)->DefaultUnlocked).Locked;
    }
    // Taking the names empties the list, so this counts the plays since the last call, whichever
    // sound that call asked for.
    int Heard(const std::string& sound) {
        const std::vector<std::string> names = world->GetPlatform().GetAudio().TakePlayedNames();
        return static_cast<int>(std::count(names.begin(), names.end(), sound));
    }

    // Declared before the paths made from it and before the world, so it is also destroyed last,
    // after the world that uses the folder.
    TempFolder folder;
    const std::string save = folder / "save";
    const std::string assets = folder / "assets";
    std::unique_ptr<GameWorld> world;
};

const std::vector<std::string> kIntroSeen{"dialog1", "dialog2"};
// All the stories tied to a level. With these heard, only the ending's stories and the item
// conversations can still be due.
const std::vector<std::string> kLevelStoriesSeen{"dialog1",  "dialog2",  "dialog9", "dialog19",
                                                 "dialog36", "dialog50", "dialog65"};

struct StoryCase {
    const char* name;
    Progress progress;
    const char* story;  // "" for none
};
void PrintTo(const StoryCase& c, std::ostream* os) {
    *os << c.name;
}

class StoryDue : public SchoolMap, public testing::WithParamInterface<StoryCase> {};

TEST_P(StoryDue, OnArrival) {
    // Two seconds are enough for a due story to start, so an empty result means that none was due.
    Visit(GetParam().progress);
    world->Seconds(2);
    EXPECT_EQ(Story(), GetParam().story);
}

// "EverythingBoughtAfterTheEnd" also fixes the order: neither the item conversations nor dialog26
// has been heard there, yet dialog101 comes first. A purchase's conversation carries the item's
// own name as its tag.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoryDue,
    testing::Values(
        StoryCase{"NewPlayer", {1, 1, {}}, "dialog1"}, StoryCase{"IntroHeard", {1, 1, {"dialog1"}}, ""},
        StoryCase{"ReachedLevel2", {2, 2, {"dialog1"}}, "dialog2"},
        StoryCase{"ReachedLevel9", {9, 9, kIntroSeen}, "dialog9"},
        // The level stories need the exact level: past it, only the group's catch-up.
        StoryCase{"PastLevel9WithoutItsStory", {12, 12, kIntroSeen}, ""},
        StoryCase{"ReachedLevel36", {36, 36, {"dialog1", "dialog2", "dialog9", "dialog19"}}, "dialog36"},
        StoryCase{"ReachedLevel65",
                  {65, 65, {"dialog1", "dialog2", "dialog9", "dialog19", "dialog36", "dialog50"}},
                  "dialog65"},
        StoryCase{"EndingWithItemsLeft", {101, 100, kLevelStoriesSeen, true}, "dialog26"},
        StoryCase{
            "EndingHeard",
            {101,
             100,
             {"dialog1", "dialog2", "dialog9", "dialog19", "dialog36", "dialog50", "dialog65", "dialog26"},
             true},
            ""},
        StoryCase{"EverythingBoughtAfterTheEnd", {101, 100, kLevelStoriesSeen, true, true}, "dialog101"},
        StoryCase{"AFirstPurchase", {3, 3, kIntroSeen, false, false, {"pumpkin"}}, "pumpkin"},
        StoryCase{"APurchaseAlreadyTalkedAbout",
                  {3, 3, {"dialog1", "dialog2", "pumpkin"}, false, false, {"pumpkin"}},
                  ""}),
    [](const testing::TestParamInfo<StoryCase>& p) { return std::string(p.param.name); });

// The catch-up: the groups whose level the selected level has passed open at once, each padlock once,
// though the record stays locked for the four seconds of its animation.
struct CatchUpCase {
    const char* name;
    int level;
    // A group opens only when the selected level is beyond its own: at 19 only level 9 has been
    // passed, which gives 1, and at 20 both 9 and 19, which gives 2.
    int groupsOpen;  // groups 1 … groupsOpen are open afterwards
};
void PrintTo(const CatchUpCase& c, std::ostream* os) {
    *os << c.name;
}

class CatchUp : public SchoolMap, public testing::WithParamInterface<CatchUpCase> {};

TEST_P(CatchUp, OpensTheGroupsPassed) {
    // The unlocked level is 70 in every case, so the differences can come only from the selected
    // level.
    Visit({70, GetParam().level, kLevelStoriesSeen});
    // Drops whatever was played up to here, so the count below covers only the six seconds that
    // follow.
    Heard("padlock_open");
    // Longer than the four seconds of the padlock's animation, after which the record says
    // unlocked.
    world->Seconds(6);
    int opened = 0;
    for (const SchoolItemInfo& info : SchoolItemCatalogue()) {
        // Items open from the start have no padlock to open and must not add to the expected
        // count.
        if (info.DefaultUnlocked) continue;
        const bool open = info.Group <= GetParam().groupsOpen;
        EXPECT_EQ(Locked(info.Name), !open) << info.Name;
        // One sound is expected for each item opened, not for each group.
        opened += open ? 1 : 0;
    }
    EXPECT_EQ(Heard("padlock_open"), opened) << "a padlock was opened more than once";
    EXPECT_EQ(Story(), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, CatchUp,
                         testing::Values(CatchUpCase{"AtLevel9", 9, 0}, CatchUpCase{"PastLevel9", 10, 1},
                                         CatchUpCase{"AtLevel19", 19, 1}, CatchUpCase{"PastLevel19", 20, 2},
                                         CatchUpCase{"PastLevel36", 37, 3}, CatchUpCase{"PastLevel50", 51, 4},
                                         CatchUpCase{"PastLevel65", 66, 5}),
                         [](const testing::TestParamInfo<CatchUpCase>& p) {
                             return std::string(p.param.name);
                         });

TEST_F(SchoolMap, TheIntroductionPlaysOnceAndPointsAtPlay) {
    Visit({1, 1, {}});
    world->Seconds(2);
    ASSERT_EQ(Story(), "dialog1");
    // Skipping counts as hearing the story: its tag must be in the profile afterwards, exactly
    // once.
    Screen()->MapDialog->SkipDialog();
    world->Seconds(1);
    EXPECT_TRUE(Screen()->ArrowPlay->gameObject()->ActiveSelf());
    EXPECT_EQ(Profile().PlayerDialog.Dialogs, std::vector<std::string>{"dialog1"});
    // A further wait on the same screen, long enough for the introduction to start again if it
    // were still due.
    world->Seconds(3);
    EXPECT_EQ(Story(), "") << "the introduction started again";
}

TEST_F(SchoolMap, TheLevelStoryOpensItsGroupWhenItEnds) {
    Visit({9, 9, kIntroSeen});
    world->Seconds(2);
    ASSERT_EQ(Story(), "dialog9");
    // Still locked while the story runs; the group opens only at its end.
    EXPECT_TRUE(Locked("skull"));
    Screen()->MapDialog->SkipDialog();
    // Covers the padlock's four seconds with one to spare.
    world->Seconds(5);
    EXPECT_FALSE(Locked("skull"));
    EXPECT_FALSE(Locked("hat"));
    // The hand belongs to a later group, so this story must leave it locked.
    EXPECT_TRUE(Locked("hand"));
}

TEST_F(SchoolMap, TheFinaleLeadsToTheCreditsOnce) {
    // The item names are added as heard, so no conversation about a purchase can play in place of
    // the finale or on the second arrival.
    std::vector<std::string> seen = kLevelStoriesSeen;
    for (const SchoolItemInfo& info : SchoolItemCatalogue())
        seen.push_back(info.Name);
    Visit({101, 100, seen, true, true});
    world->Seconds(2);
    ASSERT_EQ(Story(), "dialog101");
    Screen()->MapDialog->SkipDialog();
    ASSERT_TRUE(world->RunUntilScene("credits"));
    Main::main()->Save();
    Main::main()->Flush();
    // The call only asks for the scene; RunUntilScene then runs frames until it is there.
    LoadingScreen::LoadLevel("school", true);
    ASSERT_TRUE(world->RunUntilScene("school"));
    // If the finale were still due, it would start within this time and lead to the credits again,
    // so both the story and the scene are checked.
    world->Seconds(3);
    EXPECT_EQ(Story(), "");
    EXPECT_EQ(world->Scene(), "school");
}

TEST_F(SchoolMap, EveryFourthArrivalAsksForAnAdvertisement) {
    Visit({1, 1, {"dialog1"}});
    world->Frames(2);
    // The first arrival has already counted, so the list starts at 1. Four reloads follow, which
    // makes five arrivals in all.
    std::vector<int> counts{Profile().NeedShowAd};
    for (int i = 0; i < 4; ++i) {
        LoadingScreen::LoadLevel("school", true);
        ASSERT_TRUE(world->RunUntilScene("school"));
        world->Frames(2);
        counts.push_back(Profile().NeedShowAd);
    }
    // The fourth arrival sets the count back to 0 instead of raising it to 4, and the fifth starts
    // again at 1.
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 0, 1}));
}

}  // namespace
}  // namespace mw::test

namespace mw::test {
namespace {

// The map is taller than any window: the wheel and a drag scroll it towards the castle and back.
TEST_F(SchoolMap, TheWheelAndADragScrollTheMap) {
    Visit({1, 1, {"dialog1"}});
    world->Frames(2);
    Main::main()->BlockedUITickCount = 0.f;
    UIRect* map = Screen()->Map->content;
    // The content's lower edge on the canvas. It falls as the view moves up towards the castle, so
    // smaller values mean further up.
    const float start = map->CanvasRect().y;
    Input& in = world->GetEngine().GetInput();
    in.MouseMove({512, 400});
    in.MouseWheel({0, 3});
    world->Frames(2);
    const float wheeled = map->CanvasRect().y;
    EXPECT_LT(wheeled, start - 60.f) << "the wheel did not scroll towards the top";
    // The map follows the finger: pulled down, it shows what lies further up.
    in.MouseDown(0, {512, 540});
    // Moves the pointer from 540 down to 300 in six steps of 40, with a frame after each, so that
    // the drag is seen as a movement and not as one jump. Of these 240 units the map must follow
    // at least 150.
    for (int i = 1; i <= 6; ++i) {
        in.MouseMove({512, 540.f - 40.f * static_cast<float>(i)});
        world->Frames(1);
    }
    in.MouseUp(0, {512, 300});
    world->Frames(30);
    EXPECT_LT(map->CanvasRect().y, wheeled - 150.f) << "a drag did not carry the map";
}

// The owl is a picture among the map's pictures; a press on it still reaches it.
TEST_F(SchoolMap, APressOnTheOwlMakesItHoot) {
    Visit({1, 1, {"dialog1"}});
    world->Frames(2);
    GameObject* touch = nullptr;
    for (UIRect* r : world->GetEngine().FindComponents<UIRect>())
        if (r->gameObject()->name == "OwlTouch") touch = r->gameObject();
    ASSERT_NE(touch, nullptr);
    // The owl may lie outside the window when the map opens, and a press there would not reach it.
    Screen()->Map->CenterOn(touch->GetComponent<UIRect>()->CanvasRect().Center());
    world->Frames(1);
    Main::main()->BlockedUITickCount = 0.f;
    // Read again only after the frame that follows the scrolling, because centring has moved the
    // owl on the canvas.
    const Vec2 at = touch->GetComponent<UIRect>()->CanvasRect().Center();
    // The owl also hoots on its own now and then, so earlier hoots are dropped just before the
    // press.
    Heard("owl");
    Input& in = world->GetEngine().GetInput();
    in.MouseMove(at);
    in.MouseDown(0, at);
    world->Frames(1);
    in.MouseUp(0, at);
    world->Frames(1);
    EXPECT_EQ(Heard("owl"), 1);
}

// The map opens on the next level, and keeps it in view when the window changes shape (a wide window
// shows the map larger).
TEST_F(SchoolMap, TheNextLevelStaysInViewWhateverTheWindowsShape) {
    Visit({50, 50, kLevelStoriesSeen});
    world->Frames(2);
    auto nextLevelHeight = [] {
        // The parent's name is checked as well as the number, so only a button lying on the map
        // itself counts. If none is found, -1 makes the comparison fail.
        for (LevelButton* b : Engine::Current()->FindComponents<LevelButton>())
            if (b->Level == 50 && b->gameObject()->Parent()->name == "MapContent")
                return b->gameObject()->GetComponent<UIRect>()->CanvasRect().Center().y;
        return -1.f;
    };
    // 384 is the middle of the canvas's height, so the level must sit close to the centre.
    EXPECT_NEAR(nextLevelHeight(), 384.f, 40.f);
    world->GetEngine().SetScreenSize(1920, 1080);
    // Gives the layout time to take up the new window size before the button is measured again.
    world->Frames(2);
    EXPECT_NEAR(nextLevelHeight(), 384.f, 60.f) << "the wider map slid the next level away";
}

}  // namespace
}  // namespace mw::test
