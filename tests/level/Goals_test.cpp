// Level goals: the goal panel's entries, its count-down and done mark, ingredients, replays, completion.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "app/Dialog.h"
#include "app/PlayerSaveData.h"
#include "level/LevelObjective.h"
#include "level/LevelObjectives.h"
#include "level/ObjectiveCompleted.h"
#include "level/ProfileProgress.h"
#include "platform/Input.h"
#include "platform/Label.h"
#include "platform/Platform.h"
#include "platform/Pool.h"
#include "platform/Sprite.h"
#include "tokens/ActiveProfile.h"
#include "tokens/Pictures.h"
#include "tokens/TokenBoards.h"
#include "tokens/TokenServices.h"

namespace mw::test {
namespace {

// Keeps the panel's own order, so comparing the result with a list checks the order and the number
// of entries as well as their names.
std::vector<std::string> EntryNames(const LevelObjectives& panel) {
    std::vector<std::string> names;
    for (const LevelObjective* e : panel.Objectives)
        names.push_back(e->Name);
    return names;
}

TEST(Goals, ALevelWithoutGoalsIsCompleteAsSoonAsPlayStarts) {
    TestWorld w;
    LevelFixture f({"...", "..."});
    // A token goal of 0 gets no entry, which leaves the panel empty and the board's goals met from
    // the start.
    f.token1Goal = 0;
    f.movementsLimit = 0;  // no moves left to turn into bonus power-ups first
    Board* b = w.Load(f);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(LevelObjectives::instance, nullptr);
    EXPECT_TRUE(LevelObjectives::instance->Objectives.empty());
    EXPECT_TRUE(b->Objectives.Completed());
    // No move is made here. The board has to notice by itself, while time runs, that nothing is
    // left to do, then stop play and open the results.
    w.Seconds(3);
    EXPECT_FALSE(b->isPlaying());
    ASSERT_NE(b->formLevelCompleted, nullptr);
    EXPECT_TRUE(b->formLevelCompleted->gameObject()->ActiveSelf()) << "the results did not open";
    EXPECT_FALSE(LevelObjectives::instance->Banner->Enabled()) << "the banner shows through the results";
}

TEST(Goals, EntriesFollowTheirFixedOrderAndAGoalWithoutOneIsMet) {
    TestWorld w;
    LevelFixture f({"...", "..."});
    f.levelItems = {{"item_egg", 2}};
    std::string json = f.ToJson();
    const std::string goals = "\"Objetives\":{";
    // Splices two goals in right after the opening brace. The trailing comma relies on the fixture
    // having written at least one goal of its own behind it. If the key were not found, replace
    // would throw std::out_of_range. Rock goes in ahead of GoldTile on purpose for the check
    // below.
    json.replace(json.find(goals), goals.size(), goals + "\"Rock\":{\"Qtde\":3},\"GoldTile\":{\"Qtde\":1},");
    Board* b = w.Load(json);
    ASSERT_NE(b, nullptr);
    // The panel lists GoldTile before Rock although the JSON names them the other way round, so
    // the order does not come from the level file.
    EXPECT_EQ(EntryNames(*LevelObjectives::instance),
              (std::vector<std::string>{"Token1", "item_egg", "GoldTile", "Rock"}));
    EXPECT_EQ(b->Objectives.GoldTile.GoldValue, 2);
    EXPECT_EQ(b->Objectives.Rock.Gold(), 3);
    EXPECT_TRUE(b->Objectives.Imp.Completed()) << "no entry, so nothing to do";
    EXPECT_FALSE(b->Objectives.Imp.ExistsAndNotCompleted());
    EXPECT_FALSE(b->Objectives.Rock.Completed());
}

// The stored count is 0 and the rows hold two L cells, so the entry must ask for 0 + 2 = 2. Both
// the item's Qtde and the Value the entry counts down from have to show it.
TEST(Ingredients, PlacedItemsAddToTheStoredCount) {
    TestWorld w;
    LevelFixture f({"L.L", "..."});
    f.levelItems = {{"item_egg", 0}};
    Board* b = w.Load(f);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(LevelObjectives::instance->Objectives.size(), 2u);  // the token goal and the egg
    const LevelObjective* egg = LevelObjectives::instance->Objectives[1];
    EXPECT_EQ(egg->ObjectiveType, ObjectiveType::LevelItem);
    EXPECT_EQ(egg->ObjectiveItem->Qtde, 2);
    EXPECT_FLOAT_EQ(egg->Value, 2);
    // Finds are matched by name: the egg raises the count to 1 of 2, while the feather is no goal
    // of this level and must leave the egg's count alone.
    LevelObjectives::instance->CrystalFound("item_egg");
    LevelObjectives::instance->CrystalFound("item_feather");
    EXPECT_EQ(egg->ObjectiveItem->QtdeCompleted, 1);
    EXPECT_FALSE(b->LevelItems.Completed());
}

TEST(Ingredients, HoverShowsTheLocalizedHelpAndLeavingHidesIt) {
    TestWorld w;
    LevelFixture f({"...", "..."});
    f.levelItems = {{"item_egg", 2}};
    ASSERT_NE(w.Load(f), nullptr);
    LevelObjective* egg = nullptr;
    for (LevelObjective* e : LevelObjectives::instance->Objectives)
        if (e->Name == "item_egg") egg = e;
    ASSERT_NE(egg, nullptr);
    // The interface camera maps world units one to one onto the reference canvas.
    const Vec3 at = egg->gameObject()->Position();
    Input& in = w.GetEngine().GetInput();
    in.MouseMove({at.x, at.y});
    // Gives the bubble time to fade in fully, since its alpha is compared with 1 below.
    w.Frames(30);
    ASSERT_TRUE(egg->Help->ActiveInHierarchy());
    const std::string help = Platform::Get()->GetLocalization().Text("item_egg");
    // A text equal to its own key is taken as a missing translation. Without this check the
    // comparison with the bubble's text could pass on the bare key.
    EXPECT_NE(help, "item_egg") << "the shipped tables have no help for the egg";
    EXPECT_EQ(egg->HelpText->Text(), help);
    EXPECT_FLOAT_EQ(egg->HelpBubble->Alpha(), 1.0f);
    in.MouseMove({5, 5});
    w.Seconds(0.5);
    EXPECT_FALSE(egg->Help->ActiveSelf());
}

TEST(Ingredients, AReplayMergesThemIntoOneBagOfGold) {
    PlayerSaveData player;
    // The lambda holds a reference to the local player, so the seam must be reset before player
    // goes out of scope. One profile serves both worlds below, which is how the second load knows
    // of the first completion.
    ActiveProfileSeam = [&player] { return &player; };
    LevelFixture f({"L..", "..."});
    f.levelItems = {{"item_egg", 2}, {"item_feather", 2}};
    {
        TestWorld w;
        Board* b = w.Load(f);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(EntryNames(*LevelObjectives::instance),
                  (std::vector<std::string>{"Token1", "item_egg", "item_feather"}));
        // Writes the completion into the profile. This alone turns the second load of the same
        // fixture into a replay; the closing brace then ends the first world before the next one
        // is built.
        RecordLevelCompleted(b->Info.Level);
    }
    TestWorld w;
    Board* b = w.Load(f);
    ASSERT_NE(b, nullptr);
    const LevelObjectives& panel = *LevelObjectives::instance;
    ASSERT_EQ(EntryNames(panel), (std::vector<std::string>{"Token1", "bag_gold"}));
    EXPECT_EQ(panel.ChestObjective, panel.Objectives[1]);
    EXPECT_EQ(panel.ChestObjective->ObjectiveItem->Qtde, 5) << "2 + the placed egg, then 2 feathers";
    // The feathers' amount has moved into the first item, so their own is left at 0 and they are
    // not asked for twice.
    EXPECT_EQ(b->LevelItems.Items[1].Qtde, 0);
    // The placed egg changes its picture too, so the piece on the board matches the merged entry.
    // Cells are counted from 1, column first: (1, 1) is the L at the start of the first row.
    EXPECT_EQ(PictureName(w.TokenAt(1, 1)->ItemSprite), "bag_gold");
    ActiveProfileSeam = nullptr;
}

struct PlayedCase {
    const char* name;
    bool completedBefore;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in its
// messages instead of the raw bytes of the struct.
void PrintTo(const PlayedCase& c, std::ostream* os) {
    *os << c.name;
}

class LevelPlayed : public ::testing::TestWithParam<PlayedCase> {};

// Starting a level books it as played at once; a finish is still needed for the completion.
TEST_P(LevelPlayed, IsBookedWhenPlayStartsWithoutCompletingIt) {
    PlayerSaveData player;
    // Puts level 3 into the profile beforehand as completed; in the other case the profile starts
    // with no levels at all.
    if (GetParam().completedBefore) player.LevelInfo(3).SetCompleted();
    ActiveProfileSeam = [&player] { return &player; };
    {
        TestWorld w;
        std::string json = LevelFixture({"...", "..."}).ToJson();
        const std::string info = "\"Info\":{";
        json.replace(json.find(info), info.size(), info + "\"Level\":3,");
        Board* b = w.Load(json);
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->isPlaying());
        ASSERT_EQ(b->Info.Level, 3);
    }
    ActiveProfileSeam = nullptr;
    // One entry in both cases: a level the profile already knows is updated in place, not appended
    // a second time.
    ASSERT_EQ(player.Levels.size(), 1u);
    EXPECT_TRUE(player.Levels[0].Played);
    // Starting play must neither set the completed flag nor clear one earned before.
    EXPECT_EQ(player.Levels[0].Completed, GetParam().completedBefore);
}

INSTANTIATE_TEST_SUITE_P(Profiles, LevelPlayed,
                         ::testing::Values(PlayedCase{"FirstTime", false},
                                           PlayedCase{"CompletedBefore", true}),
                         [](const auto& i) { return std::string(i.param.name); });

struct GoalCountCase {
    const char* name;
    bool ingredient;
    bool expectScore;
};
void PrintTo(const GoalCountCase& c, std::ostream* os) {
    *os << c.name;
}

class EntryCount : public ::testing::TestWithParam<GoalCountCase> {};

// Step is called directly and the world's clock is left alone, so the value moves by exactly the
// time given here.
TEST_P(EntryCount, FallsTwentyASecondAndMarksDoneOnce) {
    const GoalCountCase& p = GetParam();
    TestWorld w;
    LevelFixture f({"...", "..."});
    f.token1Goal = 10;
    f.levelItems = {{"item_egg", 10}};
    Board* b = w.Load(f);
    ASSERT_NE(b, nullptr);
    LevelObjective* entry = LevelObjectives::instance->Objectives[p.ingredient ? 1 : 0];
    // A reference to the counter behind the entry: ingredients keep theirs in LevelItems, board
    // goals in Objectives. Writing 10 through it meets the goal at once, without a move, while the
    // entry still shows 10 and has to count down.
    int& done = p.ingredient ? b->LevelItems.Items[0].QtdeCompleted : b->Objectives.Token1.QtdeCompleted;
    // Discards the sounds of loading, so that the count at the end covers the entry alone.
    w.Sounds();
    done = 10;
    const int scoreBefore = b->Statistics.Score;
    for (int i = 0; i < 15; ++i) {
        entry->Step(1.0f / 60);  // a quarter second
        // The label shows the whole number counted down to at every step.
        ASSERT_EQ(entry->label->Text(), std::to_string(static_cast<int>(entry->Value))) << "step " << i;
    }
    // 15 steps of 1/60 s are 0.25 s; at 20 a second that takes off 5, so 10 has become 5. The
    // tolerance absorbs the rounding of the summed float steps.
    EXPECT_NEAR(entry->Value, 5, 0.01);
    EXPECT_FALSE(entry->Done());
    // Another 20 steps would take off about 6.7 from the remaining 5, so this also shows that the
    // value stops at 0 and does not go negative.
    for (int i = 0; i < 20; ++i)
        entry->Step(1.0f / 60);
    EXPECT_FLOAT_EQ(entry->Value, 0);
    EXPECT_TRUE(entry->Done());
    EXPECT_FALSE(entry->label->Enabled());
    EXPECT_TRUE(entry->Completed->Enabled());
    // One step beyond the end: the sound and the score below must not come a second time.
    entry->Step(1.0f / 60);
    const std::vector<std::string> sounds = w.Sounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sfx_task_completed"), 1);
    EXPECT_EQ(b->Statistics.Score - scoreBefore, p.expectScore ? 5000 : 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, EntryCount,
                         ::testing::Values(GoalCountCase{"BoardGoal", false, true},
                                           GoalCountCase{"Ingredient", true, false}),
                         [](const auto& i) { return std::string(i.param.name); });

// A stockBefore of -1 stands for a profile with no entry for the booster, which differs from an
// entry with 0 in stock.
struct BoosterCase {
    const char* name;
    int stockBefore;
    int stockAfter;
};
void PrintTo(const BoosterCase& c, std::ostream* os) {
    *os << c.name;
}

class LevelItemBooster : public ::testing::TestWithParam<BoosterCase> {};

// The grant lifts the stock to at least 1 and does not add to it: no entry or 0 becomes 1, while 5
// stays 5.
TEST_P(LevelItemBooster, UnlocksAndNeverLowersTheStock) {
    PlayerSaveData player;
    if (GetParam().stockBefore >= 0)
        player.PowerUp.push_back(PowerUpSave{LevelPowerUps::Hammer, false, GetParam().stockBefore});
    // GrantLevelItemBooster is passed the booster but no player; it reaches the profile through
    // this seam, so the seam has to be set first.
    ActiveProfileSeam = [&player] { return &player; };
    GrantLevelItemBooster(LevelPowerUps::Hammer);
    ActiveProfileSeam = nullptr;
    ASSERT_EQ(player.PowerUp.size(), 1u);
    EXPECT_TRUE(player.PowerUp[0].Unlocked);
    EXPECT_EQ(player.PowerUp[0].Qtde, GetParam().stockAfter);
}

INSTANTIATE_TEST_SUITE_P(Stocks, LevelItemBooster,
                         ::testing::Values(BoosterCase{"NoEntryYet", -1, 1}, BoosterCase{"NoneInStock", 0, 1},
                                           BoosterCase{"BoughtStockIsKept", 5, 5}),
                         [](const auto& i) { return std::string(i.param.name); });

struct BottomCase {
    const char* name;
    const char* item;
    bool chestSound;
};
void PrintTo(const BottomCase& c, std::ostream* os) {
    *os << c.name;
}

class ItemAtTheBottom : public ::testing::TestWithParam<BottomCase> {};

TEST_P(ItemAtTheBottom, IsCountedWhenItLeaves) {
    const BottomCase& p = GetParam();
    TestWorld w;
    LevelFixture f({"...", "..L"});
    f.levelItems = {{p.item, 0}};
    std::string json = f.ToJson();
    const std::string egg = "item_egg";
    // The search resumes behind the inserted name. In the Ingredient case the egg is replaced by
    // itself, so resuming at the same position would find it again for ever.
    for (size_t at = json.find(egg); at != std::string::npos; at = json.find(egg, at + std::strlen(p.item)))
        json.replace(at, egg.size(), p.item);
    Board* b = w.Load(json);
    ASSERT_NE(b, nullptr);
    b->SpawnActive = false;
    Token* item = w.TokenAt(3, 2);
    ASSERT_EQ(item->Info.TipoToken, TipoToken::LevelItem);
    w.Seconds(0.5);
    // Compares pointers, so the cell may be empty or already hold another token; what matters is
    // that this item has gone.
    EXPECT_NE(w.Cell(3, 2)->Token(), item) << "it leaves its cell for the panel";
    const std::vector<std::string> sounds = w.Sounds();
    EXPECT_TRUE(Played(sounds, "levelitem_found"));
    EXPECT_EQ(Played(sounds, "sfx_chest_open"), p.chestSound);
    // The item leaves its cell early but needs longer to finish its way; after this it must be
    // back in the pool and counted. The goal is 0 stored + 1 placed, so one item completes it.
    w.Seconds(3.5);
    EXPECT_FALSE(BoardItems().IsSpawned(item->gameObject()));
    EXPECT_EQ(b->LevelItems.Items[0].QtdeCompleted, 1);
    EXPECT_TRUE(b->LevelItems.Completed());
}

INSTANTIATE_TEST_SUITE_P(Items, ItemAtTheBottom,
                         ::testing::Values(BottomCase{"Ingredient", "item_egg", false},
                                           BottomCase{"Chest", "chest_closed", true}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace mw::test

namespace mw::test {
namespace {

// coins is the payment for the whole line: 2 chests bring 4000 and 5 bags 1000, which is 2000 and
// 200 apiece; other goals pay nothing.
struct ResultLineCase {
    const char* name;
    const char* item;
    int total;
    int coins;
};
void PrintTo(const ResultLineCase& c, std::ostream* os) {
    *os << c.name;
}

class ResultLine : public ::testing::TestWithParam<ResultLineCase> {};

TEST_P(ResultLine, ShowsTheTotalAndPaysForChestsAndBags) {
    const ResultLineCase& p = GetParam();
    PlayerSaveData player;
    ActiveProfileSeam = [&player] { return &player; };
    TestWorld w;
    ASSERT_NE(LoadPainted(w, {"123", "312"}), nullptr);
    ObjectiveCompleted* line = ObjectiveCompleted::Create(w.GetEngine(), nullptr);
    // The label and Total must carry p.total and not the 999 passed beside it. The gold is checked
    // before any time passes, so Show itself has to pay it.
    line->Show(p.item, 0.1f, p.total, 999, p.item);
    EXPECT_EQ(line->labelQtde->Text(), " x" + std::to_string(p.total));
    EXPECT_EQ(line->Total, p.total);
    EXPECT_EQ(player.Gold, p.coins);
    // The line grows to full size over time, whereas Hide below must bring the scale to 0 at once,
    // with no frame run in between.
    w.Seconds(0.5);
    EXPECT_FLOAT_EQ(line->gameObject()->localScale.x, 1);
    line->Hide();
    EXPECT_FLOAT_EQ(line->gameObject()->localScale.x, 0);
    ActiveProfileSeam = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Items, ResultLine,
                         ::testing::Values(ResultLineCase{"Chest", "chest_closed", 2, 4000},
                                           ResultLineCase{"BagOfGold", "bag_gold", 5, 1000},
                                           ResultLineCase{"OtherGoal", "rock_01", 3, 0}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace mw::test
