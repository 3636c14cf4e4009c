// Field mapping to JSON: order and kinds on writing, lenient reading, and failures that change nothing.
#include "platform/Json.h"

#include <gtest/gtest.h>

#include <deque>
#include <limits>
#include <string>
#include <vector>

namespace mw {
namespace {

// Checks the mapping between C++ records and JSON text in both directions, along with the limits
// of the parser beneath it. Each record lists its members once, in a Fields template that passes
// key and member to a visitor, and ToJson and FromJson both work through that list. Table-driven
// cases then cover lenient reading, failed reading and refused input, each row becoming a test of
// its own. The records have telling defaults, so a value left alone can be told from one that was
// read.
enum class Shade { Dark = 0, Light = 4 };

struct Leaf {
    int Id = 1;
    std::string Label = "leaf";
    template <class V>
    void Fields(V& v) {
        v("Id", Id);
        v("Label", Label);
    }
    // Member by member, so a test can compare whole records and catch a change in a field it did
    // not name.
    bool operator==(const Leaf&) const = default;
};

struct Base {
    bool Flag = true;
    float Volume = 0.7f;
    template <class V>
    void Fields(V& v) {
        v("Flag", Flag);
        v("Volume", Volume);
    }
    bool operator==(const Base&) const = default;
};

// Keys deliberately not alphabetical, so a sorted writer would show.
struct Sample : Base {
    std::string Zeta = "z";
    int Alpha = -3;
    double Ratio = 0.25;
    Shade Tone = Shade::Light;
    std::vector<int> Numbers{3, 1, 2};
    // Rows of unequal length, so nested lists cannot be mistaken for a rectangular table.
    std::vector<std::vector<int>> Grid{{1, 2}, {3}};
    // A deque beside the vectors shows that lists are not tied to one container type.
    std::deque<Leaf> Leaves{Leaf{}};
    Leaf Single;
    template <class V>
    void Fields(V& v) {
        // This Fields hides the base's, so it has to be called by hand; without it Flag and Volume
        // would be neither written nor read. Calling it first puts them ahead of Zeta in the text.
        Base::Fields(v);
        v("Zeta", Zeta);
        v("Alpha", Alpha);
        v("Ratio", Ratio);
        v("Tone", Tone);
        v("Numbers", Numbers);
        v("Grid", Grid);
        v("Leaves", Leaves);
        v("Single", Single);
    }
    // The defaulted comparison covers the Base part too, so Flag and Volume count.
    bool operator==(const Sample&) const = default;
};

// Tone appears as its number, 4, and Volume as 0.7 rather than the longer digits that 0.7f has
// when widened to a double.
constexpr const char* kSampleText =
    R"({"Flag":true,"Volume":0.7,"Zeta":"z","Alpha":-3,"Ratio":0.25,"Tone":4,"Numbers":[3,1,2],)"
    R"("Grid":[[1,2],[3]],"Leaves":[{"Id":1,"Label":"leaf"}],"Single":{"Id":1,"Label":"leaf"}})";

TEST(JsonWrite, FieldsInDeclarationOrderBaseFirstCompact) {
    EXPECT_EQ(ToJson(Sample{}), kSampleText);
}

TEST(JsonWrite, TextIsRawUtf8WithoutByteOrderMark) {
    Leaf leaf;
    leaf.Label = "Café ✓";
    EXPECT_EQ(ToJson(leaf), "{\"Id\":1,\"Label\":\"Café ✓\"}");
}

TEST(JsonRoundTrip, EveryKindReadsBackEqual) {
    // Every field is given a value other than its default, so one that was skipped in either
    // direction would make the records differ. The empty Numbers must also replace the default 3,
    // 1, 2 rather than add nothing to it.
    Sample written;
    written.Flag = false;
    written.Volume = 0.1f;
    written.Zeta = "line\nbreak \"quoted\"";
    written.Alpha = std::numeric_limits<int>::min();
    written.Ratio = 1e-300;
    written.Tone = Shade::Dark;
    written.Numbers = {};
    written.Grid = {{}, {7, 8, 9}};
    written.Leaves = {Leaf{5, "a"}, Leaf{6, "b"}};
    written.Single = Leaf{9, ""};

    Sample read;
    std::string error;
    ASSERT_TRUE(FromJson(ToJson(written), read, &error)) << error;
    EXPECT_EQ(read, written);
}

// Lenient reading: one case per rule, starting from a default Sample.
struct LenientCase {
    const char* name;
    const char* text;
    // A plain function pointer, so the lambdas in the rows cannot capture anything; they see only
    // the record that was read.
    void (*expect)(const Sample&);
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name in place of its raw
// bytes.
void PrintTo(const LenientCase& c, std::ostream* os) {
    *os << c.name;
}

class JsonLenientRead : public ::testing::TestWithParam<LenientCase> {};

TEST_P(JsonLenientRead, Applies) {
    Sample read;
    std::string error;
    ASSERT_TRUE(FromJson(GetParam().text, read, &error)) << error;
    GetParam().expect(read);
}

// The last argument turns each row's name into part of the test name, so names must be unique and
// made of letters, digits and underscores. The saturating rows use 30000000000 either side of
// zero, well outside the 32-bit range, and expect the nearest int limit instead of a failure or a
// wrapped value.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonLenientRead,
    ::testing::Values(
        LenientCase{"MissingKeysKeepDefaults", R"({"Alpha":12})",
                    [](const Sample& s) {
                        Sample expected;
                        expected.Alpha = 12;
                        // Compares the whole record, so a default disturbed by the read would show
                        // as well.
                        EXPECT_EQ(s, expected);
                    }},
        LenientCase{"UnknownKeysIgnored", R"({"Nope":[1,{"x":2}],"Zeta":"kept","Alphas":5})",
                    [](const Sample& s) {
                        EXPECT_EQ(s.Zeta, "kept");
                        // The key Alphas only resembles Alpha and must not set it.
                        EXPECT_EQ(s.Alpha, -3);
                    }},
        LenientCase{"NestedRecordKeepsItsMissingFields", R"({"Single":{"Id":42}})",
                    [](const Sample& s) {
                        EXPECT_EQ(s.Single.Id, 42);
                        EXPECT_EQ(s.Single.Label, "leaf");
                    }},
        LenientCase{"ListIsReplacedWholeElementsStartFromDefaults", R"({"Leaves":[{"Label":"x"},{}]})",
                    [](const Sample& s) {
                        ASSERT_EQ(s.Leaves.size(), 2u);
                        // Id comes from Leaf's own default, 1, since the element gave only a
                        // label.
                        EXPECT_EQ(s.Leaves[0], (Leaf{1, "x"}));
                        EXPECT_EQ(s.Leaves[1], Leaf{});
                    }},
        LenientCase{"WholeFloatIsAnInteger", R"({"Alpha":5.0})",
                    [](const Sample& s) { EXPECT_EQ(s.Alpha, 5); }},
        LenientCase{"IntegerIsAFloat", R"({"Volume":1})", [](const Sample& s) { EXPECT_EQ(s.Volume, 1.f); }},
        LenientCase{"TooLargeIntegerSaturates", R"({"Alpha":30000000000})",
                    [](const Sample& s) { EXPECT_EQ(s.Alpha, std::numeric_limits<int>::max()); }},
        LenientCase{"TooSmallIntegerSaturates", R"({"Alpha":-30000000000})",
                    [](const Sample& s) { EXPECT_EQ(s.Alpha, std::numeric_limits<int>::min()); }},
        LenientCase{"NullTextIsEmpty", R"({"Zeta":null})", [](const Sample& s) { EXPECT_EQ(s.Zeta, ""); }},
        LenientCase{"ByteOrderMarkSkipped", "\xEF\xBB\xBF{\"Alpha\":1}",
                    [](const Sample& s) { EXPECT_EQ(s.Alpha, 1); }}),
    [](const auto& row) { return std::string(row.param.name); });

// Failures: false, a message naming the place, and the target exactly as before. Each text sets a
// valid field first, so a reader that adopted fields as it went would show.
struct FailureCase {
    const char* name;
    const char* text;
    const char* messagePart;
};
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class JsonReadFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(JsonReadFailure, ReportsAndLeavesTargetUntouched) {
    Sample target;
    target.Alpha = 77;
    // Alpha and the list both differ from the defaults, so a reader that reset the target before
    // failing would be caught too.
    target.Leaves = {Leaf{2, "two"}};
    const Sample before = target;
    std::string error;
    EXPECT_FALSE(FromJson(GetParam().text, target, &error));
    EXPECT_NE(error.find(GetParam().messagePart), std::string::npos) << error;
    EXPECT_EQ(target, before);
}

// Messages give a line and column for broken syntax and a path for a wrong kind. The truncated
// text is 18 characters long, so its error is at column 19, just past the end. List positions in
// paths count from 0: Leaves[1].Id is the second leaf. In the UTF-8 row, C3 opens a two-byte
// sequence that 28 cannot continue.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonReadFailure,
    ::testing::Values(
        FailureCase{"Truncated", R"({"Alpha":1,"Zeta":)", "line 1, column 19"},
        FailureCase{"Empty", "", "line 1, column 1: syntax error"},
        FailureCase{"TrailingGarbage", R"({"Alpha":1} x)", "line 1"},
        FailureCase{"TopLevelNotObject", "[1,2]", "top level: expected an object, found an array"},
        FailureCase{"TextForInteger", R"({"Alpha":1,"Ratio":"high"})", "Ratio: expected a number"},
        FailureCase{"FractionForInteger", R"({"Zeta":"ok","Alpha":2.5})", "Alpha: expected an integer"},
        FailureCase{"IntegerForBool", R"({"Alpha":1,"Flag":1})", "Flag: expected true or false"},
        FailureCase{"ObjectForList", R"({"Alpha":1,"Numbers":{}})", "Numbers: expected an array"},
        FailureCase{"BadElementDeepInList", R"({"Alpha":1,"Leaves":[{"Id":1},{"Id":"x"}]})",
                    "Leaves[1].Id: expected an integer, found a string"},
        FailureCase{"BadNestedList", R"({"Grid":[[1],[2,true]]})", "Grid[1][1]: expected an integer"},
        FailureCase{"InvalidUtf8", "{\"Zeta\":\"\xC3\x28\"}", "UTF-8"}),
    [](const auto& row) { return std::string(row.param.name); });

// Repeats open and close depth times around inner: Nested("[", "]", 2) gives [[1]].
std::string Nested(const std::string& open, const std::string& close, int depth,
                   const std::string& inner = "1") {
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += open;
    text += inner;
    for (int i = 0; i < depth; ++i)
        text += close;
    return text;
}

// What the parse refuses before building anything, and the edges it still takes. Deep rows are
// followed by more keys: an ordered object copies its earlier values when it grows, once per level.
struct JsonLimitCase {
    const char* name;
    // Owns its text, because many rows are assembled at run time and a pointer into such a
    // temporary would dangle.
    std::string text;
    const char* messagePart;  // nullptr: the text is taken
};
void PrintTo(const JsonLimitCase& c, std::ostream* os) {
    *os << c.name;
}

class JsonParseLimits : public ::testing::TestWithParam<JsonLimitCase> {};

TEST_P(JsonParseLimits, RefusesBeforeBuildingOrTakes) {
    const JsonLimitCase& row = GetParam();
    // Each row runs against both the ordered Json and plain nlohmann::json, since the parser
    // accepts either as its output.
    for (const bool ordered : {true, false}) {
        std::string error;
        bool ok = false;
        if (ordered) {
            Json out;
            ok = json_detail::Parse(row.text, out, error);
            if (!ok) {
                // A refused text must leave null here, not a partly built tree.
                EXPECT_TRUE(out.is_null());
            }
        } else {
            nlohmann::json out;
            ok = json_detail::Parse(row.text, out, error);
        }
        if (row.messagePart == nullptr) {
            EXPECT_TRUE(ok) << error;
        } else {
            EXPECT_FALSE(ok);
            EXPECT_NE(error.find(row.messagePart), std::string::npos) << error;
        }
    }
}

// Columns point at the bracket that goes too deep. For arrays it is the 65th character; each
// object level takes five characters, so the 65th brace is at 64 * 5 + 1 = 321. On the later line
// the outer object is already level 1, so the 64th array is refused, at column 5 + 64 = 69. The
// last row holds the largest double, the smallest int and the largest unsigned 64-bit number,
// which are all still taken.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonParseLimits,
    ::testing::Values(
        JsonLimitCase{"ArraysAtTheLimit", Nested("[", "]", json_detail::kMaxDepth), nullptr},
        JsonLimitCase{"ArraysOneTooDeep", Nested("[", "]", json_detail::kMaxDepth + 1),
                      "line 1, column 65: lists and objects nested deeper than 64 levels"},
        JsonLimitCase{"ObjectsOneTooDeep", Nested("{\"a\":", "}", json_detail::kMaxDepth + 1),
                      "line 1, column 321: lists and objects nested deeper than 64"},
        JsonLimitCase{"DeepArraysThenMoreKeys",
                      "{\"x\":" + Nested("[", "]", 5000) + ",\"b\":1,\"c\":2,\"d\":3,\"e\":4}",
                      "nested deeper"},
        JsonLimitCase{"DeepMixThenMoreKeys",
                      "{\"x\":" + Nested("[{\"k\":", "}]", 5000) + ",\"b\":1,\"c\":2,\"d\":3}",
                      "nested deeper"},
        JsonLimitCase{"TooDeepOnALaterLine", "{\n\"a\": 1,\n\"b\": " + Nested("[", "]", 70) + "}",
                      "line 3, column 69: lists"},
        JsonLimitCase{"BracketsInATextAreNotNesting", "[\"" + std::string(500, '[') + "\"]", nullptr},
        JsonLimitCase{"NumberBeyondADouble", R"({"Gold": 1e309})", "line 1, column 10: number overflow"},
        JsonLimitCase{"NegativeNumberBeyondADouble", R"([-1e309])", "number overflow"},
        JsonLimitCase{"FourHundredDigits", "[" + std::string(400, '9') + "]", "number overflow"},
        JsonLimitCase{"LargestDouble", "[1.7976931348623157e308, -2147483648, 18446744073709551615]",
                      nullptr}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(JsonFloat, WrittenAsShortestTextThatReadsBackTheSameFloat) {
    for (const float value : {0.7f, 0.1f, 2730.f, 1.f / 3.f, 1e-7f, 3.4028235e38f, -0.f}) {
        Base in;
        in.Volume = value;
        Base out;
        ASSERT_TRUE(FromJson(ToJson(in), out));
        EXPECT_EQ(out.Volume, value) << ToJson(in);
        // Leaves 15 characters for the number. A third as a float fits as 0.33333334, but would
        // not if written with the digits of its double, 0.3333333432674408.
        EXPECT_LE(ToJson(in).size(), std::string(R"({"Flag":true,"Volume":})").size() + 15) << ToJson(in);
    }
}

}  // namespace
}  // namespace mw
