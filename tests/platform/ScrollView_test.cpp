// Scroll views and masks through the engine's pointer routing: drags, taps, the wheel, clipping.
#include <gtest/gtest.h>

#include <string>

#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UIRect.h"
#include "ui/ScrollRectNoDrag.h"

namespace mw {
namespace {

// A 200 x 200 viewport centred on the canvas (x 412..612, y 284..484) over a 200 x 600 list whose
// top starts at the viewport's top; buttons at the list's top, at 250 below it and at its bottom.
class ScrollViewTest : public testing::Test {
  protected:
    // Builds canvas, masked viewport, list and three buttons, then runs one frame so that the
    // tests start from a settled layout.
    ScrollViewTest() {
        GameObject* canvas = engine.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* view = engine.CreateObject("View", canvas);
        viewRect = view->AddComponent<UIRect>(Vec2{}, Vec2{200, 200});
        view->AddComponent<Image>();
        view->AddComponent<Mask>();
        scroll = view->AddComponent<ScrollView>();
        GameObject* list = engine.CreateObject("List", view);
        content = list->AddComponent<UIRect>();
        // Anchored along the viewport's top edge with the pivot at its own top, the list is as
        // wide as the viewport (a width delta of 0) and grows downwards. Its top therefore starts
        // at 484.
        content->anchorMin = {0, 1};
        content->anchorMax = {1, 1};
        content->pivot = {0.5f, 1};
        content->sizeDelta = {0, 600};
        scroll->content = content;
        // The offsets count down from the list's top, so the button centres start at canvas y 434,
        // 184 and -66; only the first is inside the viewport.
        top = AddButton(list, -50, &topClicks);
        middle = AddButton(list, -300, &middleClicks);
        bottom = AddButton(list, -550, &bottomClicks);
        Frame();
    }
    // Adds a 180 x 80 button whose centre lies y from the list's top. The listener keeps the
    // pointer to the counter, which must therefore live as long as the button; here it is a
    // fixture member.
    GameObject* AddButton(GameObject* list, float y, int* clicks) {
        GameObject* o = engine.CreateObject("Button", list);
        auto* rect = o->AddComponent<UIRect>(Vec2{0, y}, Vec2{180, 80});
        rect->anchorMin = rect->anchorMax = {0.5f, 1};
        o->AddComponent<Image>();
        o->AddComponent<Button>()->AddListener([clicks] { ++*clicks; });
        return o;
    }
    void Frame() { engine.Advance(1.0 / 60.0); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    // Press, move in steps a frame apart, release where it ended.
    void Drag(Vec2 from, Vec2 to, int steps = 6, bool touch = false) {
        Input& in = engine.GetInput();
        // Touch and mouse take the same path, so one helper serves both kinds of pointer.
        touch ? in.TouchBegin(0, from) : in.MouseDown(0, from);
        Frame();
        for (int i = 1; i <= steps; ++i) {
            // The last step has i equal to steps, so the pointer is exactly at the target before
            // the release.
            const Vec2 p = Vec2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps));
            touch ? in.TouchMove(0, p) : in.MouseMove(p);
            Frame();
        }
        touch ? in.TouchEnd(0, to) : in.MouseUp(0, to);
        Frame();
    }
    // Moves by (3, -2), about 3.6 pixels, so a tap also shows that a slight slip is not taken for
    // a drag.
    void Tap(Vec2 p) { Drag(p, p + Vec2{3, -2}, 1); }
    // Canvas y grows upwards and a rectangle's y is its bottom edge, so the top is y + h.
    float ContentTop() const { return content->CanvasRect().y + content->CanvasRect().h; }

    Engine engine{1};
    UIRect* viewRect;
    UIRect* content;
    ScrollView* scroll;
    GameObject *top, *middle, *bottom;
    int topClicks = 0, middleClicks = 0, bottomClicks = 0;
};

TEST_F(ScrollViewTest, ContentFollowsTheFingerAndAButtonUnderADragDoesNotClick) {
    // Without inertia the list stays where the finger left it, and the distance can be checked
    // exactly.
    scroll->inertia = false;
    Drag({512, 434}, {512, 534}, 6, true);
    EXPECT_NEAR(ContentTop(), 584.f, 0.5f);
    EXPECT_EQ(topClicks, 0);
    // The list can travel 600 - 200 = 400 pixels and position 1 is the top, so 100 pixels down the
    // list is 0.75.
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.f - 100.f / 400.f, 0.01f);
}

// Where to tap after scrolling, and the clicks the top and middle buttons must then have had.
struct ScrollTapCase {
    const char* name;
    Vec2 at;
    float scrolled;  // pixels the list was moved up first
    int top, middle;
};
void PrintTo(const ScrollTapCase& c, std::ostream* os) {
    *os << c.name;
}

class ScrollTapTest : public ScrollViewTest, public testing::WithParamInterface<ScrollTapCase> {};

