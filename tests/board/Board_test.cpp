// Building a board from a level: the fixed grid, spawn cells, the fill without lines, borders, save/load.
#include <gtest/gtest.h>

#include <limits>

#include "TestWorld.h"
#include "board/BoardSaveLoad.h"
#include "platform/Log.h"
#include "tokens/Pictures.h"

namespace mw {
namespace {

using test::LevelFixture;
using test::TestWorld;

// Loads boards from painted rows or level text and checks what exists before play begins: cells,
// spawn points, colours, edge pieces and saved records. Many tests look at the board straight
// after Load, because running frames would let tokens fall or refill and hide the starting state.
// HasLineOfThree reads the painted picture of the board, so the fill is judged apart from the
// game's own match search. The last group works out what remains of a level's limits on
// completion.
bool HasLineOfThree(const std::vector<std::string>& pic) {
    for (size_t r = 0; r < pic.size(); ++r) {
        for (size_t c = 0; c < pic[r].size(); ++c) {
            const char ch = pic[r][c];
            // Digits stand for colours. Other signs, such as those for holes and special pieces,
            // may repeat without making a line.
            if (ch < '0' || ch > '9') continue;
            // Looking right and down is enough, since a line is found from its leftmost or topmost
            // cell. Adding 2 to the index, instead of taking 2 from the unsigned size, keeps very
            // short rows from wrapping round.
            if (c + 2 < pic[r].size() && pic[r][c + 1] == ch && pic[r][c + 2] == ch) return true;
            if (r + 2 < pic.size() && pic[r + 1][c] == ch && pic[r + 2][c] == ch) return true;
        }
    }
    return false;
}

// The file asks for 5 columns, 30 rows and cells of 10 by 99, and lists a cell in column 12. Fixed
// sizes make that cell valid; cells that are not listed exist but stay hidden.
TEST(BoardBuild, GridIsFourteenByElevenOfSeventyFiveWhateverTheFileSays) {
    TestWorld w;
    ASSERT_TRUE(w.Load(R"({"Info": {"AvailableTokens": ["token1","token2","token3"], "TotalColunas": 5,
        "TotalLinhas": 30, "TabWidth": 10, "TabHeight": 99}, "Objetives": {"Token1": {"Qtde": 5}},
        "BoardTabs": [{"Coluna": 1, "Linha": 1}, {"Coluna": 12, "Linha": 9}]})"));
    Board& b = *w.board();
    EXPECT_EQ(b.Tabs.Colunas(), 14);
    EXPECT_EQ(b.Tabs.Linhas(), 11);
    EXPECT_EQ(b.Info.TabWidth, 75);
    EXPECT_EQ(b.Info.TabHeight, 75);
    // Column 3 at a width of 75 gives x = 225; the file's width of 10 would have given 30.
    EXPECT_EQ(w.Cell(3, 4)->gameObject()->localPosition, Vec3(225, 675, 1));
    EXPECT_TRUE(w.Cell(1, 1)->Visible());
    EXPECT_TRUE(w.Cell(12, 9)->Visible());
    EXPECT_FALSE(w.Cell(5, 5)->Visible());
}

// Columns 0 and 13 and rows 0 and 10 surround the playable area of 12 by 9 cells. The samples are
// a corner and one cell from the right, bottom and left sides.
TEST(BoardBuild, OuterRingNeverBecomesVisibleEvenThroughSpawnToken) {
    TestWorld w;
    ASSERT_TRUE(w.Load(LevelFixture{{"..."}}));
    for (auto [c, r] : {std::pair{0, 0}, std::pair{13, 4}, std::pair{5, 10}, std::pair{0, 5}}) {
        BoardTab* t = w.Cell(c, r);
        t->SpawnToken(false, TipoToken::Token);
        EXPECT_FALSE(t->Visible()) << c << "," << r;
        EXPECT_FALSE(t->CanBeEdited());
    }
}

struct BoardFillCase {
    const char* name;
    LevelFixture level;
};
void PrintTo(const BoardFillCase& c, std::ostream* os) {
    *os << c.name;
}

class FillWithoutLines : public ::testing::TestWithParam<BoardFillCase> {};

TEST_P(FillWithoutLines, NoThreeOfAColourAfterTheStart) {
    // The fill is random, so one lucky start proves little. Fixed seeds make a failure repeatable,
    // and the message names the seed to use.
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        TestWorld w(seed);
        ASSERT_TRUE(w.Load(GetParam().level));
        EXPECT_FALSE(HasLineOfThree(w.Picture())) << "seed " << seed << "\n"
                                                  << ::testing::PrintToString(w.Picture());
    }
}

