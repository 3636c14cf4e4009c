// The move finder's search and ranking, the power-up marker, the tutorial's demonstration, the shuffle
// and the re-colouring of a board that no shuffle fixes.
#include <gtest/gtest.h>

#include "platform/Label.h"

#include <algorithm>
#include <map>

#include "TestWorld.h"
#include "board/HintArrow.h"

namespace mw {
namespace {

using test::LevelFixture;
using test::TestWorld;

// A 8 x 4 board: (6,2) up lines up five of token1 in row 1; (3,3) up lines up three of token5 in row 2.
const std::vector<std::string> kFiveAndThree = {"12411311", "55342142", "24534234", "31243423"};
// A 5 x 4 board: (2,3) right lands in the corner of an L of token1 (two right, two above).
const std::vector<std::string> kCorner = {"23142", "34123", "41511", "23432"};

// Drives a board through small painted levels and checks which moves it finds, how it shows them
// and what it does when there are none. ShowHint fills ValidMovimentList, which the tests search
// for a move by its origin and destination; its argument decides whether an arrow is shown as
// well. The shuffle tests record which token each cell holds, let game time pass and compare. Most
// tests start from Loaded, which switches spawning off and settles the board, so painted
// coordinates still name the same tokens.
const ValidMoviment* Find(const Board& b, int c1, int r1, int c2, int r2) {
    for (const ValidMoviment& m : b.ValidMovimentList)
        if (m.Origem->Coluna == c1 && m.Origem->Linha == r1 && m.Destino->Coluna == c2 &&
            m.Destino->Linha == r2)
            return &m;
    return nullptr;
}

Board& Loaded(TestWorld& w, const LevelFixture& level) {
    Board* b = w.Load(level);
    EXPECT_NE(b, nullptr);
    // Spawning must stop before the board settles, or new random tokens could join the painted
    // ones and add moves that the cases do not expect.
    b->SpawnActive = false;
    EXPECT_TRUE(w.Settle());
    return *b;
}

struct MoveCountCase {
    const char* name;
    std::vector<std::string> rows;
    int c1, r1, c2, r2;
    int qtde;
};
void PrintTo(const MoveCountCase& c, std::ostream* os) {
    *os << c.name;
}

class MoveCount : public ::testing::TestWithParam<MoveCountCase> {};

// The finder works out each run without exchanging the tokens, so the test checks two things: the
// count for one known move, and that the search leaves no temporary token behind that a later
// search would read.
TEST_P(MoveCount, CountsTheRunsThroughTheMovedTokenAsIfSwapped) {
    const MoveCountCase& k = GetParam();
    TestWorld w;
    Board& b = Loaded(w, LevelFixture{k.rows});
    ASSERT_TRUE(b.ShowHint(true));
    const ValidMoviment* m = Find(b, k.c1, k.r1, k.c2, k.r2);
    ASSERT_NE(m, nullptr);
    // The moved token itself is not counted: a line of three gives 2 and a line of five gives 4.
    EXPECT_EQ(m->QtdeMatch, k.qtde);
    for (BoardTab* t : b.Tabs.All()) {
        if (t && t->Token()) {
            EXPECT_EQ(t->Token()->TokenForCheckHint, nullptr) << "stand-ins are cleared";
        }
    }
}

// Moving (6, 2) up turns row 1 from 12411311 into 12411111, so four other tokens join the mover.
// In the L, the token lands at (3, 3) with two of its colour to the right and two above, again 4,
// though neither arm is longer than three.
INSTANTIATE_TEST_SUITE_P(Lines, MoveCount,
                         ::testing::Values(MoveCountCase{"Three", kFiveAndThree, 3, 3, 3, 2, 2},
                                           MoveCountCase{"Five", kFiveAndThree, 6, 2, 6, 1, 4},
                                           MoveCountCase{"LShape", kCorner, 2, 3, 3, 3, 4}),
                         [](const auto& p) { return std::string(p.param.name); });

// The arrow must point out the first entry of the sorted list, so this checks the order of the
// list and then the arrow's direction and place.
TEST(MoveFinder, RanksALineOfFiveBeforeALineOfThreeFoundEarlier) {
    TestWorld w;
    Board& b = Loaded(w, LevelFixture{kFiveAndThree});
    ASSERT_TRUE(b.ShowHint(false));
    const auto& list = b.ValidMovimentList;
    ASSERT_GE(list.size(), 2u);
    EXPECT_EQ(list.front().Origem, w.Cell(6, 2));
    EXPECT_EQ(list.front().Destino, w.Cell(6, 1));
    EXPECT_EQ(list.front().HintArrowDirection, HintArrowDirection::Up);
    // The strict comparison lets moves with equal counts stand in either order; it fails as soon
    // as a larger count follows a smaller one.
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end(), [](const ValidMoviment& a, const ValidMoviment& c) {
        return a.QtdeMatch > c.QtdeMatch;
    }));
    ASSERT_NE(b.HintArrow, nullptr);
    EXPECT_TRUE(b.HintArrow->Shown());
    EXPECT_EQ(b.HintArrow->Direction, HintArrowDirection::Up);
    EXPECT_EQ(b.HintArrow->gameObject()->Position().x, w.Cell(6, 2)->gameObject()->Position().x);
}

