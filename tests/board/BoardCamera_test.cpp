// The board camera's zoom and pan: pinch limits and their spring back, swipe bounds, the drift back to
// the rest position, the end of zoom, and the gestures, wheel and keys that drive them on a level.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "TestWorld.h"
#include "board/BoardCamera.h"
#include "board/BoardCameraFit.h"
#include "level/LevelHelp.h"
#include "level/LevelInterface.h"
#include "level/LevelScreen.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"

namespace mw {
namespace {

// Bad values fed to pinches and swipes, which have to leave zoom and pan finite and unchanged.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// A bare engine with one camera object and no level, so the zoom can be driven by direct calls and
// by hand-sized time steps.
class BoardCameraTest : public ::testing::Test {
  protected:
    BoardCameraTest() {
        GameObject* o = engine.CreateObject("BoardCamera");
        // The rest position that pan is measured from; the fit test later expects y to go from 600
        // to 590 after one swipe.
        o->localPosition = {487.5f, 600, -10};
        camera = o->AddComponent<Camera>();
        o->AddComponent<BoardCameraFit>(420.f);
        zoom = o->AddComponent<BoardCamera>();
        // Leaves the direct calls of the tests as the source of pinches and swipes.
        zoom->UseGestures = false;
    }
    Engine engine;
    Camera* camera = nullptr;
    BoardCamera* zoom = nullptr;
};

struct PinchCase {
    const char* name;
    std::function<void(BoardCamera&)> pinch;
    // A factor on the size of the view: 1 is the rest view and smaller values are closer, so
    // pinching in lowers it.
    float zoom;  // right after the pinch, fingers still down
};
// Gives GoogleTest the case name to print, as a struct holding a std::function has no readable
// form of its own.
void PrintTo(const PinchCase& c, std::ostream* os) {
    *os << c.name;
}

class Pinches : public BoardCameraTest, public ::testing::WithParamInterface<PinchCase> {};

// No Step runs between the pinch and the check, so the spring back has no chance to hide the
// overshoot. ZoomIn(200) takes 200 / 500 * 0.5 = 0.2 off the rest zoom and gives 0.8, while
// ZoomIn(5000) would take off 5 and is held at 0.4.
TEST_P(Pinches, StayWithinTheOvershoot) {
    GetParam().pinch(*zoom);
    EXPECT_NEAR(zoom->Zoom(), GetParam().zoom, 1e-5f);
}

// 500 pixels of pinch cover the range 0.5 .. 1; a pinch may go 0.1 past either end.
INSTANTIATE_TEST_SUITE_P(
    Cases, Pinches,
    ::testing::Values(
        PinchCase{"SpreadingComesCloser", [](BoardCamera& z) { z.ZoomIn(200); }, 0.8f},
        PinchCase{"ClosingBackShowsMore", [](BoardCamera& z) { z.ZoomIn(400), z.ZoomOut(100); }, 0.7f},
        PinchCase{"PastTheClosestStopsAtItsOvershoot", [](BoardCamera& z) { z.ZoomIn(5000); }, 0.4f},
        PinchCase{"PastTheRestStopsAtItsOvershoot", [](BoardCamera& z) { z.ZoomOut(5000); }, 1.1f},
        PinchCase{"NoNumberIsIgnored", [](BoardCamera& z) { z.ZoomIn(kNaN), z.ZoomOut(kInf); }, 1.f}),
    [](const auto& p) { return std::string(p.param.name); });

struct SpringCase {
    const char* name;
    // The sign picks the call: 5000 becomes ZoomIn(5000) and -5000 becomes ZoomOut(5000).
    float pinchIn;  // pixels; negative pinches out
    bool fingersDown;
    double seconds;
    float zoom;
};
void PrintTo(const SpringCase& c, std::ostream* os) {
    *os << c.name;
}

class Springs : public BoardCameraTest, public ::testing::WithParamInterface<SpringCase> {};

TEST_P(Springs, BringTheZoomBackWithinTheLimitsOnceTheFingersLeave) {
    const SpringCase& c = GetParam();
    if (c.pinchIn > 0)
        zoom->ZoomIn(c.pinchIn);
    else
        zoom->ZoomOut(-c.pinchIn);
    // Rounded, since a product that lands just under a whole number would lose a frame if it were
    // cut off.
    const int frames = static_cast<int>(std::lround(c.seconds * 60));
    for (int i = 0; i < frames; ++i)
        zoom->Step(1.f / 60, c.fingersDown);
    EXPECT_NEAR(zoom->Zoom(), c.zoom, 1e-4f);
}

// Half a unit a second: the 0.1 of overshoot takes a fifth of a second, and no further.
INSTANTIATE_TEST_SUITE_P(Cases, Springs,
                         ::testing::Values(SpringCase{"CloseHalfWayBack", 5000, false, 0.1, 0.45f},
                                           SpringCase{"CloseAllTheWayBack", 5000, false, 1.0, 0.5f},
                                           SpringCase{"FarAllTheWayBack", -5000, false, 1.0, 1.f},
                                           SpringCase{"HeldWhileFingersAreDown", 5000, true, 1.0, 0.4f},
                                           SpringCase{"WithinTheLimitsNothingMoves", 300, false, 1.0, 0.7f}),
                         [](const auto& p) { return std::string(p.param.name); });

struct SwipeCase {
    const char* name;
    std::vector<Vec2> swipes;
    // Total offset from the rest position after all the swipes, with the sign opposite to the
    // fingers' movement.
    Vec2 pan;
};
void PrintTo(const SwipeCase& c, std::ostream* os) {
    *os << c.name;
}

class Swipes : public BoardCameraTest, public ::testing::WithParamInterface<SwipeCase> {};

// A swipe is reduced to its direction, turned round and scaled to ten units. {-3, -4} has length
// 5, so its direction is (-0.6, -0.8) and the pan becomes (6, 8). A zero swipe has no direction to
// take, so it must leave the pan from the swipe before it alone.
TEST_P(Swipes, MoveAgainstTheFingersWithinTheBounds) {
    zoom->ZoomIn(500);  // close up: no drift back to the rest position
    for (Vec2 s : GetParam().swipes)
        zoom->Swipe(s);
    EXPECT_NEAR(zoom->Pan().x, GetParam().pan.x, 1e-4f);
    EXPECT_NEAR(zoom->Pan().y, GetParam().pan.y, 1e-4f);
    EXPECT_TRUE(std::isfinite(zoom->Pan().x) && std::isfinite(zoom->Pan().y));
}

// Thirty swipes would carry the camera 300 units, past both the 225 and the 170 bound, so it is
// the bound that decides where it stops.
std::vector<Vec2> Many(Vec2 v, int n) {
    return std::vector<Vec2>(static_cast<size_t>(n), v);
}

// Each swipe moves ten world units whatever its length; the bounds are +-225 across, +-170 up and down.
INSTANTIATE_TEST_SUITE_P(Cases, Swipes,
                         ::testing::Values(SwipeCase{"LengthDoesNotMatter", {{300, 0}, {0.5f, 0}}, {-20, 0}},
                                           SwipeCase{"DiagonalIsOneStepAlongIt", {{-3, -4}}, {6, 8}},
                                           SwipeCase{"StopsOnTheLeftBound", Many({1, 0}, 30), {-225, 0}},
                                           SwipeCase{"StopsOnTheRightBound", Many({-1, 0}, 30), {225, 0}},
                                           SwipeCase{"StopsOnTheHighestY", Many({0, -1}, 30), {0, 170}},
                                           SwipeCase{"StopsOnTheLowestY", Many({0, 1}, 30), {0, -170}},
                                           SwipeCase{"ZeroSwipeLeavesTheCamera", {{0, 40}, {0, 0}}, {0, -10}},
                                           SwipeCase{
                                               "NoNumberLeavesTheCamera", {{kNaN, 1}, {kInf, 0}}, {0, 0}}),
                         [](const auto& p) { return std::string(p.param.name); });

// The drift depends on the zoom: at 0.5 the pan of 20 survives two seconds of steps, and once the
// zoom is back at 1 the same steps bring it to zero.
TEST_F(BoardCameraTest, ZoomedOutToTheRestViewItDriftsBackToTheRestPosition) {
    zoom->ZoomIn(500);
    zoom->Swipe({-1, 0});
    zoom->Swipe({-1, 0});
    for (int i = 0; i < 120; ++i)
        zoom->Step(1.f / 60, false);
    EXPECT_EQ(zoom->Pan(), (Vec2{20, 0})) << "close up, the camera stays where it was moved";
    zoom->ZoomOut(500);
    zoom->Step(1.f / 60, false);
    // The drift is started by a Step and not by ZoomOut itself, so one step is run before looking
    // for it.
    EXPECT_TRUE(zoom->AnimationPosition());
    for (int i = 0; i < 120; ++i)
        zoom->Step(1.f / 60, false);
    EXPECT_EQ(zoom->Pan(), Vec2{});
    EXPECT_FALSE(zoom->AnimationPosition());
}

// AcabaZoom animates zoom and pan home over time, here done after two steps of 0.15 seconds. Both
// steps pass true for the fingers, so the return has to run even while they are still down.
TEST_F(BoardCameraTest, EndOfZoomReturnsToTheRestViewAndTakesNoGestureMeanwhile) {
    zoom->ZoomIn(400);
    zoom->Swipe({-1, -1});
    zoom->AcabaZoom();
    zoom->Step(0.15f, true);
    // These must be ignored while the return runs. From any zoom up to 1, a pinch of 400 would
    // take off 0.4 and land at 0.6 or lower, which the next check would catch.
    zoom->ZoomIn(400);
    zoom->Swipe({1, 0});
    EXPECT_GT(zoom->Zoom(), 0.6f);
    EXPECT_LT(zoom->Zoom(), 1.f);
    zoom->Step(0.15f, true);
    // The exact rest values show that the return finishes on them, with nothing left over from the
    // gestures tried on the way.
    EXPECT_FLOAT_EQ(zoom->Zoom(), 1.f);
    EXPECT_EQ(zoom->Pan(), Vec2{});
    EXPECT_FALSE(zoom->Ending());
}

TEST_F(BoardCameraTest, TheFitLaysZoomAndPanOverTheRestFrame) {
    // The fit sets the camera's size as the engine advances, so the rest size can be read only
    // after a first frame.
    engine.Advance(1.0 / 60);
    const float rest = camera->orthographicSize;
    zoom->ZoomIn(500);
    zoom->Swipe({0, 1});
    engine.Advance(1.0 / 60);
    // The fit multiplies its rest size by the zoom, so 0.5 halves the height seen. The downward
    // pan of 10 is added to the rest y, 600 - 10 = 590, and x stays as it was.
    EXPECT_NEAR(camera->orthographicSize, rest * 0.5f, 1e-3f);
    EXPECT_NEAR(camera->gameObject()->localPosition.x, 487.5f, 1e-3f);
    EXPECT_NEAR(camera->gameObject()->localPosition.y, 590.f, 1e-3f);
    // The pan is an offset from the rest position, not added up frame after frame.
    engine.Advance(1.0 / 60);
    EXPECT_NEAR(camera->gameObject()->localPosition.y, 590.f, 1e-3f);
}

// On a level: what the player's fingers, wheel and keys do.
struct InputCase {
    const char* name;
    // Plays the whole gesture, including the frames it needs, on a level that is already loaded.
    std::function<void(test::TestWorld&)> input;
    float zoom;
    bool panned;  // the camera moved off its rest position
};
void PrintTo(const InputCase& c, std::ostream* os) {
    *os << c.name;
}

// Two fingers about cell (3, 3), from `apartFrom` to `apartTo` pixels across and moved by `move` over
// six frames, then lifted.
void TouchTwoFingers(test::TestWorld& w, float apartFrom, float apartTo, Vec2 move) {
    Input& in = w.GetEngine().GetInput();
    const Vec2 m = w.Centre(3, 3);
    in.TouchBegin(0, m - Vec2{apartFrom / 2, 0});
    in.TouchBegin(1, m + Vec2{apartFrom / 2, 0});
    // A frame with both fingers at their starting places, so that the movement after it is
    // measured from there.
    w.Frames(1);
    for (int f = 1; f <= 6; ++f) {
        const float t = static_cast<float>(f) / 6.f;
        // Half the current gap, moved evenly from the first to the last: for 100 to 300 it is
        // about 66.7 after one frame and 150 after six. Both fingers stay level around the middle,
        // so the gap changes by just the requested amount.
        const float half = (apartFrom + (apartTo - apartFrom) * t) / 2;
        in.TouchMove(0, m - Vec2{half, 0} + move * t);
        in.TouchMove(1, m + Vec2{half, 0} + move * t);
        w.Frames(1);
    }
    // The fingers are lifted exactly where the last move left them, so the lift itself adds
    // neither pinch nor swipe.
    in.TouchEnd(0, m - Vec2{apartTo / 2, 0} + move);
    in.TouchEnd(1, m + Vec2{apartTo / 2, 0} + move);
    w.Frames(1);
}

// Loads a small level for the tests that need a real board. No two neighbouring tokens in the
// fixture are alike, so the layout starts without a match.
class LevelInputBase : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(w.Load(test::LevelFixture{{"1234", "3412", "1234", "3412"}}));
        // Lets the board run for a second before any input or any reading of the camera.
        w.Seconds(1);
    }
    test::TestWorld w;
};

