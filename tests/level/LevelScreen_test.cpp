// The level screen: when a level is lost for want of moves or time, what holds the loss back, the
// counters, the one-time notice, the ways out, and the arrangement at every window shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "app/Dialogs.h"
#include "app/LoadingScreen.h"
#include "app/Main.h"
#include "app/UiBuild.h"
#include "level/LevelInterface.h"
#include "level/LevelItemFound.h"
#include "level/LevelScreen.h"
#include "level/LevelScreenLayout.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "tokens/CoinBonus.h"

namespace mw {
namespace {

using test::LevelFixture;
using test::TestWorld;

bool ScreenDialogOpen(const Dialog* d) {
    return d && std::find(Dialogs::Modals.begin(), Dialogs::Modals.end(), d) != Dialogs::Modals.end();
}

// A board with no goal met by chance and many moves, so only the test ends it.
const std::vector<std::string> kScreenRows{"12341234", "34123412", "12341234", "34123412"};

struct Screen {
    TestWorld w;
    Board* b = nullptr;
    LevelInterface* screen = nullptr;

    explicit Screen(BoardGameMode mode = BoardGameMode::MovesLimited) {
        LevelFixture level(kScreenRows);
        level.gameMode = static_cast<int>(mode);
        level.movementsLimit = 20;
        b = w.Load(level);
        if (!b) return;
        b->Info.TimeLimit = 60;
        // The first level's tutorial has been seen: its bubbles would hold the screen's rules back.
        Main::main()->PlayerData()->Help = {"help_swapmode", "help_gate_1", "help_chest", "help_taskbar"};
        screen = BuildLevelScreen(w.GetEngine(), *b);
    }
    ~Screen() { Dialogs::CloseModals(); }
    // Past the start banner, the board resting: the player may play and lose.
    void Playing() {
        w.Seconds(4);
        ASSERT_TRUE(screen->Playing) << "the start banner did not end";
    }
    void UseUpMoves() { b->Statistics.Movements = b->Info.MovementsLimit; }
    void UseUpTime() {
        b->Statistics.Movements = 1;  // the clock runs from the first move
        b->Statistics.TimePlaying = static_cast<float>(b->Info.TimeLimit) + 0.5f;
    }
    std::string Text(const Label* l) const { return l ? l->Text() : "<none>"; }
};

// --- the loss ---------------------------------------------------------------------------------

struct LossCase {
    const char* name;
    BoardGameMode mode;
    bool movesUsedUp;
    bool timeUsedUp;
    LevelLoss lost;  // what the screen declares once the board has been still for 2 s
};
void PrintTo(const LossCase& c, std::ostream* os) {
    *os << c.name;
}

class Loss : public testing::TestWithParam<LossCase> {};

// Each limit counts only in its own mode, and only after 2 s without a move or a new token.
TEST_P(Loss, IsDeclaredInItsOwnModeAfterTwoStillSeconds) {
    const LossCase& c = GetParam();
    Screen s(c.mode);
    ASSERT_NE(s.screen, nullptr);
    s.Playing();
    if (c.movesUsedUp) s.UseUpMoves();
    if (c.timeUsedUp) s.UseUpTime();
    s.b->LastMovementTickCount = 0;  // the last move has just been made
    s.w.Seconds(1.5);
    EXPECT_EQ(s.screen->Lost, LevelLoss::None) << "declared before 2 s of stillness";
    EXPECT_TRUE(Dialogs::Modals.empty());
    s.w.Seconds(1);
    EXPECT_EQ(s.screen->Lost, c.lost);
    EXPECT_EQ(ScreenDialogOpen(s.screen->formNoMovesLeft), c.lost == LevelLoss::Moves);
    EXPECT_EQ(ScreenDialogOpen(s.screen->formTimeOver), c.lost == LevelLoss::Time);
    EXPECT_EQ(s.screen->Playing, c.lost == LevelLoss::None);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, Loss,
    testing::Values(
        LossCase{"MovesLevelOutOfMoves", BoardGameMode::MovesLimited, true, false, LevelLoss::Moves},
        LossCase{"MovesLevelPastItsTime", BoardGameMode::MovesLimited, false, true, LevelLoss::None},
        LossCase{"TimedLevelOutOfTime", BoardGameMode::Timed, false, true, LevelLoss::Time},
        LossCase{"TimedLevelPastItsMoves", BoardGameMode::Timed, true, false, LevelLoss::None}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(Loss, WaitsForAnOpenFormAndForTheStartBanner) {
    Screen s;
    ASSERT_NE(s.screen, nullptr);
    s.UseUpMoves();
    s.w.Seconds(2.5);
    EXPECT_FALSE(s.screen->Playing);
    EXPECT_EQ(s.screen->Lost, LevelLoss::None) << "lost while the start banner still played";
    s.w.Seconds(1.5);
    EXPECT_EQ(s.screen->Lost, LevelLoss::Moves);
    Dialogs::CloseModals();

    Screen t;
    t.Playing();
    t.screen->Menu();
    t.UseUpMoves();
    t.w.Seconds(4);
    EXPECT_EQ(t.screen->Lost, LevelLoss::None) << "a loss form over the pause menu";
    EXPECT_FALSE(ScreenDialogOpen(t.screen->formNoMovesLeft));
    Dialogs::CloseDialog(t.screen->formMenu);
    t.w.Seconds(0.1);
    EXPECT_EQ(t.screen->Lost, LevelLoss::Moves) << "the loss comes once the menu is closed";
}

TEST(Loss, IsHeldBackWhileMovesAreBeingBoughtAndByAFoundItem) {
    Screen s;
    s.Playing();
    s.UseUpMoves();
    s.b->BuyintExtraTime = true;
    s.w.Seconds(3);
    EXPECT_EQ(s.screen->Lost, LevelLoss::None) << "out of moves while extra moves are being added";
    s.b->BuyintExtraTime = false;
    ++LevelItemFound::TotalVisible;  // a found item's effect is on screen
    s.w.Seconds(1);
    EXPECT_EQ(s.screen->Lost, LevelLoss::None) << "lost while a found item was shown";
    --LevelItemFound::TotalVisible;
    s.w.Seconds(0.1);
    EXPECT_EQ(s.screen->Lost, LevelLoss::Moves);
}

// The last move's cascade meets the goals: the level is won, never lost.
TEST(Loss, ACompletionWinsOverTheLoss) {
    Screen s;
    s.Playing();
    s.UseUpMoves();
    s.b->Objectives.Token1.QtdeCompleted = s.b->Objectives.Token1.Qtde;
    s.w.Seconds(6);
    EXPECT_EQ(s.screen->Lost, LevelLoss::None);
    EXPECT_FALSE(ScreenDialogOpen(s.screen->formNoMovesLeft));
    EXPECT_NE(s.b->Status, BoardStatus::bsPlaying);
}

// --- the counters -----------------------------------------------------------------------------

struct ScreenTimeCase {
    const char* name;
    float timePlaying;
    int timeLimit;
    const char* shown;
};
void PrintTo(const ScreenTimeCase& c, std::ostream* os) {
    *os << c.name;
}

class TimeCounter : public testing::TestWithParam<ScreenTimeCase> {};

TEST_P(TimeCounter, ShowsTheRoundedSecondsLeftWithinItsBounds) {
    const ScreenTimeCase& c = GetParam();
    Screen s(BoardGameMode::Timed);
    ASSERT_NE(s.screen, nullptr);
    s.b->Info.TimeLimit = c.timeLimit;
    s.b->Statistics.TimePlaying = c.timePlaying;
    s.screen->Step(0);
    EXPECT_EQ(s.Text(s.screen->TimeLeftLabel), c.shown);
    EXPECT_TRUE(s.screen->TimeInterface->ActiveSelf());
    EXPECT_FALSE(s.screen->MovesInterface->ActiveSelf()) << "a timed level shows no moves";
}

INSTANTIATE_TEST_SUITE_P(Bounds, TimeCounter,
                         testing::Values(ScreenTimeCase{"Rounded", 20.4f, 60, "00:40"},
                                         ScreenTimeCase{"PastTheLimitShowsZero", 75.f, 60, "00:00"},
                                         ScreenTimeCase{"StopsAtTheTopBound", 0.f, 5000000, "277:46:39"}),
                         [](const auto& i) { return std::string(i.param.name); });

// The counter follows the clock from one step to the next, and puts its text back over any other.
TEST(TimeCounterSteps, FollowsTheSecondsLeftFromStepToStep) {
    Screen s(BoardGameMode::Timed);
    ASSERT_NE(s.screen, nullptr);
    s.b->Info.TimeLimit = 60;
    const struct {
        float timePlaying;
        const char* overwrite;  // written into the label before the step; nullptr: nothing
        const char* shown;
    } steps[] = {{20.4f, nullptr, "00:40"}, {20.45f, nullptr, "00:40"}, {21.6f, nullptr, "00:38"},
                 {21.6f, "12:34", "00:38"}, {59.7f, nullptr, "00:00"},  {0.f, nullptr, "01:00"}};
    for (const auto& step : steps) {
        s.b->Statistics.TimePlaying = step.timePlaying;
        if (step.overwrite) s.screen->TimeLeftLabel->SetText(step.overwrite);
        s.screen->Step(0);
        EXPECT_EQ(s.Text(s.screen->TimeLeftLabel), step.shown) << "played " << step.timePlaying;
    }
}

TEST(Counters, CoinsLagByTheCoinsInFlightAndCatchUpWhenTheyLand) {
    Screen s;
    s.Playing();
    Main* m = Main::main();
    ASSERT_NE(m, nullptr);
    ASSERT_NE(m->PlayerData(), nullptr);
    const int before = m->PlayerData()->Gold;
    // The purse grows at once, the coin flies to the counter.
    ASSERT_NE(CoinBonus::Spawn(50, s.w.TokenAt(2, 2)->gameObject()->Position(), 0), nullptr);
    s.w.Frames(2);
    EXPECT_EQ(m->PlayerData()->Gold, before + 50);
    EXPECT_EQ(s.Text(s.screen->labelCoin), std::to_string(before)) << "the counter ran ahead of the coin";
    s.w.Seconds(2.5);
    EXPECT_EQ(s.Text(s.screen->labelCoin), std::to_string(before + 50))
        << "the coin landed, the counter lags";
}

TEST(Counters, MovesShowTheMovesLeftOnlyOnAMovesLevel) {
    Screen s;
    s.b->Statistics.Movements = 7;
    s.screen->Step(0);
    EXPECT_EQ(s.Text(s.screen->MovementsLeftLabel), "13");
    EXPECT_TRUE(s.screen->MovesInterface->ActiveSelf());
    EXPECT_FALSE(s.screen->TimeInterface->ActiveSelf());
}

// --- the notice and the ways out --------------------------------------------------------------

TEST(BonusPowerUpNotice, IsShownOnceAfterPlayAndRecordedInTheProfile) {
    Screen s;
    s.Playing();
    s.screen->TemBonusPowerUp = 1;  // counted once a second of play has passed
    s.w.Seconds(1.5);
    EXPECT_FALSE(ScreenDialogOpen(s.screen->formHelpBonusPowerUpCasual))
        << "shown before its countdown ran out";
    s.w.Seconds(1);
    ASSERT_TRUE(ScreenDialogOpen(s.screen->formHelpBonusPowerUpCasual));
    const std::vector<std::string>& help = Main::main()->PlayerData()->Help;
    EXPECT_EQ(std::count(help.begin(), help.end(), "Bonus_PoweUp"), 1);
    Dialogs::CloseDialog(s.screen->formHelpBonusPowerUpCasual);
    s.w.Seconds(1);
    // Another countdown in the same profile finds the tag and stays quiet.
    s.screen->TemBonusPowerUp = 0.5f;
    s.w.Seconds(3);
    EXPECT_FALSE(ScreenDialogOpen(s.screen->formHelpBonusPowerUpCasual));
}

TEST(WaysOut, MapAndBackToMapBothCloseTheFormsAndGoToTheSchool) {
    for (void (LevelInterface::*way)() : {&LevelInterface::Map, &LevelInterface::BackToMap}) {
        Screen s;
        s.Playing();
        s.screen->Menu();
        ASSERT_TRUE(ScreenDialogOpen(s.screen->formMenu));
        (s.screen->*way)();
        EXPECT_TRUE(Dialogs::Modals.empty());
        EXPECT_EQ(LoadingScreen::LevelToLoad, "school");
        s.w.Seconds(3);
    }
}

// --- the arrangement --------------------------------------------------------------------------

struct ScreenShapeCase {
    const char* name;
    Vec2 canvas;
    LevelScreenShape shape;
};
void PrintTo(const ScreenShapeCase& c, std::ostream* os) {
    *os << c.name;
}

bool Overlap(Rect a, Rect b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
bool Inside(Rect r, Vec2 canvas) {
    return r.x >= 0 && r.y >= 0 && r.x + r.w <= canvas.x + 0.01f && r.y + r.h <= canvas.y + 0.01f;
}

class Arrangement : public testing::TestWithParam<ScreenShapeCase> {};

TEST_P(Arrangement, KeepsEveryPartOnScreenApartAndLargeEnoughToTouch) {
    const ScreenShapeCase& c = GetParam();
    const LevelScreenLayout l = LevelScreenLayout::For(c.canvas);
    EXPECT_EQ(l.shape, c.shape);
    std::vector<std::pair<std::string, Rect>> parts{
        {"board", l.board}, {"pause", l.pause}, {"goals", l.goals}, {"boosters", l.boosters}};
    const char* names[] = {"level", "moves", "score", "coins"};
    for (int i = 0; i < LevelScreenLayout::kCounters; ++i)
        parts.push_back({names[i], l.counters[static_cast<size_t>(i)]});
    for (size_t i = 0; i < parts.size(); ++i) {
        EXPECT_TRUE(Inside(parts[i].second, c.canvas)) << parts[i].first << " leaves the screen";
        for (size_t j = i + 1; j < parts.size(); ++j)
            EXPECT_FALSE(Overlap(parts[i].second, parts[j].second))
                << parts[i].first << " on " << parts[j].first;
    }
    EXPECT_GE(std::min(l.pause.w, l.pause.h), 48.f) << "the pause button is too small to touch";
    // Six goals fit the panel, each entry as large as the goal picture and its count need.
    EXPECT_GE(l.goalCell.x, 90.f);
    EXPECT_GE(l.goalCell.y, 100.f);
    const Rect six = l.GoalsUsed(6);
    EXPECT_LE(six.h, l.goals.h + 0.01f);
    EXPECT_LE(six.w, l.goals.w + 0.01f);
    // The board keeps its shape and is the screen's largest part; a tall screen gives it the width.
    EXPECT_NEAR(l.board.w / l.board.h, kPlayableWidth / kPlayableHeight, 0.01f);
    EXPECT_GE(l.board.w, 0.6f * std::min(c.canvas.x, c.canvas.y * 4 / 3));
    if (c.shape == LevelScreenShape::Tall) {
        EXPECT_GE(l.board.w, 0.9f * c.canvas.x);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, Arrangement,
    testing::Values(ScreenShapeCase{"FourByThree", {1024, 768}, LevelScreenShape::Standard},
                    ScreenShapeCase{"FiveByFour", {1024, 819}, LevelScreenShape::Standard},
                    ScreenShapeCase{"SixteenByTen", {1229, 768}, LevelScreenShape::Wide},
                    ScreenShapeCase{"SixteenByNine", {1365, 768}, LevelScreenShape::Wide},
                    ScreenShapeCase{"TwentyOneByNine", {1792, 768}, LevelScreenShape::Wide},
                    ScreenShapeCase{"ThreeByFour", {1024, 1365}, LevelScreenShape::Tall},
                    ScreenShapeCase{"NineBySixteen", {1024, 1820}, LevelScreenShape::Tall},
                    ScreenShapeCase{"NineByTwentyOne", {1024, 2389}, LevelScreenShape::Tall}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace mw

namespace mw {
namespace {

// In a real window of each shape, the board is drawn inside the room the layout gives it and the
// screen's parts stand where the layout puts them.
class ScreenInWindow : public testing::TestWithParam<ScreenShapeCase> {};

TEST_P(ScreenInWindow, DrawsTheBoardInItsRoomAndThePartsInTheirPlaces) {
    const ScreenShapeCase& c = GetParam();
    Screen s;
    ASSERT_NE(s.screen, nullptr);
    Engine& e = s.w.GetEngine();
    e.SetScreenSize(static_cast<int>(c.canvas.x / 2), static_cast<int>(c.canvas.y / 2));
    s.w.Frames(2);
    const Vec2 canvas = e.CanvasSize();
    EXPECT_NEAR(canvas.x / canvas.y, c.canvas.x / c.canvas.y, 0.01f);
    const LevelScreenLayout l = LevelScreenLayout::For(canvas);
    EXPECT_EQ(l.shape, c.shape);
    for (int col = 0; col < 8; ++col)
        for (int row = 0; row < 4; ++row) {
            const Vec2 p = s.b->CellScreenCentre(col + 1, row + 1);
            EXPECT_TRUE(l.board.Contains(p))
                << "cell " << col + 1 << "," << row + 1 << " at " << p.x << "," << p.y;
        }
    // A cell is a twelfth of the board's room across: the board is drawn at the size the layout gave it.
    const float cell = s.b->CellScreenCentre(2, 1).x - s.b->CellScreenCentre(1, 1).x;
    EXPECT_NEAR(cell, l.board.w / 12, 0.5f);
    const Vec3 coins = s.screen->CoinCounterPosition();
    EXPECT_NEAR(coins.x, l.counters[LevelScreenLayout::kCoins].Center().x, 0.5f);
    EXPECT_NEAR(coins.y, l.counters[LevelScreenLayout::kCoins].Center().y, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ScreenInWindow,
    testing::Values(ScreenShapeCase{"FourByThree", {1024, 768}, LevelScreenShape::Standard},
                    ScreenShapeCase{"SixteenByNine", {1366, 768}, LevelScreenShape::Wide},
                    ScreenShapeCase{"NineBySixteen", {1080, 1920}, LevelScreenShape::Tall}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace mw
