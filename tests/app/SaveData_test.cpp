// Save records: the file layout, old files, find-or-create entries, profile names, counters.
#include "app/SaveData.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "platform/Json.h"

namespace mw {
namespace {

// Exercises the save records in three ways: as JSON text through ToJson and FromJson, as live
// objects whose accessors add missing entries, and as counters that saturate instead of
// overflowing. A SaveData owns Players in playerList, and each Player holds a PlayerSaveData with
// the lists for levels, boosters and school items. The layout test compares the complete text, so
// a renamed, added or reordered key fails it. The loading tests then cover missing keys, large
// scores and counters out of range.
TEST(SaveDataJson, LayoutBaseFieldsFirstInDeclarationOrder) {
    SaveData data;
    Player& ann = data.playerList.emplace_back("Ann");
    // SetCompleted leaves Played alone: the expected text has Played false beside Completed true.
    ann.SaveData.LevelInfo(3).SetCompleted();
    // A new booster entry starts locked with no stock, so Add(2) gives Qtde 2 and leaves Unlocked
    // false. The enum is written as its number, here 2 for Hammer.
    ann.GetPowerUpSave(LevelPowerUps::Hammer).Add(2);
    ann.SaveData.GetSchoolItem("Desk", true);
    ann.SaveData.PlayerDialog.Dialogs.push_back("dialog26");
    EXPECT_EQ(
        ToJson(data),
        R"({"CustomCursor":true,"FullScreen":true,"MusicVolume":0.7,"SfxVolume":0.7,)"
        R"("ActivePlayerIndex":-1,"GameLanguage":"","playerList":[{"SaveData":{"Name":"Ann","Gold":0,)"
        R"("Diamond":0,"Score":0.0,"UnlockedLevel":1,"Level":1,"MapOffSet":2730.0,"Ending":false,)"
        R"("Levels":[{"Level":3,"Played":false,"Completed":true,"Movements":0,"Time":0}],)"
        R"("PowerUp":[{"PowerUp":2,"Unlocked":false,"Qtde":2}],"GoldCollected":[],)"
        R"("SchoolItems":[{"Item":"Desk","Locked":false,"Bought":-1}],"Help":[],)"
        R"("PlayerDialog":{"Dialogs":["dialog26"]},"ShowHelp":true,"ShowHint":true,"NeedShowAd":0,"Purchases":[]},)"
        R"("Ending":0}],"TermsPrivacyAccepted":false})");
}

TEST(SaveDataJson, FileWithoutNewerKeysKeepsTheirDefaults) {
    SaveData data;
    std::string error;
    ASSERT_TRUE(FromJson(R"({"MusicVolume":0.2,"playerList":[{"SaveData":{"Name":"Ann","Gold":5,)"
                         R"("SchoolItems":[{"Item":"Desk"}]}}]})",
                         data, &error))
        << error;
    ASSERT_EQ(data.playerList.size(), 1u);
    const PlayerSaveData& ann = data.playerList[0].SaveData;
    EXPECT_EQ(ann.Gold, 5);
    EXPECT_TRUE(ann.ShowHint);
    EXPECT_TRUE(ann.ShowHelp);
    EXPECT_EQ(ann.UnlockedLevel, 1);
    EXPECT_EQ(ann.MapOffSet, 2730.f);
    // The Desk object in the text has only its Item key, so defaults apply inside list elements
    // too: locked, and -1 for not bought.
    EXPECT_TRUE(ann.SchoolItems[0].Locked);
    EXPECT_EQ(ann.SchoolItems[0].Bought, -1);
    EXPECT_EQ(data.MusicVolume, 0.2f);
    EXPECT_EQ(data.SfxVolume, 0.7f);
    EXPECT_EQ(data.ActivePlayerIndex, -1);
    EXPECT_FALSE(data.TermsPrivacyAccepted);
}

TEST(SaveDataJson, RoundTripKeepsEveryProfile) {
    SaveData data;
    data.ActivePlayerIndex = 1;
    data.GameLanguage = "French";
    data.FullScreen = false;
    for (const char* name : {"Ann", "Bob"}) {
        // The reference is used only until the next emplace_back, so this loop does not depend on
        // playerList keeping its elements in place.
        Player& p = data.playerList.emplace_back(name);
        p.SaveData.AddGold(120);
        p.SaveData.Score = 4567.5f;
        p.SaveData.LevelInfo(1).Movements = 14;
        p.SaveData.Help.push_back("help-swap");
        p.SaveData.GoldCollected.push_back("1_4_5");
        p.GetPowerUpSave(LevelPowerUps::Lightning).Unlocked = true;
    }
    SaveData read;
    ASSERT_TRUE(FromJson(ToJson(data), read));
    // Comparing the two texts covers every field that ToJson writes without listing them. A field
    // missing from ToJson would go unnoticed here, which the layout test guards against for the
    // keys it spells out.
    EXPECT_EQ(ToJson(read), ToJson(data));
    EXPECT_EQ(read.playerList[1].SaveData.Name, "Bob");
    EXPECT_EQ(read.playerList[1].SaveData.PowerUp[0].PowerUp, LevelPowerUps::Lightning);
}

struct SaveScoreCase {
    const char* name;
    // Spliced into the JSON without quotes, so the rows can present both the fractional and the
    // integer form of a number.
    const char* written;  // the "Score" value as a file holds it
    double loaded;
};
void PrintTo(const SaveScoreCase& c, std::ostream* os) {
    *os << c.name;
}

class SavedScore : public ::testing::TestWithParam<SaveScoreCase> {};

// Scores past 2^24 keep every point through a booking and a save, and files written with the old
// float score still load.
TEST_P(SavedScore, LoadsAndKeepsEveryPointThroughASave) {
    const SaveScoreCase& c = GetParam();
    SaveData data;
    std::string error;
    ASSERT_TRUE(
        FromJson(std::string(R"({"playerList":[{"SaveData":{"Name":"Ann","Score":)") + c.written + "}}]}",
                 data, &error))
        << error;
    PlayerSaveData& ann = data.playerList[0].SaveData;
    EXPECT_EQ(ann.Score, c.loaded);
    // A float could not take this step: 16777216 + 1 rounds back to 16777216. A double holds each
    // whole number up to 2^53, so the row loaded as 16777216 must come back from the save as
    // 16777217.
    ann.Score += 1;
    SaveData read;
    ASSERT_TRUE(FromJson(ToJson(data), read, &error)) << error;
    EXPECT_EQ(read.playerList[0].SaveData.Score, c.loaded + 1);
}

// FarPastFloat is 2^40 + 3, where neighbouring floats lie 131072 apart, so any pass through float
// would lose the 3.
INSTANTIATE_TEST_SUITE_P(Scores, SavedScore,
                         ::testing::Values(SaveScoreCase{"OldFloatFile", "4567.5", 4567.5},
                                           SaveScoreCase{"OldWholeFloat", "16777216.0", 16777216.0},
                                           SaveScoreCase{"Integer", "16777217", 16777217.0},
                                           SaveScoreCase{"FarPastFloat", "1099511627779", 1099511627779.0}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(PlayerSaveData, FindOrCreateAddsOnceAndKeepsReferencesValid) {
    Player player("Ann");
    PlayerSaveData& save = player.SaveData;

    // The second argument sets the unlocked state of a newly created entry only. A later call with
    // the other value finds the entry and leaves Locked as it was.
    SchoolItemSave& desk = save.GetSchoolItem("Desk", true);
    EXPECT_FALSE(desk.Locked);
    EXPECT_EQ(desk.Bought, -1);
    // Addresses are compared, not contents, since an equal copy would hide writes that never reach
    // the record.
    EXPECT_EQ(&save.GetSchoolItem("Desk", false), &desk);
    EXPECT_FALSE(desk.Locked);  // the second call finds, it does not reset
    EXPECT_TRUE(save.GetSchoolItem("Lamp", false).Locked);

    LevelInfo& seven = save.LevelInfo(7);
    EXPECT_EQ(&save.LevelInfo(7), &seven);
    PowerUpSave& wand = player.GetPowerUpSave(LevelPowerUps::Wand);
    EXPECT_EQ(&player.GetPowerUpSave(LevelPowerUps::Wand), &wand);

    // Many more entries after the first: the references handed out earlier still point at them.
    for (int level = 8; level < 200; ++level)
        save.LevelInfo(level);
    for (int i = 0; i < 100; ++i)
        save.GetSchoolItem("Item" + std::to_string(i), false);
    player.GetPowerUpSave(LevelPowerUps::Whirlwind);
    player.GetPowerUpSave(LevelPowerUps::Hammer);
    player.GetPowerUpSave(LevelPowerUps::Lightning);
    // These writes go through references taken before the lists grew, and the checks read back
    // through fresh lookups. Storage that moved its elements while growing would leave the
    // references dangling.
    seven.SetPlayed();
    wand.Add(3);
    desk.Bought = 1;
    EXPECT_TRUE(save.LevelInfo(7).Played);
    EXPECT_EQ(player.GetPowerUpSave(LevelPowerUps::Wand).Qtde, 3);
    EXPECT_EQ(save.GetSchoolItem("Desk", false).Bought, 1);
    // Level 7 plus levels 8 to 199 makes 1 + 192 = 193. A repeated lookup that added a duplicate
    // would raise the count.
    EXPECT_EQ(save.Levels.size(), 193u);
    EXPECT_EQ(save.PowerUp.size(), 4u);
    // Desk, Lamp and the 100 numbered items.
    EXPECT_EQ(save.SchoolItems.size(), 102u);
}

TEST(PlayerSaveData, CurrentLevelInfoFollowsLevel) {
    Player player;
    // A new player starts with Level and UnlockedLevel at 1, so two calls bring both to 3.
    player.NextLevel();
    player.NextLevel();
    EXPECT_EQ(player.SaveData.Level, 3);
    EXPECT_EQ(player.SaveData.UnlockedLevel, 3);
    EXPECT_EQ(player.SaveData.CurrentLevelInfo().Level, 3);
    EXPECT_EQ(&player.SaveData.CurrentLevelInfo(), &player.SaveData.LevelInfo(3));
}

TEST(PlayerSaveData, BoughtEverything) {
    PlayerSaveData save;
    EXPECT_TRUE(save.BoughtEverything());  // never opened the store
    // Bought holds -1 until a purchase; 0 already counts as bought, so a test for a positive value
    // would be wrong.
    save.GetSchoolItem("Desk", true).Bought = 0;
    EXPECT_TRUE(save.BoughtEverything());
    // This new entry is unlocked but still has Bought at -1, and one such item is enough to turn
    // the answer false.
    save.GetSchoolItem("Lamp", true);
    EXPECT_FALSE(save.BoughtEverything());
}

TEST(BaseSaveData, TemPlayerIsExactAndCaseSensitive) {
    SaveData data;
    data.playerList.emplace_back("Merlin");
    EXPECT_TRUE(data.TemPlayer("Merlin"));
    EXPECT_FALSE(data.TemPlayer("merlin"));
    // Names are not trimmed before the comparison, so a trailing space makes a different name.
    EXPECT_FALSE(data.TemPlayer("Merlin "));
    EXPECT_FALSE(data.TemPlayer(""));
}

TEST(BaseSaveData, ValidActivePlayerIndex) {
    SaveData data;
    // With two players the valid indexes are 0 and 1. The loop also tries the values just outside:
    // -1, the default for no active player, and 2, equal to the size.
    data.playerList.resize(2);
    for (const auto& [index, valid] :
         std::vector<std::pair<int, bool>>{{-1, false}, {0, true}, {1, true}, {2, false}}) {
        data.ActivePlayerIndex = index;
        EXPECT_EQ(data.ValidActivePlayerIndex(), valid) << index;
    }
}

TEST(BaseSaveData, RestorePutsBackTheBackupAndAppliesIt) {
    SaveData data;
    data.FullScreen = true;
    data.MusicVolume = 0.3f;
    data.SfxVolume = 0.4f;
    data.Backup();
    data.FullScreen = false;
    data.MusicVolume = 1.f;
    data.SfxVolume = 0.f;
    // CustomCursor was never set before Backup, so the backup holds its default, true. No hook is
    // installed for it; only the field is checked.
    data.CustomCursor = false;

    std::vector<std::string> applied;
    SaveHooks hooks;
    // All three hooks append to one list, so the final comparison checks the values passed, the
    // order of the calls and that each hook ran once.
    hooks.SetFullScreen = [&](bool f) { applied.push_back(f ? "full" : "window"); };
    hooks.SetMusicVolume = [&](float v) { applied.push_back("music " + std::to_string(v)); };
    hooks.SetSFXVolume = [&](float v) { applied.push_back("sfx " + std::to_string(v)); };
    data.Restore(hooks);
    EXPECT_TRUE(data.FullScreen);
    EXPECT_TRUE(data.CustomCursor);
    EXPECT_EQ(data.MusicVolume, 0.3f);
    // The expected text is built from the same float literals with std::to_string, so both sides
    // format alike.
    EXPECT_EQ(applied, (std::vector<std::string>{"full", "music " + std::to_string(0.3f),
                                                 "sfx " + std::to_string(0.4f)}));
}

// Saturating counters: coins, diamonds and booster stock alike.
struct CounterCase {
    int start;
    int add;
    int expected;
};
void PrintTo(const CounterCase& c, std::ostream* os) {
    *os << c.start << " + " << c.add;
}

// Wraps one counter so that different record types can share the same cases. Each apply builds a
// new record, sets the start value, adds and returns the result, so no state passes between rows.
struct Counter {
    const char* name;
    std::function<int(int start, int add)> apply;
};
void PrintTo(const Counter& c, std::ostream* os) {
    *os << c.name;
}

// The tuple order must match the argument order of Combine below: the counter first, then the
// case.
class SaturatingCounters : public ::testing::TestWithParam<std::tuple<Counter, CounterCase>> {};

TEST_P(SaturatingCounters, StayWithinZeroAndIntMax) {
    const auto& [counter, c] = GetParam();
    EXPECT_EQ(counter.apply(c.start, c.add), c.expected) << counter.name << " " << c.start << " + " << c.add;
}

// Combine pairs 3 counters with 8 cases, giving 24 tests. INT_MAX - 1 plus INT_MAX does not fit in
// an int and must stop at INT_MAX, while 2 plus INT_MIN fits but is negative and must stop at 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaturatingCounters,
    ::testing::Combine(::testing::Values(Counter{"Gold",
                                                 [](int start, int add) {
                                                     PlayerSaveData s;
                                                     s.Gold = start;
                                                     s.AddGold(add);
                                                     return s.Gold;
                                                 }},
                                         Counter{"Diamond",
                                                 [](int start, int add) {
                                                     PlayerSaveData s;
                                                     s.Diamond = start;
                                                     s.AddDiamond(add);
                                                     return s.Diamond;
                                                 }},
                                         Counter{"Qtde",
                                                 [](int start, int add) {
                                                     PowerUpSave s;
                                                     s.Qtde = start;
                                                     s.Add(add);
                                                     return s.Qtde;
                                                 }}),
                       ::testing::Values(CounterCase{5, 3, 8}, CounterCase{5, -3, 2}, CounterCase{0, -1, 0},
                                         CounterCase{2, INT_MIN, 0}, CounterCase{INT_MAX, 1, INT_MAX},
                                         CounterCase{INT_MAX - 1, INT_MAX, INT_MAX},
                                         CounterCase{0, INT_MAX, INT_MAX},
                                         CounterCase{INT_MAX, -INT_MAX, 0})),
    [](const auto& row) {
        const Counter& counter = std::get<0>(row.param);
        const CounterCase& c = std::get<1>(row.param);
        // Test names cannot contain a minus sign, so -3 becomes "Minus3" and a full name reads
        // "Gold_5_AddMinus3". Widening to long long comes before the negation because -INT_MIN
        // does not fit in an int.
        auto number = [](int n) {
            const long long v = n;
            return (v < 0 ? "Minus" : "") + std::to_string(v < 0 ? -v : v);
        };
        return std::string(counter.name) + "_" + number(c.start) + "_Add" + number(c.add);
    });

TEST(SaveData, ClampCountersBringsLoadedValuesIntoRange) {
    SaveData data;
    // 3000000000 is above INT_MAX, 2147483647, yet loading must still succeed. The checks follow
    // ClampCounters, so they fix the final value and not which of the two steps caps it.
    ASSERT_TRUE(FromJson(R"({"playerList":[{"SaveData":{"Gold":-5,"Diamond":3000000000,)"
                         R"("PowerUp":[{"PowerUp":1,"Qtde":-2},{"PowerUp":2,"Qtde":7}]}}]})",
                         data));
    data.ClampCounters();
    const PlayerSaveData& s = data.playerList[0].SaveData;
    EXPECT_EQ(s.Gold, 0);
    EXPECT_EQ(s.Diamond, INT_MAX);
    EXPECT_EQ(s.PowerUp[0].Qtde, 0);
    // A value already in range passes through unchanged, and the clamp reaches each booster entry,
    // not just the first.
    EXPECT_EQ(s.PowerUp[1].Qtde, 7);
}

}  // namespace
}  // namespace mw
