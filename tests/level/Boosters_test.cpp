// The booster bar: each booster's effect on what it is dropped on and the one it takes from stock, the
// empty slot, the whirlwind's wait for a still board, the gates on pointer and keys, the bought pack.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "TestWorld.h"
#include "app/Dialogs.h"
#include "app/Main.h"
#include "app/Player.h"
#include "app/SaveGame.h"
#include "board/BoardKeyboard.h"
#include "level/BoosterBar.h"
#include "level/LevelInterface.h"
#include "level/LevelScreen.h"
#include "level/formBuyPowerUp.h"
#include "level/formBuyPowerUpButton.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Label.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UIRect.h"
#include "ui/ArrowHelp.h"

namespace mw {
namespace {

using test::LevelFixture;
using test::TestWorld;

// Six columns of colours with no line and a few moves (so the board is never shuffled for want of
// one), where no line forms when the pieces the cases below remove are gone and the rest fall. The top
// row spawns nothing, so what a booster removes stays removed.
const std::vector<std::string> kColours{"135512", "145142", "242441", "421424", "341332"};

// Sets up a level with the booster bar and drives it through the engine's input as a player would,
// then reads the outcome from the board's picture, the player's stock and the save file. The
// constructor loads and paints the board, builds the screen, unlocks and stocks the four boosters,
// and runs the clock until the start banner is gone. Cells are numbered from 1, column before row.
struct BoosterLevel {
    TestWorld w;
    Board* b = nullptr;
    LevelInterface* screen = nullptr;
    LevelPowerUpBar* bar = nullptr;
    // Written by the OpenShop callback below, which stands in for the real shop so that a test can
    // see how often it was asked for and by which slot.
    int shopOpened = 0;
    LevelPowerUp* shopSlot = nullptr;

    // `rows`: a fixture over kColours ('.' a painted colour, 'R' rock, 'c' chain, 'i' ice ...).
    explicit BoosterLevel(std::vector<std::string> rows = {"......", "......", "......", "......", "......"},
                          int stock = 2) {
        // Overwrites the whole first row, so a rock or trap that a case put there would be lost;
        // targets with a mark have to sit in row 2 or lower.
        rows[0].replace(0, rows[0].size(), std::string(rows[0].size(), 'n'));
        b = w.Load(LevelFixture(rows));
        // Leaves bar and screen null when the level does not load.
        if (!b) return;
        w.Paint(kColours);
        // The first level's tutorial has been seen: its bubbles would take the presses meant for the bar.
        Main::main()->PlayerData()->Help = {"help_swapmode", "help_gate_1", "help_chest", "help_taskbar"};
        screen = BuildLevelScreen(w.GetEngine(), *b);
        bar = LevelPowerUpBar::instance;
        Player* p = Main::main()->Player();
        for (LevelPowerUps k : {LevelPowerUps::Wand, LevelPowerUps::Whirlwind, LevelPowerUps::Hammer,
                                LevelPowerUps::Lightning}) {
            p->GetPowerUpSave(k).Unlocked = true;
            p->GetPowerUpSave(k).Qtde = stock;
        }
        // The callback holds this, so the fixture has to stay where it was built for as long as
        // the bar may call it.
        bar->OpenShop = [this](LevelPowerUp& slot) {
            ++shopOpened;
            shopSlot = &slot;
        };
        w.Seconds(4);  // past the start banner, the board at rest
    }
    // The list of open dialogs is static and shared between tests. This body runs before the
    // members are destroyed, so the world still exists while the dialogs close.
    ~BoosterLevel() { Dialogs::CloseModals(); }

    LevelPowerUp* Slot(LevelPowerUps k) const { return bar->GetPowerUp(k); }
    int Stock(LevelPowerUps k) const { return Main::main()->Player()->GetPowerUpSave(k).Qtde; }
    // Turns a position in the interface's world into the screen coordinates the pointer uses;
    // without an interface camera the two are taken as the same.
    Vec2 Screen(Vec3 interfaceWorld) const {
        return b->InterfaceCamera ? b->InterfaceCamera->WorldToScreen(interfaceWorld).XY()
                                  : interfaceWorld.XY();
    }
    // Follows the picture where it is now, so during a drag this is no longer the slot's resting
    // place.
    Vec2 PictureAt(LevelPowerUps k) const { return Screen(Slot(k)->ItemSprite->Position()); }

