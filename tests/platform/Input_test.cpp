// Input snapshots per frame and pointer routing to components.
#include <gtest/gtest.h>

#include "EngineTestKit.h"
#include "platform/Collider.h"
#include "platform/Graphic.h"

namespace mw {
namespace {

// Drives the engine's Input with raw mouse, key and touch calls and checks what one frame at a
// time makes of them. The calls are queued, and a test reads the resulting state only after the
// next Advance. The routing tests add a camera and box colliders to the same engine, so a pointer
// position is turned into a hit object and from there into callbacks on a component. That
// component keeps its callbacks in a list, which lets a test compare their exact order.
class InputTest : public ::testing::Test {
  protected:
    Engine engine;
    // Bound to the engine declared above it; members are initialised in declaration order, so the
    // two must not be swapped.
    Input& in = engine.GetInput();
};

TEST_F(InputTest, PressAndReleaseInOneFrameGiveDownThenUp) {
    in.MouseDown(0, {10, 10});
    in.MouseUp(0, {10, 10});
    in.KeyDown(Key::Escape);
    in.KeyUp(Key::Escape);
    engine.Advance(0.01);
    // The release was queued in the same frame but is held back: this frame shows down and held,
    // the next shows up and no longer held. Without that, a quick tap would be lost to code that
    // polls once a frame.
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    EXPECT_TRUE(in.GetMouseButton(0));
    EXPECT_FALSE(in.GetMouseButtonUp(0));
    EXPECT_TRUE(in.GetKeyDown(Key::Escape));
    engine.Advance(0.01);
    EXPECT_FALSE(in.GetMouseButtonDown(0));
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    EXPECT_FALSE(in.GetMouseButton(0));
    EXPECT_TRUE(in.GetKeyUp(Key::Escape));
    EXPECT_FALSE(in.GetKey(Key::Escape));
    engine.Advance(0.01);
    EXPECT_FALSE(in.GetMouseButtonUp(0));
}

TEST_F(InputTest, TouchPhasesAcrossFrames) {
    in.TouchBegin(3, {100, 100});
    engine.Advance(0.01);
    ASSERT_EQ(in.TouchCount(), 1);
    EXPECT_EQ(in.Touches()[0].phase, TouchPhase::Began);
    EXPECT_EQ(in.Touches()[0].fingerId, 3);
    engine.Advance(0.01);
    EXPECT_EQ(in.Touches()[0].phase, TouchPhase::Stationary);
    in.TouchMove(3, {120, 100});
    in.TouchMove(3, {130, 100});
    engine.Advance(0.01);
    EXPECT_EQ(in.Touches()[0].phase, TouchPhase::Moved);
    // Both moves fall in one frame, so the delta is their sum, 130 - 100 = 30, not the 10 of the
    // last step.
    EXPECT_EQ(in.Touches()[0].deltaPosition, (Vec2{30, 0}));
    in.TouchEnd(3, {130, 100});
    engine.Advance(0.01);
    // An ended touch stays in the list for one frame so that its phase can be read, and is gone in
    // the next.
    EXPECT_EQ(in.Touches()[0].phase, TouchPhase::Ended);
    engine.Advance(0.01);
    EXPECT_EQ(in.TouchCount(), 0);
}

TEST_F(InputTest, TapWithinOneFrameBeginsThenEnds) {
    in.TouchBegin(0, {5, 5});
    in.TouchEnd(0, {5, 5});
    // A second finger shows that holding back finger 0's end does not delay another finger's
    // begin.
    in.TouchBegin(1, {50, 50});
    engine.Advance(0.01);
    ASSERT_EQ(in.TouchCount(), 2);
    EXPECT_EQ(in.Touches()[0].phase, TouchPhase::Began);
    EXPECT_EQ(in.Touches()[1].phase, TouchPhase::Began);
    engine.Advance(0.01);
    EXPECT_EQ(in.Touches()[0].phase, TouchPhase::Ended);
    EXPECT_EQ(in.Touches()[1].phase, TouchPhase::Stationary);
}

TEST_F(InputTest, MouseWheelAndDeltaAreForOneFrame) {
    // Settles a known position first, so that the next frame's delta is (110 - 100, 95 - 100) =
    // (10, -5).
    in.MouseMove({100, 100});
    engine.Advance(0.01);
    in.MouseMove({110, 95});
    in.MouseWheel({0, 2});
    engine.Advance(0.01);
    EXPECT_EQ(in.MouseDelta(), (Vec2{10, -5}));
    EXPECT_EQ(in.MouseScroll(), (Vec2{0, 2}));
    engine.Advance(0.01);
    EXPECT_EQ(in.MouseDelta(), (Vec2{}));
    EXPECT_EQ(in.MouseScroll(), (Vec2{}));
}

// Appends one word per callback, so order, repeats and absences all show in a single comparison.
class Clicky : public Component {
  public:
    explicit Clicky(bool handles) : handles_(handles) {}
    std::vector<std::string> got;
    bool HandlesPointer() const override { return handles_; }