TEST_P(ScrollTapTest, TapsClickOnlyWhatTheViewportShows) {
    const ScrollTapCase& c = GetParam();
    // Turns pixels into a position over the 400-pixel range: 200 scrolled gives 0.5.
    scroll->SetVerticalNormalizedPosition(1.f - c.scrolled / 400.f);
    Frame();
    Tap(c.at);
    EXPECT_EQ(topClicks, c.top);
    EXPECT_EQ(middleClicks, c.middle);
}

// Both rows that expect no click aim at a real button outside the viewport. Unscrolled, the middle
// one covers y 144 to 224, so (512, 200) hits it but for the mask; scrolled by 200, the top one is
// centred at 634, above the edge at 484.
INSTANTIATE_TEST_SUITE_P(
    Taps, ScrollTapTest,
    testing::Values(ScrollTapCase{"TopButtonInView", {512, 434}, 0, 1, 0},
                    // The middle button sits below the viewport until the list is scrolled.
                    ScrollTapCase{"HiddenButtonBelowTheMaskDoesNotClick", {512, 200}, 0, 0, 0},
                    ScrollTapCase{"MiddleButtonScrolledIntoView", {512, 384}, 200, 0, 1},
                    ScrollTapCase{"TopButtonScrolledOutDoesNotClick", {512, 634}, 200, 0, 0}),
    [](const auto& row) { return std::string(row.param.name); });

// A pull past the top end and the range the resulting gap must fall in while the pointer is still
// down.
struct ScrollEndCase {
    const char* name;
    ScrollMovement movement;
    float pull;          // finger movement past the top end (downwards)
    float whileHeldMin;  // how far the list's top may then stand below the viewport's top
    float whileHeldMax;
};
void PrintTo(const ScrollEndCase& c, std::ostream* os) {
    *os << c.name;
}

class ScrollEndTest : public ScrollViewTest, public testing::WithParamInterface<ScrollEndCase> {};

TEST_P(ScrollEndTest, PullingPastTheEndStretchesOrStopsAndComesBack) {
    const ScrollEndCase& c = GetParam();
    scroll->movementType = c.movement;
    Input& in = engine.GetInput();
    in.MouseDown(0, {512, 434});
    Frame();
    for (int i = 1; i <= 5; ++i) {
        // Dragging down from the start pulls the list's top below the viewport's top, in five
        // equal steps.
        in.MouseMove({512, 434 - c.pull * static_cast<float>(i) / 5.f});
        Frame();
    }
    // The gap is measured before the release, as the list starts to spring back after it.
    const float held = 484.f - ContentTop();
    EXPECT_GE(held, c.whileHeldMin);
    EXPECT_LE(held, c.whileHeldMax);
    in.MouseUp(0, {512, 434 - c.pull});
    // Gives the list 1.5 seconds to come back.
    Frames(90);
    EXPECT_NEAR(ContentTop(), 484.f, 0.5f) << "back at the top end after the release";
}

INSTANTIATE_TEST_SUITE_P(
    Ends, ScrollEndTest,
    testing::Values(ScrollEndCase{"ClampedStops", ScrollMovement::Clamped, 100, 0, 0.01f},
                    // Drawn out, but less than the finger went.
                    ScrollEndCase{"ElasticStretches", ScrollMovement::Elastic, 100, 20, 80}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(ScrollViewTest, AFlickCoastsOnAfterTheReleaseAndSlowsDown) {
    scroll->movementType = ScrollMovement::Clamped;
    // 100 pixels in four frames, 25 a frame, leave the list moving at the release.
    Drag({512, 300}, {512, 400}, 4);
    const float released = ContentTop();
    Frame();
    // Taken one frame after the release, as the speed that the later one is compared with.
    const float v1 = scroll->Velocity().y;
    Frames(10);
    EXPECT_GT(ContentTop(), released + 1.f);
    EXPECT_GT(v1, 0.f);
    EXPECT_LT(scroll->Velocity().y, v1);
    Frames(300);
    // After five more seconds the speed must be exactly 0 and not merely small, so coasting comes
    // to a real end.
    EXPECT_FLOAT_EQ(scroll->Velocity().y, 0.f);
    // 484 + 400 is where the list's top stands when its bottom end meets the viewport's.
    EXPECT_LE(ContentTop(), 484.f + 400.f + 0.5f) << "never past the bottom end";
}

TEST_F(ScrollViewTest, WheelScrollsTheViewUnderThePointerAndStopsAtTheEnds) {
    Input& in = engine.GetInput();
    in.MouseMove({512, 384});
    in.MouseWheel({0, -2});  // towards the user: further down the list
    Frame();
    EXPECT_NEAR(ContentTop(), 484.f + 2 * scroll->scrollSensitivity, 0.5f);
    // Turning back by 50 is far more than the 2 scrolled before, so the list must stop at its top
    // end.
    in.MouseWheel({0, 50});
    Frame();
    EXPECT_NEAR(ContentTop(), 484.f, 0.5f);
    in.MouseMove({100, 100});  // outside the view
    in.MouseWheel({0, -2});
    Frame();
    EXPECT_NEAR(ContentTop(), 484.f, 0.5f);
}

TEST_F(ScrollViewTest, NormalisedPositionRoundTripsAndSmallContentIgnoresIt) {
    scroll->SetVerticalNormalizedPosition(0.f);
    // At position 0 the bottom edges of list and viewport meet.
    EXPECT_NEAR(content->CanvasRect().y, viewRect->CanvasRect().y, 0.5f);
    scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.25f, 0.001f);
    // The list is just as wide as the viewport, so there is no horizontal range to divide by, and
    // the answer is 0.
    EXPECT_FLOAT_EQ(scroll->HorizontalNormalizedPosition(), 0.f);
    // At 100 high the list fits into the 200-pixel viewport. With nothing to scroll, setting a
    // position must leave it where it is.
    content->sizeDelta.y = 100;
    const float y = content->anchoredPosition.y;
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, y);
}