    // A player's drag from the slot's picture to `to`, as the pointer moves it.
    void DragBooster(LevelPowerUps k, Vec2 to) {
        Input& in = w.GetEngine().GetInput();
        // Read before the press, because the picture leaves its slot once the drag is under way.
        const Vec2 from = PictureAt(k);
        in.MouseMove(from);
        in.MouseDown(0, from);
        w.Frames(1);
        // Eight steps with a frame after each let the bar follow the pointer over the board. Step
        // i lies i/8 of the way along, so the last one is exactly at the target.
        for (int i = 1; i <= 8; ++i) {
            in.MouseMove(Vec2::Lerp(from, to, static_cast<float>(i) / 8.f));
            w.Frames(1);
        }
        in.MouseUp(0, to);
        w.Frames(1);
    }
    void DragBooster(LevelPowerUps k, int c, int r) { DragBooster(k, w.Centre(c, r)); }
    // Press and release fall in separate frames at the same point, which makes it a tap and not a
    // drag.
    void TapAt(Vec2 p) {
        Input& in = w.GetEngine().GetInput();
        in.MouseMove(p);
        in.MouseDown(0, p);
        w.Frames(1);
        in.MouseUp(0, p);
        w.Frames(1);
    }
    // Down and up both arrive before the next frame runs, so a key counts even when it is no
    // longer held by then.
    void PressKey(mw::Key k) {
        Input& in = w.GetEngine().GetInput();
        in.KeyDown(k);
        in.KeyUp(k);
        w.Frames(2);
    }
    char At(int c, int r) const {
        // Cells count from 1 and the picture from 0, so At(3, 2) reads row string 1, character 2.
        return w.Picture()[static_cast<size_t>(r - 1)][static_cast<size_t>(c - 1)];
    }
    int Count(char what) const {
        int n = 0;
        for (const std::string& row : w.Picture())
            n += static_cast<int>(std::count(row.begin(), row.end(), what));
        return n;
    }
    // Counts rocks and trapped tokens as well as plain ones; a full fixture of five rows by six
    // columns gives 30.
    int Pieces() const {
        int n = 0;
        for (const std::string& row : w.Picture())
            for (char ch : row)
                n += ch != '.' && ch != ' ';
        return n;
    }
    TabObstacle Trap(int c, int r) const {
        const Token* t = w.TokenAt(c, r);
        // None stands for a free token and also for a cell without a token, so a test that needs
        // the token to survive has to check the piece count too.
        return t ? t->PresoPattern() : TabObstacle::None;
    }
    // The stock the save file on disk holds for a booster.
    int SavedStock(LevelPowerUps k) const {
        Main* m = Main::main();
        // Writes out what is still pending, so that the file read next shows the current stock.
        m->Flush();
        std::ifstream in(m->SaveFolder + "/" + SaveGame::kSaveFile);
        std::stringstream text;
        text << in.rdbuf();
        // With exceptions turned off, unreadable text gives a discarded value, which is reported
        // as -1 and so differs from every stock the tests expect.
        const nlohmann::json save = nlohmann::json::parse(text.str(), nullptr, false);
        if (save.is_discarded()) return -1;
        const nlohmann::json& players = save["playerList"];
        // The file holds a list of players; the entry is looked up under the active one, or the
        // first when no index is stored.
        const int active = save.value("ActivePlayerIndex", 0);
        for (const nlohmann::json& entry : players[static_cast<size_t>(active)]["SaveData"]["PowerUp"])
            if (entry["PowerUp"] == static_cast<int>(k)) return entry["Qtde"];
        return -1;
    }
};

int TimesPlayed(const std::vector<std::string>& sounds, const std::string& name) {
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), name));
}

// --- each booster on its targets ----------------------------------------------------------------

struct EffectCase {
    const char* name;
    LevelPowerUps booster;
    std::vector<std::string> rows;  // the fixture over kColours
    int c, r;                       // where it is dropped
    bool used;                      // one taken from stock
    int gone;                       // pieces that leave the board
    int rocks;                      // rocks left
    TabObstacle trapAfter;          // what still traps the token at the drop cell
    const char* sound;              // played `times` times
    int times;
};
void PrintTo(const EffectCase& c, std::ostream* os) {
    *os << c.name;
}

class Effect : public testing::TestWithParam<EffectCase> {};

