// The text field: typing through the engine's input (whole UTF-8 characters, the limit in characters),
// focus on press and the platform's text input with it, the caret's blink on the virtual clock.
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "platform/Label.h"
#include "platform/Platform.h"
#include "platform/TempFolder.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/UIRect.h"

namespace mw {
namespace {

using testing_support::TempFolder;

// Drives text fields through a headless Platform: the tests put mouse, key and typing events into
// the engine's Input, and stepped frames let the fields take them. The fixture builds two fields
// on one canvas, which compete for the single focus that TextInput::Focused reports and
// Platform::TextInputWanted follows. Input events need a frame before their effect is read, while
// activating, deactivating or hiding a field is checked at once.
PlatformSettings Headless(const std::string& folder) {
    PlatformSettings s;
    s.headless = true;
    s.seed = 1;
    s.saveDir = folder;
    s.assetsDir = MOONWICK_SOURCE_ASSETS;
    return s;
}

// Two 300 x 60 fields on a canvas: `field` centred at canvas (512, 384), `other` 200 pixels below.
class TextInputTest : public testing::Test {
  protected:
    TextInputTest() {
        GameObject* canvas = engine().CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        field = Field(canvas, "Field", {0, 0});
        other = Field(canvas, "Other", {0, -200});
    }

    // The label sits on a child stretched over the field, and textComponent ties the two together.
    // A field centred at (512, 384) covers x from 362 to 662 and y from 354 to 414.
    TextInput* Field(GameObject* canvas, const std::string& name, Vec2 centre) {
        GameObject* o = engine().CreateObject(name, canvas);
        o->AddComponent<UIRect>(centre, Vec2{300, 60});
        o->AddComponent<Image>()->raycastTarget = true;
        auto* input = o->AddComponent<TextInput>();
        GameObject* text = engine().CreateObject("Text", o);
        text->AddComponent<UIRect>()->Stretch();
        input->textComponent = text->AddComponent<Label>();
        return input;
    }

    Engine& engine() { return platform.GetEngine(); }
    Input& input() { return engine().GetInput(); }
    void Frame() { platform.Step(1.0 / 60.0); }
    void Seconds(double s) {
        // Adding 0.5 rounds to the nearest whole frame, so a product just under a whole number
        // doesn't lose one: 0.1 s gives 6 frames.
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i)
            Frame();
    }
    void Press(Vec2 p) {
        input().MouseDown(0, p);
        input().MouseUp(0, p);
        Frame();
        Frame();
    }
    // The key is released, with a frame for it, before the next call, so two calls in a row are
    // two separate presses.
    void Backspace() {
        input().KeyDown(Key::Backspace);
        Frame();
        input().KeyUp(Key::Backspace);
        Frame();
    }