TEST_F(ScrollViewTest, ForwarderOnAControlThatTakesDragsPassesThemToTheList) {
    // A control that takes drags for itself would keep them from the list without the forwarder.
    auto* forward = top->AddComponent<ScrollRectNoDrag>();
    Frame();
    scroll->inertia = false;
    // Starts on the top button, so the drag reaches the list only if it is passed on from there:
    // 50 pixels up takes the top from 484 to 534.
    Drag({512, 434}, {512, 484});
    EXPECT_NEAR(ContentTop(), 534.f, 0.5f);
    EXPECT_EQ(topClicks, 0);
    forward->SetEnabled(false);
    // The button has moved up by 50 and now covers y 444 to 524, of which the viewport shows the
    // part up to 484; 470 lies in both. With the forwarder off, it clicks as usual.
    Tap({512, 470});
    EXPECT_EQ(topClicks, 1);
}

// Centring on a piece of the content: the middle button comes to the viewport's centre, and a point near
// an end brings that end only as far as the viewport's edge.
TEST_F(ScrollViewTest, CenterOnBringsAPointToTheMiddleWithinTheEnds) {
    const UIRect* middleRect = middle->GetComponent<UIRect>();
    // Brings the centre from 184 to 384, a scroll of 200, which is inside the range of 0 to 400.
    scroll->CenterOn(middleRect->CanvasRect().Center());
    EXPECT_NEAR(middleRect->CanvasRect().Center().y, 384.f, 0.5f);
    // One more frame lets the scroll view's own movement run, which would show if the new position
    // did not hold.
    Frame();
    EXPECT_NEAR(middleRect->CanvasRect().Center().y, 384.f, 0.5f) << "the content sprang away from it";

    // Centring this button would take a scroll of 450, but the range ends at 400. The list's
    // bottom then stands at -116 + 400 = 284, the viewport's bottom edge.
    scroll->CenterOn(bottom->GetComponent<UIRect>()->CanvasRect().Center());
    EXPECT_NEAR(content->CanvasRect().y, 284.f, 0.5f) << "the bottom end is not at the viewport's bottom";
    scroll->CenterOn(top->GetComponent<UIRect>()->CanvasRect().Center());
    EXPECT_NEAR(ContentTop(), 484.f, 0.5f) << "the top end is not at the viewport's top";
}

// On the canvas, outer covers x 412 to 612 and y 284 to 484, and inner x 512 to 712 and y 334 to
// 434. What they share is 100 x 100 from (512, 334), and that is the leaf's clip.
TEST(MaskTest, ClipIsTheIntersectionOfTheMasksAboveButNotTheMaskItself) {
    Engine engine{1};
    GameObject* canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* outer = engine.CreateObject("Outer", canvas);
    outer->AddComponent<UIRect>(Vec2{0, 0}, Vec2{200, 200});
    outer->AddComponent<Mask>();
    GameObject* inner = engine.CreateObject("Inner", outer);
    inner->AddComponent<UIRect>(Vec2{100, 0}, Vec2{200, 100});
    inner->AddComponent<Mask>();
    GameObject* leaf = engine.CreateObject("Leaf", inner);
    leaf->AddComponent<UIRect>();
    // There is no mask above outer, so it has no clip at all, which is not the same as an empty
    // one.
    EXPECT_FALSE(Mask::ClipFor(outer).has_value());
    EXPECT_EQ(*Mask::ClipFor(inner), (Rect{412, 284, 200, 200}));
    EXPECT_EQ(*Mask::ClipFor(leaf), (Rect{512, 334, 100, 100}));
    EXPECT_TRUE(Mask::Shows(leaf, {550, 384}));
    // This point is inside inner but to the right of outer, so the nearest mask alone would have
    // let it through.
    EXPECT_FALSE(Mask::Shows(leaf, {650, 384}));
    // A disabled mask no longer takes part, and only outer's rectangle is left.
    inner->GetComponent<Mask>()->SetEnabled(false);
    EXPECT_EQ(*Mask::ClipFor(leaf), (Rect{412, 284, 200, 200}));
}

}  // namespace
}  // namespace mw