class LevelInput : public LevelInputBase, public ::testing::WithParamInterface<InputCase> {};

TEST_P(LevelInput, ZoomsAndPansTheBoardCamera) {
    BoardCamera* zoom = BoardCamera::instance;
    ASSERT_NE(zoom, nullptr);
    // Position and size at rest are read before the input, and the checks compare with them
    // instead of fixed numbers.
    const Vec3 rest = w.board()->BoardCamera->gameObject()->Position();
    const float restSize = w.board()->BoardCamera->orthographicSize;
    GetParam().input(w);
    EXPECT_NEAR(zoom->Zoom(), GetParam().zoom, 1e-3f);
    // Checks the camera as well as the zoom value, so a zoom that changes without reaching the
    // view fails.
    EXPECT_NEAR(w.board()->BoardCamera->orthographicSize, restSize * GetParam().zoom, 0.05f);
    EXPECT_EQ(w.board()->BoardCamera->gameObject()->Position() != rest, GetParam().panned);
    EXPECT_EQ(w.board()->TokenTouch1, nullptr) << "a gesture picks no token";
    EXPECT_EQ(w.board()->TokenTouch2, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelInput,
    ::testing::Values(InputCase{"SpreadingFingers",
                                [](test::TestWorld& w) { TouchTwoFingers(w, 100, 300, {}); }, 0.8f, false},
                      InputCase{"ClosingFingersPastTheRest",
                                [](test::TestWorld& w) { TouchTwoFingers(w, 400, 100, {}); }, 1.1f, false},
                      InputCase{"SpreadThenSwipeLeft",
                                [](test::TestWorld& w) {
                                    // Spreading by 500 pixels reaches 0.5, close enough that the
                                    // pan of the next gesture does not drift back.
                                    TouchTwoFingers(w, 100, 600, {});
                                    // The gap stays at 100, so this gesture pans without changing
                                    // the zoom.
                                    TouchTwoFingers(w, 100, 100, {-60, 0});
                                },
                                0.5f, true},
                      InputCase{"FingersOnAForm",
                                [](test::TestWorld& w) {
                                    // With a form reported open, a gesture that both spreads and
                                    // moves must change neither zoom nor pan.
                                    w.board()->ModalOpen = [] { return true; };
                                    TouchTwoFingers(w, 100, 300, {-60, 0});
                                },
                                1.f, false},
                      InputCase{"FingersHeldStill",
                                [](test::TestWorld& w) { TouchTwoFingers(w, 200, 200, {}); }, 1.f, false},
                      InputCase{"WheelUpTwoNotches",
                                [](test::TestWorld& w) {
                                    // Each notch is worth 0.05, so two of them take the zoom from
                                    // 1 to 0.9.
                                    w.GetEngine().GetInput().MouseWheel({0, 2});
                                    w.Frames(1);
                                },
                                0.9f, false},
                      InputCase{"PlusThenMinusThenPlus",
                                [](test::TestWorld& w) {
                                    // Each key press is a step of 0.05: 0.95, back to 1, then 0.95
                                    // again. The key is released and a frame run before the next
                                    // one, so that every press counts as a new one.
                                    for (Key k : {Key::Plus, Key::Minus, Key::Plus}) {
                                        w.GetEngine().GetInput().KeyDown(k);
                                        w.Frames(1);
                                        w.GetEngine().GetInput().KeyUp(k);
                                        w.Frames(1);
                                    }
                                },
                                0.95f, false},
                      InputCase{"MinusAtRestShowsNoMore",
                                [](test::TestWorld& w) {
                                    // Unlike a pinch, the key gets no overshoot, and the zoom
                                    // stays at 1.
                                    w.GetEngine().GetInput().KeyDown(Key::Minus);
                                    w.Frames(1);
                                },
                                1.f, false}),
    [](const auto& p) { return std::string(p.param.name); });

// What shows the whole board again however close the player was.
struct CameraEndCase {
    const char* name;
    // Must run the frames the return needs, because the rest view is checked as soon as it comes
    // back.
    std::function<void(test::TestWorld&)> cause;
};
void PrintTo(const CameraEndCase& c, std::ostream* os) {
    *os << c.name;
}

class ZoomEnds : public LevelInputBase, public ::testing::WithParamInterface<CameraEndCase> {};

// Starts close up and panned, then expects the cause alone to bring both home, with no call to
// AcabaZoom from the test.
TEST_P(ZoomEnds, BackToTheRestView) {
    BoardCamera* zoom = BoardCamera::instance;
    ASSERT_NE(zoom, nullptr);
    zoom->ZoomIn(500);
    zoom->Swipe({1, 1});
    w.Seconds(0.1);
    // Without this the test would pass on a camera that had never left the rest view.
    ASSERT_FALSE(zoom->AtRest());
    GetParam().cause(w);
    EXPECT_TRUE(zoom->AtRest());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ZoomEnds,
    ::testing::Values(CameraEndCase{"EndOfPlay",
                                    [](test::TestWorld& w) {
                                        // The wait is capped at 1800 frames, so a board that never
                                        // leaves this status fails the assertion below instead of
                                        // hanging the run.
                                        w.board()->Skip();  // every goal met: the board waits for the end
                                        for (int i = 0; i < 60 * 30 && w.board()->Status ==
                                                                           BoardStatus::bsCompletedWaitFinish;
                                             ++i)
                                            w.Frames(1);
                                        // A fatal assertion in a lambda leaves just the lambda, so
                                        // the rest view is still checked after a failure here.
                                        ASSERT_NE(w.board()->Status, BoardStatus::bsCompletedWaitFinish);
                                    }},
                      CameraEndCase{"AHelpOpens",
                                    [](test::TestWorld& w) {
                                        LevelInterface* screen = BuildLevelScreen(w.GetEngine(), *w.board());
                                        ASSERT_NE(screen, nullptr);
                                        ASSERT_NE(screen->formHelpBonusPowerUpCasual, nullptr);
                                        screen->ShowHelpForm(screen->formHelpBonusPowerUpCasual);
                                        // A little more than the 0.3 seconds in which the end of
                                        // zoom completes in the test above.
                                        w.Seconds(0.35);
                                    }},
                      CameraEndCase{"ATutorialBubbleOpens",
                                    [](test::TestWorld& w) {
                                        // The screen is built before LevelHelp::instance is looked
                                        // at, and the help is then asked for through that
                                        // instance.
                                        ASSERT_NE(BuildLevelScreen(w.GetEngine(), *w.board()), nullptr);
                                        ASSERT_NE(LevelHelp::instance, nullptr);
                                        // The result has to be true, as a refused help would open
                                        // no bubble and the camera would have no reason to return.
                                        ASSERT_TRUE(LevelHelp::instance->CheckNeedShowHelp({"help_keylock"},
                                                                                           0, 0, {}, false));
                                        w.Seconds(0.35);
                                    }}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace mw
