// Keyboard focus moved by the arrow keys, and pointer presses and hovers ended by a reset.
#include "platform/ui/EventSystem.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>

#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"

namespace mw {
namespace {

// Five buttons on a canvas: a centre, one each side, one above, and a disabled one below.
class EventSystemTest : public testing::Test {
  protected:
    EventSystemTest() {
        GameObject* c = engine.CreateObject("Canvas");
        c->AddComponent<Canvas>();
        canvas = c;
        Add("Centre", {0, 0});
        // Left and Right sit slightly off Centre's row, so navigation can't depend on exact
        // alignment.
        Add("Left", {-200, 10});
        Add("Right", {250, -20});
        Add("FarRight", {450, 0});
        Add("Up", {0, 150});
        Add("Down", {0, -150})->interactable = false;
        events = engine.CreateObject("EventSystem")->AddComponent<EventSystem>();
        // Arrow keys move from the current selection, so each test starts with one.
        events->SetSelected(buttons["Centre"]);
    }
    // The centre is an offset from the middle of the canvas, which is how Centre comes to lie
    // under (512, 384). The map keeps plain pointers and isn't updated when a button is destroyed.
    Button* Add(const std::string& name, Vec2 centre) {
        GameObject* o = engine.CreateObject(name, canvas);
        o->AddComponent<UIRect>(centre, Vec2{100, 40});
        o->AddComponent<Image>();
        buttons[name] = o->AddComponent<Button>();
        buttons[name]->operation = name;
        return buttons[name];
    }
    void Frame() { engine.Advance(1.0 / 60.0); }
    // The key is held for one whole frame, and the release gets a frame of its own, so a second
    // call would count as a new press.
    void Press(Key k) {
        engine.GetInput().KeyDown(k);
        Frame();
        engine.GetInput().KeyUp(k);
        Frame();
    }
    std::string Selected() const {
        Selectable* s = events->currentSelected();
        return s ? s->gameObject()->name : "none";
    }

    Engine engine{1};
    GameObject* canvas = nullptr;
    std::map<std::string, Button*> buttons;
    EventSystem* events = nullptr;
};

struct NavCase {
    const char* name;
    Key key;
    bool navigation;
    const char* selected;
};
void PrintTo(const NavCase& c, std::ostream* os) {
    *os << c.name;
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the fixture's.
class Navigation : public EventSystemTest, public testing::WithParamInterface<NavCase> {};

TEST_P(Navigation, ArrowMovesToTheNearestControlThatWay) {
    const NavCase& c = GetParam();
    // Set before the key goes down, because the move happens in the frames that Press runs.
    events->sendNavigationEvents = c.navigation;
    Press(c.key);
    EXPECT_EQ(Selected(), c.selected);
}

// Right beats FarRight because 250 is nearer than 450. For Down the button below is disabled, and
// Right, though 20 lower, is 250 to the side and must not be taken instead.
INSTANTIATE_TEST_SUITE_P(
    Keys, Navigation,
    testing::Values(NavCase{"RightTakesTheNearer", Key::Right, true, "Right"},
                    NavCase{"Left", Key::Left, true, "Left"}, NavCase{"Up", Key::Up, true, "Up"},
                    NavCase{"DownSkipsADisabledControl", Key::Down, true, "Centre"},
                    NavCase{"NavigationOffKeepsTheSelection", Key::Right, false, "Centre"}),
    [](const testing::TestParamInfo<NavCase>& i) { return std::string(i.param.name); });

TEST_F(EventSystemTest, ADestroyedSelectionIsNoSelection) {
    engine.Destroy(buttons["Centre"]->gameObject());
    // Asked before any frame has run, so the destroyed button must not be returned even for the
    // rest of this frame.
    EXPECT_EQ(events->currentSelected(), nullptr);
    Press(Key::Right);  // nothing to move from
    EXPECT_EQ(events->currentSelected(), nullptr);
}

TEST_F(EventSystemTest, ResetPointersEndsPressAndHoverWithoutAClick) {
    int clicks = 0;
    Button* b = buttons["Centre"];
    b->AddListener([&] { ++clicks; });
    Input& in = engine.GetInput();
    // The middle of the default canvas, where Centre lies.
    in.MouseMove({512, 384});
    in.MouseDown(0, {512, 384});
    Frame();
    // Without a real press and hover to begin with, the checks after the reset would prove
    // nothing.
    ASSERT_TRUE(b->IsPressed());
    ASSERT_TRUE(b->IsHovered());
    events->ResetPointers();
    // Both states are read with no frame in between: the reset itself must clear them, not the
    // next routing.
    EXPECT_FALSE(b->IsPressed());
    EXPECT_FALSE(b->IsHovered());
    // The release falls on the same button that was pressed, which would be a click had the reset
    // not ended the press.
    in.MouseUp(0, {512, 384});
    Frame();
    EXPECT_EQ(clicks, 0);  // the release belongs to no press any more
    Frame();
    // The pointer hasn't moved since the reset, so hover has to return from its position alone.
    EXPECT_TRUE(b->IsHovered());  // routed afresh
}

}  // namespace
}  // namespace mw