  protected:
    void OnPointerDown(const PointerEvent&) override { got.push_back("down"); }
    void OnPointerUp(const PointerEvent&) override { got.push_back("up"); }
    void OnPointerEnter(const PointerEvent&) override { got.push_back("enter"); }
    void OnPointerExit(const PointerEvent&) override { got.push_back("exit"); }
    void OnPointerClick(const PointerEvent&) override { got.push_back("click"); }

  private:
    bool handles_;
};

// A world of a camera (1 unit = 1 pixel, centred on the canvas) and boxes to hit.
class RoutingTest : public InputTest {
  protected:
    RoutingTest() {
        GameObject* cam = engine.CreateObject("Camera");
        // With a half height of 384 the view runs from y 0 to 768, so world and canvas coordinates
        // coincide.
        cam->localPosition = {512, 384, -10};
        camera = cam->AddComponent<Camera>();
        camera->orthographicSize = 384.f;
    }
    GameObject* Box(const char* name, Vec3 at, float size, GameObject* parent = nullptr) {
        GameObject* o = engine.CreateObject(name, parent);
        // Sets the world position, so a box given a parent still lands at the canvas point named
        // in the test.
        o->SetPosition(at);
        o->AddComponent<BoxCollider>(Vec2{size, size});
        return o;
    }
    Camera* camera = nullptr;
};

TEST_F(RoutingTest, PressAndReleaseOnTheSameObjectClicks) {
    GameObject* button = Box("Button", {100, 100, 0}, 40);
    auto* c = button->AddComponent<Clicky>(true);
    in.TouchBegin(0, {105, 95});
    in.TouchEnd(0, {105, 95});
    engine.Advance(0.01);
    // The second frame is needed to deliver the held-back release; up, click and exit come from
    // it.
    engine.Advance(0.01);
    EXPECT_EQ(c->got, (std::vector<std::string>{"enter", "down", "up", "click", "exit"}));
}

TEST_F(RoutingTest, ReleaseElsewhereGivesUpToThePressedObjectButNoClick) {
    GameObject* a = Box("A", {100, 100, 0}, 40);
    GameObject* b = Box("B", {300, 100, 0}, 40);
    auto* ca = a->AddComponent<Clicky>(true);
    auto* cb = b->AddComponent<Clicky>(true);
    in.MouseDown(0, {100, 100});
    engine.Advance(0.01);
    in.MouseMove({300, 100});
    in.MouseUp(0, {300, 100});
    engine.Advance(0.01);
    // The move takes the pointer off A before the release is handled, hence exit before up. The up
    // still goes to A, where the press began, and B sees only the pointer entering.
    EXPECT_EQ(ca->got, (std::vector<std::string>{"enter", "down", "exit", "up"}));
    EXPECT_EQ(cb->got, (std::vector<std::string>{"enter"}));
}

TEST_F(RoutingTest, EventsBubbleToTheNearestHandlerAndTheTopmostBoxWins) {
    GameObject* panel = Box("Panel", {200, 200, 0}, 200);
    auto* cp = panel->AddComponent<Clicky>(true);
    GameObject* icon = Box("Icon", {200, 200, 0}, 20, panel);
    // Icon has a collider but no Clicky, so it wins the pick while the press climbs to its parent,
    // Panel.
    icon->AddComponent<Graphic>()->sortingOrder = 5;
    GameObject* under = Box("Under", {200, 200, 0}, 50);  // newer, but lower sorting order
    auto* cu = under->AddComponent<Clicky>(true);
    EXPECT_EQ(engine.PickAll({200, 200}), icon);
    // Each question reads the cameras as they are now: one turned off since the last is not asked.
    camera->SetEnabled(false);
    EXPECT_EQ(engine.PickAll({200, 200}), nullptr);
    camera->SetEnabled(true);
    EXPECT_EQ(engine.PickAll({200, 200}), icon);
    in.MouseDown(0, {200, 200});
    engine.Advance(0.01);
    EXPECT_EQ(cp->got, (std::vector<std::string>{"enter", "down"}));
    EXPECT_TRUE(cu->got.empty());
}

TEST_F(RoutingTest, InterfaceRaycasterComesFirstAndSetsPointerOverUI) {
    GameObject* world = Box("World", {100, 100, 0}, 40);
    auto* cw = world->AddComponent<Clicky>(true);
    GameObject* ui = engine.CreateObject("UIButton");
    auto* cui = ui->AddComponent<Clicky>(true);
    // Covers the point (100, 100) but not (100, 85), which is still inside World's box of y 80 to
    // 120. The second position therefore falls through to the world.
    in.AddRaycaster(-10, true, [&](Vec2 p) { return p.x < 200 && p.y > 90 ? ui : nullptr; });
    in.MouseDown(0, {100, 100});
    engine.Advance(0.01);
    EXPECT_TRUE(in.PointerOverUI());
    EXPECT_EQ(cui->got, (std::vector<std::string>{"enter", "down"}));
    EXPECT_TRUE(cw->got.empty());
    in.MouseMove({100, 85});
    engine.Advance(0.01);
    EXPECT_FALSE(in.PointerOverUI());
    // The button is still held from the first frame, yet World gets no down: the press happened
    // over the interface.
    EXPECT_EQ(cw->got, (std::vector<std::string>{"enter"}));
}

}  // namespace
}  // namespace mw