TEST_P(Effect, ChangesItsTargetAndTakesOneWhenItsUseStarts) {
    const EffectCase& c = GetParam();
    BoosterLevel l(c.rows);
    ASSERT_NE(l.bar, nullptr);
    // Taken before the drop, so the case can state its effect as a difference. Falling pieces do
    // not change the count, and nothing is refilled from the top row.
    const int piecesBefore = l.Pieces();
    l.w.Sounds();
    l.DragBooster(c.booster, c.c, c.r);
    // Taken as the use starts, before its effect has played, and saved.
    EXPECT_EQ(l.Stock(c.booster), c.used ? 1 : 2);
    // Reads the stock back from disk, so a use that was booked in memory but not saved is caught
    // separately.
    EXPECT_EQ(l.SavedStock(c.booster), c.used ? 1 : 2);
    // Gives the booster's animation time to finish before the board is asked to come to rest.
    l.w.Seconds(4);
    ASSERT_TRUE(l.w.Settle());
    EXPECT_EQ(l.Stock(c.booster), c.used ? 1 : 2) << "a use costs exactly one";
    // A wand on a plain token takes 30 pieces to 29, while a hammer on a chain leaves 30 because
    // the token stays.
    EXPECT_EQ(l.Pieces(), piecesBefore - c.gone);
    EXPECT_EQ(l.Count('R'), c.rocks);
    // Looks at the cell after the fall, so where the piece itself was removed this sees whatever
    // dropped into its place, or an empty cell.
    EXPECT_EQ(l.Trap(c.c, c.r), c.trapAfter);
    // Cases that use nothing still name the booster's sound and expect it zero times, so a refused
    // drop must also stay silent.
    EXPECT_EQ(TimesPlayed(l.w.Sounds(), c.sound), c.times);
    EXPECT_FALSE(l.Slot(c.booster)->Busy()) << "the picture did not come home";
}

const std::vector<std::string> kPlain{"......", "......", "......", "......", "......"};
// The mark is the third character of the second row, which is cell (3, 2), the cell the cases for
// this fixture drop on. The chain and ice fixtures below use the same place.
const std::vector<std::string> kRock{"......", "..R...", "......", "......", "......"};
const std::vector<std::string> kChain{"......", "..c...", "......", "......", "......"};
const std::vector<std::string> kIce{"......", "..i...", "......", "......", "......"};

INSTANTIATE_TEST_SUITE_P(
    Boosters, Effect,
    testing::Values(EffectCase{"WandRemovesAPlainToken", LevelPowerUps::Wand, kPlain, 2, 1, true, 1, 0,
                               TabObstacle::None, "sfx_use_wand", 1},
                    EffectCase{"WandOnARockUsesNothing", LevelPowerUps::Wand, kRock, 3, 2, false, 0, 1,
                               TabObstacle::None, "sfx_use_wand", 0},
                    EffectCase{"WandOnAChainedTokenUsesNothing", LevelPowerUps::Wand, kChain, 3, 2, false, 0,
                               0, TabObstacle::Chain, "sfx_use_wand", 0},
                    EffectCase{"HammerBreaksARockInTwoStrikes", LevelPowerUps::Hammer, kRock, 3, 2, true, 1,
                               0, TabObstacle::None, "sfx_hammer", 2},
                    EffectCase{"HammerBreaksAChainInOneStrikeAndLeavesTheToken", LevelPowerUps::Hammer,
                               kChain, 3, 2, true, 0, 0, TabObstacle::None, "sfx_hammer", 1},
                    // Ice cracks at the first strike and breaks at the second.
                    EffectCase{"HammerStrikesIceUntilItIsGone", LevelPowerUps::Hammer, kIce, 3, 2, true, 0, 0,
                               TabObstacle::None, "sfx_hammer", 2},
                    EffectCase{"HammerOnAPlainTokenUsesNothing", LevelPowerUps::Hammer, kPlain, 3, 2, false,
                               0, 0, TabObstacle::None, "sfx_hammer", 0},
                    EffectCase{"LightningOnARockUsesNothing", LevelPowerUps::Lightning, kRock, 3, 2, false, 0,
                               1, TabObstacle::None, "sfx_lightning", 0}),
    [](const auto& i) { return std::string(i.param.name); });

