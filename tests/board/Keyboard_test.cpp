// Keyboard play: the cursor over the playable cells, a pick and an arrow swap, Escape, and the input gates.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "app/Dialog.h"
#include "app/Dialogs.h"
#include "app/Main.h"
#include "board/BoardKeyboard.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "tokens/TokenSelecionadoEffect.h"

namespace mw {
namespace {

using test::LevelFixture;
using test::TestWorld;

// Columns 1..4, rows 1..4; (2,2) is no part of the board. No swap of two neighbours makes a line.
const std::vector<std::string> kHoled{"1234", "3 12", "1234", "3412"};

// A key pressed in one frame and released in the next.
void Press(TestWorld& w, Key key) {
    // The key is down for one frame and up for the next, so each press costs exactly two frames.
    // KeySwap relies on that number to line its drag up with the keys.
    Input& in = w.GetEngine().GetInput();
    in.KeyDown(key);
    w.Frames(1);
    in.KeyUp(key);
    w.Frames(1);
}

// Key::None in a list stands for the mouse moving over the board.
constexpr Key kPointer = Key::None;

// Runs the keys in order. A key takes two frames, a pointer entry one.
void PressAll(TestWorld& w, const std::vector<Key>& keys) {
    for (Key k : keys) {
        if (k != kPointer) {
            Press(w, k);
            continue;
        }
        Input& in = w.GetEngine().GetInput();
        // The target alternates between two cells, because a move to where the mouse already is
        // would be no movement at all.
        in.MouseMove(in.MousePosition() == w.Centre(3, 3) ? w.Centre(4, 4) : w.Centre(3, 3));
        w.Frames(1);
    }
}

// The keys that bring the cursor up on (1,1), walk it to (c, r) of a full board and pick there.
std::vector<Key> PickAt(int c, int r) {
    // The first Right only shows the cursor on (1,1) and does not move it, so c - 1 more are
    // needed. PickAt(2, 3) gives Right, Right, Down, Down, Space. On a board with holes the walk
    // would skip cells and end elsewhere.
    std::vector<Key> keys{Key::Right};
    keys.insert(keys.end(), static_cast<size_t>(c - 1), Key::Right);
    keys.insert(keys.end(), static_cast<size_t>(r - 1), Key::Down);
    keys.push_back(Key::Space);
    return keys;
}

// Expects a step to a direct neighbour. Rows count downwards, so a negative dr is Up; a step of
// (0, 0) would come out as Down.
Key ArrowTowards(int dc, int dr) {
    if (dc < 0) return Key::Left;
    if (dc > 0) return Key::Right;
    return dr < 0 ? Key::Up : Key::Down;
}

// A plain struct rather than a fixture, so one test can build several levels one after another, as
// KeySwap does. The constructor uses EXPECT because GoogleTest's ASSERT macros return from the
// function, which a constructor does not allow.
struct KeyboardLevel {
    explicit KeyboardLevel(const std::vector<std::string>& rows) {
        EXPECT_TRUE(w.Load(LevelFixture{rows}));
        w.Seconds(1);  // the loaded tokens finish appearing before they can be touched
        w.Sounds();
    }
    BoardKeyboard* keys() const { return BoardKeyboard::instance; }
    TestWorld w;
};

// ---------------------------------------------------------------- the cursor

struct CursorCase {
    // The position is checked for hidden cursors as well: hiding must not lose the cell.
    const char* name;
    std::vector<Key> keys;
    bool shown;
    int c, r;  // where the cursor stands
};
void PrintTo(const CursorCase& c, std::ostream* os) {
    *os << c.name;
}

class Cursor : public ::testing::TestWithParam<CursorCase> {};

// Checks the cursor from both sides: what the controller reports, and the object under the board,
// whose active state must agree and whose projected position must lie within half a pixel of the
// cell's centre.
TEST_P(Cursor, StandsOnThePlayableCellTheKeysLeadTo) {
    const CursorCase& c = GetParam();
    KeyboardLevel l(kHoled);
    ASSERT_NE(l.keys(), nullptr);
    EXPECT_FALSE(l.keys()->CursorShown()) << "hidden until the first arrow key";
    PressAll(l.w, c.keys);
    EXPECT_EQ(l.keys()->CursorShown(), c.shown);
    EXPECT_EQ(l.keys()->CursorColuna(), c.c);
    EXPECT_EQ(l.keys()->CursorLinha(), c.r);
    GameObject* cursor = l.w.board()->gameObject()->Find("BoardKeyboard/BoardCursor");
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->ActiveSelf(), c.shown);
    if (c.shown) {
        EXPECT_EQ(cursor->layer, "Board");
        const Vec2 drawnAt = l.w.board()->BoardCamera->WorldToScreen(cursor->Position()).XY();
        EXPECT_LT(Vec2::Distance(drawnAt, l.w.Centre(c.c, c.r)), 0.5f) << "drawn over its cell";
    }
}

// The first arrow only shows the cursor, so eight Rights are one to show it, three to reach column
// 4 and four that do nothing. Around the hole at (2,2), Down from (2,1) lands on (2,3) and Up
// returns to (2,1). After the pointer hid the cursor an arrow again only shows it, hence (2,1) and
// not (2,3).
INSTANTIATE_TEST_SUITE_P(
    Keyboard, Cursor,
    ::testing::Values(
        CursorCase{"FirstArrowShowsItOnTheFirstCell", {Key::Down}, true, 1, 1},
        CursorCase{"ArrowsMoveOneCell", {Key::Right, Key::Down, Key::Down, Key::Right}, true, 2, 3},
        CursorCase{"StopsAtTheRightEdge", std::vector<Key>(8, Key::Right), true, 4, 1},
        CursorCase{"StopsAtTheTopAndLeftEdges", {Key::Up, Key::Up, Key::Left}, true, 1, 1},
        CursorCase{"StopsAtTheBottomEdge", std::vector<Key>(7, Key::Down), true, 1, 4},
        CursorCase{"SkipsACellThatIsNoPartOfTheBoard", {Key::Right, Key::Down, Key::Right}, true, 3, 2},
        CursorCase{"SkipsItDownAndUp", {Key::Right, Key::Right, Key::Down, Key::Up}, true, 2, 1},
        CursorCase{"ThePointerHidesIt", {Key::Right, Key::Right, kPointer}, false, 2, 1},
        CursorCase{
            "AnArrowBringsItBackWhereItWas", {Key::Right, Key::Right, kPointer, Key::Down}, true, 2, 1}),
    [](const auto& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------- a swap by keys and by pointer

struct SwapCase {
    // dc and dr form a step of one cell, so the swap partner is (c + dc, r + dr).
    const char* name;
    std::vector<std::string> rows;
    int c, r, dc, dr;  // the picked cell and the direction of its neighbour
    bool makesALine;
};
void PrintTo(const SwapCase& c, std::ostream* os) {
    *os << c.name;
}

// What a gesture left behind. The picture, counts and selection are taken once the board has
// settled; the sounds cover the gesture and the settling together.
struct Outcome {
    std::vector<std::string> before, picture;
    int movements = 0;
    int score = 0;
    std::vector<std::string> sounds;
    bool selection = false;
    bool keyboardPick = false;
};

// One level at a time: the board and the controller are the scene's singletons.
Outcome Play(const SwapCase& c, const std::function<void(KeyboardLevel&)>& gesture) {
    // The level lives only as long as this call, so the next Play starts from a new board with the
    // same rows.
    KeyboardLevel l(c.rows);
    Outcome o;
    o.before = l.w.Picture();
    gesture(l);
    l.w.Seconds(0.25);  // the swap's glide is over: a swap that makes no line is on its way back
    o.sounds = l.w.Sounds();
    EXPECT_TRUE(l.w.Settle());
    o.picture = l.w.Picture();
    o.movements = l.w.board()->Statistics.Movements;
    o.score = l.w.board()->Statistics.Score;
    o.selection = l.w.board()->TokenTouch1 != nullptr;
    o.keyboardPick = BoardKeyboard::HasPick();
    // Reading the sounds takes them off the list, so this second read holds only those made while
    // settling. They are appended to keep the order in which they were heard.
    const std::vector<std::string> rest = l.w.Sounds();
    o.sounds.insert(o.sounds.end(), rest.begin(), rest.end());
    return o;
}

bool Heard(const Outcome& o, const char* sound) {
    return std::find(o.sounds.begin(), o.sounds.end(), sound) != o.sounds.end();
}

class KeySwap : public ::testing::TestWithParam<SwapCase> {};

// Plays one swap three ways on equal boards. The picture and score of the keys are compared with
// the drag, whose frames are matched to them; the sounds are compared with the taps, which are not
// matched in time but also touch two tokens in turn.
TEST_P(KeySwap, EndsAsTheSameSwapByPointer) {
    const SwapCase& c = GetParam();
    const int c2 = c.c + c.dc, r2 = c.r + c.dr;
    // The refill's colours depend on where in the cascade watcher's 0.1 s the swap lands, so the drag
    // enters the neighbour in the very frame the arrow goes down.
    const int framesBeforeArrow = 2 * static_cast<int>(PickAt(c.c, c.r).size());
    // For a pick at (2,1) the keys are Right, Right, Space: 3 keys, 6 frames. The drag idles for 5
    // frames, presses in the 6th and enters the neighbour in the 7th, the frame in which the arrow
    // goes down.
    const Outcome drag = Play(c, [&](KeyboardLevel& l) {
        Input& in = l.w.GetEngine().GetInput();
        l.w.Frames(framesBeforeArrow - 1);
        in.MouseMove(l.w.Centre(c.c, c.r));
        in.MouseDown(0, l.w.Centre(c.c, c.r));
        l.w.Frames(1);
        in.MouseMove(l.w.Centre(c2, r2));
        l.w.Frames(1);
        in.MouseUp(0, l.w.Centre(c2, r2));
        l.w.Frames(1);
    });
    const Outcome taps = Play(c, [&](KeyboardLevel& l) {
        l.w.Tap(c.c, c.r);
        l.w.Tap(c2, r2);
    });
    // A failed ASSERT in here leaves only the lambda; Play still settles the board and fills the
    // outcome.
    const Outcome keys = Play(c, [&](KeyboardLevel& l) {
        PressAll(l.w, PickAt(c.c, c.r));
        ASSERT_EQ(l.w.board()->TokenTouch1, l.w.TokenAt(c.c, c.r)) << "Space picks as a tap selects";
        Press(l.w, ArrowTowards(c.dc, c.dr));
        EXPECT_EQ(l.keys()->CursorColuna(), c2) << "the cursor follows the picked token";
        EXPECT_EQ(l.keys()->CursorLinha(), r2);
    });

    // Fixes the drag to an absolute number first. Without it, a drag and keys that both did
    // nothing would agree with each other and pass.
    EXPECT_EQ(drag.movements, c.makesALine ? 1 : 0);
    EXPECT_EQ(keys.picture, drag.picture);
    EXPECT_EQ(keys.movements, drag.movements);
    EXPECT_EQ(keys.score, drag.score);
    EXPECT_EQ(keys.sounds, taps.sounds) << "a pick and an arrow sound as a tap on each token";
    EXPECT_FALSE(keys.selection);
    EXPECT_FALSE(keys.keyboardPick);
    if (!c.makesALine) {
        EXPECT_EQ(keys.picture, keys.before) << "the swap went back";
        EXPECT_TRUE(Heard(keys, "sfx-wrong-move"));
    }
}

// LineDown lifts the 1 from (2,2) into row 1, turning 1213 into 1113. LineLeft moves the 1 from
// (4,1) to (3,1), turning 1121 into 1112. The last case turns row 3 from 1234 into 1324, which
// lines up nothing.
INSTANTIATE_TEST_SUITE_P(
    Keyboard, KeySwap,
    ::testing::Values(SwapCase{"LineDown", {"1213", "3112", "2341", "4123"}, 2, 1, 0, 1, true},
                      SwapCase{"LineLeft", {"1121", "3412", "2341", "4123"}, 4, 1, -1, 0, true},
                      SwapCase{"NoLineGoesBack", {"1234", "3412", "1234", "3412"}, 2, 3, 1, 0, false}),
    [](const auto& i) { return std::string(i.param.name); });

struct KeptPickCase {
    const char* name;
    std::vector<std::string> rows;
    int c, r;  // the picked cell
    Key arrow;
};
void PrintTo(const KeptPickCase& c, std::ostream* os) {
    *os << c.name;
}

class KeptPick : public ::testing::TestWithParam<KeptPickCase> {};

// An unchanged picture alone would prove little, as a swap without a line also ends where it
// began. The pick still being held shows that none was started, since a swap drops it.
TEST_P(KeptPick, AnArrowTowardsNoMovableTokenSwapsNothing) {
    const KeptPickCase& c = GetParam();
    KeyboardLevel l(c.rows);
    const std::vector<std::string> before = l.w.Picture();
    PressAll(l.w, PickAt(c.c, c.r));
    Token* picked = l.w.TokenAt(c.c, c.r);
    ASSERT_EQ(l.w.board()->TokenTouch1, picked);
    Press(l.w, c.arrow);
    l.w.Seconds(0.5);
    EXPECT_EQ(l.w.board()->TokenTouch1, picked);
    EXPECT_TRUE(BoardKeyboard::HasPick());
    EXPECT_EQ(l.w.Picture(), before);
    EXPECT_EQ(l.keys()->CursorColuna(), c.c);
    EXPECT_EQ(l.keys()->CursorLinha(), c.r);
}

// The free cursor jumps over the hole from (2,1) to (2,3), but a picked token must not be swapped
// across it.
INSTANTIATE_TEST_SUITE_P(Keyboard, KeptPick,
                         ::testing::Values(KeptPickCase{"NoPartOfTheBoard", kHoled, 2, 1, Key::Down},
                                           KeptPickCase{"PastTheEdge", kHoled, 4, 1, Key::Right},
                                           KeptPickCase{
                                               "Chained", {"1c34", "3412", "1234"}, 1, 1, Key::Right}),
                         [](const auto& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------- Escape

struct EscapeCase {
    const char* name;
    std::vector<Key> keys;
    bool selected;     // the board keeps a selection
    bool hasPick;      // BoardKeyboard::HasPick
    bool takesEscape;  // BoardKeyboard::TakesEscape: the level's Escape must not open its menu
};
void PrintTo(const EscapeCase& c, std::ostream* os) {
    *os << c.name;
}

class Escape : public ::testing::TestWithParam<EscapeCase> {};

// HasPick and TakesEscape are checked apart because they differ after the Escape that drops a
// pick: the pick is gone, yet that key press still counts as the board's.
TEST_P(Escape, BelongsToTheBoardOnlyWhileAPickIsThere) {
    const EscapeCase& c = GetParam();
    KeyboardLevel l(kHoled);
    PressAll(l.w, c.keys);
    EXPECT_EQ(l.w.board()->TokenTouch1 != nullptr, c.selected);
    EXPECT_EQ(l.w.TokenAt(1, 1)->_TokenSelecionadoEffect->Active(), c.selected)
        << "the tap's selection effect";
    EXPECT_EQ(BoardKeyboard::HasPick(), c.hasPick);
    EXPECT_EQ(BoardKeyboard::TakesEscape(), c.takesEscape);
}

// Right and Space pick (1,1), the cell whose effect the test looks at. A pointer move afterwards
// keeps the selection but ends the keyboard's hold on it, so Escape then goes to the level. A
// second Escape finds no pick and does the same.
INSTANTIATE_TEST_SUITE_P(
    Keyboard, Escape,
    ::testing::Values(
        EscapeCase{"APickHoldsIt", {Key::Right, Key::Space}, true, true, true},
        EscapeCase{"ItDropsThePickAndIsTaken", {Key::Right, Key::Space, Key::Escape}, false, false, true},
        EscapeCase{"WithoutAPickItIsTheLevels", {Key::Right, Key::Escape}, false, false, false},
        EscapeCase{
            "TheNextOneIsTheLevels", {Key::Right, Key::Space, Key::Escape, Key::Escape}, false, false, false},
        EscapeCase{"SpaceAgainDropsThePick", {Key::Right, Key::Space, Key::Space}, false, false, false},
        EscapeCase{"ThePointerTakesTheSelectionOver", {Key::Right, Key::Space, kPointer}, true, false, false},
        EscapeCase{"SpaceWithoutTheCursorPicksNothing", {Key::Space, Key::Return}, false, false, false}),
    [](const auto& i) { return std::string(i.param.name); });

// Cell (3,3) is no neighbour of (1,1), so an accepted tap would move the selection there. That it
// stays on (1,1) shows the mouse is refused while the keys are not.
TEST(KeyboardPick, TheMouseRestingOverTheInterfaceDoesNotStopIt) {
    KeyboardLevel l(kHoled);
    l.w.board()->PointerOverUI = [] { return true; };
    PressAll(l.w, {Key::Right, Key::Space});
    EXPECT_EQ(l.w.board()->TokenTouch1, l.w.TokenAt(1, 1));
    l.w.Tap(3, 3);
    EXPECT_EQ(l.w.board()->TokenTouch1, l.w.TokenAt(1, 1)) << "while the mouse itself stays refused";
}

// ---------------------------------------------------------------- the gates

struct KeyGateCase {
    // close shuts one gate on a running level, after the cursor has been shown.
    const char* name;
    std::function<void(Board&)> close;
};
void PrintTo(const KeyGateCase& c, std::ostream* os) {
    *os << c.name;
}

class Gate : public ::testing::TestWithParam<KeyGateCase> {
  protected:
    // The stack of open forms is static and outlives the level, which ends with the test body. A
    // form left on it would still count as open in the next test.
    void TearDown() override { Dialogs::Modals.clear(); }
};

// The cursor is brought up before the gate closes, so there is something the keys could move. With
// the gate open, Right would lead to (2,1) and Space would pick there; closed, the cursor must
// stay on (1,1) with no pick and no sound.
TEST_P(Gate, KeepsTheKeysOffTheBoard) {
    KeyboardLevel l(kHoled);
    Press(l.w, Key::Right);  // the cursor up on (1,1)
    GetParam().close(*l.w.board());
    PressAll(l.w, {Key::Right, Key::Space, Key::Down});
    EXPECT_EQ(l.keys()->CursorColuna(), 1);
    EXPECT_EQ(l.keys()->CursorLinha(), 1);
    EXPECT_EQ(l.w.board()->TokenTouch1, nullptr);
    EXPECT_EQ(l.w.Sounds(), std::vector<std::string>{}) << "not even the click of a pick";
}

// Each case closes a single gate and leaves the others open, so each has to hold the keys back on
// its own.
INSTANTIATE_TEST_SUITE_P(
    Keyboard, Gate,
    ::testing::Values(
        KeyGateCase{"AFormIsOpen",
                    [](Board& b) {
                        // A bare form on the stack: no show effect, so nothing else blocks.
                        GameObject* o = b.engine().CreateObject("formTest");
                        Dialogs::Modals.push_back(o->AddComponent<Dialog>());
                    }},
        KeyGateCase{"TheInterfaceIsBlocked", [](Board&) { Main::main()->SetBlockedUITickCount(10); }},
        KeyGateCase{"TheShuffleRuns", [](Board& b) { b.BlockedUITickCount = 10; }},
        KeyGateCase{"TheBoardIsNotPlaying", [](Board& b) { b.Status = BoardStatus::bsShowing; }}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace mw
