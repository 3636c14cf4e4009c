// Interface widgets through the engine's pointer routing: buttons, toggles, sliders, groups and layout.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/Engine.h"
#include "platform/Graphic.h"
#include "platform/Label.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIRect.h"

namespace mw {
namespace {

// A canvas with a 200 x 100 button whose centre is at canvas (512, 384).
class WidgetTest : public testing::Test {
  public:
    // Builds canvas, panel, button in that order. The panel is stretched over the canvas, so an
    // offset from its centre is also an offset from the canvas centre, and the button covers x
    // 412..612 and y 334..434.
    WidgetTest() {
        canvas = engine.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        panel = engine.CreateObject("Panel", canvas);
        panel->AddComponent<UIRect>()->Stretch();
        buttonObject = Element("Button", panel, {0, 0}, {200, 100});
        // The image is what the pointer can hit; the panel has no graphic of its own, so points
        // beside the button find nothing.
        image = buttonObject->AddComponent<Image>();
        button = buttonObject->AddComponent<Button>();
        button->AddListener([this] { ++clicks; });
    }

    // Centre is an offset from the middle of the parent, with y growing upwards. The object has no
    // graphic yet, so it cannot take the pointer until the caller adds one.
    GameObject* Element(const std::string& name, GameObject* parent, Vec2 centre, Vec2 size) {
        GameObject* o = engine.CreateObject(name, parent);
        o->AddComponent<UIRect>(centre, size);
        return o;
    }

    void Frame() { engine.Advance(1.0 / 60.0); }
    // Press and release at one point; the release lands a frame after the press.
    void Click(Vec2 p) {
        // Both events are queued before any frame runs. Since the release is handled a frame after
        // the press, two frames are needed before the click has been heard.
        engine.GetInput().MouseDown(0, p);
        engine.GetInput().MouseUp(0, p);
        Frame();
        Frame();
    }

