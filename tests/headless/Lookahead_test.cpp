// The lookahead bot's copy of the rules: cascades on small boards, checked against what the engine
// does with the same swap, and the scoring that picks among the outcomes.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "headless/LevelBot.h"
#include "headless/Lookahead.h"
#include "platform/Random.h"

namespace mw {
namespace {

using SimPiece = SimBoard::Piece;
using test::LevelFixture;
using test::TestWorld;

// Rows drawn as text, row 0 at the top: ' ' no cell, '.' empty, '?' unknown, '0'..'9' a colour, 'P' burst,
// 'Q' cross, 'A' column rocket, 'B' row rocket, 'R' rock (two hits), 'r' cracked rock, 'G' gate,
// 'I' imp, 'M' metal (three hits), 'K' key, 'X' lock, 'L' ingredient. `marks` lays 'c' chain, 'i' ice
// (two hits) and 'g' gold tile over the same cells.
SimBoard Draw(const std::vector<std::string>& rows, const std::vector<std::string>& marks = {}) {
    SimBoard b(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()));
    for (int r = 0; r < b.rows; ++r)
        for (int c = 0; c < b.cols; ++c) {
            SimBoard::Cell& x = b.At(c, r);
            const char ch = rows[static_cast<size_t>(r)][static_cast<size_t>(c)];
            const std::string pieces = " .?PQABRrGIMKXL";
            const SimPiece kinds[] = {SimPiece::Wall,      SimPiece::Empty, SimPiece::Unknown,
                                      SimPiece::Burst,     SimPiece::Cross, SimPiece::RocketColumn,
                                      SimPiece::RocketRow, SimPiece::Rock,  SimPiece::Rock,
                                      SimPiece::Gate,      SimPiece::Imp,   SimPiece::Metal,
                                      SimPiece::Key,       SimPiece::Lock,  SimPiece::Item};
            if (ch >= '0' && ch <= '9') {
                x.piece = SimPiece::Plain;
                x.colour = ch - '0';
            } else {
                x.piece = kinds[pieces.find(ch)];
            }
            x.layers = ch == 'R' ? 2 : ch == 'M' ? 3 : 1;
            const char m = static_cast<size_t>(r) < marks.size() &&
                                   static_cast<size_t>(c) < marks[static_cast<size_t>(r)].size()
                               ? marks[static_cast<size_t>(r)][static_cast<size_t>(c)]
                               : ' ';
            if (m == 'c') x.trap = TabObstacle::Chain, x.trapLayers = 1;
            if (m == 'i') x.trap = TabObstacle::Ice, x.trapLayers = 2;
            x.gold = m == 'g';
        }
    return b;
}

// The board drawn back; `unknown` stands for a refilled cell.
std::vector<std::string> Render(const SimBoard& b, char unknown = '?') {
    std::vector<std::string> out;
    for (int r = 0; r < b.rows; ++r) {
        std::string row;
        for (int c = 0; c < b.cols; ++c) {
            const SimBoard::Cell& x = b.At(c, r);
            const char* letters = " .?PQABRGIMKXL*";
            const SimPiece kinds[] = {SimPiece::Wall,      SimPiece::Empty, SimPiece::Unknown,
                                      SimPiece::Burst,     SimPiece::Cross, SimPiece::RocketColumn,
                                      SimPiece::RocketRow, SimPiece::Rock,  SimPiece::Gate,
                                      SimPiece::Imp,       SimPiece::Metal, SimPiece::Key,
                                      SimPiece::Lock,      SimPiece::Item,  SimPiece::Other};
            char ch = '*';
            for (size_t k = 0; k < sizeof(kinds) / sizeof(kinds[0]); ++k)
                if (kinds[k] == x.piece) ch = letters[k];
            if (x.piece == SimPiece::Plain) ch = static_cast<char>('0' + x.colour);
            if (x.piece == SimPiece::Unknown) ch = unknown;
            row += ch;
        }
        out.push_back(row);
    }
    return out;
}

// The outcome's counts that are not zero, in a fixed order.
std::string Counts(const SimOutcome& o) {
    std::vector<std::string> parts;
    auto put = [&parts](const std::string& name, int n) {
        if (n) parts.push_back(name + "=" + std::to_string(n));
    };
    for (int k = 0; k < SimBoard::kColours; ++k)
        put("c" + std::to_string(k), o.colourCleared[static_cast<size_t>(k)]);
    put("cleared", o.tokensCleared);
    put("gold", o.gold);
    put("chains", o.chains);
    put("ice", o.ice);
    put("rocks", o.rocks);
    put("gates", o.gates);
    put("imps", o.imps);
    put("metal", o.metal);
    put("layers", o.layerHits);
    put("bursts", o.bursts);
    put("crosses", o.crosses);
    put("rockets", o.rockets);
    put("fired", o.powerUpsFired);
    put("itemRows", o.itemRows);
    put("items", o.itemsLanded);
    put("keyRows", o.keyRows);
    put("keys", o.keysLanded);
    if (o.lined) parts.push_back("lined");
    std::string s;
    for (const std::string& p : parts)
        s += (s.empty() ? "" : " ") + p;
    return s;
}

struct CascadeCase {
    const char* name;
    std::vector<std::string> rows;
    std::vector<std::string> marks;
    int c1, r1, c2, r2;
    std::string counts;
    std::vector<std::string> after;
};

void PrintTo(const CascadeCase& k, std::ostream* os) {
    *os << k.name;
}

class Cascades : public testing::TestWithParam<CascadeCase> {};

TEST_P(Cascades, SwapRunsToTheEndOfItsCascade) {
    const CascadeCase& k = GetParam();
    SimBoard after;
    const SimOutcome o = Simulate(Draw(k.rows, k.marks), k.c1, k.r1, k.c2, k.r2, &after);
    EXPECT_EQ(Counts(o), k.counts);
    EXPECT_EQ(Render(after), k.after);
}

// One case a row or two.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Lookahead, Cascades, testing::Values(
    // The line cracks the rock beside it and breaks the cracked one; neither falls.
    CascadeCase{"LineHitsRocksBesideIt", {"2113", "1Rr3"}, {}, 0, 0, 0, 1,
                "c1=3 cleared=3 rocks=1 layers=1 lined", {"???3", "2R?3"}},
    CascadeCase{"LineBreaksAGateAndKillsAnImp", {"2113", "1GI4"}, {}, 0, 0, 0, 1,
                "c1=3 cleared=3 gates=1 imps=1 lined", {"???3", "2??4"}},
    // Metal loses one of its three layers per clearing beside it.
    CascadeCase{"MetalLosesALayer", {"2113", "1M44"}, {}, 0, 0, 0, 1,
                "c1=3 cleared=3 layers=1 lined", {"???3", "2M44"}},
    CascadeCase{"FourInALineLeaveABurstWhereTheSwapLanded", {"1211", "3145"}, {}, 1, 0, 1, 1,
                "c1=4 cleared=4 bursts=1 lined", {"?P??", "3245"}},
    CascadeCase{"FiveAlongARowLeaveARowRocket", {"11211", "33133"}, {}, 2, 0, 2, 1,
                "c1=5 cleared=5 rockets=1 lined", {"??B??", "33233"}},
    CascadeCase{"FiveAlongAColumnLeaveAColumnRocket", {"13", "14", "21", "15", "16"}, {}, 0, 2, 1, 2,
                "c1=5 cleared=5 rockets=1 lined", {"?3", "?4", "?2", "?5", "A6"}},
    CascadeCase{"CrossingLinesLeaveACross", {"3124", "1213", "2134", "3143"}, {}, 1, 0, 1, 1,
                "c1=5 cleared=5 crosses=1 lined", {"???4", "3?23", "2234", "3Q43"}},
    // A trapped token takes the blow in the line's stead, and the line makes no power-up.
    CascadeCase{"ChainInALineBreaksAndMakesNoPowerUp", {"1211", "3145"}, {"  c"}, 1, 0, 1, 1,
                "c1=3 cleared=3 chains=1 lined", {"??1?", "3245"}},
    CascadeCase{"IceTakesTwoBlows", {"2113", "1   "}, {" i"}, 0, 0, 0, 1,
                "c1=2 cleared=2 layers=1 lined", {"?1?3", "2   "}},
    CascadeCase{"GoldTileUnderAClearedTokenIsCollected", {"2113", "1   "}, {"  g"}, 0, 0, 0, 1,
                "c1=3 cleared=3 gold=1 lined", {"???3", "2   "}},
    // Column 0 drops three cells, and its 5 lands beside two more.
    CascadeCase{"FallLinesUpAgain", {"423", "534", "312", "123", "155"}, {}, 0, 2, 1, 2,
                "c1=3 c5=3 cleared=6 lined", {"???", "?23", "?34", "?32", "423"}},
    // Swapped without making a line, the burst fires where it now stands: its two near diagonals.
    CascadeCase{"SwappedPowerUpFiresWithoutALine", {"P12", "345", "213"}, {}, 0, 0, 1, 0,
                "c3=1 c5=1 cleared=2 fired=1", {"???", "142", "213"}},
    // The burst's blast fires a rocket, which clears its whole column.
    CascadeCase{"BlastFiresAnotherPowerUp", {"P12", "34A", "213", "454"}, {}, 0, 0, 1, 0,
                "c2=1 c3=2 c4=1 cleared=4 fired=2", {"???", "14?", "21?", "45?"}},
    CascadeCase{"IngredientFallsToTheBottomAndIsCollected", {"L132", "1213"}, {}, 1, 0, 1, 1,
                "c1=3 cleared=3 itemRows=1 items=1 lined", {"???2", "?233"}},
    // A key lands on the lock below it: nothing else is left below.
    CascadeCase{"KeyFallsOntoItsLock", {"K132", "1213", "X   "}, {}, 1, 0, 1, 1,
                "c1=3 cleared=3 keyRows=1 keys=1 lined", {"???2", "?233", "X   "}}),
    [](const testing::TestParamInfo<CascadeCase>& i) { return std::string(i.param.name); });