TEST(MoveFinder, OnlyCheckLeavesTheArrowHidden) {
    TestWorld w;
    Board& b = Loaded(w, LevelFixture{kFiveAndThree});
    EXPECT_TRUE(b.ShowHint(true));
    // Both states are accepted, because the board may have no arrow object at all before a hint is
    // first shown.
    EXPECT_TRUE(b.HintArrow == nullptr || !b.HintArrow->Shown());
}

// Which cell of the three-line move (3,3) up is hidden: none, a line cell, the partner, the mover.
struct HiddenCase {
    const char* name;
    // Column and row of the cell to hide. Column 0 hides nothing, which gives the control case
    // where the move must be found.
    int c, r;
    bool found;
};
void PrintTo(const HiddenCase& c, std::ostream* os) {
    *os << c.name;
}

class HiddenCell : public ::testing::TestWithParam<HiddenCase> {};

TEST_P(HiddenCell, NeverTakesPartInAMove) {
    const HiddenCase& k = GetParam();
    TestWorld w;
    Board& b = Loaded(w, LevelFixture{kFiveAndThree});
    if (k.c > 0) w.Cell(k.c, k.r)->Locked = 1;  // key 1 is still locked: the cell is hidden
    b.ShowHint(true);
    EXPECT_EQ(Find(b, 3, 3, 3, 2) != nullptr, k.found);
}

// The move puts a 5 from (3, 3) beside the two in (1, 2) and (2, 2). Hiding (1, 2) leaves a run of
// two, while hiding (3, 2) or (3, 3) takes away one end of the swap itself.
INSTANTIATE_TEST_SUITE_P(Cells, HiddenCell,
                         ::testing::Values(HiddenCase{"NoneHidden", 0, 0, true},
                                           HiddenCase{"LineCell", 1, 2, false},
                                           HiddenCase{"Partner", 3, 2, false},
                                           HiddenCase{"Mover", 3, 3, false}),
                         [](const auto& p) { return std::string(p.param.name); });

// Chaining one token must remove its own move from the list without ending the search for the
// others.
TEST(MoveFinder, TrappedTokensNeitherMoveNorPartnerAFocusedSwap) {
    TestWorld w;
    Board& b = Loaded(w, LevelFixture{kFiveAndThree});
    w.TokenAt(3, 3)->SetPresoPattern(TabObstacle::Chain);
    b.ShowHint(true);
    EXPECT_EQ(Find(b, 3, 3, 3, 2), nullptr) << "a chained token cannot be moved";
    EXPECT_NE(Find(b, 6, 2, 6, 1), nullptr) << "the rest of the board is still searched";
}

