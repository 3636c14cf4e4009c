// Gravity: straight falls, jumps over hidden cells, diagonal slides and which cells may receive them.
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "platform/Log.h"

namespace mw {
namespace {

using test::LevelFixture;
using test::TestWorld;

struct FallCase {
    const char* name;
    std::vector<std::string> rows;
    std::vector<std::pair<int, int>> spawns;  // spawn cells kept (they do not refill)
    std::vector<std::string> expected;        // TestWorld::Picture() cut to the fixture's width
};
void PrintTo(const FallCase& c, std::ostream* os) {
    *os << c.name;
}

class Falls : public ::testing::TestWithParam<FallCase> {};

TEST_P(Falls, BoardSettlesAsTheRulesSay) {
    const FallCase& f = GetParam();
    TestWorld w;
    LevelFixture level(f.rows);
    level.colours = {"token1", "token2", "token3", "token4", "token5", "token6", "token7", "token8"};
    ASSERT_TRUE(w.Load(level));
    Board& b = *w.board();
    b.SpawnActive = false;  // no refill: only the fixture's tokens move
    for (BoardTab* t : b.Tabs.All())
        t->Spawn = false;
    for (auto [c, r] : f.spawns)
        w.Cell(c, r)->Spawn = true;
    ASSERT_TRUE(w.Settle());
    std::vector<std::string> got;
    for (size_t r = 0; r < f.expected.size(); ++r)
        got.push_back(w.Picture()[r].substr(0, f.expected[r].size()));
    EXPECT_EQ(got, f.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Falls,
    ::testing::Values(
        FallCase{"StraightDownAsFarAsItCan", {"1", "e", "e", "e"}, {}, {".", ".", ".", "1"}},
        FallCase{"PlainTokenStopsAboveAHiddenCell", {"1", "#", "e"}, {}, {"1", " ", "."}},
        FallCase{"LevelItemJumpsOneHiddenCell", {"L", "#", "e", "1"}, {}, {".", " ", "L", "1"}},
        FallCase{"LevelItemJumpsFourHiddenCells",
                 {"L", "#", "#", "#", "#", "e", "1"},
                 {},
                 {".", " ", " ", " ", " ", "L", "1"}},
        FallCase{"FiveHiddenCellsStopALevelItem",
                 {"L", "#", "#", "#", "#", "#", "e"},
                 {},
                 {"L", " ", " ", " ", " ", " ", "."}},
        FallCase{"KeyJumpsHiddenCells", {"K", "#", "#", "e", "1"}, {}, {".", " ", " ", "K", "1"}},
        FallCase{"ObstaclesDoNotFall", {"RGIM", "eeee"}, {}, {"RGIM", "...."}},
        FallCase{"SlidesLeftFirst", {"G1G", "eRe"}, {}, {"G.G", "1R."}},
        FallCase{"SlidesRightWhenTheLeftCellIsFedBySpawn", {"e1G", "eRe"}, {{1, 1}}, {"..G", ".R1"}},
        FallCase{"TopRowCellWithoutSpawnReceives", {"21G", "eRG", "eGG"}, {}, {"..G", "1RG", "2GG"}},
        FallCase{"SlideIntoACellUnderAHiddenCell", {"#1#", "eRe"}, {}, {" . ", "1R."}},
        FallCase{"SlidThenFallsOnAtTheNextTick", {"G1", "eR", "eG"}, {}, {"G.", ".R", "1G"}}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(Gravity, DiagonalReceiverRules) {
    // Straight above the receiver decides: an obstacle, a hidden cell or nothing but a spawn cell.
    // Checked before any frame, while the loaded tokens are still appearing.
    TestWorld w;
    ASSERT_TRUE(w.Load(LevelFixture{{"R#e1", "eeee"}}));
    Board& b = *w.board();
    for (BoardTab* t : b.Tabs.All())
        t->Spawn = false;
    EXPECT_TRUE(w.Cell(1, 2)->PodeReceberEscorrendoLaterais()) << "under a rock";
    EXPECT_TRUE(w.Cell(2, 2)->PodeReceberEscorrendoLaterais()) << "under a hidden cell";
    EXPECT_FALSE(w.Cell(4, 2)->PodeReceberEscorrendoLaterais())
        << "under a free token, even one still appearing";
    EXPECT_TRUE(w.Cell(3, 2)->PodeReceberEscorrendoLaterais()) << "nothing above: the hidden outer ring";
    w.Cell(3, 1)->Spawn = true;
    EXPECT_FALSE(w.Cell(3, 2)->PodeReceberEscorrendoLaterais()) << "a spawn cell feeds it";
    EXPECT_FALSE(w.Cell(2, 1)->PodeReceberEscorrendoLaterais()) << "a hidden cell never receives";
    w.TokenAt(4, 1)->SetBlocked("test");
    EXPECT_FALSE(w.Cell(4, 2)->PodeReceberEscorrendoLaterais()) << "under a blocked token";
}

// A cell that names a token living in another cell is a broken board, and gravity would shuttle that
// token between two cells for ever. The pass still ends within its bound and says why.
// The watcher skips its gravity scans while no cell can take a falling token: a cell that opens on a
// board at rest must still be filled at the next tick.
TEST(Gravity, ACellOpeningOnABoardAtRestIsFilled) {
    struct Row {
        const char* name;
        void (*close)(TestWorld& w);  // leaves the bottom cell unable to take the token above it
        void (*open)(TestWorld& w);
    };
    const Row rows[] = {
        {"fall block lifted",
         [](TestWorld& w) {
             w.TokenAt(1, 3)->Extermina();
             w.Cell(1, 3)->FallBlockedTickCount = 1e6f;
         },
         [](TestWorld& w) { w.Cell(1, 3)->FallBlockedTickCount = 0; }},
        {"token under it taken away", [](TestWorld&) {}, [](TestWorld& w) { w.TokenAt(1, 3)->Extermina(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TestWorld w;
        ASSERT_TRUE(w.Load(LevelFixture{{"1", "2", "3"}}));
        Board& b = *w.board();
        b.SpawnActive = false;
        for (BoardTab* t : b.Tabs.All())
            t->Spawn = false;
        ASSERT_TRUE(w.Settle());
        const Token* top = w.TokenAt(1, 2);
        ASSERT_NE(top, nullptr);
        row.close(w);
        w.Seconds(1);
        ASSERT_TRUE(w.Settle());
        EXPECT_EQ(w.TokenAt(1, 2), top) << "moved with nowhere to go";
        row.open(w);
        w.Seconds(1);
        ASSERT_TRUE(w.Settle());
        EXPECT_EQ(w.TokenAt(1, 3), top) << "did not fall into the opened cell";
    }
}

// The pass goes through the columns right to left: when the 3 slides out, the 1 on its left takes
// the cell it left in that same pass, before the 2 on its right is asked again.
TEST(Gravity, ACellLeftBySlidingIsTakenInTheSamePass) {
    TestWorld w;
    ASSERT_TRUE(w.Load(LevelFixture{{"1R2", "R3R", "RR4"}}));
    Board& b = *w.board();
    b.SpawnActive = false;
    for (BoardTab* t : b.Tabs.All())
        t->Spawn = false;
    ASSERT_TRUE(w.Settle());
    w.TokenAt(3, 3)->Extermina();
    ASSERT_TRUE(w.Settle());
    std::vector<std::string> got;
    for (int r = 0; r < 3; ++r)
        got.push_back(w.Picture()[static_cast<size_t>(r)].substr(0, 3));
    EXPECT_EQ(got, (std::vector<std::string>{".R2", "R1R", "RR3"}));
}

TEST(Gravity, ACellAndATokenThatDisagreeCannotHoldTheFrame) {
    TestWorld w;
    ASSERT_TRUE(w.Load(LevelFixture{{".", ".", ".", "."}}));
    Board& b = *w.board();
    b.SpawnActive = false;
    ASSERT_TRUE(w.Settle());
    w.TokenAt(1, 2)->Extermina();
    w.Cell(1, 1)->_token = w.TokenAt(1, 4);  // the stale name a lost token once left behind
    LogCapture log;
    b.VerificaQuedas();
    EXPECT_TRUE(log.Contains("did not settle")) << "the pass ended without finding the fault";
}

}  // namespace
}  // namespace mw
