// Whole plays on the board's clock: score and multiplier over time, the free-token count, the dead-end check.
#include <gtest/gtest.h>

#include <algorithm>

#include "TestWorld.h"

namespace mw {
namespace {

using test::LevelFixture;
using test::TestWorld;

// Matches the whole name and tells only that the sound was played at some point, not when or how
// often.
bool WasPlayed(const std::vector<std::string>& sounds, const std::string& name) {
    return std::find(sounds.begin(), sounds.end(), name) != sounds.end();
}

// Cells are given as (column, row), counted from 1. Both lines form in the top row, so the gaps
// left by the first match have nothing above them to fall and the second trio stays in place. The
// first match scores 30 x 1 and lifts the multiplier to 2; the second scores 30 x 2 and lifts it
// to 3.
TEST(BoardPlay, ChainedMatchesScoreWithARisingMultiplierThatFallsBackAfterThreeSeconds) {
    TestWorld w;
    // Dragging (3,1) down lines up three of token1; dragging (8,1) down three of token5.
    ASSERT_TRUE(w.Load(LevelFixture{{"11234552", "34123435", "43412343"}}));
    Board& b = *w.board();
    b.SpawnActive = false;  // nothing new comes in, so no cascade can add to the score
    w.Seconds(1);
    w.Drag(3, 1, 3, 2);
    w.Seconds(0.8);
    EXPECT_EQ(b.Statistics.Score, 30) << "three at multiplier 1";
    EXPECT_EQ(b.Statistics.BonusMultiplier, 2.0f);
    EXPECT_TRUE(WasPlayed(w.Sounds(), "sfx-token-match"));
    w.Drag(8, 1, 8, 2);
    w.Seconds(0.8);
    EXPECT_EQ(b.Statistics.Score, 30 + 60) << "the second match within 3 s counts double";
    EXPECT_EQ(b.Statistics.BonusMultiplier, 3.0f);
    EXPECT_EQ(b.Statistics.Matchs, 2);
    EXPECT_EQ(b.Statistics.Movements, 2);
    // The match came before the last check, so at least 3 s have passed since. The multiplier
    // drops from 3 straight to 1, not by one step.
    w.Seconds(3);
    EXPECT_EQ(b.Statistics.BonusMultiplier, 1.0f) << "more than 3 s without a match";
}

TEST(BoardPlay, FreeTokenCountMatchesARecountThroughoutAPlay) {
    TestWorld w(21);
    LevelFixture level({"..c.....", "........", "...i..L.", "........", ".i......", "........"});
    level.levelItems = {{"item_egg", 3}};
    ASSERT_TRUE(w.Load(level));
    Board& b = *w.board();
    // Counts afresh from the token list, so a kept counter that missed a token coming, going or
    // being freed would differ from it.
    auto recount = [&] {
        int n = 0;
        for (const Token* t : b.TokenList)
            if (t->Info.TipoToken == TipoToken::Token && t->PresoPattern() == TabObstacle::None) ++n;
        return n;
    };
    EXPECT_EQ(b.TotalTokensLivres, recount());
    w.Seconds(1);
    // Every neighbouring pair is tried once across the board, with the cascades in between.
    for (int r = 1; r <= 6; ++r) {
        // Stops at 7 because the partner is column c + 1 and the board is 8 wide.
        for (int c = 1; c <= 7; ++c) {
            w.Drag(c, r, c + 1, r);
            w.Seconds(0.3);
            ASSERT_EQ(b.TotalTokensLivres, recount()) << "after the drag at (" << c << ", " << r << ")";
        }
    }
    // Guards against an empty pass: without a match the sweep would hardly have moved the counter.
    EXPECT_GT(b.Statistics.Matchs, 0) << "the sweep made lines and cascades";
}

TEST(BoardPlay, StartingBoardWithoutAMoveIsNoticedBeforeTheFirstMove) {
    TestWorld w;
    // No swap lines up three. The 1s at (1,1) and (1,3), for example, need a third at (1,2), but
    // its side neighbour (2,2) is a 4.
    ASSERT_TRUE(w.Load(LevelFixture{{"1234", "3412", "1234", "3412"}}));
    w.board()->SpawnActive = false;
    w.Seconds(4);
    EXPECT_FALSE(WasPlayed(w.Sounds(), "sfx_power_tornado")) << "not before 5 s of play";
    w.Seconds(4);
    EXPECT_EQ(w.board()->Statistics.Movements, 0);
    EXPECT_TRUE(WasPlayed(w.Sounds(), "sfx_power_tornado")) << "the 5 s count from the start of play";
}

TEST(BoardPlay, BoardWithAMoveIsLeftAlone) {
    TestWorld w;
    // Swapping (2,1) with (2,2) makes 1 1 1 in row 1. The 8 s run past the 5 s mark of the test
    // above.
    ASSERT_TRUE(w.Load(LevelFixture{{"1213", "3112", "1234", "3412"}}));
    w.Seconds(8);
    EXPECT_FALSE(WasPlayed(w.Sounds(), "sfx_power_tornado"));
}

TEST(BoardPlay, LevelWithoutGoalsCompletesAtOnce) {
    TestWorld w;
    LevelFixture level({"...", "..."});
    level.token1Goal = 0;
    level.movementsLimit = 0;  // no moves left to turn into bonus power-ups first
    ASSERT_TRUE(w.Load(level));
    // A single frame, because the waiting status has to be read before the still second runs out.
    w.Frames(1);
    EXPECT_EQ(w.board()->Status, BoardStatus::bsCompletedWaitFinish);
    w.Seconds(2);
    EXPECT_EQ(w.board()->Status, BoardStatus::bsNotCompleted) << "after a still second the level ends";
}

TEST(BoardPlay, TimePlayingStartsWithTheFirstMove) {
    TestWorld w;
    ASSERT_TRUE(w.Load(LevelFixture{{"11234552", "34123435", "43412343"}}));
    w.Seconds(2);
    EXPECT_EQ(w.board()->Statistics.TimePlaying, 0.0f);
    w.Drag(3, 1, 3, 2);
    w.Seconds(1);
    EXPECT_GT(w.board()->Statistics.TimePlaying, 0.5f);
}

}  // namespace
}  // namespace mw
