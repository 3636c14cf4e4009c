// The in-level tutorial: which help each level shows and when, once per profile, the switch that turns
// them off, the pages of a bubble, the mask and the lifted pieces, and a help at the level's end.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "app/Dialogs.h"
#include "app/Main.h"
#include "board/Board.h"
#include "level/LevelHelp.h"
#include "level/LevelInterface.h"
#include "level/LevelObjectives.h"
#include "level/LevelScreen.h"
#include "level/LevelScreenLayout.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIRect.h"
#include "tokens/Token.h"

namespace mw {
namespace {

using test::LevelFixture;
using test::TestWorld;

// Plain colours with no match by chance, and one of each piece a help shows.
const std::vector<std::string> kHelpRows{"1234G234", "3412K4c2", "12L4R2i4", "341M3412", "12341234"};

struct HelpLevel {
    TestWorld w;
    Board* b = nullptr;
    LevelInterface* screen = nullptr;

    // `onBoard`: the board's own level number, the profile's unless told (-1: a level file of no number).
    HelpLevel(int level, std::vector<std::string> seen, BoardGameMode mode = BoardGameMode::MovesLimited,
              std::optional<int> onBoard = std::nullopt) {
        LevelFixture f(kHelpRows);
        f.gameMode = static_cast<int>(mode);
        b = w.Load(f);
        if (!b) return;
        b->Info.Level = onBoard.value_or(level);
        Profile().Level = level;
        Profile().Help = std::move(seen);
        Profile().ShowHelp = true;
        b->Info.TimeLimit = 600;
        screen = BuildLevelScreen(w.GetEngine(), *b);
    }
    ~HelpLevel() { Dialogs::CloseModals(); }
    PlayerSaveData& Profile() { return *Main::main()->PlayerData(); }
    formHelp& Bubble() { return *formHelp::instance; }
    LevelHelp& Help() { return *LevelHelp::instance; }
    std::string Shown() const { return formHelp::instance ? formHelp::instance->ShownTag() : "<no bubble>"; }
    bool Seen(const std::string& tag) {
        const auto& h = Profile().Help;
        return std::find(h.begin(), h.end(), tag) != h.end();
    }
    // Past the start banner and one more second of play.
    void PastBanner() { w.Seconds(5); }
    std::vector<GameObject*> OfType(TipoToken type) const {
        std::vector<GameObject*> v;
        for (Token* t : b->TokenList)
            if (t && t->Info.TipoToken == type) v.push_back(t->gameObject());
        return v;
    }
};

// --- which help comes ---------------------------------------------------------------------------

struct DueCase {
    const char* name;
    int level;
    std::vector<std::string> seen;
    BoardGameMode mode;
    int moves;
    bool bigRockBroken;
    const char* shown;  // "" none
};
void PrintTo(const DueCase& c, std::ostream* os) {
    *os << c.name;
}

const std::vector<std::string> kLevel1Before{"help_swapmode", "help_gate_1"};
const std::vector<std::string> kLevel1All{"help_swapmode", "help_gate_1", "help_chest", "help_taskbar"};
constexpr auto kMoves = BoardGameMode::MovesLimited;
constexpr auto kTimed = BoardGameMode::Timed;

class Due : public testing::TestWithParam<DueCase> {};

TEST_P(Due, TheFirstUnseenHelpOfTheLevelWhoseConditionHolds) {
    const DueCase& c = GetParam();
    HelpLevel l(c.level, c.seen, c.mode);
    ASSERT_NE(l.screen, nullptr);
    l.b->Statistics.Movements = c.moves;
    l.b->Statistics.QuebrouBigRock = c.bigRockBroken;
    l.PastBanner();
    EXPECT_EQ(l.Shown(), c.shown);
    if (*c.shown) {
        EXPECT_TRUE(l.Seen(c.shown)) << "recorded as soon as it shows";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Due,
    testing::Values(
        DueCase{"Level1FreshSwapModeFirst", 1, {}, kMoves, 0, false, "help_swapmode"},
        DueCase{"Level1ThenGate", 1, {"help_swapmode"}, kMoves, 0, false, "help_gate_1"},
        DueCase{"ChestWaitsForTwoMoves", 1, kLevel1Before, kMoves, 1, false, ""},
        DueCase{"ChestAfterTwoMoves", 1, kLevel1Before, kMoves, 2, false, "help_chest"},
        DueCase{"TaskbarWaitsForSixMoves",
                1,
                {"help_swapmode", "help_gate_1", "help_chest"},
                kMoves,
                5,
                false,
                ""},
        DueCase{"TaskbarAfterSixMoves",
                1,
                {"help_swapmode", "help_gate_1", "help_chest"},
                kMoves,
                6,
                false,
                "help_taskbar"},
        DueCase{"Level1AllSeen", 1, kLevel1All, kMoves, 9, false, ""},
        DueCase{"KeyLockFirstOnLevel2", 2, {}, kMoves, 9, false, "help_keylock"},
        DueCase{"MovesOnAMovesLevel", 2, {"help_keylock"}, kMoves, 4, false, "help_moves"},
        DueCase{"TimeOnATimedLevel", 2, {"help_keylock"}, kTimed, 4, false, "help_time"},
        DueCase{"NoCounterHelpBeforeFourMoves", 2, {"help_keylock"}, kTimed, 3, false, ""},
        DueCase{"BigRock", 4, {}, kMoves, 0, false, "help_bigrock"},
        DueCase{"BoosterItemWaitsForABrokenBigRock", 4, {"help_bigrock"}, kMoves, 9, false, ""},
        DueCase{"BoosterItemAfterABrokenBigRock", 4, {"help_bigrock"}, kMoves, 0, true, "help_item_powerup"},
        DueCase{"Chain", 6, {}, kMoves, 0, false, "help_chain_1"},
        DueCase{"Stone", 14, {}, kMoves, 0, false, "help_stone_1"},
        DueCase{"Ice", 31, {}, kMoves, 0, false, "help_ice_1"},
        DueCase{"Metal", 50, {}, kMoves, 0, false, "help_metal_1"},
        DueCase{"ALevelWithoutHelp", 3, {}, kMoves, 9, true, ""}),
    [](const testing::TestParamInfo<DueCase>& i) { return std::string(i.param.name); });

// Both counters must pass their marks: no help under the start banner, none within 2 s of the last.
TEST(LevelHelp, WaitsForTheBannerAndTwoSecondsAfterTheLastHelp) {
    HelpLevel l(1, {});
    ASSERT_NE(l.screen, nullptr);
    l.w.Seconds(2);
    EXPECT_EQ(l.Shown(), "") << "under the start banner";
    l.PastBanner();
    ASSERT_EQ(l.Shown(), "help_swapmode");
    l.w.Seconds(5);  // the counters stand still while the bubble is open
    l.Bubble().CloseHelp();
    l.w.Seconds(1.5);
    EXPECT_EQ(l.Shown(), "") << "the next help came within 2 s of play";
    l.w.Seconds(1);
    EXPECT_EQ(l.Shown(), "help_gate_1");
}

// Seen once, never again on that profile: not after closing, not on a new start of the level.
TEST(LevelHelp, EachHelpOncePerProfile) {
    HelpLevel l(2, {});
    ASSERT_NE(l.screen, nullptr);
    l.PastBanner();
    ASSERT_EQ(l.Shown(), "help_keylock");
    l.Bubble().CloseHelp();
    EXPECT_FALSE(l.Help().CheckNeedShowHelp({"help_keylock"}, 0, 0, {}, false));
    const auto seen = l.Profile().Help;
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "help_keylock"), 1);