// No swap makes a line here: the colours repeat only every second cell.
const std::vector<std::string> kDead = {"1234", "3412", "1234", "3412"};

// The power-up stands at (3, 2) in a board that is otherwise without a move. ShowHint then
// succeeds with an empty move list, so a caller cannot take an empty list as the sign of a dead
// board.
TEST(MoveFinder, MarksAnOnBoardPowerUpWhenNoSwapMakesALineAndDoesNotShuffle) {
    TestWorld w;
    Board& b = Loaded(w, LevelFixture{{"1234", "34P2", "1234", "3412"}});
    ASSERT_TRUE(b.ShowHint(true)) << "a power-up to fire counts as a move";
    EXPECT_TRUE(b.ValidMovimentList.empty());
    ASSERT_NE(b.HintArrowPowerUp, nullptr);
    EXPECT_TRUE(b.HintArrowPowerUp->ActiveSelf());
    EXPECT_EQ(b.HintArrowPowerUp->Position().x, w.TokenAt(3, 2)->gameObject()->Position().x);
    // Long enough for the automatic shuffle to show itself: a dead board without a power-up is
    // already shuffling after 7 s.
    w.Seconds(12);
    EXPECT_FALSE(b.IsShuffling());
    const auto sounds = w.Sounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sfx_power_tornado"), 0);
    b.ModalOpen = [] { return true; };  // no further check puts the marker back meanwhile
    b.SomeHintArrows();
    // The marker is checked after some time has passed, not straight after the call that hides it.
    w.Seconds(0.5);
    EXPECT_FALSE(b.HintArrowPowerUp->ActiveSelf()) << "the marker hides when a power-up explodes";
}

// Both kinds of call must give the same answer, and the failed search for a visible hint must not
// leave an arrow on screen.
TEST(MoveFinder, DeadBoardWithoutPowerUpFindsNothing) {
    TestWorld w;
    Board& b = Loaded(w, LevelFixture{kDead});
    EXPECT_FALSE(b.ShowHint(true));
    EXPECT_FALSE(b.ShowHint(false));
    EXPECT_TRUE(b.HintArrow == nullptr || !b.HintArrow->Shown());
}

TEST(MoveFinder, SwapDemonstrationPointsDownAtItsFixedCellWithoutASearch) {
    TestWorld w;
    Board& b = Loaded(w, LevelFixture{kDead});
    // The flag is a request for one demonstration. ShowHint clears it when it answers, so the
    // second call below makes a normal search and fails on this board.
    b.ShowingHelpSwapMode = true;
    EXPECT_TRUE(b.ShowHint(false)) << "even a dead board answers with the demonstration";
    EXPECT_FALSE(b.ShowingHelpSwapMode);
    ASSERT_NE(b.HintArrow, nullptr);
    EXPECT_TRUE(b.HintArrow->Shown());
    EXPECT_EQ(b.HintArrow->Direction, HintArrowDirection::Down);
    // The painted board is four columns wide, so (5, 2) lies outside it. The position comes from
    // the fixed grid and needs no playable cell there.
    const Vec3 cell = w.Cell(5, 2)->gameObject()->Position();
    EXPECT_EQ(b.HintArrow->gameObject()->Position().x, cell.x);
    EXPECT_EQ(b.HintArrow->gameObject()->Position().y, cell.y);
    EXPECT_FALSE(b.ShowHint(false)) << "the demonstration is shown once";
}

// ---------------------------------------------------------------- shuffle

// Blocks of two by two between hidden cells: no line can ever form, so every exchange stays visible.
const std::vector<std::string> kBlocks = {"11 11", "11 11", "     ", "11 11", "11 11"};