// The lightning takes every token of the pointed colour; a trapped one loses its trap instead.
TEST(Lightning, RemovesEveryTokenOfTheColourAndBreaksTheTrapsOfTrappedOnes) {
    BoosterLevel l({"......", "...c..", "..i...", "......", "......"});
    // The marked cells take their colour from kColours, so the chained token is a 1 and the iced
    // one a 2. These checks stop the test if the paint is changed without moving the marks.
    ASSERT_EQ(l.At(1, 1), '1');
    ASSERT_EQ(l.At(4, 2), '1');
    ASSERT_EQ(l.At(3, 3), '2');
    const int ones = l.Count('1');
    ASSERT_GE(ones, 4);
    l.DragBooster(LevelPowerUps::Lightning, 1, 1);  // colour 1
    EXPECT_EQ(l.Stock(LevelPowerUps::Lightning), 1);
    l.w.Seconds(4);
    ASSERT_TRUE(l.w.Settle());
    // The paint holds seven 1s. Six are free and go; the chained one loses its chain and stays.
    EXPECT_EQ(l.Count('1'), 1) << "only the chained 1 stays";
    // No 1 lies below this token in its column, so it has not fallen and can still be looked up at
    // its old cell.
    EXPECT_EQ(l.Trap(4, 2), TabObstacle::None) << "the chain around the 1 did not break";
    // The two 1s under this token, in rows 4 and 5, are removed, yet it is expected at its old
    // cell: ice holds a token in place.
    EXPECT_EQ(l.Trap(3, 3), TabObstacle::Ice) << "a token of another colour was touched";
    // All 1s but the chained one leave the 30 cells, so 30 - 6 gives 24 pieces.
    EXPECT_EQ(l.Pieces(), 30 - (ones - 1));
}

// The targets the bar computes while a booster is dragged over a token, as the highlights show them.
TEST(Targets, FollowThePointerWhileDragged) {
    BoosterLevel l({"......", "..R...", "......", "......", "......"});
    Input& in = l.w.GetEngine().GetInput();
    const Vec2 from = l.PictureAt(LevelPowerUps::Lightning);
    in.MouseMove(from);
    in.MouseDown(0, from);
    l.w.Frames(1);
    // The halfway point gets the drag going before the pointer reaches the token, so the bar
    // already has an active booster when the targets are read.
    for (Vec2 p : {Vec2::Lerp(from, l.w.Centre(1, 1), 0.5f), l.w.Centre(1, 1)}) {
        in.MouseMove(p);
        l.w.Frames(1);
    }
    ASSERT_EQ(l.bar->ActivePowerUp, l.Slot(LevelPowerUps::Lightning));
    // The targets are compared with the picture while the button is still down, so nothing has
    // been removed yet.
    EXPECT_EQ(static_cast<int>(l.bar->TokensAfetados.size()), l.Count('1'));
    in.MouseMove(l.w.Centre(3, 2));  // the rock: no target
    l.w.Frames(2);
    EXPECT_TRUE(l.bar->TokensAfetados.empty());
    // Letting go over a cell without targets has to end the drag and leave the stock at 2.
    in.MouseUp(0, l.w.Centre(3, 2));
    l.w.Frames(1);
    EXPECT_EQ(l.bar->ActivePowerUp, nullptr);
    EXPECT_EQ(l.Stock(LevelPowerUps::Lightning), 2);
}

TEST(Drop, OutsideTheBoardUsesNothingAndThePictureIsHomeInHalfASecond) {
    BoosterLevel l;
    LevelPowerUp* wand = l.Slot(LevelPowerUps::Wand);
    // Kept from before the drag, as the picture itself is what moves.
    const Vec3 home = wand->ItemSprite->Position();
    // Ends the drag 60 units from the slot's own picture, away from the board's cells.
    l.DragBooster(LevelPowerUps::Wand, l.PictureAt(LevelPowerUps::Wand) + Vec2{0, 60});
    EXPECT_EQ(l.Stock(LevelPowerUps::Wand), 2);
    // Half a second for the way home plus 0.05 s of margin; the position may then be off by half a
    // unit.
    l.w.Seconds(0.55);
    const Vec3 now = wand->ItemSprite->Position();
    EXPECT_NEAR(now.x, home.x, 0.5f);
    EXPECT_NEAR(now.y, home.y, 0.5f);
}

// --- an empty or locked slot --------------------------------------------------------------------

struct EmptyCase {
    const char* name;
    bool unlocked;
    int stock;
    bool shopOpens;  // by the stock button
    const char* label;
};
void PrintTo(const EmptyCase& c, std::ostream* os) {
    *os << c.name;
}

class EmptySlot : public testing::TestWithParam<EmptyCase> {};