    HelpLevel again(2, seen);
    ASSERT_NE(again.screen, nullptr);
    again.PastBanner();
    again.w.Seconds(5);
    EXPECT_EQ(again.Shown(), "");
}

// A level file played on its own has no shipped number: the profile's next level is not what is on
// the board, and the board is not the level whose piece a help would point at.
TEST(LevelHelp, ALevelOfNoNumberTeachesNothing) {
    HelpLevel l(1, {}, BoardGameMode::MovesLimited, -1);
    ASSERT_NE(l.screen, nullptr);
    l.PastBanner();
    l.w.Seconds(5);
    EXPECT_EQ(l.Shown(), "");
}

// --- the switch -----------------------------------------------------------------------------------

struct HelpSwitchCase {
    const char* name;
    bool switchOff;   // the player unticks the switch, then closes
    bool disable;     // the player presses the button that turns the tutorial off
    bool helpsAfter;  // a later help still comes
};
void PrintTo(const HelpSwitchCase& c, std::ostream* os) {
    *os << c.name;
}
class Switch : public testing::TestWithParam<HelpSwitchCase> {};

TEST_P(Switch, OnTheFirstHelpDecidesTheRest) {
    const HelpSwitchCase& c = GetParam();
    HelpLevel l(1, {});
    ASSERT_NE(l.screen, nullptr);
    l.PastBanner();
    ASSERT_EQ(l.Shown(), "help_swapmode");
    ASSERT_TRUE(l.Bubble().ShowHelp->gameObject()->ActiveSelf()) << "the first help carries the switch";
    ASSERT_TRUE(l.Bubble().BackgroudFirst->ActiveSelf());
    if (c.switchOff) l.Bubble().ShowHelp->SetIsOn(false);
    EXPECT_TRUE(l.Profile().ShowHelp) << "written only when the bubble closes";
    if (c.disable)
        l.Bubble().DisableTutorial();
    else
        l.Bubble().CloseHelp();
    EXPECT_EQ(l.Profile().ShowHelp, c.helpsAfter);
    l.w.Seconds(4);
    EXPECT_EQ(l.Shown(), c.helpsAfter ? "help_gate_1" : "");
    if (c.helpsAfter) {
        EXPECT_FALSE(l.Bubble().ShowHelp->gameObject()->ActiveSelf()) << "later helps have no switch";
        EXPECT_FALSE(l.Bubble().BackgroudFirst->ActiveSelf());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Switch,
                         testing::Values(HelpSwitchCase{"LeftOn", false, false, true},
                                         HelpSwitchCase{"SwitchedOff", true, false, false},
                                         HelpSwitchCase{"DisableTutorial", false, true, false}),
                         [](const testing::TestParamInfo<HelpSwitchCase>& i) {
                             return std::string(i.param.name);
                         });

// A click on the first help's buttons, where a player's finger lands: each button lies whole on the
// canvas, whatever its shape, and does what it says.
struct HelpClickCase {
    const char* name;
    const char* button;  // the button's object
    Vec2 canvas;
    bool helpsAfter;
};
void PrintTo(const HelpClickCase& c, std::ostream* os) {
    *os << c.name;
}
class FirstHelpClick : public testing::TestWithParam<HelpClickCase> {};

TEST_P(FirstHelpClick, ClosesTheBubble) {
    const HelpClickCase& c = GetParam();
    HelpLevel l(1, {});
    ASSERT_NE(l.screen, nullptr);
    Engine& e = l.w.GetEngine();
    e.SetScreenSize(static_cast<int>(c.canvas.x / 2), static_cast<int>(c.canvas.y / 2));
    l.PastBanner();
    l.w.Seconds(1);  // the bubble's show no longer holds the pointer
    ASSERT_EQ(l.Shown(), "help_swapmode");
    const GameObject* o = l.Bubble().gameObject()->Find(std::string("Bubble/") + c.button);
    if (!o) o = l.Bubble().gameObject()->Find(std::string("Bubble/ShowHelp/") + c.button);
    ASSERT_NE(o, nullptr);
    const Rect r = o->GetComponent<UIRect>()->CanvasRect();
    const Vec2 canvas = e.CanvasSize();
    EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= canvas.x && r.y + r.h <= canvas.y)
        << c.button << " at " << r.x << "," << r.y << " " << r.w << "x" << r.h << " on " << canvas.x << "x"
        << canvas.y;
    // Near its lower edge, where a cut-off button would be missed.
    const Vec2 at{r.Center().x, r.y + 6};
    Input& in = e.GetInput();
    in.MouseMove(at);
    in.MouseDown(0, at);
    l.w.Frames(1);
    in.MouseUp(0, at);
    l.w.Frames(2);
    EXPECT_EQ(l.Shown(), "");
    EXPECT_EQ(l.Profile().ShowHelp, c.helpsAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, FirstHelpClick,
    testing::Values(HelpClickCase{"OkFourByThree", "btOK", {1024, 768}, true},
                    HelpClickCase{"OkWide", "btOK", {1366, 768}, true},
                    HelpClickCase{"OkTall", "btOK", {1024, 1820}, true},
                    HelpClickCase{"NoMoreTipsFourByThree", "btDisableTutorial", {1024, 768}, false},
                    HelpClickCase{"NoMoreTipsWide", "btDisableTutorial", {1366, 768}, false}),
    [](const testing::TestParamInfo<HelpClickCase>& i) { return std::string(i.param.name); });

// --- the bubble, the mask, the pieces -------------------------------------------------------------

TEST(LevelHelp, PagesFollowOneAnotherWithAClickAndTheActionRunsOnceAtTheEnd) {
    HelpLevel l(3, {});
    ASSERT_NE(l.screen, nullptr);
    l.PastBanner();
    int done = 0;
    ASSERT_TRUE(l.Help().CheckNeedShowHelp(
        {"help_gate_1", "help_chest"}, 0, 0, [&done] { ++done; }, false));
    l.w.Sounds();
    EXPECT_EQ(l.Shown(), "help_gate_1");
    l.Bubble().CloseHelp();
    EXPECT_EQ(l.Shown(), "help_chest");
    const auto sounds = l.w.Sounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sfx-click"), 1);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(Dialogs::Modals.empty());
    l.Bubble().CloseHelp();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(l.Shown(), "");
    l.w.Seconds(0.5);
    EXPECT_TRUE(Dialogs::Modals.empty());
}

struct PiecesCase {
    const char* name;
    int level;
    std::vector<std::string> seen;
    TipoToken lifted;  // NoToken: nothing lifted
    bool mask;
    bool arrow;
};
void PrintTo(const PiecesCase& c, std::ostream* os) {
    *os << c.name;
}
class Pieces : public testing::TestWithParam<PiecesCase> {};

// What a help lifts in front of its mask goes back to the board when it closes; mask and arrow go.
TEST_P(Pieces, AreLiftedWhileTheHelpIsOpenAndPutBackAfter) {
    const PiecesCase& c = GetParam();
    HelpLevel l(c.level, c.seen);
    ASSERT_NE(l.screen, nullptr);
    l.b->Statistics.Movements = 9;
    l.PastBanner();
    ASSERT_NE(l.Shown(), "");
    const std::vector<GameObject*> pieces = l.OfType(c.lifted);
    if (c.lifted != TipoToken::NoToken) {
        ASSERT_FALSE(pieces.empty());
    }
    for (const GameObject* o : pieces)
        EXPECT_EQ(o->layer, kHelpLiftLayer);
    EXPECT_EQ(l.Help().MaskShown(), c.mask);
    EXPECT_EQ(l.screen->ArrowHelp->ActiveSelf(), c.arrow);
    l.Bubble().CloseHelp();
    l.w.Seconds(0.5);
    for (const GameObject* o : pieces)
        EXPECT_EQ(o->layer, "Board");
    EXPECT_FALSE(l.Help().MaskShown());
    EXPECT_FALSE(l.screen->ArrowHelp->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Table, Pieces,
    testing::Values(
        PiecesCase{"Gate", 1, {"help_swapmode"}, TipoToken::Gate, false, false},
        PiecesCase{"ChestFollowed", 1, kLevel1Before, TipoToken::LevelItem, true, false},
        PiecesCase{
            "Taskbar", 1, {"help_swapmode", "help_gate_1", "help_chest"}, TipoToken::NoToken, true, true},
        PiecesCase{"KeyAndLock", 2, {}, TipoToken::Key1, true, true},
        PiecesCase{"Stone", 14, {}, TipoToken::Rock, true, false},
        PiecesCase{"Metal", 50, {}, TipoToken::Metal, true, false}),
    [](const testing::TestParamInfo<PiecesCase>& i) { return std::string(i.param.name); });

// The counter helps light the panel they speak of wherever the screen's shape puts it: the window
// round it, the arrow beside it, every other counter under its cover.
enum class Panel { Goals, Moves, Time };
struct PanelCase {
    const char* name;
    const char* tag;
    Panel panel;
    Vec2 canvas;
};
void PrintTo(const PanelCase& c, std::ostream* os) {
    *os << c.name;
}
class CounterHelp : public testing::TestWithParam<PanelCase> {};

TEST_P(CounterHelp, LightsThePanelItSpeaksOf) {
    const PanelCase& c = GetParam();
    const bool level1 = c.panel == Panel::Goals;
    HelpLevel l(level1 ? 1 : 2,
                level1 ? std::vector<std::string>{"help_swapmode", "help_gate_1", "help_chest"}
                       : std::vector<std::string>{"help_keylock"},
                c.panel == Panel::Time ? kTimed : kMoves);
    ASSERT_NE(l.screen, nullptr);
    Engine& e = l.w.GetEngine();
    e.SetScreenSize(static_cast<int>(c.canvas.x / 2), static_cast<int>(c.canvas.y / 2));
    l.b->Statistics.Movements = 6;
    l.PastBanner();
    ASSERT_EQ(l.Shown(), c.tag);
    const Vec2 canvas = e.CanvasSize();
    const LevelScreenLayout layout = LevelScreenLayout::For(canvas);
    const int goals = static_cast<int>(LevelObjectives::instance->Objectives.size());
    const Rect panel =
        c.panel == Panel::Goals ? layout.GoalsUsed(goals) : layout.counters[LevelScreenLayout::kMoves];

    ASSERT_TRUE(l.Help().MaskShown());
    const Camera* ui = l.screen->CameraInterface;
    const Vec3 camera = ui->gameObject()->Position();
    const Vec2 world = Vec2{camera.x, camera.y} + l.Help().MaskPosition();
    const Vec2 middle = ui->WorldToScreen({world.x, world.y, 0}).XY();
    const Vec2 size = l.Help().MaskSize();
    EXPECT_NEAR(middle.x, panel.Center().x, 1.f);
    EXPECT_NEAR(middle.y, panel.Center().y, 1.f);
    EXPECT_GE(size.x, panel.w);
    EXPECT_GE(size.y, panel.h);
    EXPECT_LE(size.x, panel.w + 40);
    EXPECT_LE(size.y, panel.h + 40);

    // The arrow stands outside the panel, close to it.
    const Vec2 arrow = l.screen->ArrowHelp->GetComponent<UIRect>()->CanvasRect().Center();
    EXPECT_FALSE(panel.Contains(arrow));
    const float dx = std::max({panel.x - arrow.x, 0.f, arrow.x - panel.x - panel.w});
    const float dy = std::max({panel.y - arrow.y, 0.f, arrow.y - panel.y - panel.h});
    EXPECT_LT(std::max(dx, dy), 120.f) << "arrow at " << arrow.x << "," << arrow.y;

    auto shaded = [](const GameObject* o) {
        const GameObject* cover = o ? o->Find("HelpShade") : nullptr;
        return cover && cover->ActiveSelf();
    };
    const GameObject* counter = c.panel == Panel::Time ? l.screen->TimeInterface : l.screen->MovesInterface;
    EXPECT_EQ(shaded(counter), c.panel == Panel::Goals);
    EXPECT_TRUE(shaded(l.screen->CoinInterface));
    l.Bubble().CloseHelp();
    l.w.Seconds(0.5);
    EXPECT_FALSE(shaded(l.screen->CoinInterface)) << "the covers go with the mask";
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, CounterHelp,
    testing::Values(PanelCase{"GoalsFourByThree", "help_taskbar", Panel::Goals, {1024, 768}},
                    PanelCase{"GoalsWide", "help_taskbar", Panel::Goals, {1366, 768}},
                    PanelCase{"GoalsTall", "help_taskbar", Panel::Goals, {1024, 1820}},
                    PanelCase{"MovesFourByThree", "help_moves", Panel::Moves, {1024, 768}},
                    PanelCase{"MovesWide", "help_moves", Panel::Moves, {1366, 768}},
                    PanelCase{"TimeTall", "help_time", Panel::Time, {1024, 1820}}),
    [](const testing::TestParamInfo<PanelCase>& i) { return std::string(i.param.name); });

// The swap-mode help shows the taught move at once and lifts its two pieces with the hint arrow.
TEST(LevelHelp, SwapModeLiftsTheTaughtMove) {
    HelpLevel l(1, {});
    ASSERT_NE(l.screen, nullptr);
    l.PastBanner();
    ASSERT_EQ(l.Shown(), "help_swapmode");
    ASSERT_EQ(l.Bubble().HelpTokens.size(), 2u);
    for (const Token* t : l.Bubble().HelpTokens)
        EXPECT_EQ(t->gameObject()->layer, kHelpLiftLayer);
    EXPECT_EQ(l.Bubble().Position.x, 27);
    l.Bubble().CloseHelp();
    l.w.Seconds(0.5);
    EXPECT_TRUE(l.Bubble().HelpTokens.empty());
    EXPECT_EQ(l.w.TokenAt(Board::kHelpSwapColumn, Board::kHelpSwapRow)->gameObject()->layer, "Board");
}

// The last look for a help as a won level ends comes before the counters are cleared: a help due
// then shows and the level waits for it; with none due the counters start again from 0.
struct HelpEndCase {
    const char* name;
    int moves;
    bool helpShown;
};
void PrintTo(const HelpEndCase& c, std::ostream* os) {
    *os << c.name;
}
class End : public testing::TestWithParam<HelpEndCase> {};

TEST_P(End, LooksForAHelpBeforeClearingTheCounters) {
    const HelpEndCase& c = GetParam();
    HelpLevel l(1, {"help_swapmode", "help_gate_1", "help_chest"});
    ASSERT_NE(l.screen, nullptr);
    l.b->Statistics.Movements = 5;
    l.PastBanner();
    ASSERT_EQ(l.Shown(), "");
    l.b->Statistics.Movements = c.moves;
    EXPECT_EQ(l.screen->HelpBeforeCompletion(), c.helpShown);
    EXPECT_EQ(l.Shown(), c.helpShown ? "help_taskbar" : "");
    EXPECT_EQ(l.screen->PlayingTickCount == 0, !c.helpShown);
    EXPECT_EQ(l.screen->LastHelpTickCount, 0) << "cleared, or restarted by the help shown";
}

INSTANTIATE_TEST_SUITE_P(Table, End,
                         testing::Values(HelpEndCase{"HelpDue", 6, true}, HelpEndCase{"NoneDue", 5, false}),
                         [](const testing::TestParamInfo<HelpEndCase>& i) {
                             return std::string(i.param.name);
                         });

// The board ends the level only once the help opened at its end has closed.
TEST(LevelHelp, TheLevelEndsAfterTheHelpOfItsEnd) {
    HelpLevel l(1, {"help_swapmode", "help_gate_1", "help_chest"});
    ASSERT_NE(l.screen, nullptr);
    l.b->Info.MovementsLimit = 7;  // one move left: a short bonus before the end
    l.PastBanner();
    l.b->Statistics.Movements = 6;
    l.b->Skip();
    l.w.Seconds(3);
    EXPECT_EQ(l.Shown(), "help_taskbar");
    EXPECT_EQ(l.b->Status, BoardStatus::bsCompletedWaitFinish);
    l.Bubble().CloseHelp();
    l.w.Seconds(3);
    EXPECT_EQ(l.b->Status, BoardStatus::bsNotCompleted) << "ended: the board fades out after completing";
}

}  // namespace
}  // namespace mw