    Engine engine{1};
    // The engine owns these objects and components; the pointers are set in the constructor and
    // are only good while engine lives.
    GameObject* canvas;
    GameObject* panel;
    GameObject* buttonObject;
    Image* image;
    Button* button;
    int clicks = 0;
};

// One click and the state it meets. The defaults describe a plain, uncovered button that works.
struct WidgetClickCase {
    const char* name;
    Vec2 at;
    bool interactable = true;
    bool groupInteractable = true;
    bool groupBlocks = true;
    bool cover = false;  // an image drawn over the button
    bool coverTakesPointer = true;
    // The expected number of clicks heard. It comes last and has no default, so a row has to spell
    // out the flags before it.
    int clicks;
};
void PrintTo(const WidgetClickCase& c, std::ostream* os) {
    *os << c.name;
}

class ButtonRoutingTest : public WidgetTest, public testing::WithParamInterface<WidgetClickCase> {};

TEST_P(ButtonRoutingTest, ClickReachesTheButtonOnlyWhenItShould) {
    const WidgetClickCase& c = GetParam();
    button->interactable = c.interactable;
    // The group sits on the parent, so the button is affected only if the group's settings reach
    // down the tree.
    auto* group = panel->AddComponent<CanvasGroup>();
    group->interactable = c.groupInteractable;
    group->blocksRaycasts = c.groupBlocks;
    if (c.cover) {
        // Later in the tree, so drawn over the button.
        GameObject* cover = Element("Cover", canvas, {0, 0}, {400, 400});
        // 400 x 400 around the same centre, so it hides the whole button; whether it also stops
        // the pointer depends on its flag alone.
        cover->AddComponent<Image>()->raycastTarget = c.coverTakesPointer;
    }
    Click(c.at);
    EXPECT_EQ(clicks, c.clicks);
}

// InsideCorner is 3 inside the button's lower left corner at (412, 334). JustOutside is still
// within the button in x, but its y of 435 is one past the upper edge at 434. CoverIgnoresPointer
// shows that being drawn on top is not enough to take a click.
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonRoutingTest,
    testing::Values(WidgetClickCase{"Centre", {512, 384}, true, true, true, false, true, 1},
                    WidgetClickCase{"InsideCorner", {415, 337}, true, true, true, false, true, 1},
                    WidgetClickCase{"JustOutside", {611, 384 + 51}, true, true, true, false, true, 0},
                    WidgetClickCase{"NotInteractable", {512, 384}, false, true, true, false, true, 0},
                    WidgetClickCase{"GroupNotInteractable", {512, 384}, true, false, true, false, true, 0},
                    WidgetClickCase{"GroupLetsPointerThrough", {512, 384}, true, true, false, false, true, 0},
                    WidgetClickCase{"CoveredByImage", {512, 384}, true, true, true, true, true, 0},
                    WidgetClickCase{"CoverIgnoresPointer", {512, 384}, true, true, true, true, false, 1}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(WidgetTest, PointerOverInterfaceIsReportedToInput) {
    engine.GetInput().MouseMove({512, 384});
    // The report is brought up to date by a frame, not by the move itself.
    Frame();
    EXPECT_TRUE(engine.GetInput().PointerOverUI());
    // Only the panel lies here, and without a graphic it does not count as interface.
    engine.GetInput().MouseMove({20, 20});
    Frame();
    EXPECT_FALSE(engine.GetInput().PointerOverUI());
}

TEST_F(WidgetTest, TintFollowsPressedAndDisabledStates) {
    EXPECT_EQ(Selectable::TintFor(*image), button->normalColor);
    engine.GetInput().MouseDown(0, {512, 384});
    Frame();
    EXPECT_EQ(Selectable::TintFor(*image), button->pressedColor);
    engine.GetInput().MouseUp(0, {512, 384});
    Frame();
    // The pointer still rests on the button after the release, so the test asks only that the
    // pressed tint is gone, not that the normal one is back.
    EXPECT_NE(Selectable::TintFor(*image), button->pressedColor);
    button->interactable = false;
    // No frame runs after the flag is changed: the tint has to follow from the state at the moment
    // of asking.
    EXPECT_EQ(Selectable::TintFor(*image), button->disabledColor);
}

// The topmost raycast target under a point answers: a child over its parent, a later sibling over an
// earlier one's children; inactive branches, disabled images and non-targets let the pointer through.
TEST_F(WidgetTest, RaycastAnswersTheTopmostTargetInDrawOrder) {
    GameObject* a = Element("A", canvas, {-300, 0}, {100, 100});  // x 162..262, y 334..434
    a->AddComponent<Image>();
    Element("A1", a, {0, 0}, {50, 50})->AddComponent<Image>();         // x 187..237, y 359..409
    Element("C", canvas, {-280, 0}, {10, 10})->AddComponent<Image>();  // x 227..237
    // E and F both lie over the point (175, 384) and come after A in the tree, so either would
    // answer there if being disabled or not a target were ignored.
    Element("E", canvas, {-330, 0}, {20, 20})->AddComponent<Image>()->SetEnabled(false);
    Element("F", canvas, {-330, 0}, {20, 20})->AddComponent<Image>()->raycastTarget = false;
    // Covers all of A and comes later than everything above, so it would win each of those points
    // if inactive branches were not skipped.
    GameObject* d = Element("D", canvas, {-300, 0}, {200, 200});
    d->AddComponent<Image>();
    d->SetActive(false);
    // Labels take the pointer only when asked to: G does, the later and larger H over it does not.
    Element("G", canvas, {300, 0}, {40, 40})->AddComponent<Label>("g")->raycastTarget = true;  // x 792..832
    Element("H", canvas, {300, 0}, {100, 100})->AddComponent<Label>("h");                      // x 762..862
    Frame();
    // A point and the name of the object that should answer there.
    struct Row {
        const char* name;
        Vec2 at;
        const char* hit;  // nullptr: nothing
    };
    // Two points need care: (232, 384) lies in A, A1 and C at once, and C wins as the later
    // sibling; (850, 384) lies in H but outside G, so nothing answers.
    const Row rows[] = {
        {"ChildOverParent", {200, 384}, "A1"},      {"ParentAroundChild", {170, 420}, "A"},
        {"LaterSiblingOverChild", {232, 384}, "C"}, {"DisabledAndNonTargetsPass", {175, 384}, "A"},
        {"Button", {512, 384}, "Button"},           {"Nothing", {20, 20}, nullptr},
        {"LabelTarget", {812, 384}, "G"},           {"LabelNonTargetPasses", {850, 384}, nullptr},
    };
    const Canvas* c = canvas->GetComponent<Canvas>();
    for (const Row& row : rows) {
        // A miss gives null, which is turned into "(none)" so that both outcomes can be compared
        // as text.
        const GameObject* hit = c->Raycast(row.at);
        EXPECT_EQ(hit ? hit->name : std::string("(none)"), row.hit ? row.hit : "(none)") << row.name;
    }
}

// The canvas keeps its walk between questions: every change to the tree's shape after a question must
// show in the next one.
struct TreeChangeCase {
    // One change to the tree between two questions at the same point. Setup and change are plain
    // function pointers, so the rows use lambdas without captures and reach everything through the
    // fixture passed in.
    const char* name;
    void (*setup)(WidgetTest& t);
    const char* before;  // the answer at the button's centre before the change
    void (*change)(WidgetTest& t);
    const char* after;  // nullptr: nothing
};
void PrintTo(const TreeChangeCase& c, std::ostream* os) {
    *os << c.name;
}

class RaycastTreeChangeTest : public WidgetTest, public testing::WithParamInterface<TreeChangeCase> {
  public:
    // Makes an object beside the panel and after it, so whatever graphic it is given is drawn over
    // the button and covers its centre. The rows add that graphic themselves, since when it
    // appears is often what they test.
    static GameObject* Over(WidgetTest& t, const char* name) {
        return t.Element(name, t.canvas, {0, 0}, {50, 50});
    }
    // For rows that start from the fixture as it stands; setup is called without a null check, so
    // it needs a function.
    static void Nothing(WidgetTest&) {}
};

TEST_P(RaycastTreeChangeTest, TheNextQuestionSeesTheChange) {
    const TreeChangeCase& c = GetParam();
    // Has to come before the first question, so that what it makes is already part of the walk the
    // canvas keeps.
    c.setup(*this);
    const Canvas* k = canvas->GetComponent<Canvas>();
    auto answer = [&] {
        const GameObject* hit = k->Raycast({512, 384});
        return hit ? hit->name : std::string("(none)");
    };
    // This question matters beyond its answer: it makes the canvas store its walk, which the
    // change must then make out of date.
    EXPECT_EQ(answer(), c.before);
    c.change(*this);
    // Asked with no frame in between, except where the row's change runs one itself.
    EXPECT_EQ(answer(), c.after ? c.after : "(none)");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RaycastTreeChangeTest,
    testing::Values(
        TreeChangeCase{"ImageMadeOverTheButton", RaycastTreeChangeTest::Nothing, "Button",
                       [](WidgetTest& w) { RaycastTreeChangeTest::Over(w, "Over")->AddComponent<Image>(); },
                       "Over"},
        TreeChangeCase{"ImageMadeDeepInTheTree", RaycastTreeChangeTest::Nothing, "Button",
                       [](WidgetTest& w) {
                           // A child of the button, two levels below the canvas, so a change far
                           // from the canvas's own children must be noticed too.
                           w.Element("Deep", w.buttonObject, {0, 0}, {20, 20})->AddComponent<Image>();
                       },
                       "Deep"},
        TreeChangeCase{"ImageGivenToAnObjectAlreadyWalked",
                       [](WidgetTest& w) { RaycastTreeChangeTest::Over(w, "Bare"); }, "Button",
                       [](WidgetTest& w) { w.engine.Find("Bare")->AddComponent<Image>(); }, "Bare"},
        TreeChangeCase{"EarlierSiblingMovedOnTop",
                       [](WidgetTest& w) { RaycastTreeChangeTest::Over(w, "Later")->AddComponent<Image>(); },
                       "Later", [](WidgetTest& w) { w.panel->SetAsLastSibling(); }, "Button"},
        TreeChangeCase{"ButtonMovedOffTheCanvas", RaycastTreeChangeTest::Nothing, "Button",
                       [](WidgetTest& w) { w.buttonObject->SetParent(nullptr); }, nullptr},
        TreeChangeCase{"ButtonDestroyed", RaycastTreeChangeTest::Nothing, "Button",
                       [](WidgetTest& w) {
                           // The frame after this lets the destruction be carried out before the
                           // canvas is asked again.
                           w.engine.Destroy(w.buttonObject);
                           w.Frame();
                       },
                       nullptr},
        // The canvas also keeps which graphics may take the pointer: activity, enabling and
        // raycastTarget, of the graphic or of a branch above it, in either direction.
        TreeChangeCase{"ButtonMadeInactive", RaycastTreeChangeTest::Nothing, "Button",
                       [](WidgetTest& w) { w.buttonObject->SetActive(false); }, nullptr},
        TreeChangeCase{"BranchAboveMadeInactive", RaycastTreeChangeTest::Nothing, "Button",
                       [](WidgetTest& w) { w.panel->SetActive(false); }, nullptr},
        TreeChangeCase{"ImageDisabled", RaycastTreeChangeTest::Nothing, "Button",
                       [](WidgetTest& w) { w.image->SetEnabled(false); }, nullptr},
        TreeChangeCase{"ImageStopsTakingThePointer", RaycastTreeChangeTest::Nothing, "Button",
                       [](WidgetTest& w) { w.image->raycastTarget = false; }, nullptr},
        TreeChangeCase{"InactiveCoverMadeActive",
                       [](WidgetTest& w) {
                           GameObject* cover = RaycastTreeChangeTest::Over(w, "Cover");
                           cover->AddComponent<Image>();
                           // Made inactive before the first question, so that question has to pass
                           // it over and the later activation has to bring it in.
                           cover->SetActive(false);
                       },
                       "Button", [](WidgetTest& w) { w.canvas->Find("Cover")->SetActive(true); }, "Cover"},
        TreeChangeCase{"DisabledCoverEnabled",
                       [](WidgetTest& w) {
                           RaycastTreeChangeTest::Over(w, "Cover")->AddComponent<Image>()->SetEnabled(false);
                       },
                       "Button",
                       [](WidgetTest& w) { w.engine.Find("Cover")->GetComponent<Image>()->SetEnabled(true); },
                       "Cover"},
        TreeChangeCase{
            "LabelStartsTakingThePointer",
            [](WidgetTest& w) { RaycastTreeChangeTest::Over(w, "Caption")->AddComponent<Label>("c"); },
            "Button",
            [](WidgetTest& w) { w.engine.Find("Caption")->GetComponent<Label>()->raycastTarget = true; },
            "Caption"}),
    [](const auto& p) { return std::string(p.param.name); });

// A graphic whose answer changes behind the canvas's back: debug builds must catch the stale list.
class SecretTarget : public Graphic {
  public:
    // A plain field: writing it tells the canvas nothing, unlike the changes made in the table
    // above.
    bool takes = true;
    bool TakesPointer() const override { return takes; }
};

TEST_F(WidgetTest, DebugBuildsAbortOnAPointerTargetChangedWithoutTheStamp) {
#ifdef NDEBUG
    GTEST_SKIP() << "the check runs in debug builds only";
#else
    GameObject* over = RaycastTreeChangeTest::Over(*this, "Secret");
    auto* secret = over->AddComponent<SecretTarget>();
    const Canvas* c = canvas->GetComponent<Canvas>();
    // The first question stores the list with this object in it. If it did not answer here, the
    // death check below would have no stale entry to find.
    ASSERT_EQ(c->Raycast({512, 384}), over);
    secret->takes = false;
    // The statement runs in a child process, so the abort does not end the test run; the text must
    // match what that process prints to its error output.
    EXPECT_DEATH(c->Raycast({512, 384}), "stale list of the graphics that may take the pointer");
#endif
}

// The pointer keeps the canvases' order between questions: a change of which canvases are enabled
// or of a sorting order after a question must show in the next one.
struct CanvasOrderCase {
    // One change between two canvases that overlap at the button's centre. The first is the
    // fixture's, with its order left at the default; the second is made after it.
    const char* name;
    int topOrder;  // the second canvas's sortingOrder, made after the first
    bool secondEnabled;
    const char* before;  // the object the pointer finds at the button's centre
    void (*change)(GameObject* first, GameObject* second);
    const char* after;
};
void PrintTo(const CanvasOrderCase& c, std::ostream* os) {
    *os << c.name;
}

class CanvasOrderChangeTest : public WidgetTest, public testing::WithParamInterface<CanvasOrderCase> {};

TEST_P(CanvasOrderChangeTest, TheNextQuestionSeesTheChange) {
    const CanvasOrderCase& c = GetParam();
    GameObject* second = engine.CreateObject("Second canvas");
    auto* secondCanvas = second->AddComponent<Canvas>();
    secondCanvas->sortingOrder = c.topOrder;
    // Set before the first question, so a row can begin with a canvas that is left out of the kept
    // order.
    secondCanvas->SetEnabled(c.secondEnabled);
    // Centred like the button, so at this point only the order of the canvases decides who
    // answers.
    Element("Second image", second, {0, 0}, {50, 50})->AddComponent<Image>();
    auto answer = [&] {
        // Asks the input and not a canvas, because the order between canvases is what is being
        // tested.
        const GameObject* hit = engine.GetInput().Raycast({512, 384});
        return hit ? hit->name : std::string("(none)");
    };
    EXPECT_EQ(answer(), c.before);
    c.change(canvas, second);
    EXPECT_EQ(answer(), c.after);
}

// A higher order answers first, and between equal orders the canvas made later does: both at 0
// gives the second, and raising the first to 1 turns that round.
INSTANTIATE_TEST_SUITE_P(
    Cases, CanvasOrderChangeTest,
    testing::Values(
        CanvasOrderCase{"SecondLowered", 5, true, "Second image",
                        [](GameObject*, GameObject* s) { s->GetComponent<Canvas>()->sortingOrder = -1; },
                        "Button"},
        CanvasOrderCase{"FirstRaisedOverAnEqualLaterOne", 0, true, "Second image",
                        [](GameObject* f, GameObject*) { f->GetComponent<Canvas>()->sortingOrder = 1; },
                        "Button"},
        CanvasOrderCase{"SecondDisabled", 5, true, "Second image",
                        [](GameObject*, GameObject* s) { s->GetComponent<Canvas>()->SetEnabled(false); },
                        "Button"},
        CanvasOrderCase{"SecondEnabled", 5, false, "Button",
                        [](GameObject*, GameObject* s) { s->GetComponent<Canvas>()->SetEnabled(true); },
                        "Second image"},
        CanvasOrderCase{"SecondMadeInactive", 5, true, "Second image",
                        [](GameObject*, GameObject* s) { s->SetActive(false); }, "Button"},
        // The first canvas enabled answers for all: another must take over, and a canvas enabled
        // again comes back in its place.
        CanvasOrderCase{"FirstDisabled", -1, true, "Button",
                        [](GameObject* f, GameObject*) { f->GetComponent<Canvas>()->SetEnabled(false); },
                        "Second image"},
        CanvasOrderCase{"SecondDisabledAndEnabledAgain", -1, true, "Button",
                        [](GameObject* f, GameObject* s) {
                            s->GetComponent<Canvas>()->SetEnabled(false);
                            // Changed while the second canvas is out. With the first now at -2,
                            // the second at -1 must come back above it, not below as it was
                            // before.
                            f->GetComponent<Canvas>()->sortingOrder = -2;
                            s->GetComponent<Canvas>()->SetEnabled(true);
                        },
                        "Second image"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(WidgetTest, HigherCanvasAnswersFirst) {
    GameObject* top = engine.CreateObject("Top canvas");
    // Above the fixture's canvas, so this button alone may hear a click at the centre they share.
    top->AddComponent<Canvas>()->sortingOrder = 5;
    GameObject* topButton = Element("Top button", top, {0, 0}, {50, 50});
    topButton->AddComponent<Image>();
    int topClicks = 0;
    topButton->AddComponent<Button>()->AddListener([&] { ++topClicks; });
    Click({512, 384});
    EXPECT_EQ(topClicks, 1);
    EXPECT_EQ(clicks, 0);
}

TEST_F(WidgetTest, ToggleFlipsOnClickAndShowsItsCheckmark) {
    auto* toggle = buttonObject->AddComponent<Toggle>();
    GameObject* mark = Element("Check", buttonObject, {0, 0}, {20, 20});
    auto* markImage = mark->AddComponent<Image>();
    // The mark lies over the spot that is clicked; as a non-target it lets the pointer reach the
    // image of the toggle's own object.
    markImage->raycastTarget = false;
    toggle->checkmark = markImage;
    std::vector<bool> heard;
    toggle->AddListener([&](bool on) { heard.push_back(on); });

    // The toggle starts off, so this sets the value it already has.
    toggle->SetIsOn(false);  // no change, nothing heard
    Click({512, 384});
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(markImage->Enabled());
    Click({512, 384});
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_FALSE(markImage->Enabled());
    // The false keeps the listeners from being told, so heard still holds only the two clicks.
    toggle->SetIsOn(true, false);  // silent
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));

    toggle->interactable = false;
    // The toggle was left on by the silent change, so a click that got through would switch it
    // off.
    Click({512, 384});
    EXPECT_TRUE(toggle->IsOn());
}

TEST_F(WidgetTest, SliderClampsRoundsAndTellsOnlyChanges) {
    auto* slider = buttonObject->AddComponent<Slider>();
    slider->minValue = 10;
    slider->maxValue = 20;
    std::vector<float> heard;
    slider->AddListener([&](float v) { heard.push_back(v); });
    slider->SetValue(15);
    slider->SetValue(15);
    slider->SetValue(99);
    slider->SetValue(-5);
    // The value is 10 here, already whole, so turning on rounding has nothing to report.
    slider->wholeNumbers = true;
    slider->SetValue(12.6f);
    slider->SetValue(13.4f);  // rounds to 13
    // Clamping and rounding come before the comparison with the old value. The second 15 is no
    // change, 99 becomes 20, -5 becomes 10, 12.6 becomes 13, and 13.4 also becomes 13, so it is
    // not told.
    EXPECT_EQ(heard, (std::vector<float>{15, 20, 10, 13}));
    // (13 - 10) / (20 - 10).
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0.3f);
}

TEST_F(WidgetTest, SliderFollowsThePointerAndMovesFillAndHandle) {
    auto* slider = buttonObject->AddComponent<Slider>();
    // No size of its own: the slider gives the fill its extent by moving its anchor, as checked
    // below.
    GameObject* fill = Element("Fill", buttonObject, {0, 0}, {0, 0});
    GameObject* handle = Element("Handle", buttonObject, {0, 0}, {10, 10});
    slider->fillRect = fill->GetComponent<UIRect>();
    slider->handleRect = handle->GetComponent<UIRect>();
    // The track spans canvas x 412..612: press at a quarter, drag to three quarters.
    engine.GetInput().MouseDown(0, {462, 384});
    Frame();
    EXPECT_FLOAT_EQ(slider->Value(), 0.25f);
    // The move to 562 gives 150 / 200 = 0.75. The slightly lower y must make no difference.
    engine.GetInput().MouseMove({562, 380});
    Frame();
    EXPECT_FLOAT_EQ(slider->Value(), 0.75f);
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 0.75f);
    EXPECT_NEAR(handle->GetComponent<UIRect>()->CanvasRect().Center().x, 562, 1e-3);
    // This is well outside the slider's rectangle. The button is still held, so the drag goes on,
    // and the value stops at the end of the range.
    engine.GetInput().MouseMove({900, 380});  // past the end
    Frame();
    EXPECT_FLOAT_EQ(slider->Value(), 1.f);
}

TEST_F(WidgetTest, GroupAlphasMultiplyAndDisabledGroupsDoNot) {
    panel->AddComponent<CanvasGroup>(0.5f);
    auto* own = buttonObject->AddComponent<CanvasGroup>(0.4f);
    // The object's own group and the one on its parent multiply: 0.4 x 0.5.
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaOf(buttonObject), 0.2f);
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaOf(panel), 0.5f);
    // A disabled group counts as if it were not there, which leaves the parent's 0.5.
    own->SetEnabled(false);
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaOf(buttonObject), 0.5f);
}