TEST_P(EmptySlot, UsesNothingAndItsStockButtonOffersTheShop) {
    const EmptyCase& c = GetParam();
    BoosterLevel l;
    // A reference into the live save, so the later check of Qtde sees a use that should not have
    // happened.
    PowerUpSave& wand = Main::main()->Player()->GetPowerUpSave(LevelPowerUps::Wand);
    wand.Unlocked = c.unlocked;
    wand.Qtde = c.stock;
    // The slot takes up the changed stock and lock while frames run, so the label and button are
    // not ready before this.
    l.w.Frames(2);
    const int pieces = l.Pieces();
    // The same drop works for a stocked wand in the first Effect case, so here the refusal can
    // come from the slot alone.
    l.DragBooster(LevelPowerUps::Wand, 2, 1);
    l.w.Seconds(2);
    EXPECT_EQ(l.Pieces(), pieces);
    EXPECT_EQ(wand.Qtde, c.stock);
    LevelPowerUp* slot = l.Slot(LevelPowerUps::Wand);
    // The label is checked for locked slots too, although their button is hidden: no stock gives a
    // plus sign and a stock of 3 gives its number.
    EXPECT_EQ(slot->labelQtde->Text(), c.label);
    EXPECT_EQ(slot->btQtde->gameObject()->ActiveInHierarchy(), c.unlocked);
    // A locked slot has no active button to press, so its cases expect the shop to stay closed
    // without a tap.
    if (slot->btQtde->gameObject()->ActiveInHierarchy())
        l.TapAt(slot->btQtde->gameObject()->GetComponent<UIRect>()->CanvasRect().Center());
    EXPECT_EQ(l.shopOpened, c.shopOpens ? 1 : 0);
    if (c.shopOpens) {
        EXPECT_EQ(l.shopSlot, slot);
    }
}

INSTANTIATE_TEST_SUITE_P(Slots, EmptySlot,
                         testing::Values(EmptyCase{"UnlockedWithoutStockShowsPlus", true, 0, true, "+"},
                                         EmptyCase{"LockedShowsNothingToPress", false, 0, false, "+"},
                                         EmptyCase{"LockedWithStockIsNotUsable", false, 3, false, "3"}),
                         [](const auto& i) { return std::string(i.param.name); });

// --- the whirlwind ------------------------------------------------------------------------------

TEST(Whirlwind, TappedWhileTokensFallWaitsForHalfASecondOfStillness) {
    BoosterLevel l({"......", "......", "......", "......", "......"});
    // A token low in a column goes: the ones above it fall.
    ASSERT_TRUE(l.w.TokenAt(3, 5)->Mata());
    // Three frames get the fall under way; the check after them makes sure that the tap really
    // meets a moving board.
    l.w.Frames(3);
    ASSERT_FALSE(l.w.Still());
    l.TapAt(l.PictureAt(LevelPowerUps::Whirlwind));
    EXPECT_EQ(l.Stock(LevelPowerUps::Whirlwind), 1) << "taken when tapped";
    // The board's stillness clock restarts whenever a piece moves; the whirlwind goes 0.5 s after the
    // last restart, and never while the board is visibly moving.
    double lastMotion = l.w.GetEngine().GetClock().time, stillSince = -1, shuffledAt = -1;
    float parado = l.b->ParadoTickCount;
    // The frame limit turns a whirlwind that never starts into a failed check below instead of an
    // endless loop.
    for (int f = 0; f < 600 && shuffledAt < 0; ++f) {
        l.w.Frames(1);
        const double t = l.w.GetEngine().GetClock().time;
        if (l.b->IsShuffling()) {
            shuffledAt = t;
            break;
        }
        if (!Main::main()->IsUiBlocked())
            ADD_FAILURE() << "the interface was let go while the whirlwind waited";
        // The counter grows while the board rests, so a value lower than in the frame before, say
        // from 0.3 to 0, means that it was restarted.
        if (l.b->ParadoTickCount < parado) lastMotion = t;
        parado = l.b->ParadoTickCount;
        if (l.w.Still() && stillSince < 0) stillSince = t;
        if (!l.w.Still()) stillSince = -1;
    }
    ASSERT_GT(shuffledAt, 0) << "never shuffled";
    ASSERT_GT(stillSince, 0) << "shuffled while pieces still moved";
    // Times are sampled once a frame, so the measured wait may come out up to one frame short.
    EXPECT_GE(shuffledAt - lastMotion, 0.5 - TestWorld::kFrame);
    // The upper bound runs from visible stillness, not from the last restart, and allows two
    // frames for sampling and for the shuffle to begin.
    EXPECT_LE(shuffledAt - stillSince, 0.5 + 2 * TestWorld::kFrame) << "waited on after the board was still";
    EXPECT_EQ(TimesPlayed(l.w.Sounds(), "sfx_power_tornado"), 1);
    // Runs on past the shuffle to show that the waiting tap is used up and does not start a second
    // one.
    l.w.Seconds(3);
    EXPECT_EQ(l.Stock(LevelPowerUps::Whirlwind), 1) << "one tap, one whirlwind";
}