// Takes a snapshot of which token each cell holds. Cells without a token are left out, so the size
// of the map is also the number of tokens on the board.
std::map<BoardTab*, Token*> Places(const Board& b) {
    std::map<BoardTab*, Token*> m;
    for (BoardTab* t : b.Tabs.All())
        if (t && t->Token()) m[t] = t->Token();
    return m;
}

// Counts cells whose token has changed since the snapshot. One exchange changes two cells, so four
// pairs count as 8.
int Moved(const std::map<BoardTab*, Token*>& before) {
    int n = 0;
    for (const auto& [cell, token] : before)
        if (cell->Token() != token) ++n;
    return n;
}

struct FractionCase {
    const char* name;
    float fraction;
    int moved;
};
void PrintTo(const FractionCase& c, std::ostream* os) {
    *os << c.name;
}

class ShuffleFraction : public ::testing::TestWithParam<FractionCase> {};

// The fraction is the share that stays, not the share that moves. The shuffle starts within the
// call but takes time, so its state is checked at once and the result after 5 s.
TEST_P(ShuffleFraction, KeepsThatShareOfTheFreePlainTokensInPlace) {
    TestWorld w;
    Board& b = Loaded(w, LevelFixture{kBlocks, {"token1"}});
    const auto before = Places(b);
    ASSERT_EQ(before.size(), 16u);
    b.FazShuffle(GetParam().fraction, {0, 0, 0});
    EXPECT_TRUE(b.IsShuffling());
    EXPECT_GT(b.BlockedUITickCount, 0) << "the interface is blocked meanwhile";
    w.Seconds(5);
    EXPECT_FALSE(b.IsShuffling());
    EXPECT_EQ(Moved(before), GetParam().moved);
    // A link to an exchange partner left on a token would outlive the shuffle it belonged to.
    for (const Token* t : b.TokenList)
        EXPECT_EQ(t->FazendoShuffleCom, nullptr);
}