// Anchors are fractions of the parent. The size is added to the span between them, and the
// position is the offset from the anchors to the pivot. The expected rectangle is in canvas
// pixels, from its lower left corner.
struct WidgetLayoutCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, position, size;
    float parentScale;
    Rect expected;
};
void PrintTo(const WidgetLayoutCase& c, std::ostream* os) {
    *os << c.name;
}

class UIRectLayoutTest : public WidgetTest, public testing::WithParamInterface<WidgetLayoutCase> {};

TEST_P(UIRectLayoutTest, PlacesTheRectangleInItsParent) {
    const WidgetLayoutCase& c = GetParam();
    // Parent: 400 x 200 centred on the canvas, i.e. canvas x 312..712, y 284..484.
    GameObject* parent = Element("Parent", canvas, {0, 0}, {400, 200});
    // Scaling works about the parent's centre, so at 2 the parent covers canvas x 112..912 and y
    // 184..584.
    parent->localScale = {c.parentScale, c.parentScale, 1};
    GameObject* child = Element("Child", parent, c.position, c.size);
    auto* rect = child->GetComponent<UIRect>();
    rect->anchorMin = c.anchorMin;
    rect->anchorMax = c.anchorMax;
    rect->pivot = c.pivot;
    // The anchors and the pivot were written after the rectangle was made, and no frame has run,
    // so the place must be worked out from the fields as they are now.
    const Rect r = rect->CanvasRect();
    EXPECT_NEAR(r.x, c.expected.x, 1e-3);
    EXPECT_NEAR(r.y, c.expected.y, 1e-3);
    EXPECT_NEAR(r.w, c.expected.w, 1e-3);
    EXPECT_NEAR(r.h, c.expected.h, 1e-3);
}