// --- the gates ----------------------------------------------------------------------------------

enum class Way { DragWand, TapWhirlwind, KeyWand, KeyWhirlwind };
enum class BoosterGate { None, FormOpen, InterfaceBlocked };

struct BoosterGateCase {
    const char* name;
    Way way;
    BoosterGate gate;
    bool used;
};
void PrintTo(const BoosterGateCase& c, std::ostream* os) {
    *os << c.name;
}

class Gates : public testing::TestWithParam<BoosterGateCase> {};

TEST_P(Gates, NoBoosterIsUsedWhileAFormIsOpenOrTheInterfaceIsBlocked) {
    const BoosterGateCase& c = GetParam();
    BoosterLevel l;
    const bool wand = c.way == Way::DragWand || c.way == Way::KeyWand;
    const LevelPowerUps booster = wand ? LevelPowerUps::Wand : LevelPowerUps::Whirlwind;
    // The wand's key acts on the cell under the keyboard's cursor, so the cursor has to be shown
    // first. This comes before the gate is set, because a blocked interface could swallow the key.
    if (c.way == Way::KeyWand) {
        l.PressKey(Key::Right);  // the keyboard's cursor shows
        ASSERT_TRUE(BoardKeyboard::instance && BoardKeyboard::instance->CursorShown());
    }
    if (c.gate == BoosterGate::FormOpen) {
        l.screen->Menu();
        // Gives the menu time to open before the booster is tried.
        l.w.Seconds(1);
    }
    if (c.gate == BoosterGate::InterfaceBlocked) Main::main()->SetBlockedUITickCount(5);
    switch (c.way) {
        case Way::DragWand:
            l.DragBooster(LevelPowerUps::Wand, 2, 1);
            break;
        case Way::TapWhirlwind:
            l.TapAt(l.PictureAt(LevelPowerUps::Whirlwind));
            break;
        case Way::KeyWand:
            l.PressKey(Key::Num1);
            break;
        case Way::KeyWhirlwind:
            l.PressKey(Key::Num2);
            break;
    }
    // Reading the stock right after the input is enough, since a use is booked as it starts and
    // not when its effect ends.
    EXPECT_EQ(l.Stock(booster), c.used ? 1 : 2);
}

INSTANTIATE_TEST_SUITE_P(
    Input, Gates,
    testing::Values(
        BoosterGateCase{"DragWithNothingInTheWay", Way::DragWand, BoosterGate::None, true},
        BoosterGateCase{"DragUnderAForm", Way::DragWand, BoosterGate::FormOpen, false},
        BoosterGateCase{"DragWhileBlocked", Way::DragWand, BoosterGate::InterfaceBlocked, false},
        BoosterGateCase{"TapWithNothingInTheWay", Way::TapWhirlwind, BoosterGate::None, true},
        BoosterGateCase{"TapUnderAForm", Way::TapWhirlwind, BoosterGate::FormOpen, false},
        BoosterGateCase{"TapWhileBlocked", Way::TapWhirlwind, BoosterGate::InterfaceBlocked, false},
        BoosterGateCase{"KeyOnTheCursor", Way::KeyWand, BoosterGate::None, true},
        BoosterGateCase{"KeyUnderAForm", Way::KeyWand, BoosterGate::FormOpen, false},
        BoosterGateCase{"WhirlwindKey", Way::KeyWhirlwind, BoosterGate::None, true},
        BoosterGateCase{"WhirlwindKeyWhileBlocked", Way::KeyWhirlwind, BoosterGate::InterfaceBlocked, false}),
    [](const auto& i) { return std::string(i.param.name); });

// --- the bought pack and the unlock notice ------------------------------------------------------

