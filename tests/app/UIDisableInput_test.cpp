// The counted switch of the pointer input: sequences of calls and where they leave the input, and the
// pointer state cleared while it is off.
#include "app/UIDisableInput.h"

#include <gtest/gtest.h>

#include <ostream>

#include "DialogWorld.h"
#include "platform/Log.h"
#include "platform/ui/EventSystem.h"

namespace mw::test {
namespace {

// One value for each way a test can drive the counted switch: the property setter with either
// value, the plain Disable call, and Enable with either argument. Listing them as data lets one
// test body replay any mix of them in order.
enum class Op { EnabledFalse, EnabledTrue, Disable, EnableTrue, EnableFalse };

struct InputSwitchCase {
    const char* name;
    std::vector<Op> ops;
    bool inputOn;
    // Exact number of warning lines, so a case with 0 also fails if a warning appears where none
    // is due.
    int warnings;
};
// GoogleTest finds this by argument type and prints the case name; without it a failure would show
// the struct's raw bytes.
void PrintTo(const InputSwitchCase& c, std::ostream* os) {
    *os << c.name;
}

class InputSwitch : public DialogWorld, public testing::WithParamInterface<InputSwitchCase> {};

TEST_P(InputSwitch, CallsLeaveThePointerInputOnOrOff) {
    const InputSwitchCase& c = GetParam();
    // Capturing starts before the first call, because the warnings are counted from the lines
    // logged during the sequence.
    LogCapture log;
    for (Op op : c.ops) {
        switch (op) {
            case Op::EnabledFalse:
                UIDisableInput::SetEnabled(false);
                break;
            case Op::EnabledTrue:
                UIDisableInput::SetEnabled(true);
                break;
            case Op::Disable:
                UIDisableInput::Disable();
                break;
            case Op::EnableTrue:
                UIDisableInput::Enable(true);
                break;
            case Op::EnableFalse:
                UIDisableInput::Enable(false);
                break;
        }
    }
    Frames(2);
    EventSystem* es = Dialogs::CurrentEventSystem();
    ASSERT_NE(es, nullptr);
    // Pointer routing and navigation events must agree, so a change that switches just one of them
    // fails here.
    EXPECT_EQ(engine().GetInput().RoutingEnabled(), c.inputOn);
    EXPECT_EQ(es->sendNavigationEvents, c.inputOn);
    int warnings = 0;
    for (const std::string& line : log.Lines())
        if (line.find("Warning UIDisableInput.Enable called more than Disable") != std::string::npos)
            ++warnings;
    EXPECT_EQ(warnings, c.warnings);
}

using O = Op;
// The cases trace a count of outstanding disables. Two Disable calls and one Enable(true) leave
// one, so input stays off. An Enable(true) with nothing to undo warns once and still counts, so
// the next Disable merely cancels it and input stays on. SetEnabled(false) twice counts once,
// since a single SetEnabled(true) restores input, but with a Disable in between that same call
// leaves one outstanding.
INSTANTIATE_TEST_SUITE_P(
    Sequences, InputSwitch,
    testing::Values(
        InputSwitchCase{
            "PropertyFalseTwiceThenTrueIsOn", {O::EnabledFalse, O::EnabledFalse, O::EnabledTrue}, true, 0},
        InputSwitchCase{"PropertyFalseIsOff", {O::EnabledFalse}, false, 0},
        InputSwitchCase{"TwoDisablesOneEnableStaysOff", {O::Disable, O::Disable, O::EnableTrue}, false, 0},
        InputSwitchCase{
            "TwoDisablesTwoEnablesIsOn", {O::Disable, O::Disable, O::EnableTrue, O::EnableTrue}, true, 0},
        InputSwitchCase{"EnableFalseIsADisable", {O::EnableFalse, O::Disable, O::EnableTrue}, false, 0},
        InputSwitchCase{"EnableWithoutDisableWarns", {O::EnableTrue}, true, 1},
        InputSwitchCase{"AfterAnExtraEnableTheNextDisableKeepsInputOn", {O::EnableTrue, O::Disable}, true, 1},
        InputSwitchCase{
            "PropertyAndCallsShareTheCount", {O::EnabledFalse, O::Disable, O::EnabledTrue}, false, 0}),
    [](const testing::TestParamInfo<InputSwitchCase>& i) { return std::string(i.param.name); });

TEST_F(DialogWorld, InputOffSwallowsClicksAndEndsAHeldPress) {
    int clicks = 0;
    Button* button = MakeButton(canvas->gameObject(), "Play", [&] { ++clicks; });
    button->gameObject()->GetComponent<UIRect>()->anchoredPosition = {0, 0};
    Input& in = engine().GetInput();
    const Vec2 centre{512, 384};
    in.MouseMove(centre);
    in.MouseDown(0, centre);
    Frames(1);
    // Proves that the press really landed; otherwise the checks after Disable would pass on a
    // button that was never held.
    ASSERT_TRUE(button->IsPressed());

    UIDisableInput::Disable();
    Frames(2);
    EXPECT_FALSE(button->IsPressed());
    EXPECT_FALSE(button->IsHovered());
    // Releasing the press begun before the switch must not complete a click, and neither must the
    // whole click that follows it.
    in.MouseUp(0, centre);
    Frames(2);
    in.MouseDown(0, centre);
    in.MouseUp(0, centre);
    Frames(3);
    EXPECT_EQ(clicks, 0);

    // One Enable balances the one Disable. The count then ends at exactly 1, which also shows that
    // the clicks made while input was off are not delivered late.
    UIDisableInput::Enable(true);
    in.MouseDown(0, centre);
    in.MouseUp(0, centre);
    Frames(3);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace mw::test