// clang-format on

// The same swap on the engine's board, with the refill off: the copy must end where the engine does.
struct EngineCase {
    const char* name;
    std::vector<std::string> rows;  // a fixture; 'c' and 'i' then get the colour `paint` gives them
    std::vector<std::string> paint;
    int c1, r1, c2, r2;  // fixture cells: column and row from 0
};

void PrintTo(const EngineCase& k, std::ostream* os) {
    *os << k.name;
}

class EngineAgrees : public testing::TestWithParam<EngineCase> {};

TEST_P(EngineAgrees, CopyEndsWhereTheEngineDoes) {
    const EngineCase& k = GetParam();
    TestWorld w;
    LevelFixture level{k.rows};
    Board* b = w.Load(level);
    ASSERT_NE(b, nullptr);
    b->SpawnActive = false;
    if (!k.paint.empty()) w.Paint(k.paint);
    ASSERT_TRUE(w.Settle());
    const SimBoard sim = SimBoard::From(*b);
    SimBoard after;
    const SimOutcome o = Simulate(sim, k.c1 + 1, k.r1 + 1, k.c2 + 1, k.r2 + 1, &after);
    const int token1Before = b->Objectives.Token1.QtdeCompleted;
    w.Drag(k.c1 + 1, k.r1 + 1, k.c2 + 1, k.r2 + 1);
    ASSERT_TRUE(w.Settle());
    // The picture covers rows 1 … 9 and columns 1 … 12 of the grid.
    std::vector<std::string> predicted;
    const std::vector<std::string> drawn = Render(after, '.');
    for (int r = 1; r <= 9; ++r)
        predicted.push_back(drawn[static_cast<size_t>(r)].substr(1, 12));
    EXPECT_EQ(predicted, w.Picture());
    EXPECT_EQ(o.colourCleared[1], b->Objectives.Token1.QtdeCompleted - token1Before);
    EXPECT_EQ(o.bursts + o.crosses + o.rockets, b->Statistics.Bomb);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Lookahead, EngineAgrees, testing::Values(
    EngineCase{"LineBesideRockAndGate", {"2113", "1RG4", "3452"}, {}, 0, 0, 0, 1},
    EngineCase{"FourInALine", {"1211", "3145", "4532"}, {}, 1, 0, 1, 1},
    EngineCase{"CrossingLines", {"3124", "1213", "2134", "3143"}, {}, 1, 0, 1, 1},
    EngineCase{"ChainInALine", {"12c1", "3145", "4532"}, {"1211"}, 1, 0, 1, 1},
    EngineCase{"FallLinesUpAgain", {"423", "534", "312", "123", "155"}, {}, 0, 2, 1, 2}),
    [](const testing::TestParamInfo<EngineCase>& i) { return std::string(i.param.name); });
