// Runs, matches and clears: power-up shapes and their cell, edge runs, traps, score and multiplier.
#include <gtest/gtest.h>

#include "TokenBoards.h"
#include "app/PlayerSaveData.h"
#include "platform/Sprite.h"
#include "tokens/ActiveProfile.h"

namespace mw::test {
namespace {

struct MatchCell {
    int c, r;
};

struct PowerUpCase {
    const char* name;
    std::vector<std::string> rows;
    MatchCell first, second;  // tapped in this order
    MatchCell expect;         // the cell of the token the player moved
    TipoToken kind;
    int score;
};
void PrintTo(const PowerUpCase& c, std::ostream* os) {
    *os << c.name;
}

class PowerUpMatch : public ::testing::TestWithParam<PowerUpCase> {};

// The power-up appears in the moved token's cell; the match scores 30 × n − 60 and counts a bomb.
TEST_P(PowerUpMatch, LeavesItsPowerUpInTheMovedTokensCell) {
    const PowerUpCase& p = GetParam();
    TestWorld w;
    Board* b = LoadPainted(w, p.rows);
    ASSERT_NE(b, nullptr);
    w.Tap(p.first.c, p.first.r);
    w.Tap(p.second.c, p.second.r);
    const Token* found = nullptr;
    for (int i = 0; i < 120 && !found; ++i) {
        w.Frames(1);
        for (const Token* t : b->TokenList)
            if (t->Info.IsOnboardPowerUp()) found = t;
    }
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Info.TipoToken, p.kind);
    EXPECT_EQ(found->Anexasdoem(), w.Cell(p.expect.c, p.expect.r));
    EXPECT_EQ(b->Statistics.Bomb, 1);
    EXPECT_EQ(b->Statistics.Matchs, 1);
    EXPECT_EQ(b->Statistics.Score, p.score);
    EXPECT_EQ(b->Statistics.Movements, 1);
    EXPECT_TRUE(Played(w.Sounds(), "sfx_generate_powerup"));
}

INSTANTIATE_TEST_SUITE_P(Shapes, PowerUpMatch,
                         ::testing::Values(PowerUpCase{"FourInARow",
                                                       {"345345", "451453", "112134", "345345", "453453"},
                                                       {3, 2},
                                                       {3, 3},
                                                       {3, 3},
                                                       TipoToken::PowerUp01,
                                                       60},
                                           PowerUpCase{"FourInAColumn",
                                                       {"341345", "451453", "512534", "341345", "453453"},
                                                       {2, 3},
                                                       {3, 3},
                                                       {3, 3},
                                                       TipoToken::PowerUp01,
                                                       60},
                                           PowerUpCase{"FiveInARow",
                                                       {"345345", "451453", "112114", "345345", "453453"},
                                                       {3, 3},
                                                       {3, 2},
                                                       {3, 3},
                                                       TipoToken::PowerUp03B,
                                                       90},
                                           PowerUpCase{"FiveInAColumn",
                                                       {"341345", "451453", "512534", "341345", "451453"},
                                                       {2, 3},
                                                       {3, 3},
                                                       {3, 3},
                                                       TipoToken::PowerUp03A,
                                                       90},
                                           PowerUpCase{"LOfFive",
                                                       {"345345", "453453", "112134", "341345", "451453"},
                                                       {4, 3},
                                                       {3, 3},
                                                       {3, 3},
                                                       TipoToken::PowerUp02,
                                                       90},
                                           PowerUpCase{"TOfFive",
                                                       {"345345", "451453", "412134", "341345", "451453"},
                                                       {3, 2},
                                                       {3, 3},
                                                       {3, 3},
                                                       TipoToken::PowerUp02,
                                                       90}),
                         [](const auto& tc) { return std::string(tc.param.name); });

// A line of four with one token under ice makes no power-up: the three free ones clear, the iced one
// stays in place with its ice cracked.
TEST(TrappedMatch, FourWithAnIcedTokenClearsThreeAndCracksTheIce) {
    TestWorld w;
    const std::vector<std::string> rows = {"345345", "451453", "112134", "345345", "453453"};
    Board* b = LoadPainted(w, rows);
    ASSERT_NE(b, nullptr);
    Token* iced = w.TokenAt(1, 3);
    iced->SetPresoPattern(TabObstacle::Ice);
    w.Tap(3, 2);
    w.Tap(3, 3);
    w.Seconds(1.0);
    EXPECT_EQ(b->Statistics.Bomb, 0);
    EXPECT_EQ(b->Statistics.Matchs, 1);
    EXPECT_EQ(b->Statistics.Score, 60);  // still scored as a match of four
    EXPECT_EQ(w.TokenAt(1, 3), iced);
    EXPECT_EQ(iced->PresoPattern(), TabObstacle::Ice);
    EXPECT_EQ(iced->Obstacle->sprite, "ice_02");
    for (const Token* t : b->TokenList)
        EXPECT_FALSE(t->Info.IsOnboardPowerUp());
}

struct MatchEdgeCase {
    const char* name;
    std::vector<MatchCell> line;  // painted colour 1
    MatchCell probe;
    std::vector<MatchCell> row, column;  // expected CombinandoComColuna / CombinandoComLinha, in order
};
void PrintTo(const MatchEdgeCase& c, std::ostream* os) {
    *os << c.name;
}

class EdgeRun : public ::testing::TestWithParam<MatchEdgeCase> {};

// Runs along the outermost playable rows and columns are found like any other, partners nearest
// first (left before right, above before below).
TEST_P(EdgeRun, IsFoundAlongThePlayableEdge) {
    const MatchEdgeCase& e = GetParam();
    TestWorld w;
    std::vector<std::string> rows;
    for (int r = 0; r < 9; ++r)
        rows.push_back(r % 2 ? "456345634563" : "345634563456");
    for (const MatchCell& c : e.line)
        rows[static_cast<size_t>(c.r - 1)][static_cast<size_t>(c.c - 1)] = '1';
    LevelFixture f;
    f.colours = {"token1", "token2", "token3", "token4", "token5", "token6"};
    f.rows = std::vector<std::string>(9, std::string(12, '.'));
    Board* b = w.Load(f);
    ASSERT_NE(b, nullptr);
    w.Settle();
    w.Paint(rows);  // no frame runs before the check, so the cascade cannot clear the line first
    Token* t = w.TokenAt(e.probe.c, e.probe.r);
    t->CheckCombinandoCom();
    auto cellsOf = [](const std::vector<Token*>& v) {
        std::vector<std::pair<int, int>> out;
        for (const Token* k : v)
            out.emplace_back(k->Anexasdoem()->Coluna, k->Anexasdoem()->Linha);
        return out;
    };
    auto want = [](const std::vector<MatchCell>& v) {
        std::vector<std::pair<int, int>> out;
        for (const MatchCell& c : v)
            out.emplace_back(c.c, c.r);
        return out;
    };
    EXPECT_EQ(cellsOf(t->CombinandoComColuna), want(e.row));
    EXPECT_EQ(cellsOf(t->CombinandoComLinha), want(e.column));
    EXPECT_EQ(t->CombinandoComTotal(), static_cast<int>(e.row.size() + e.column.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Edges, EdgeRun,
    ::testing::Values(
        MatchEdgeCase{"FirstColumn", {{1, 1}, {1, 2}, {1, 3}}, {1, 1}, {}, {{1, 2}, {1, 3}}},
        MatchEdgeCase{"LastColumn", {{12, 7}, {12, 8}, {12, 9}}, {12, 9}, {}, {{12, 8}, {12, 7}}},
        MatchEdgeCase{"TopRow", {{10, 1}, {11, 1}, {12, 1}}, {12, 1}, {{11, 1}, {10, 1}}, {}},
        MatchEdgeCase{"BottomRowFromTheMiddle", {{1, 9}, {2, 9}, {3, 9}}, {2, 9}, {{1, 9}, {3, 9}}, {}},
        MatchEdgeCase{"CornerCross",
                      {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {1, 3}},
                      {1, 1},
                      {{2, 1}, {3, 1}},
                      {{1, 2}, {1, 3}}},
        MatchEdgeCase{"TwoAreNoRun", {{12, 8}, {12, 9}}, {12, 9}, {}, {}}),
    [](const auto& tc) { return std::string(tc.param.name); });

// Three matches in the top row (nothing above them can fall): the multiplier rises with each match
// within 3 s, falls back to 1 after 3 s without one, and every score is booked into the level and
// into the saved profile.
TEST(MatchScore, MultiplierRisesWithinThreeSecondsAndResetsAfter) {
    PlayerSaveData saved;
    saved.Score = 1000;
    ActiveProfileSeam = [&saved] { return &saved; };
    TestWorld w;
    Board* b = LoadPainted(w, {"131252161", "414623415", "353636353"});
    ASSERT_NE(b, nullptr);

    w.Tap(2, 2);
    w.Tap(2, 1);
    w.Seconds(0.5);
    EXPECT_EQ(b->Statistics.Score, 30);
    EXPECT_FLOAT_EQ(b->Statistics.BonusMultiplier, 2);

    w.Tap(5, 2);
    w.Tap(5, 1);
    w.Seconds(0.5);
    EXPECT_EQ(b->Statistics.Score, 30 + 60);
    EXPECT_FLOAT_EQ(b->Statistics.BonusMultiplier, 3);

    w.Seconds(3.5);
    EXPECT_FLOAT_EQ(b->Statistics.BonusMultiplier, 1);
    w.Tap(8, 2);
    w.Tap(8, 1);
    w.Seconds(0.5);
    EXPECT_EQ(b->Statistics.Score, 30 + 60 + 30);
    EXPECT_EQ(b->Statistics.Matchs, 3);
    EXPECT_EQ(b->Statistics.Movements, 3);
    EXPECT_DOUBLE_EQ(saved.Score, 1000 + 120);
    ActiveProfileSeam = nullptr;
}

// The 30 points of a kill are booked once, when the token starts dying: not for a hit that an
// appearing token ignores, and not again for a second hit on a token already dying.
TEST(Mata, ScoresOnlyWhenTheTokenStartsDying) {
    TestWorld w;
    Board* b = LoadPainted(w, {"345345", "453453", "534534"});
    ASSERT_NE(b, nullptr);
    Token* t = w.TokenAt(2, 2);
    EXPECT_TRUE(t->Mata());
    EXPECT_TRUE(t->Mata());
    EXPECT_EQ(b->Statistics.Score, 30);

    Token* appearing = w.TokenAt(4, 2);
    appearing->Aparecendo = true;
    EXPECT_FALSE(appearing->Mata());
    EXPECT_FALSE(appearing->Morrendo);
    EXPECT_EQ(b->Statistics.Score, 30);

    const size_t live = b->TokenList.size();
    w.Seconds(0.5);  // the dying token fades out at FadeOutSpeed and leaves; the one above falls in
    EXPECT_EQ(b->TokenList.size(), live - 1);
    EXPECT_EQ(w.TokenAt(2, 1), nullptr);
    EXPECT_NE(w.TokenAt(2, 2), nullptr);
}

// A chain breaks once, however often it is hit while it swells; ice takes two hits.
TEST(Traps, AChainBreaksOnceAndIceTakesTwoHits) {
    TestWorld w;
    Board* b = LoadPainted(w, {"345345", "453453", "534534"});
    ASSERT_NE(b, nullptr);
    Token* chained = w.TokenAt(2, 2);
    Token* iced = w.TokenAt(5, 2);
    chained->SetPresoPattern(TabObstacle::Chain);
    iced->SetPresoPattern(TabObstacle::Ice);
    const int livres = b->TotalTokensLivres;

    EXPECT_TRUE(chained->CheckPreso());
    w.Seconds(0.3);
    EXPECT_TRUE(chained->CheckPreso());
    EXPECT_FALSE(iced->Mata());  // the ice takes the hit
    EXPECT_EQ(iced->Obstacle->sprite, "ice_02");
    w.Seconds(1.0);
    EXPECT_EQ(chained->PresoPattern(), TabObstacle::None);
    EXPECT_EQ(b->Objectives.Chain.QtdeCompleted, 1);
    EXPECT_EQ(b->Statistics.Score, 150);
    EXPECT_EQ(b->TotalTokensLivres, livres + 1);

    EXPECT_FALSE(iced->Mata());
    EXPECT_EQ(iced->PresoPattern(), TabObstacle::None);
    EXPECT_EQ(b->Objectives.Ice.QtdeCompleted, 1);
    EXPECT_EQ(b->Statistics.Score, 300);
    EXPECT_EQ(b->TotalTokensLivres, livres + 2);
    EXPECT_EQ(b->TotalTokensLivres, RecountFree(*b));
}

// The free-token count follows a whole play: traps breaking, tokens dying, refills.
TEST(TotalTokensLivres, MatchesARecountThroughAPlay) {
    TestWorld w(11);
    LevelFixture f;
    f.rows = {"..c.i...", ".i..c...", "........", "..i..c..", "........"};
    Board* b = w.Load(f);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(w.Settle());
    EXPECT_EQ(b->TotalTokensLivres, RecountFree(*b));
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        // Hit every trapped token and one free token per round, then let the board refill.
        std::vector<Token*> hits;
        for (Token* t : b->TokenList)
            if (t->PresoPattern() != TabObstacle::None) hits.push_back(t);
        for (Token* t : b->TokenList)
            if (t->PodeCombinar() && t->PresoPattern() == TabObstacle::None) {
                hits.push_back(t);
                break;
            }
        for (Token* t : hits)
            t->Mata();
        w.Settle();
        EXPECT_EQ(b->TotalTokensLivres, RecountFree(*b));
    }
    for (const Token* t : b->TokenList)
        EXPECT_EQ(t->PresoPattern(), TabObstacle::None);
}

struct HiddenRunCase {
    const char* name;
    MatchCell hidden;  // a cell of the run that sits in a closed lock group
    int matches;
};
void PrintTo(const HiddenRunCase& c, std::ostream* os) {
    *os << c.name;
}

class HiddenInARun : public ::testing::TestWithParam<HiddenRunCase> {};

// The swap lines up token1 in (1..4, 3). A hidden cell ends the run: its token neither matches nor
// lets the tokens beyond it join, and no power-up is made from a run it cut short.
TEST_P(HiddenInARun, EndsTheRunAndKeepsItsToken) {
    const HiddenRunCase& p = GetParam();
    TestWorld w;
    Board* b = LoadPainted(w, {"345345", "451453", "112134", "345345", "453453"});
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->KeyLocked(1));
    BoardTab* hidden = w.Cell(p.hidden.c, p.hidden.r);
    hidden->Locked = 1;
    ASSERT_TRUE(hidden->IsInvisibleOrLocked());
    Token* kept = hidden->Token();
    ASSERT_NE(kept, nullptr);
    const ObjectId keptId = kept->gameObject()->Id();
    w.Tap(3, 2);
    w.Tap(3, 3);
    w.Seconds(2);
    EXPECT_EQ(b->Statistics.Matchs, p.matches);
    for (const Token* t : b->TokenList)
        EXPECT_FALSE(t->Info.IsOnboardPowerUp()) << "a power-up at " << t->Anexasdoem()->Coluna;
    EXPECT_NE(w.GetEngine().Resolve(keptId), nullptr) << "the hidden token was cleared";
    EXPECT_EQ(hidden->Token(), kept);
}

INSTANTIATE_TEST_SUITE_P(Cells, HiddenInARun,
                         ::testing::Values(HiddenRunCase{"EndOfFourLeavesThree", {1, 3}, 1},
                                           HiddenRunCase{"InsideFourLeavesNoLine", {2, 3}, 0}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace mw::test