TEST(BoughtPack, IsBookedAndSavedWithThePaymentNotWhenItLands) {
    BoosterLevel l;
    LevelPowerUp* hammer = l.Slot(LevelPowerUps::Hammer);
    // The pack of 3 is added to the fixture's stock of 2, so 5 is expected at once and must still
    // be 5 after the landing.
    ASSERT_NE(BoughtPowerUp::Spawn({512, 384, 0}, 3, hammer), nullptr);
    EXPECT_EQ(l.Stock(LevelPowerUps::Hammer), 5) << "the pack waits for its flight";
    EXPECT_EQ(l.SavedStock(LevelPowerUps::Hammer), 5) << "leaving the level now would lose the pack";
    l.w.Sounds();
    // Long enough for the flight to end; the single impact sound below proves that the pack really
    // landed before the stock was read again.
    l.w.Seconds(2.5);
    EXPECT_EQ(l.Stock(LevelPowerUps::Hammer), 5) << "the landing booked the pack again";
    EXPECT_EQ(TimesPlayed(l.w.Sounds(), "sfx_impact"), 1);
}

TEST(UnlockNotice, IsShownOncePerBoosterAndShowsItsSlot) {
    BoosterLevel l;
    PlayerSaveData& p = Main::main()->Player()->SaveData;
    p.ShowHelp = true;
    ASSERT_TRUE(l.bar->NoticeUnlocked(LevelPowerUps::Hammer));
    // Captures nothing and finds the dialog through the bar's static instance, so it can be asked
    // again after the notice has closed.
    const auto open = [] {
        const Dialog* d = LevelPowerUpBar::instance->formPowerUpUnlocked;
        return std::find(Dialogs::Modals.begin(), Dialogs::Modals.end(), d) != Dialogs::Modals.end();
    };
    EXPECT_TRUE(open());
    EXPECT_EQ(l.bar->UnlockedText->Term(), "help_hammer");
    EXPECT_TRUE(Main::main()->IsUiBlocked());
    // Closes the first notice and lets it go, so the refusal below cannot be put down to a dialog
    // that is still open.
    Dialogs::CloseModals();
    l.w.Seconds(3);
    EXPECT_FALSE(l.bar->NoticeUnlocked(LevelPowerUps::Hammer)) << "a second notice for the same booster";
    EXPECT_FALSE(open());
    // Nothing may be shown for a level one above the player's own.
    EXPECT_FALSE(l.bar->CheckNeedUnlock(p.Level + 1, LevelPowerUps::Wand, "help_wand"))
        << "a notice for another level than the player's";
}

// The notice comes 2 s after the unlock, the slot lit in a window of the dark and the arrow beside it
// pointing at it, wherever the screen's shape puts the slot; its button takes arrow and notice away.
struct NoticeCase {
    const char* name;
    LevelPowerUps booster;
    Vec2 canvas;
};
void PrintTo(const NoticeCase& c, std::ostream* os) {
    *os << c.name;
}
class UnlockNoticeShown : public testing::TestWithParam<NoticeCase> {};

