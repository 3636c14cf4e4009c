// Mouse and touch gestures on the board: selection, tap-tap and drag swaps, swap-back, offsets.
#include <gtest/gtest.h>

#include <functional>

#include "TestWorld.h"
#include "board/BoardCamera.h"

namespace mw {
namespace {

using test::LevelFixture;
using test::TestWorld;

// No swap of two neighbours makes a line here, so every swap goes back.
const std::vector<std::string> kNoLines{"1234", "3412", "1234", "3412"};

// Starts each test on a fresh 4 by 4 board of kNoLines whose tokens can already be touched. The
// sounds heard while loading are read once and dropped, so a later w.Sounds() holds only what the
// test itself caused.
class BoardInput : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(w.Load(LevelFixture{kNoLines}));
        w.Seconds(1);  // the loaded tokens finish appearing before they can be touched
        w.Sounds();
    }
    Token* At(int c, int r) { return w.TokenAt(c, r); }
    TestWorld w;
};

// Column 0 can stand for no selection because the cells of kNoLines are counted from 1.
struct GestureCase {
    const char* name;
    std::function<void(TestWorld&)> gesture;
    std::pair<int, int> selected;  // the cell of TokenTouch1 afterwards; {0, 0} = none
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in place
// of its raw bytes.
void PrintTo(const GestureCase& c, std::ostream* os) {
    *os << c.name;
}

class Gestures : public BoardInput, public ::testing::WithParamInterface<GestureCase> {};

// The expected token is looked up before the gesture runs, so the check is on the very token that
// stood in the cell at the start. A gesture that swapped tokens by mistake could not pass by
// leaving another one there.
TEST_P(Gestures, LeaveTheExpectedSelection) {
    const auto [c, r] = GetParam().selected;
    Token* expected = c ? At(c, r) : nullptr;
    GetParam().gesture(w);
    EXPECT_EQ(w.board()->TokenTouch1, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Gestures,
    ::testing::Values(
        GestureCase{"TapSelects", [](TestWorld& tw) { tw.Tap(2, 2); }, {2, 2}},
        GestureCase{"SecondTapDeselects", [](TestWorld& tw) { tw.Tap(2, 2), tw.Tap(2, 2); }, {0, 0}},
        GestureCase{
            "TapOnANonNeighbourMovesTheSelection", [](TestWorld& tw) { tw.Tap(1, 1), tw.Tap(3, 3); }, {3, 3}},
        GestureCase{"DiagonalIsNoNeighbour", [](TestWorld& tw) { tw.Tap(1, 1), tw.Tap(2, 2); }, {2, 2}},
        GestureCase{"TouchOutsideTheBoardKeepsTheSelection",
                    [](TestWorld& tw) {
                        // A token is selected first so that there is something to lose. The press
                        // at pixel (3, 3) then falls in a corner of the screen, away from the
                        // cells.
                        tw.Tap(2, 2);
                        Input& in = tw.GetEngine().GetInput();
                        in.MouseDown(0, {3, 3});
                        tw.Frames(1);
                        in.MouseUp(0, {3, 3});
                        tw.Frames(1);
                    },
                    {2, 2}},
        GestureCase{"FingerTouchSelects",
                    [](TestWorld& tw) {
                        Input& in = tw.GetEngine().GetInput();
                        in.TouchBegin(0, tw.Centre(4, 4));
                        tw.Frames(1);
                        in.TouchEnd(0, tw.Centre(4, 4));
                        tw.Frames(1);
                    },
                    {4, 4}}),
    [](const auto& i) { return std::string(i.param.name); });

// The cells are read straight after the second tap. This swap makes no line and will go back
// later, so a wait here would find the tokens in their old places again.
TEST_F(BoardInput, TapOnANeighbourSwapsAtOnce) {
    Token* a = At(1, 1);
    Token* b = At(2, 1);
    w.Tap(1, 1);
    w.Tap(2, 1);
    EXPECT_EQ(At(1, 1), b);
    EXPECT_EQ(At(2, 1), a);
    EXPECT_EQ(w.board()->TokenTouch1, nullptr);
}

TEST_F(BoardInput, DragOntoANeighbourSwapsAndDraggingFurtherDoesNothingMore) {
    Token* a = At(1, 2);
    Token* b = At(2, 2);
    Token* c = At(3, 2);
    Input& in = w.GetEngine().GetInput();
    in.MouseMove(w.Centre(1, 2));
    in.MouseDown(0, w.Centre(1, 2));
    w.Frames(1);
    // Eight steps cover two cells, a quarter of a cell each: step 4 is on the centre of (2,2) and
    // step 8 on that of (3,2). The button stays down throughout, so a second swap would show as a
    // moved c.
    for (int i = 1; i <= 8; ++i) {
        in.MouseMove(Vec2::Lerp(w.Centre(1, 2), w.Centre(3, 2), static_cast<float>(i) / 8.0f));
        w.Frames(1);
    }
    EXPECT_EQ(At(1, 2), b);
    EXPECT_EQ(At(2, 2), a);
    EXPECT_EQ(At(3, 2), c) << "one swap per press";
    in.MouseUp(0, w.Centre(3, 2));
    w.Frames(1);
}

// The 0.6 s cover the glide there and back, after which both tokens must be in their first cells.
TEST_F(BoardInput, SwapWithoutALineGoesBackWithTheWrongMoveSoundAndCostsNoMove) {
    Token* a = At(2, 3);
    Token* b = At(2, 4);
    w.Drag(2, 3, 2, 4);
    w.Seconds(0.6);
    EXPECT_EQ(At(2, 3), a);
    EXPECT_EQ(At(2, 4), b);
    const std::vector<std::string> sounds = w.Sounds();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "sfx-wrong-move"), sounds.end());
    EXPECT_EQ(w.board()->Statistics.Movements, 0);
}