    // Declared before `platform`, which takes its path. Members are destroyed in reverse, so the
    // platform is gone before its save folder is removed.
    TempFolder folder;
    Platform platform{Headless(folder.Path())};
    TextInput* field = nullptr;
    TextInput* other = nullptr;
};

// One step of typing: a run of text as the window's text input brings it, or "\b" for backspace.
struct TypingCase {
    const char* name;
    // In characters; 0 means no limit.
    int limit;
    std::vector<std::string> steps;
    std::string expected;
};
void PrintTo(const TypingCase& c, std::ostream* os) {
    *os << c.name;
}

class TextInputTyping : public TextInputTest, public testing::WithParamInterface<TypingCase> {};

TEST_P(TextInputTyping, KeepsWholeCharactersWithinTheLimit) {
    const TypingCase& c = GetParam();
    field->characterLimit = c.limit;
    Press({512, 384});
    ASSERT_TRUE(field->isFocused());
    for (const std::string& step : c.steps) {
        // "\b" is only a marker in the table: it becomes a key press and is not sent as typed
        // text.
        if (step == "\b") {
            Backspace();
        } else {
            input().TextTyped(step);
            Frame();
        }
    }
    EXPECT_EQ(field->text(), c.expected);
    // 1000 merely stands in for "no limit", far above the length of any case.
    EXPECT_LE(TextInput::CharacterCount(field->text()), c.limit > 0 ? c.limit : 1000);
}

// With limit 4, "Ana" leaves room for one character, so "belle" adds just its b and "x" nothing.
// With limit 2, "Жук" is cut to "Жу", backspace leaves "Ж", and "ä" fits again.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextInputTyping,
    testing::Values(TypingCase{"Accents", 0, {"Zo", "ë ", "Ça"}, "Zoë Ça"},
                    TypingCase{"BackspaceTakesATwoByteCharacter", 0, {"Zoë", "\b"}, "Zo"},
                    TypingCase{"BackspaceTakesAThreeByteCharacter", 0, {"名前", "\b"}, "名"},
                    TypingCase{"BackspaceTakesAFourByteCharacter", 0, {"A🦉", "\b"}, "A"},
                    TypingCase{"BackspaceOnEmptyKeepsItEmpty", 0, {"\b", "\b", "Я"}, "Я"},
                    TypingCase{"LimitCountsCharactersNotBytes", 3, {"éééé"}, "ééé"},
                    TypingCase{"LimitCutsARunAndIgnoresMore", 4, {"Ana", "belle", "x"}, "Anab"},
                    TypingCase{"BackspaceMakesRoomUnderTheLimit", 2, {"Жук", "\b", "ä"}, "Жä"},
                    TypingCase{"ControlCharactersAreDropped", 0, {"A\nB\tC"}, "ABC"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(TextInputTest, APressTakesTheFocusAndTheTextInputWithIt) {
    EXPECT_EQ(TextInput::Focused(), nullptr);
    // Typing without a focused field is lost for good: `field` takes the focus next and is still
    // empty at the end.
    input().TextTyped("lost");
    Frame();
    EXPECT_EQ(field->text(), "") << "a field without the focus took typing";
    EXPECT_FALSE(platform.TextInputWanted());

    Press({512, 384});
    EXPECT_EQ(TextInput::Focused(), field);
    EXPECT_TRUE(platform.TextInputWanted());

    // Canvas y grows upwards, so the field 200 below 384 is at 184. The focus passes straight from
    // one field to the other.
    Press({512, 184});
    EXPECT_EQ(TextInput::Focused(), other);
    input().TextTyped("Bo");
    Frame();
    EXPECT_EQ(other->text(), "Bo");
    EXPECT_EQ(field->text(), "");

    // A field that goes away gives the focus and the platform's text input back.
    other->gameObject()->SetActive(false);
    // No frame is stepped since the object was switched off, so the focus must be given up within
    // that call.
    EXPECT_EQ(TextInput::Focused(), nullptr);
    EXPECT_FALSE(platform.TextInputWanted());
}

TEST_F(TextInputTest, AFieldThatCannotBeUsedTakesNoFocus) {
    field->interactable = false;
    // The same press that focuses the field in the test above; only `interactable` differs.
    Press({512, 384});
    EXPECT_EQ(TextInput::Focused(), nullptr);
    EXPECT_FALSE(platform.TextInputWanted());
}

TEST_F(TextInputTest, TheCaretBlinksOnTheVirtualClockAndShowsWhileTyping) {
    EXPECT_FALSE(field->CaretVisible());
    field->ActivateInputField();
    EXPECT_TRUE(field->CaretVisible());
    // The extra 0.1 s puts this check, and the two after it, past the flip rather than on it, so
    // rounding to frames can't change the answer.
    Seconds(TextInput::kCaretBlinkSeconds + 0.1);
    EXPECT_FALSE(field->CaretVisible());
    Seconds(TextInput::kCaretBlinkSeconds);
    EXPECT_TRUE(field->CaretVisible());
    Seconds(TextInput::kCaretBlinkSeconds);
    EXPECT_FALSE(field->CaretVisible());
    // Typed while the caret is in its hidden phase, so seeing it a frame later can't be the
    // blink's own doing.
    input().TextTyped("a");
    Frame();
    EXPECT_TRUE(field->CaretVisible()) << "typing brings the caret back at once";
    field->DeactivateInputField();
    EXPECT_FALSE(field->CaretVisible());
}

TEST_F(TextInputTest, TheTextShowsAsTypedWithTheCaretAfterIt) {
    field->ActivateInputField();
    input().TextTyped("<b>Eve</b>");
    Frame();
    // Read as markup, the text would come out as plain "Eve"; the tags must survive as characters,
    // with the caret last.
    EXPECT_EQ(field->textComponent->Parsed().PlainText(), std::string("<b>Eve</b>") + TextInput::kCaret);
    field->DeactivateInputField();
    // The caret leaves the label as soon as the field is deactivated, without a frame in between.
    EXPECT_EQ(field->textComponent->Parsed().PlainText(), "<b>Eve</b>");
}

}  // namespace
}  // namespace mw
