// Selecting and swapping tokens by taps and drags, and the swap back of a move that makes no line.
#include <gtest/gtest.h>

#include "TokenBoards.h"
#include "board/BoardInvariants.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Tween.h"

namespace mw::test {
namespace {

// No line anywhere; (2,2)-(2,3) swapped makes none either; (2,1)<->(2,2) brings a 1 between two 1s.
const std::vector<std::string> kSwapBoard = {
    "131456",
    "414563",
    "345634",
    "456345",
};

struct SwapCell {
    int c, r;
};

struct SwapTapCase {
    const char* name;
    std::vector<SwapCell> taps;
    bool selected;  // TokenTouch1 is the token of `expect`
    SwapCell expect;
};
void PrintTo(const SwapTapCase& c, std::ostream* os) {
    *os << c.name;
}

class TokenTaps : public ::testing::TestWithParam<SwapTapCase> {};

TEST_P(TokenTaps, SelectDeselectAndMoveTheSelection) {
    TestWorld w;
    Board* b = LoadPainted(w, kSwapBoard);
    ASSERT_NE(b, nullptr);
    for (const SwapCell& t : GetParam().taps)
        w.Tap(t.c, t.r);
    if (GetParam().selected)
        EXPECT_EQ(b->TokenTouch1, w.TokenAt(GetParam().expect.c, GetParam().expect.r));
    else
        EXPECT_EQ(b->TokenTouch1, nullptr);
    EXPECT_EQ(b->Statistics.Movements, 0);
}

INSTANTIATE_TEST_SUITE_P(Taps, TokenTaps,
                         ::testing::Values(SwapTapCase{"TapSelects", {{3, 3}}, true, {3, 3}},
                                           SwapTapCase{"SecondTapDeselects", {{3, 3}, {3, 3}}, false, {}},
                                           SwapTapCase{
                                               "FarTapMovesTheSelection", {{3, 3}, {6, 1}}, true, {6, 1}}),
                         [](const auto& tc) { return std::string(tc.param.name); });

// Both gestures swap neighbours; a swap that makes a line counts one move and clears it.
TEST(TokenSwap, TapTapAndDragBothSwapIntoALine) {
    for (bool drag : {false, true}) {
        SCOPED_TRACE(drag ? "drag" : "tap-tap");
        TestWorld w;
        Board* b = LoadPainted(w, kSwapBoard);
        ASSERT_NE(b, nullptr);
        Token* down = w.TokenAt(2, 1);  // the 3 that goes down
        Token* up = w.TokenAt(2, 2);    // the 1 that completes 1 1 1 in row 1
        if (drag) {
            w.Drag(2, 2, 2, 1);
        } else {
            w.Tap(2, 2);
            w.Tap(2, 1);
        }
        EXPECT_EQ(w.TokenAt(2, 2), down);
        EXPECT_EQ(up->Anexasdoem(), w.Cell(2, 1));
        w.Seconds(1.0);
        EXPECT_EQ(b->Statistics.Movements, 1);
        EXPECT_EQ(b->Statistics.Matchs, 1);
        EXPECT_EQ(b->Statistics.Score, 30);
        EXPECT_EQ(w.TokenAt(1, 1), nullptr);
        EXPECT_EQ(w.TokenAt(2, 1), nullptr);
        EXPECT_EQ(w.TokenAt(3, 1), nullptr);
        EXPECT_TRUE(Played(w.Sounds(), "sfx-token-swap"));
    }
}

// A swap that makes no line goes back, plays "sfx-wrong-move" and costs nothing. The way back must
// also run when the last move or second was used up while the tokens were on their way.
TEST(TokenSwap, NoLineSwapsBackEvenWhenMovesRanOutMeanwhile) {
    for (bool runOut : {false, true}) {
        SCOPED_TRACE(runOut ? "moves ran out during the swap" : "moves left");
        TestWorld w;
        Board* b = LoadPainted(w, kSwapBoard);
        ASSERT_NE(b, nullptr);
        Token* a = w.TokenAt(3, 3);
        Token* c = w.TokenAt(4, 3);
        w.Tap(3, 3);
        w.Tap(4, 3);
        EXPECT_EQ(w.TokenAt(3, 3), c);  // exchanged at once, gliding for 0.2 s
        if (runOut) b->Statistics.Movements = b->Info.MovementsLimit;
        w.Seconds(0.6);
        EXPECT_EQ(w.TokenAt(3, 3), a);
        EXPECT_EQ(w.TokenAt(4, 3), c);
        EXPECT_TRUE(a->NaPosicaoAnexado());
        EXPECT_TRUE(c->NaPosicaoAnexado());
        EXPECT_EQ(a->FazendoSwapCom, nullptr);
        EXPECT_EQ(b->Statistics.Movements, runOut ? b->Info.MovementsLimit : 0);
        EXPECT_EQ(b->Statistics.Matchs, 0);
        EXPECT_TRUE(Played(w.Sounds(), "sfx-wrong-move"));
    }
}

TEST(TokenSwap, NoSwapStartsOnceTheMovesAreUsedUp) {
    TestWorld w;
    Board* b = LoadPainted(w, kSwapBoard);
    ASSERT_NE(b, nullptr);
    b->Statistics.Movements = b->Info.MovementsLimit;
    Token* a = w.TokenAt(2, 2);
    w.Tap(2, 2);
    w.Tap(2, 1);
    EXPECT_EQ(w.TokenAt(2, 2), a);
    EXPECT_EQ(b->TokenTouch1, nullptr);
}

TEST(TokenSwap, TrappedTokensCannotBeSelected) {
    TestWorld w;
    LevelFixture f;
    f.rows = {"....", ".i..", "...."};
    Board* b = w.Load(f);
    ASSERT_NE(b, nullptr);
    w.Settle();
    w.Tap(2, 2);
    EXPECT_EQ(b->TokenTouch1, nullptr);
    w.Tap(3, 2);
    EXPECT_EQ(b->TokenTouch1, w.TokenAt(3, 2));
}

struct StrikeCase {
    const char* name;
    bool onPartner;  // the token dragged onto, else the one that started the swap
    bool outright;   // removed at once, else struck as a rocket strikes (blocked, 0.3 s fade, removed)
};
void PrintTo(const StrikeCase& c, std::ostream* os) {
    *os << c.name;
}

class StruckMidSwap : public ::testing::TestWithParam<StrikeCase> {};

// A token of a gliding pair is struck before the swap ends. The swap ends without it: a strike
// keeps its own time, and no cell is left naming a token that is gone (gravity would drop such a
// token for ever).
TEST_P(StruckMidSwap, LeavesEveryCellAndTokenNamingEachOther) {
    const StrikeCase& k = GetParam();
    TestWorld w;
    Board* b = LoadPainted(w, kSwapBoard);
    ASSERT_NE(b, nullptr);
    Token* partner = w.TokenAt(2, 2);
    Token* mover = w.TokenAt(2, 3);
    w.Drag(2, 2, 2, 3);  // no line: the pair would swap back
    ASSERT_EQ(mover->FazendoSwapCom, partner);
    Token* struck = k.onPartner ? partner : mover;
    const ObjectId id = struck->gameObject()->Id();
    if (k.outright) {
        struck->Extermina();
    } else {
        struck->SetBlocked("PowerUp3");
        w.GetEngine()
            .Tweens()
            .To(
                id, [struck] { return struck->Alpha.get(); }, [struck](float v) { struck->Alpha = v; }, 0.0f,
                0.3f)
            .OnComplete([struck, id, &w] {
                if (w.GetEngine().Resolve(id)) struck->Extermina(true);
            });
    }
    std::vector<std::string> faults;
    for (int i = 0; i < 9; ++i) {  // the rest of the swap's 0.2 s
        w.Frames(1);
        for (const std::string& f : CheckBoardInvariants(*b))
            faults.push_back("frame " + std::to_string(i) + ": " + f);
    }
    if (!k.outright) {
        EXPECT_NE(w.GetEngine().Resolve(id), nullptr) << "the strike was cut short";
    }
    for (int i = 0; i < 120; ++i) {
        w.Frames(1);
        for (const std::string& f : CheckBoardInvariants(*b))
            faults.push_back("later frame " + std::to_string(i) + ": " + f);
    }
    EXPECT_EQ(faults, std::vector<std::string>{});
    EXPECT_EQ(w.GetEngine().Resolve(id), nullptr);
    EXPECT_EQ((k.onPartner ? mover : partner)->FazendoSwapCom, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Strikes, StruckMidSwap,
                         ::testing::Values(StrikeCase{"RocketOnPartner", true, false},
                                           StrikeCase{"RocketOnMover", false, false},
                                           StrikeCase{"PartnerRemoved", true, true},
                                           StrikeCase{"MoverRemoved", false, true}),
                         [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
}  // namespace mw::test