// clang-format on

TEST(LookaheadScore, GoalsFirstThenPowerUpsWhileMovesRemain) {
    SimGoals g;
    g.colour[1] = 3;
    g.movesLeft = 10;
    SimOutcome meets;
    meets.colourCleared[1] = 3;
    meets.tokensCleared = 3;
    SimOutcome cross;
    cross.crosses = 1;
    cross.colourCleared[2] = 20;
    cross.tokensCleared = 20;
    EXPECT_GT(ScoreOutcome(g, meets), ScoreOutcome(g, cross)) << "meeting every goal comes first";

    // Clearing more of a colour than is still wanted is worth no more goal progress.
    SimOutcome more = meets;
    more.colourCleared[1] = 9;
    EXPECT_EQ(GoalProgress(g, more), GoalProgress(g, meets));

    g.colour[1] = 30;
    SimOutcome plain;
    plain.colourCleared[2] = 4;
    plain.tokensCleared = 4;
    SimOutcome burst = plain;
    burst.bursts = 1;
    EXPECT_GT(ScoreOutcome(g, burst), ScoreOutcome(g, plain));
    g.movesLeft = 1;
    EXPECT_EQ(ScoreOutcome(g, burst), ScoreOutcome(g, plain)) << "a power-up made on the last move is wasted";
}