// Two fingers belong to the board camera's pinch and swipe; with its gestures off each finger picks.
class TwoFingers : public BoardInput, public ::testing::WithParamInterface<bool> {};

// The first finger has one frame alone before the second lands. With gestures on, no pick of it
// may be left once both are down; with gestures off the fingers fill TokenTouch1 and TokenTouch2
// in the order they came.
TEST_P(TwoFingers, PickOnlyWhenTheCameraTakesNoGestures) {
    const bool gestures = GetParam();
    ASSERT_NE(BoardCamera::instance, nullptr);
    BoardCamera::instance->UseGestures = gestures;
    Input& in = w.GetEngine().GetInput();
    in.TouchBegin(0, w.Centre(1, 1));
    w.Frames(1);
    in.TouchBegin(1, w.Centre(4, 4));
    w.Frames(2);
    EXPECT_EQ(w.board()->TokenTouch1, gestures ? nullptr : At(1, 1));
    EXPECT_EQ(w.board()->TokenTouch2, gestures ? nullptr : At(4, 4));
    // The fingers spread across their neighbours, as a pinch does: with the camera's gestures nothing
    // swaps, each finger alone would drag its token onto the next one.
    Token* const a = At(1, 1);
    Token* const b = At(4, 4);
    // Finger 0 goes one row down from (1,1) and finger 1 one row up from (4,4), each onto a direct
    // neighbour.
    in.TouchMove(0, w.Centre(1, 2));
    in.TouchMove(1, w.Centre(4, 3));
    w.Frames(2);
    // With gestures on neither token may have a swap partner. With them off the left side must be
    // false, which asks for at least one swap, not for both.
    EXPECT_EQ(!a->FazendoSwapCom && !b->FazendoSwapCom, gestures) << "a pinch swapped tokens";
    in.TouchEnd(0, w.Centre(1, 2));
    in.TouchEnd(1, w.Centre(4, 3));
    w.Seconds(1);
}

INSTANTIATE_TEST_SUITE_P(Cases, TwoFingers, ::testing::Values(true, false),
                         [](const auto& p) { return p.param ? "CameraGestures" : "NoGestures"; });

// The offset is the difference of two cell centres on the screen, so it is one cell wide whatever
// the scale: a tap on (2,2) has to pick (3,2).
TEST_F(BoardInput, ActiveBoosterOffsetPicksTheCellUnderItsPicture) {
    const Vec2 oneRight = w.Centre(3, 2) - w.Centre(2, 2);
    w.board()->PointerOffset = [oneRight] { return Vec3(oneRight); };
    w.Tap(2, 2);
    EXPECT_EQ(w.board()->TokenTouch1, At(3, 2));
}

// With a limit of 0 the moves are used up before the first one. The two taps would otherwise swap
// neighbours, and (1,1) would then hold token 2 instead of 1.
TEST_F(BoardInput, NoMovesLeftMeansTouchesDoNothing) {
    w.board()->Info.MovementsLimit = 0;
    w.Tap(1, 1);
    w.Tap(2, 1);
    EXPECT_EQ(w.board()->TokenTouch1, nullptr);
    EXPECT_NE(At(1, 1), nullptr);
    EXPECT_EQ(At(1, 1)->TokenID, 1) << "no swap started";
}

TEST(BoardView, CellCentresPickTheirOwnCellEverywhere) {
    TestWorld w;
    ASSERT_TRUE(
        w.Load(LevelFixture{{"............", "............", "............", "............", "............",
                             "............", "............", "............", "............"}}));
    // The board is 12 by 9, and the loops run one column and one row past it on each side (0 to
    // 13, 0 to 10), so picking must agree with the cell lookup around the edge too.
    for (int c = 0; c < 14; ++c)
        for (int r = 0; r < 11; ++r)
            EXPECT_EQ(w.board()->PickTab(w.Centre(c, r)), w.Cell(c, r)) << c << "," << r;
    // Going to interface coordinates and back must return the same point, with 0.01 allowed for
    // float rounding.
    const Vec3 p{100, 200, 0};
    EXPECT_LT(Vec3::Distance(w.board()->InterfaceToBoardPos(w.board()->BoardToInterfacePos(p)), p), 0.01f);
}

TEST(BoardMoves, ValidMoveCounting) {
    TestWorld w;
    ASSERT_TRUE(w.Load(LevelFixture{kNoLines}));
    w.Seconds(1);
    // The same call answers for the board as it stands: nothing on kNoLines, then a move once the
    // top rows are painted, where the swap turns row 1 from 1213 into 1113.
    EXPECT_FALSE(w.board()->ShowHint(true));
    EXPECT_TRUE(w.board()->ValidMovimentList.empty());
    w.Paint({"1213", "3112"});  // (2,1) down onto (2,2) lines up three of token1
    EXPECT_TRUE(w.board()->ShowHint(true));
    EXPECT_FALSE(w.board()->ValidMovimentList.empty());
    // The count is read first and compared by difference, since FezMovimentoValido is called
    // directly here, without a swap.
    const int before = w.board()->Statistics.Movements;
    w.board()->FezMovimentoValido();
    EXPECT_EQ(w.board()->Statistics.Movements, before + 1);
}

}  // namespace
}  // namespace mw