// Traced by hand: CentredWithOffset has its centre at 512 + 10 = 522, less half of 50 gives 497.
// StretchedWithInset is 400 - 20 = 380 wide, 10 in from each side, so it starts at 322.
// ScaledParent hangs from the corner (912, 584) and is itself doubled to 200 x 100, so it starts
// at (712, 484).
INSTANTIATE_TEST_SUITE_P(
    Cases, UIRectLayoutTest,
    testing::Values(
        WidgetLayoutCase{"CentredWithOffset",
                         {.5f, .5f},
                         {.5f, .5f},
                         {.5f, .5f},
                         {10, 20},
                         {50, 40},
                         1,
                         {497, 384, 50, 40}},
        WidgetLayoutCase{
            "BottomLeftCornerPivot", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {30, 30}, 1, {317, 289, 30, 30}},
        WidgetLayoutCase{"TopRightAnchor", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 50}, 1, {612, 434, 100, 50}},
        WidgetLayoutCase{
            "StretchedWithInset", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -20}, 1, {322, 294, 380, 180}},
        WidgetLayoutCase{
            "StretchedAcrossOnly", {0, .5f}, {1, .5f}, {.5f, .5f}, {0, 0}, {0, 30}, 1, {312, 369, 400, 30}},
        WidgetLayoutCase{"ScaledParent", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 50}, 2, {712, 484, 200, 100}}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace mw