TEST(LookaheadScore, KeepsTheLastImpsWhileTheGoalWantsMore) {
    SimGoals g;
    g.imps = 4;
    g.impsOnBoard = 2;
    SimOutcome one, both;
    one.imps = 1;
    both.imps = 2;
    EXPECT_GT(ScoreOutcome(g, one), ScoreOutcome(g, both)) << "imps grow only out of imps";
    g.imps = 2;
    EXPECT_GT(ScoreOutcome(g, both), ScoreOutcome(g, one)) << "the last two imps meet the goal";
}

TEST(LookaheadPolicy, FiresAPowerUpThatServesAGoalWithoutSpendingAMove) {
    TestWorld w;
    // Swapped up or down, the burst at (2,2) has two token1 on its near diagonals; the only line to be
    // made is of token3.
    LevelFixture level{{"2342", "1P15", "3453", "5332"}};
    level.token1Goal = 3;
    Board* b = w.Load(level);
    ASSERT_NE(b, nullptr);
    b->SpawnActive = false;
    ASSERT_TRUE(w.Settle());
    ASSERT_TRUE(b->ShowHint(true));
    Random random;
    const ValidMoviment* m = ChooseMove(*b, BotPolicy::Lookahead, random);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->Origem, w.Cell(2, 2));
    const int c = m->Destino->Coluna, r = m->Destino->Linha;
    w.Tap(2, 2);
    w.Tap(c, r);
    ASSERT_TRUE(w.Settle());
    EXPECT_EQ(b->Objectives.Token1.QtdeCompleted, 2);
    EXPECT_EQ(b->Statistics.Movements, 0);
    EXPECT_EQ(ParseBotPolicy("lookahead"), BotPolicy::Lookahead);
}

}  // namespace
}  // namespace mw