// The full board covers all 108 playable cells. The stored case starts with three runs in its top
// row and one down its first column, so loading must change given colours too. The last case has
// gaps inside its rows.
INSTANTIATE_TEST_SUITE_P(
    Cases, FillWithoutLines,
    ::testing::Values(
        BoardFillCase{"FullBoard", LevelFixture{{"............", "............", "............",
                                                 "............", "............", "............",
                                                 "............", "............", "............"}}},
        BoardFillCase{"StoredLinesAreBrokenToo",
                      LevelFixture{{"111222333...", "1.........1.", "1.........1.", "444.....555."}}},
        BoardFillCase{"AroundHoles", LevelFixture{{"..#..#..", "........", "...##...", "........"}}}),
    [](const auto& i) { return std::string(i.param.name); });

// With a single colour, two full rows of six cannot avoid lines. The fill must therefore stop
// trying, start the level anyway and leave a message in the log.
TEST(BoardBuild, OneColourLevelStartsWithoutHangingAndSaysWhy) {
    // The capture starts before the level is loaded, because the message is written during
    // loading.
    LogCapture log;
    TestWorld w;
    ASSERT_TRUE(w.Load(LevelFixture{{"......", "......"}, {"token4"}}));
    EXPECT_EQ(w.board()->Status, BoardStatus::bsPlaying);
    EXPECT_TRUE(log.Contains("too few colours"));
}

// The empty cell is the top one of its column, so it is also the spawn cell. Spawning stays on
// here, unlike in tests that need a still board.
TEST(BoardBuild, EmptyAtStartCellStaysEmptyUntilTheRefillReachesIt) {
    TestWorld w;
    ASSERT_TRUE(w.Load(LevelFixture{{"1e3", "213", "321"}}));
    EXPECT_FALSE(w.Cell(2, 1)->TemAlgo());
    EXPECT_TRUE(w.Cell(2, 1)->Spawn);
    w.Frames(2);
    EXPECT_TRUE(w.Cell(2, 1)->TemAlgo()) << "the spawn cell refills in the first fixed step";
}

struct SpawnCase {
    const char* name;
    std::vector<std::string> rows;
    std::vector<std::pair<int, int>> spawns;  // the spawn cells expected
};
void PrintTo(const SpawnCase& c, std::ostream* os) {
    *os << c.name;
}

class SpawnChoice : public ::testing::TestWithParam<SpawnCase> {};

TEST_P(SpawnChoice, TopmostVisibleCellOfEachColumnUnlessNoSpawn) {
    TestWorld w;
    ASSERT_TRUE(w.Load(LevelFixture{GetParam().rows}));
    std::vector<std::pair<int, int>> found;
    // The scan covers the whole grid with its outer ring, so a spawn cell in a wrong place fails
    // too. It goes column by column, and the expected lists must be in that order.
    for (int c = 0; c < 14; ++c)
        for (int r = 0; r < 11; ++r)
            if (w.Cell(c, r)->Spawn) found.emplace_back(c, r);
    EXPECT_EQ(found, GetParam().spawns);
}