TEST_P(UnlockNoticeShown, AfterTwoSecondsAtItsSlot) {
    const NoticeCase& c = GetParam();
    BoosterLevel l;
    Engine& e = l.w.GetEngine();
    // The screen is set to half the wanted canvas in both directions, so a canvas of 1024 by 768
    // comes from a screen of 512 by 384.
    e.SetScreenSize(static_cast<int>(c.canvas.x / 2), static_cast<int>(c.canvas.y / 2));
    l.w.Frames(2);
    Main::main()->Player()->SaveData.ShowHelp = true;
    // Clears the list of help already seen, so none of the three boosters counts as announced.
    Main::main()->Player()->SaveData.Help.clear();
    ASSERT_TRUE(l.bar->NoticeUnlocked(c.booster));
    GameObject* notice = l.bar->formPowerUpUnlocked->gameObject();
    GameObject* arrow = l.bar->UnlockedArrow->gameObject();
    // Half a second short of the delay, when neither the notice nor the arrow may show. The second
    // wait reaches 3 s, which leaves one second for the fade.
    l.w.Seconds(1.5);
    EXPECT_LT(CanvasGroup::AlphaOf(notice), 0.01f) << "shown before its delay";
    EXPECT_FALSE(arrow->ActiveSelf());
    l.w.Seconds(1.5);
    EXPECT_GT(CanvasGroup::AlphaOf(notice), 0.99f);
    ASSERT_TRUE(arrow->ActiveSelf());

    const Rect slot = l.bar->SlotRect(c.booster);
    // The slot lives in the interface's world, so its position is converted to compare it with the
    // rectangles on the canvas.
    const Vec2 at = l.Screen(l.Slot(c.booster)->gameObject()->Position());
    EXPECT_TRUE(slot.Contains(at));
    // The dark covers the canvas but for the slot.
    auto darkAt = [&](Vec2 p) {
        // The dark is made of several panes laid around the slot, so a point is dark when at least
        // one of them covers it.
        for (GameObject* pane : l.bar->UnlockedMask->Children())
            if (pane->GetComponent<UIRect>()->CanvasRect().Contains(p)) return true;
        return false;
    };
    EXPECT_FALSE(darkAt(at)) << "the slot is in the dark";
    const Vec2 canvas = e.CanvasSize();
    EXPECT_TRUE(darkAt(canvas / 2.f));
    // A point 20 units beyond the slot's corner must be dark, which keeps the window close around
    // the slot.
    EXPECT_TRUE(darkAt({slot.x + slot.w + 20, slot.y + slot.h + 20}));
    const Vec2 tip = arrow->GetComponent<UIRect>()->CanvasRect().Center();
    EXPECT_FALSE(slot.Contains(tip));
    // The arrow may stand at most 130 units beyond half the slot's width: for a slot 100 wide, its
    // centre must be less than 180 from the slot's centre.
    EXPECT_LT((tip - slot.Center()).Length(), slot.w / 2 + 130.f) << "arrow at " << tip.x << "," << tip.y;

    // Pressed through the pointer, so the button has to be reachable while the dark is up.
    l.TapAt(
        l.bar->formPowerUpUnlocked->OkButton->gameObject()->GetComponent<UIRect>()->CanvasRect().Center());
    l.w.Seconds(1);
    EXPECT_EQ(std::find(Dialogs::Modals.begin(), Dialogs::Modals.end(), l.bar->formPowerUpUnlocked),
              Dialogs::Modals.end());
    EXPECT_FALSE(arrow->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Shapes, UnlockNoticeShown,
                         testing::Values(NoticeCase{"HammerFourByThree", LevelPowerUps::Hammer, {1024, 768}},
                                         NoticeCase{"WandWide", LevelPowerUps::Wand, {1366, 768}},
                                         NoticeCase{"LightningTall", LevelPowerUps::Lightning, {1024, 1820}}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace mw

namespace mw {
namespace {

// The level screen's own wiring: an empty slot opens the booster shop for that booster, and a pack
// bought there is in stock once, at the payment, and still once after its flight lands.
TEST(BoosterShop, SellsToTheEmptySlotAndStocksThePackOnce) {
    // Uses a bare TestWorld because BoosterLevel replaces the bar's OpenShop with a counter, and
    // here the screen's own shop has to open.
    TestWorld w;
    Board* b = w.Load(LevelFixture({"......", "......", "......"}));
    ASSERT_NE(b, nullptr);
    LevelInterface* screen = BuildLevelScreen(w.GetEngine(), *b);
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->formBuyPowerUp, nullptr);
    Player* p = Main::main()->Player();
    p->GetPowerUpSave(LevelPowerUps::Hammer).Unlocked = true;
    p->GetPowerUpSave(LevelPowerUps::Hammer).Qtde = 0;
    // Enough to pay with; the test asks only that some of it is spent, so the price can change.
    p->SaveData.Diamond = 100;
    w.Seconds(4);
    LevelPowerUpBar::instance->ShowPowerUpStore(LevelPowerUpBar::instance->GetPowerUp(LevelPowerUps::Hammer));
    w.Seconds(1);
    ASSERT_FALSE(Dialogs::Modals.empty());
    // The shop must be the topmost dialog, not merely one of those open.
    ASSERT_EQ(Dialogs::Modals.back(), screen->formBuyPowerUp) << "the empty slot did not open the shop";
    auto* shop = screen->formBuyPowerUp->gameObject()->GetComponent<formBuyPowerUp>();
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(shop->Buy3, nullptr);
    // Calls the purchase directly; the stock is checked before another frame runs, so the pack has
    // to be booked within this call.
    shop->Buy3->Buy();
    EXPECT_EQ(p->GetPowerUpSave(LevelPowerUps::Hammer).Qtde, 3) << "paid but not stocked";
    // Lets the pack's flight end, after which a second booking would show as 6.
    w.Seconds(3);
    EXPECT_EQ(p->GetPowerUpSave(LevelPowerUps::Hammer).Qtde, 3) << "the flight stocked the pack again";
    EXPECT_LT(p->SaveData.Diamond, 100);
    // There is no fixture here to close the shared dialog list at the end. A failed assertion
    // above returns before this line.
    Dialogs::CloseModals();
}

}  // namespace
}  // namespace mw
