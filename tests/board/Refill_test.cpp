// Refill from spawn cells, when an ingredient is spawned instead of a token, and imp growth.
#include <gtest/gtest.h>

#include "TestWorld.h"

namespace mw {
namespace {

using test::LevelFixture;
using test::TestWorld;

struct LevelItemCase {
    const char* name;
    float lastLevelItem;  // Board::LastLevelItemTickCount
    int minSpawn;         // Board::SpawnLevelItemMinSpawn
    int maxLevelItems;
    int goal;         // how many "item_egg" the level file asks for beyond those on the board
    int completed;    // of which already collected
    bool oneOnBoard;  // an egg already lies on the board
    int wait;         // the spawn cell's SpawnLevelitemTickCount before its step
    bool expectItem;
};
void PrintTo(const LevelItemCase& c, std::ostream* os) {
    *os << c.name;
}

class LevelItemSpawn : public ::testing::TestWithParam<LevelItemCase> {};

TEST_P(LevelItemSpawn, SpawnCellChoosesAnIngredientOnlyWhenAllowed) {
    const LevelItemCase& p = GetParam();
    TestWorld w;
    LevelFixture level(p.oneOnBoard ? std::vector<std::string>{"..", "..", "#L"}
                                    : std::vector<std::string>{"..", ".."});
    level.maxLevelItems = p.maxLevelItems;
    level.levelItems = {{"item_egg", p.goal}};
    ASSERT_TRUE(w.Load(level));
    Board& b = *w.board();
    b.LevelItems.Items[0].QtdeCompleted = p.completed;
    w.Frames(2);
    BoardTab* spawn = w.Cell(1, 1);
    ASSERT_TRUE(spawn->Spawn);
    b.LastLevelItemTickCount = p.lastLevelItem;
    b.SpawnLevelItemMinSpawn = p.minSpawn;
    spawn->SpawnLevelitemTickCount = p.wait;
    spawn->Token()->Despawn();
    spawn->StepFixed(0.02f);
    ASSERT_TRUE(spawn->TemAlgo()) << "a spawn cell without a token is refilled in its fixed step";
    EXPECT_EQ(spawn->Token()->Info.TipoToken == TipoToken::LevelItem, p.expectItem);
    if (p.expectItem) {
        EXPECT_EQ(b.LastLevelItemTickCount, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelItemSpawn,
    ::testing::Values(LevelItemCase{"Allowed", 2.1f, 0, 4, 3, 0, false, 0, true},
                      LevelItemCase{"TooSoonAfterTheLastItem", 2.0f, 0, 4, 3, 0, false, 0, false},
                      LevelItemCase{"FewerThanFourTokensSpawned", 2.1f, 1, 4, 3, 0, false, 0, false},
                      LevelItemCase{"BoardHoldsTheMostItems", 2.1f, 0, 1, 3, 0, true, 0, false},
                      LevelItemCase{"GoalAlreadyMet", 2.1f, 0, 4, 3, 3, false, 0, false},
                      LevelItemCase{"MissingPiecesAllOnTheBoard", 2.1f, 0, 4, 1, 1, true, 0, false},
                      LevelItemCase{"OneMoreStillMissing", 2.1f, 0, 4, 3, 1, true, 0, true},
                      LevelItemCase{"SpawnCellStillWaiting", 2.1f, 0, 4, 3, 0, false, 2, false},
                      LevelItemCase{"WaitEndsThisStep", 2.1f, 0, 4, 3, 0, false, 1, true}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(Refill, EveryTokenSpawnedInPlayCountsTowardsTheFirstItem) {
    TestWorld w;
    ASSERT_TRUE(w.Load(LevelFixture{{"...", "..."}}));
    Board& b = *w.board();
    EXPECT_EQ(b.SpawnLevelItemMinSpawn, 4) << "the fill before play does not count";
    w.Cell(2, 1)->Token()->Despawn();
    w.Frames(2);
    EXPECT_TRUE(w.Cell(2, 1)->TemAlgo());
    EXPECT_EQ(b.SpawnLevelItemMinSpawn, 3);
}

// A spawn cell's wait re-arms on whichever step its count goes below zero, and that step depends on
// the frame timing; the colours the board refills with must not.
TEST(Refill, ColoursDoNotDependOnWhenASpawnCellsWaitReArms) {
    const LevelFixture level{{"....", "....", "...."}};
    std::vector<std::vector<std::string>> pictures;
    for (const int wait : {-1, 1000}) {
        TestWorld w;
        ASSERT_TRUE(w.Load(level));
        w.Frames(2);
        BoardTab* first = w.Cell(1, 1);
        ASSERT_TRUE(first->Spawn);
        first->SpawnLevelitemTickCount = wait;  // -1 re-arms it on the next step, 1000 not for long
        for (int r = 1; r <= 3; ++r) {
            for (int c = 2; c <= 4; ++c)
                w.Cell(c, r)->Token()->Despawn();
        }
        ASSERT_TRUE(w.Settle());
        pictures.push_back(w.Picture());
    }
    EXPECT_EQ(pictures[0], pictures[1]);
}

TEST(Refill, NoRefillWhileSpawnIsInactive) {
    TestWorld w;
    ASSERT_TRUE(w.Load(LevelFixture{{"...", "..."}}));
    w.board()->SpawnActive = false;
    w.Cell(2, 1)->Token()->Despawn();
    w.Seconds(1);
    EXPECT_FALSE(w.Cell(2, 1)->TemAlgo());
}

struct ImpCase {
    const char* name;
    std::vector<std::string> rows;
    int movementsToGrow;
    int impsAfter;
};
void PrintTo(const ImpCase& c, std::ostream* os) {
    *os << c.name;
}

class ImpGrowth : public ::testing::TestWithParam<ImpCase> {};

TEST_P(ImpGrowth, OneImpGrowsWhenMovesAndFreeTokensAllow) {
    const ImpCase& p = GetParam();
    TestWorld w;
    ASSERT_TRUE(w.Load(LevelFixture{p.rows}));
    Board& b = *w.board();
    w.Seconds(1);
    const int before = static_cast<int>(b.ImpList.size());
    b.MovementsToGrowImp = p.movementsToGrow;
    w.Seconds(1);
    EXPECT_EQ(static_cast<int>(b.ImpList.size()), p.impsAfter);
    // The counter is re-armed exactly when the growth was tried and succeeded or not.
    EXPECT_EQ(b.MovementsToGrowImp, p.impsAfter > before ? 2 : p.movementsToGrow);
}

INSTANTIATE_TEST_SUITE_P(Cases, ImpGrowth,
                         ::testing::Values(ImpCase{"GrowsAfterTheMoves", {"1212", "2I21", "1212"}, 0, 2},
                                           ImpCase{"WaitsForTheMoves", {"1212", "2I21", "1212"}, 1, 1},
                                           ImpCase{"TooFewFreeTokens", {"III", "I1I", "III"}, 0, 8}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace mw