// A hole on top moves the spawn cell down to row 2, as in columns 1 and 3 of the second case. A
// cell marked n on top does not pass the role on: its column gets no spawn cell at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpawnChoice,
    ::testing::Values(SpawnCase{"TopRow", {"...", "..."}, {{1, 1}, {2, 1}, {3, 1}}},
                      SpawnCase{"LowerStart", {"#.#", "...", "..."}, {{1, 2}, {2, 1}, {3, 2}}},
                      SpawnCase{"NoSpawnOnTopLeavesColumnWithout", {"n..", "...", "..."}, {{2, 1}, {3, 1}}},
                      SpawnCase{
                          "NoSpawnBelowTopIsIrrelevant", {"...", "n..", "..."}, {{1, 1}, {2, 1}, {3, 1}}}),
    [](const auto& i) { return std::string(i.param.name); });

struct BorderCase {
    const char* name;
    std::vector<std::string> rows;
    int c, r;  // the empty cell looked at
    const char* border1;
    const char* border2;
};
void PrintTo(const BorderCase& c, std::ostream* os) {
    *os << c.name;
}

class Borders : public ::testing::TestWithParam<BorderCase> {};

// Checks the chosen piece at three stages: the names worked out from the neighbours, the cell's
// sprite state, and the picture that is really drawn.
TEST_P(Borders, EmptyCellTakesItsEdgePieces) {
    TestWorld w;
    ASSERT_TRUE(w.Load(LevelFixture{GetParam().rows}));
    const BoardTab* t = w.Cell(GetParam().c, GetParam().r);
    EXPECT_EQ(t->Border1(), GetParam().border1);
    EXPECT_EQ(t->Border2(), GetParam().border2);
    // The piece is the tile picture of a cell outside the board, and it must be drawn there.
    const bool piece = !std::string(GetParam().border1).empty();
    EXPECT_EQ(t->TabSprite.shown, piece);
    if (piece) {
        EXPECT_EQ(t->TabSprite.name, GetParam().border1);
    }
    // What is drawn follows once a frame is drawn.
    w.Frames(1);
    // The drawn sprite is brought up to date here, so reading it earlier could show an older
    // picture.
    w.GetEngine().PrepareDraw();
    ASSERT_NE(t->TabSprite.sprite, nullptr);
    EXPECT_EQ(PictureShown(t->TabSprite.sprite), piece);
    if (piece) {
        EXPECT_EQ(PictureName(t->TabSprite.sprite), GetParam().border1);
    }
}