// With 16 tokens, a fraction of 0.5 keeps 8 and exchanges the other 8 in four pairs. A fraction of
// 1 moves none, yet the shuffle still runs and blocks the interface for its time.
INSTANTIATE_TEST_SUITE_P(Fractions, ShuffleFraction,
                         ::testing::Values(FractionCase{"None", 0.0f, 16}, FractionCase{"Half", 0.5f, 8},
                                           FractionCase{"All", 1.0f, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

// Fifteen tokens make seven pairs and leave one over. That one must still take part in the
// animation and end where it began.
TEST(Shuffle, OddTokenFliesToTheMiddleAndBackToItsOwnCell) {
    TestWorld w;
    Board& b = Loaded(w, LevelFixture{{"11 11", "11 11", "     ", "11 11", "11 1 "}, {"token1"}});
    const auto before = Places(b);
    ASSERT_EQ(before.size(), 15u);
    b.FazShuffle(0, {0, 0, 0});
    w.Seconds(2.2);  // the centre step came at 0.7 s; the lone flight starts a second later
    int away = 0;
    for (const auto& [cell, token] : before) {
        const float d = Vec3::Distance(token->gameObject()->Position(), cell->gameObject()->Position());
        // Being in a tween is not enough: the distance of more than 10 units shows that the token
        // has really left its cell.
        if (token->AnimandoTween && d > 10) ++away;
    }
    EXPECT_EQ(away, 1) << "only the token without a partner flies alone";
    w.Seconds(3);
    // Seven pairs changed cells, so exactly one token is left for the loop below to find in its
    // own cell.
    EXPECT_EQ(Moved(before), 14);
    for (const auto& [cell, token] : before) {
        if (cell->Token() == token) {
            EXPECT_TRUE(token->NaPosicaoAnexado()) << "the lone token is back";
        }
    }
}

// Mixes plain tokens with trapped ones and special pieces, then asks for a full shuffle. Each
// fixed piece must keep its exact cell, not merely stay on the board.
TEST(Shuffle, TrappedAndSpecialTokensNeverMove) {
    TestWorld w;
    Board& b = Loaded(w, LevelFixture{{"1c 1R", "GL K1", "     ", "P1 1M", "11 iI"}, {"token1"}});
    const auto before = Places(b);
    b.FazShuffle(0, {0, 0, 0});
    w.Seconds(5);
    int plainMoved = 0;
    for (const auto& [cell, token] : before) {
        // Both conditions are needed: a trapped token can still be of the plain type, and a
        // special piece need not have a trap.
        const bool fixed =
            token->Info.TipoToken != TipoToken::Token || token->PresoPattern() != TabObstacle::None;
        if (fixed)
            EXPECT_EQ(cell->Token(), token) << TipoTokenName(token->Info.TipoToken) << " at (" << cell->Coluna
                                            << ", " << cell->Linha << ")";
        else if (cell->Token() != token)
            ++plainMoved;
    }
    // The seven cells painted 1 give three pairs, which change six cells. The odd one returns to
    // its own cell and is not counted.
    EXPECT_EQ(plainMoved, 6) << "the six free plain tokens all exchanged places";
}

// Nothing here calls the shuffle. The board has to notice by itself, while time passes, that no
// move is left.
TEST(Shuffle, DeadBoardIsShuffledWithTheWhirlwindAndTheNoMovesLabel) {
    TestWorld w;
    Board& b = Loaded(w, LevelFixture{kDead});
    w.Seconds(7);
    const auto sounds = w.Sounds();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "sfx_power_tornado"), sounds.end());
    ASSERT_NE(b.NoValidMovesLabel, nullptr);
    EXPECT_TRUE(b.IsShuffling());
    EXPECT_TRUE(b.NoValidMovesLabel->ActiveSelf());
    w.Seconds(5);
    EXPECT_FALSE(b.NoValidMovesLabel->ActiveSelf()) << "the label shrinks away after 3 s";
}

TEST(Shuffle, TheNoMovesLabelIsInThePlayersLanguage) {
    TestWorld w;
    // The language is set before the board is loaded, so it is in force when the label gets its
    // text.
    w.GetPlatform().GetLocalization().SetCurrentLanguage("German");
    Board& b = Loaded(w, LevelFixture{kDead});
    w.Seconds(7);
    ASSERT_NE(b.NoValidMovesLabel, nullptr);
    const Label* label = b.NoValidMovesLabel->GetComponent<Label>();
    EXPECT_EQ(label->Term(), "no_more_moves");
    EXPECT_EQ(label->Text(), w.GetPlatform().GetLocalization().Text("no_more_moves"));
    // Without this, a missing translation that fell back to the English text would pass the
    // comparison above.
    EXPECT_NE(label->Text(), "No more moves!");
}

// A shuffle keeps the colours and changes their places, so it cannot help when no colour has three
// tokens. The board must give up after a fixed number of tries and change the colours instead.
TEST(Shuffle, BoardNoShuffleCanFixIsRecolouredAfterThreeShufflesInARow) {
    TestWorld w;
    // Two of each colour: no order of these four tokens makes a line of three.
    Board& b = Loaded(w, LevelFixture{{"1212"}, {"token1", "token2"}});
    int shuffles = 0;
    bool was = false;
    for (int f = 0; f < 60 * 60; ++f) {
        w.Frames(1);
        // A shuffle lasts many frames, so it is counted when the state turns from false to true.
        // Stepping one frame at a time keeps a short pause between two shuffles from being missed.
        if (b.IsShuffling() && !was) ++shuffles;
        was = b.IsShuffling();
    }
    EXPECT_EQ(shuffles, 3);
    EXPECT_TRUE(b.ShowHint(true)) << "the colours were changed until a move exists";
    EXPECT_EQ(b.Statistics.Matchs, 0) << "no colour was chosen that lines up by itself";
}

}  // namespace
}  // namespace mw
