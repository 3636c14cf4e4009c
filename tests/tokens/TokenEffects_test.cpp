// Score and reward effects: what they show, where they draw, what they book, and that they go away.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "TokenBoards.h"
#include "app/PlayerSaveData.h"
#include "platform/Label.h"
#include "platform/Pool.h"
#include "tokens/ActiveProfile.h"
#include "tokens/CoinBonus.h"
#include "tokens/DiamondUse.h"
#include "tokens/GoldTokenFound.h"
#include "tokens/ScoreEffect.h"
#include "tokens/TokenServices.h"

namespace mw::test {
namespace {

// Spawns score, coin, diamond and gold token effects on a small painted board, then advances time
// until their pooled objects should be back in the pool. The score and coin tests first point
// ActiveProfileSeam at a local save record, so bookings can be read there as well as in the
// board's statistics. Amounts are booked during Spawn itself; the frames that follow only play the
// effect out. The board's two rows hold no line of three.
const std::vector<std::string> kEffectsBoard = {"345345", "453453"};

struct EffectScoreCase {
    const char* name;
    float score, multiplier;
    bool noBoard;
    const char* text;
    bool showsMultiplier;
    const char* layer;
    int booked;
};
void PrintTo(const EffectScoreCase& c, std::ostream* os) {
    *os << c.name;
}

class ScoreEffectSpawn : public ::testing::TestWithParam<EffectScoreCase> {};

// No frame runs between Spawn and the checks, so text, layer and score must all be set when Spawn
// returns. The score is compared as a difference, which keeps the test independent of what the
// board had before.
TEST_P(ScoreEffectSpawn, ShowsAndBooksTheScoreTimesTheMultiplier) {
    const EffectScoreCase& s = GetParam();
    PlayerSaveData saved;
    ActiveProfileSeam = [&saved] { return &saved; };
    TestWorld w;
    Board* b = LoadPainted(w, kEffectsBoard);
    ASSERT_NE(b, nullptr);
    const int before = b->Statistics.Score;
    ScoreEffect* fx = ScoreEffect::Spawn(s.score, {100, 500, 0}, s.multiplier, s.noBoard);
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->label->Text(), s.text);
    EXPECT_EQ(fx->labelMultiplier->Enabled(), s.showsMultiplier);
    // The text is fixed because the one case that shows a multiplier uses 3; a case with another
    // visible multiplier needs its own expected text.
    if (s.showsMultiplier) {
        EXPECT_EQ(fx->labelMultiplier->Text(), "x 3");
    }
    EXPECT_EQ(fx->gameObject()->layer, s.layer);
    EXPECT_EQ(fx->label->gameObject()->layer, s.layer);
    EXPECT_EQ(b->Statistics.Score - before, s.booked);
    EXPECT_DOUBLE_EQ(saved.Score, s.booked);
    GameObject* o = fx->gameObject();
    w.Seconds(2.1);  // it rises 50 units over 2 s, then leaves
    EXPECT_FALSE(BoardItems().IsSpawned(o));
    ActiveProfileSeam = nullptr;
}

// A true `noBoard` goes with the Board layer and false with UIGlobal; the score is booked either
// way. 30.7 × 1 shows and books 30, so the fraction is cut, not rounded to 31.
INSTANTIATE_TEST_SUITE_P(
    Scores, ScoreEffectSpawn,
    ::testing::Values(EffectScoreCase{"ThreeAtOne", 30, 1, true, "+30", false, "Board", 30},
                      EffectScoreCase{"ThreeAtThree", 30, 3, true, "+90", true, "Board", 90},
                      EffectScoreCase{"LevelItemBonus", 5000, 1, false, "+5000", false, "UIGlobal", 5000},
                      EffectScoreCase{"FractionDropped", 30.7f, 1, true, "+30", false, "Board", 30}),
    [](const auto& tc) { return std::string(tc.param.name); });

// The purse grows at once; the coins still in flight shrink only by each bonus's own amount.
TEST(CoinBonus, TwoBonusesInFlightEachSubtractTheirOwnAmount) {
    PlayerSaveData profile;
    profile.Gold = 100;
    ActiveProfileSeam = [&profile] { return &profile; };
    TestWorld w;
    Board* b = LoadPainted(w, kEffectsBoard);
    ASSERT_NE(b, nullptr);
    CoinBonus::Spawn(50, {100, 400, 0});
    CoinBonus::Spawn(20, {200, 400, 0}, 0.3f);
    // Both amounts are in the purse before any frame runs: 100 + 50 + 20 = 170.
    EXPECT_EQ(profile.Gold, 170);
    EXPECT_EQ(b->Statistics.Coins, 70);
    std::set<int> seen;
    // Sampling after each frame catches values that last only one frame. From 70, one landing
    // leaves 20 or 50 and the other leaves 0; subtracting the later amount twice would show 70 -
    // 20 - 20 = 30 and fail.
    for (int i = 0; i < 180; ++i) {
        w.Frames(1);
        seen.insert(static_cast<int>(b->Statistics.CoinsAnimating));
    }
    EXPECT_FLOAT_EQ(b->Statistics.CoinsAnimating, 0);
    for (int v : seen)
        EXPECT_TRUE(v == 70 || v == 50 || v == 20 || v == 0) << v;
    EXPECT_TRUE(Played(w.Sounds(), "sfx-coins"));
    // The landing coins must not be paid a second time.
    EXPECT_EQ(profile.Gold, 170);
    ActiveProfileSeam = nullptr;
}

TEST(DiamondUse, ShowsTheAmountSpentAndLeaves) {
    TestWorld w;
    ASSERT_NE(LoadPainted(w, kEffectsBoard), nullptr);
    DiamondUse* fx = DiamondUse::Spawn(15, {300, 300, 0});
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->label->Text(), "-15");
    GameObject* o = fx->gameObject();
    // The longest life is 1.5 + 0.3 = 1.8 s, so 1.9 s is just past it.
    w.Seconds(1.9);  // d ≤ 1.5 s, then 0.2 × d to shrink away
    EXPECT_FALSE(BoardItems().IsSpawned(o));
}

TEST(GoldTokenFound, ShootsUpThenFallsAndFadesOutInFiveSeconds) {
    TestWorld w;
    ASSERT_NE(LoadPainted(w, kEffectsBoard), nullptr);
    GameObject* o = BoardItems().Spawn("GoldTokenFound", {300, 300, 0});
    ASSERT_NE(o, nullptr);
    auto* g = o->GetComponent<GoldTokenFound>();
    g->SetDestino(true);
    float top = 0;
    // The highest point is recorded frame by frame because the token is already falling when the
    // loop ends.
    for (int i = 0; i < 120; ++i) {
        w.Frames(1);
        top = std::max(top, o->Position().y);
    }
    EXPECT_GT(top, g->YMax);  // it overshoots its peak
    EXPECT_TRUE(g->PullDown);
    EXPECT_LT(o->Position().y, top);
    w.Seconds(3.1);
    EXPECT_FALSE(BoardItems().IsSpawned(o));
}

}  // namespace
}  // namespace mw::test
