// Word wrap of canvas labels, measured with the renderer's fonts and no window.
#include <gtest/gtest.h>

#include <string>

#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/TextMetrics.h"
#include "platform/sdl/SdlFonts.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIRect.h"

namespace mw {
namespace {

// Lays labels out in rectangles of chosen width and compares the line counts and line widths with
// widths asked straight from the fonts. One set of fonts serves the whole suite: it is installed
// as the current TextMetrics before the first test, and the earlier one is put back after the
// last. Each test has its own engine and asks the label directly, without advancing a frame, so a
// layout has to be worked out when it is asked for.
class TextWrapTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        fonts = new SdlFonts(nullptr, MOONWICK_SOURCE_ASSETS);
        previous = TextMetrics::SetCurrent(fonts);
    }
    static void TearDownTestSuite() {
        // The earlier metrics go back before the delete, so the current pointer is not left on
        // freed fonts.
        TextMetrics::SetCurrent(previous);
        delete fonts;
        fonts = nullptr;
    }

    // Width and size are in the text object's own units and scale is applied on top: width 200 at
    // scale 2 covers 400 on the canvas.
    Label* Make(const std::string& text, float width, float size, bool wrap = true, float scale = 1.f) {
        GameObject* canvas = engine.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* o = engine.CreateObject("Text", canvas);
        o->AddComponent<UIRect>(Vec2{}, Vec2{width, 200});
        o->localScale = {scale, scale, 1};
        auto* label = o->AddComponent<Label>(text, size);
        label->wordWrap = wrap;
        return label;
    }
    static float Width(FontScript script, int px, const std::string& s) {
        return fonts->Width(script, px, s);
    }

    static inline SdlFonts* fonts = nullptr;
    static inline TextMetrics* previous = nullptr;
    Engine engine{1};
};

TEST_F(TextWrapTest, MeasureWorksWithoutAWindow) {
    const float one = Width(FontScript::Latin, 20, "Moonwick");
    EXPECT_GT(one, 40.f);
    // Width need not grow exactly in step with the pixel size, hence the slack of 4.
    EXPECT_NEAR(Width(FontScript::Latin, 40, "Moonwick"), 2 * one, 4.f);
    EXPECT_GT(Width(FontScript::Japanese, 20, "魔法学校"), 60.f);
}

struct WrapCase {
    const char* name;
    const char* text;
    float width;
    bool wrap;
    int lines;
};
void PrintTo(const WrapCase& c, std::ostream* os) {
    *os << c.name;
}

class WrapCaseTest : public TextWrapTest, public testing::WithParamInterface<WrapCase> {};

TEST_P(WrapCaseTest, BreaksIntoLinesNoWiderThanTheRectangle) {
    const WrapCase& c = GetParam();
    Label* label = Make(c.text, c.width, 20);
    label->wordWrap = c.wrap;
    // Gathers the lines as "[one two][three]", so a wrong count shows where the breaks fell.
    std::string shown;
    for (const auto& line : label->Layout().lines) {
        shown += "[";
        for (const auto& piece : line)
            shown += piece.text;
        shown += "]";
    }
    EXPECT_EQ(label->LineCount(), c.lines) << shown;
    // With wrapping off the text may run past the rectangle, so only wrapped rows are held to its
    // width.
    if (c.wrap) {
        EXPECT_LE(label->WidestLine(), c.width);
    }
    // Each line is as wide as the font says its text is.
    const TextLayout& layout = label->Layout();
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        std::string text;
        for (const auto& piece : layout.lines[i])
            text += piece.text;
        EXPECT_NEAR(layout.widths[i], Width(label->Script(), 20, text), 1.f) << "line " << i << ": " << text;
        // The empty middle line of "top\n\nbottom" is let through first, because front() and
        // back() need at least one character.
        EXPECT_TRUE(text.empty() || text.front() != ' ') << "a wrapped line starts with a space: " << text;
        EXPECT_TRUE(text.empty() || text.back() != ' ') << "a wrapped line ends with a space: " << text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, WrapCaseTest,
    testing::Values(WrapCase{"FitsOnOneLine", "Hello", 300, true, 1},
                    WrapCase{"OffKeepsOneLine", "one two three four five six seven", 80, false, 1},
                    WrapCase{"BreaksAtSpaces", "one two three four five six seven", 120, true, 4},
                    WrapCase{"HardBreakKept", "top\nbottom", 300, true, 2},
                    WrapCase{"EmptyLineKept", "top\n\nbottom", 300, true, 3},
                    WrapCase{"LongWordCutBetweenLetters", "Supercalifragilistic", 60, true, 4},
                    WrapCase{"JapaneseBreaksBetweenCharacters", "魔法学校へようこそ", 70, true, 3},
                    WrapCase{"ColourTagsMeasuredAsText", "<color=#FF0000>red words</color> and more", 130,
                             true, 2}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(TextWrapTest, WidestLineIsInCanvasPixelsUnderAScaledParent) {
    Label* plain = Make("Level complete", 400, 20);
    Label* scaled = Make("Level complete", 200, 20, true, 2.f);
    // Twice the size on the canvas, in a rectangle twice as wide there: the same one line.
    EXPECT_EQ(scaled->LineCount(), 1);
    // Size 20 at scale 2 is compared with the font at 40, not with a doubled width at 20, so this
    // tolerance can be tighter than the next.
    EXPECT_NEAR(scaled->WidestLine(), Width(plain->Script(), 40, "Level complete"), 1.f);
    EXPECT_NEAR(scaled->WidestLine(), 2 * plain->WidestLine(), 4.f);
}

TEST_F(TextWrapTest, LayoutFollowsTextAndWidthChanges) {
    Label* label = Make("short", 100, 20);
    EXPECT_EQ(label->LineCount(), 1);
    label->SetText("a much longer text than before");
    EXPECT_GT(label->LineCount(), 1);
    // The width is written straight into the field, with no call to the label, and the next
    // question must still notice.
    label->gameObject()->GetComponent<UIRect>()->sizeDelta.x = 1000;
    EXPECT_EQ(label->LineCount(), 1);
}

}  // namespace
}  // namespace mw
