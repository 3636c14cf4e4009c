// Rich-text parsing: colour tags, the inline icon, literal leftovers and visible characters.
#include "platform/RichText.h"

#include <gtest/gtest.h>

namespace mw {
namespace {

// One row of the parse table: plain is the text expected back, runs the number of runs and
// characters the number of visible code points. The name ends up in the test's own name, so it
// must be unique in the table and hold only letters, digits and underscores.
struct ParseCase {
    const char* name;
    const char* markup;
    const char* plain;
    int runs;
    int characters;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ParseCase; without it a failing row would be shown as raw bytes.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name;
}

class RichTextParseTest : public testing::TestWithParam<ParseCase> {};

TEST_P(RichTextParseTest, SplitsIntoRunsAndCountsVisibleCharacters) {
    const ParseCase& c = GetParam();
    RichText text = RichText::Parse(c.markup);
    // Plain text spells an icon out as "[icon 0]", while the character count below takes it as
    // one.
    EXPECT_EQ(text.PlainText(), c.plain);
    EXPECT_EQ(static_cast<int>(text.Runs().size()), c.runs);
    EXPECT_EQ(text.CharacterCount(), c.characters);
}

// In the Colour row the runs are "a", "bc" and "d", so 3 runs and 4 characters. IconThenNumber
// counts 1 for the icon and 3 for the digits. A tag that is not understood counts letter by
// letter: "<color=#GG0000>" is 15 characters and the x makes 16.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextParseTest,
    testing::Values(ParseCase{"Plain", "Hello", "Hello", 1, 5}, ParseCase{"Empty", "", "", 0, 0},
                    ParseCase{"Colour", "a<color=#FF0000>bc</color>d", "abcd", 3, 4},
                    ParseCase{"IconThenNumber", "<sprite=0>250", "[icon 0]250", 2, 4},
                    ParseCase{"MultibyteCountsCodePoints", "Привет こんにちは", "Привет こんにちは", 1, 12},
                    ParseCase{"UnknownTagStaysLiteral", "<b>x</b>", "<b>x</b>", 1, 8},
                    ParseCase{"BadColourStaysLiteral", "<color=#GG0000>x", "<color=#GG0000>x", 1, 16},
                    ParseCase{"UnclosedAngle", "3 < 4", "3 < 4", 1, 5},
                    ParseCase{"LtStandsForAngle", "<lt>3", "<3", 1, 2},
                    ParseCase{"StrayCloseIsDropped", "a</color>b", "ab", 1, 2},
                    ParseCase{"SameColourRunsMerge", "<color=#00FF00>a</color><color=#00FF00>b</color>", "ab",
                              1, 2}),
    [](const auto& p) { return std::string(p.param.name); });

// Text without a tag is one run in the label's own colour, line breaks and all.
TEST(RichTextTest, UntaggedTextIsOneUncolouredTextRun) {
    for (const char* markup : {"1250", "+", "a > b", "two\nlines", "где"}) {
        RichText text = RichText::Parse(markup);
        // Stops here on an empty result, because front() on an empty list is undefined.
        ASSERT_EQ(text.Runs().size(), 1u) << markup;
        const RichTextRun& run = text.Runs().front();
        EXPECT_EQ(run.text, markup);
        EXPECT_EQ(run.icon, -1) << markup;
        EXPECT_FALSE(run.hasColor) << markup;
        // Length is in code points and not bytes: the Cyrillic entry is 3 long though it takes 6
        // bytes.
        EXPECT_EQ(run.characters, Utf8Length(markup)) << markup;
    }
}

// Outside text put into markup between colour tags shows as typed, in the colour around it.
class RichTextEscapeTest : public testing::TestWithParam<const char*> {};

// The names include whole tags, half tags and the escape's own "<lt>". Each must come back
// unchanged as the single middle run, so an escaped angle may neither open a tag nor split the
// text around it.
TEST_P(RichTextEscapeTest, EscapedTextShowsAsTypedInsideItsColour) {
    const std::string name = GetParam();
    RichText text = RichText::Parse("Hi <color=black>" + RichText::Escape(name) + "</color>!");
    EXPECT_EQ(text.PlainText(), "Hi " + name + "!");
    ASSERT_EQ(text.Runs().size(), 3u);
    EXPECT_TRUE(text.Runs()[1].hasColor);
    EXPECT_EQ(text.Runs()[1].text, name);
    // A "</color>" inside the name must not close the outer tag, and a "<color=red>" must not
    // leave one open: the "!" is uncoloured again.
    EXPECT_FALSE(text.Runs()[2].hasColor);
}

INSTANTIATE_TEST_SUITE_P(Names, RichTextEscapeTest,
                         testing::Values("Ana", "</color>", "<color=red>x", "a<", "<sprite=0>", "<lt>", ">_<",
                                         "<<>>"));

// The four runs are a, b, c and d. The first closing tag goes back to the outer colour and the
// second to none, so the colours have to be kept as a stack.
TEST(RichTextTest, ColourTagsNestAndRestoreTheOuterColour) {
    RichText text = RichText::Parse("<color=#102030>a<color=#FFFFFF80>b</color>c</color>d");
    const auto& runs = text.Runs();
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_TRUE(runs[0].hasColor);
    EXPECT_NEAR(runs[0].color.r, 0x10 / 255.0, 1e-4);
    EXPECT_NEAR(runs[0].color.b, 0x30 / 255.0, 1e-4);
    // Eight hex digits carry alpha in the last two: 0x80 is 128 / 255, about 0.502.
    EXPECT_NEAR(runs[1].color.a, 0x80 / 255.0, 1e-4);
    EXPECT_NEAR(runs[2].color.g, 0x20 / 255.0, 1e-4);
    EXPECT_EQ(runs[2].text, "c");
    EXPECT_FALSE(runs[3].hasColor);
}

TEST(RichTextTest, IconTakesTheColourItSitsIn) {
    RichText text = RichText::Parse("<color=#FF0000><sprite=3></color>");
    // The tags around the icon add no empty runs of their own.
    ASSERT_EQ(text.Runs().size(), 1u);
    EXPECT_EQ(text.Runs()[0].icon, 3);
    EXPECT_TRUE(text.Runs()[0].hasColor);
}

// How many characters to show and the plain text that must then be left.
struct VisibleCase {
    int count;
    const char* plain;
};
void PrintTo(const VisibleCase& c, std::ostream* os) {
    *os << c.count << " visible";
}

class RichTextVisibleTest : public testing::TestWithParam<VisibleCase> {};

TEST_P(RichTextVisibleTest, FirstCharactersCutsAcrossRunsAndIcons) {
    // 2 + icon + 3 code points of Cyrillic inside a colour tag.
    RichText text = RichText::Parse("ab<sprite=0><color=#00FF00>где</color>");
    RichText visible = text.FirstCharacters(GetParam().count);
    EXPECT_EQ(visible.PlainText(), GetParam().plain);
    // The whole text has 2 + 1 + 3 = 6 characters, so asking for 99 gives 6.
    EXPECT_EQ(visible.CharacterCount(), std::min(GetParam().count, 6));
    for (const RichTextRun& run : visible.Runs()) {
        // These are the coloured run cut after one letter (count 4) and uncut (count 6); the cut
        // must carry the colour over.
        if (run.text == "г" || run.text == "где") {
            EXPECT_TRUE(run.hasColor);
        }
    }
}

// Test names are built from the count, so two rows may not share one.
INSTANTIATE_TEST_SUITE_P(Cases, RichTextVisibleTest,
                         testing::Values(VisibleCase{0, ""}, VisibleCase{1, "a"}, VisibleCase{2, "ab"},
                                         VisibleCase{3, "ab[icon 0]"}, VisibleCase{4, "ab[icon 0]г"},
                                         VisibleCase{6, "ab[icon 0]где"}, VisibleCase{99, "ab[icon 0]где"}),
                         [](const auto& row) { return std::to_string(row.param.count) + "Visible"; });

TEST(Utf8Test, DecodesAllLengthsAndReplacesBrokenBytes) {
    // The four characters take 1, 2, 3 and 4 bytes.
    EXPECT_EQ(Utf8Decode("aд日😀"), (std::vector<char32_t>{U'a', U'д', U'日', U'😀'}));
    // The literal is split because a hex escape takes in every hex digit that follows, and b is
    // one. The byte 0xFF never occurs in valid UTF-8, and decoding picks up again right after it.
    EXPECT_EQ(Utf8Decode("a\xFF"
                         "b"),
              (std::vector<char32_t>{U'a', 0xFFFD, U'b'}));
    // 0xE6 opens a three-byte sequence but only one more byte follows; both bytes are replaced
    // separately.
    EXPECT_EQ(Utf8Decode("\xE6\x97"), (std::vector<char32_t>{0xFFFD, 0xFFFD}));  // cut short
}

}  // namespace
}  // namespace mw