// The visible neighbours decide the piece: b1 for one above, b2 below, b3 right and b4 left. Two
// opposite sides use both names, as b1 with b2, while left and below share the single piece b12.
// Touching at a corner gives no edge. Cells of the outer ring take pieces too, as (1, 0) does
// above the top row.
INSTANTIATE_TEST_SUITE_P(
    Cases, Borders,
    ::testing::Values(BorderCase{"HoleInTheMiddle", {"...", ".#.", "..."}, 2, 2, "b9", ""},
                      BorderCase{"AboveAndBelowOnly", {"#.#", "###", "#.#"}, 2, 2, "b1", "b2"},
                      BorderCase{"AboveOnly", {".", "#"}, 1, 2, "b1", ""},
                      BorderCase{"BelowOnly", {"#", "."}, 1, 1, "b2", ""},
                      BorderCase{"LeftAndRightOnly", {".#."}, 2, 1, "b4", "b3"},
                      BorderCase{"RightOnly", {"#."}, 1, 1, "b3", ""},
                      BorderCase{"LeftAndBelow", {".#", ".."}, 2, 1, "b12", ""},
                      BorderCase{"RingAboveTheTopRow", {"."}, 1, 0, "b2", ""},
                      BorderCase{"DiagonalOnlyGetsNoEdge", {".#", "##"}, 2, 2, "", ""}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(BoardBuild, OuterCornerOfASingleCellBoard) {
    TestWorld w;
    ASSERT_TRUE(w.Load(LevelFixture{{"."}}));
    // The cell below-left of the lone cell (0, 2) sees "b4"? No: its corner is where the left edge
    // (0, 1) "b3" and the bottom edge (1, 2) "b1" meet.
    EXPECT_EQ(w.Cell(0, 1)->Border1(), "b3");
    EXPECT_EQ(w.Cell(1, 2)->Border1(), "b1");
    // Any of the four corner flags will do: the test requires that a corner is drawn in this cell,
    // not which one.
    EXPECT_TRUE(w.Cell(0, 2)->Quina2() || w.Cell(0, 2)->Quina1() || w.Cell(0, 2)->Quina3() ||
                w.Cell(0, 2)->Quina4());
}

TEST(BoardBuild, SavingAndLoadingAgainGivesTheSameCellRecords) {
    // Trapped tokens without TokenFixo take a random colour on loading, so the fixture has none.
    std::string saved;
    size_t cells = 0;
    {
        TestWorld w;
        ASSERT_TRUE(w.Load(LevelFixture{{"1.R.", "eGn.", "#.3.", "..PL"}}));
        const BoardSaveLoad first(*w.board());
        saved = first.ToJsonText();
        // The rows have 4, 4, 3 and 4 visible cells, which makes 15.
        cells = first.BoardTabs.size();
        // Only Visible cells, column by column, rows down each column.
        ASSERT_EQ(cells, 15u);
        EXPECT_EQ(first.BoardTabs[0].Coluna, 1);
        EXPECT_EQ(first.BoardTabs[0].Linha, 1);
        EXPECT_EQ(first.BoardTabs[1].Linha, 2);
        EXPECT_EQ(first.BoardTabs[2].Linha, 4) << "the hidden cell (1, 3) is not written";
    }
    TestWorld w2;
    ASSERT_TRUE(w2.Load(saved));
    // Comparing the whole text covers every saved field at once. No frame runs in either world, so
    // the empty cell is not refilled and nothing falls between loading and saving.
    EXPECT_EQ(BoardSaveLoad(*w2.board()).ToJsonText(), saved);
}

struct BoardLimitCase {
    const char* name;
    int movementsLimit, timeLimit;  // as a level file may hold them
    int movements;
    float timePlaying;
    int movesLeft, secondsLeft;  // what the completion records
};
void PrintTo(const BoardLimitCase& c, std::ostream* os) {
    *os << c.name;
}

class LimitsAtCompletion : public ::testing::TestWithParam<BoardLimitCase> {};

// The moves and seconds left are worked out from the file's limits; the extremes an edited file
// can hold saturate instead of overflowing.
TEST_P(LimitsAtCompletion, GiveWhatIsLeftWithoutOverflow) {
    const BoardLimitCase& k = GetParam();
    TestWorld w;
    ASSERT_TRUE(w.Load(LevelFixture{{"..."}}));
    Board& b = *w.board();
    b.Info.MovementsLimit = k.movementsLimit;
    b.Info.TimeLimit = k.timeLimit;
    b.Statistics.Movements = k.movements;
    b.Statistics.TimePlaying = k.timePlaying;
    // Called directly, so the results depend on the four values set above and not on a level
    // played to its end.
    b.JustCompletedEvents();
    EXPECT_EQ(b.Statistics.MovementsLeftOnLevelCompleted, k.movesLeft);
    EXPECT_EQ(b.Statistics.TimeLeftOnLevelCompleted, k.secondsLeft);
    // The live count must agree with the recorded one, so it has to saturate in the same way.
    EXPECT_EQ(b.MovementsLeft(), k.movesLeft);
}

constexpr int kMin = std::numeric_limits<int>::min();
constexpr int kMax = std::numeric_limits<int>::max();

// In the ordinary case 30 - 12 leaves 18 moves, and the 39.3 s remaining are recorded as 40.
// Taking 3 from the smallest int would overflow, so it stays there. The largest int has no exact
// float value and rounds up to 2147483648, so a time worked out in float must be limited before it
// becomes an int again.
INSTANTIATE_TEST_SUITE_P(
    Limits, LimitsAtCompletion,
    ::testing::Values(BoardLimitCase{"Ordinary", 30, 60, 12, 20.7f, 18, 40},
                      BoardLimitCase{"NegativeExtremes", kMin, kMin, 3, 5.0f, kMin, kMin},
                      BoardLimitCase{"PositiveExtremes", kMax, kMax, 0, 0.0f, kMax, kMax}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace mw
