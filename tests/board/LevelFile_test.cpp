// Reading level files: lenient defaults, repairs with a logged warning, and the files that are refused.
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "board/BoardSaveLoad.h"
#include "platform/Log.h"

namespace mw {
namespace {

// Feeds level texts straight to `BoardSaveLoad::Parse`, with no board or world, and sorts what can
// be wrong with them into two outcomes. A text that cannot give a playable level yields an empty
// result and a reason in `error`. A text with a bad single value still yields a level: the value
// is replaced by a default or clamped, and the log says where. The table-driven suites cover one
// outcome each, and the plain tests cover defaults, speeds and file names.
struct RejectCase {
    const char* name;
    std::string text;
    const char* reason;  // part of the error
};
// Keeps failure output to the case name; GoogleTest would otherwise print the bytes of the struct.
void PrintTo(const RejectCase& c, std::ostream* os) {
    *os << c.name;
}

class LevelFileRejects : public ::testing::TestWithParam<RejectCase> {};

// Both halves matter: the result must be empty, and the error must tell the level's author what to
// mend.
TEST_P(LevelFileRejects, GivesAClearErrorAndNoLevel) {
    std::string error;
    EXPECT_FALSE(BoardSaveLoad::Parse(GetParam().text, "bad.txt", error).has_value());
    // Looks for a part of the message, so the wording around it may change; an empty error fails,
    // since no reason is empty.
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

// Most texts are sound except for one thing, so that only the named check can refuse them. Cells
// are legal in columns 1 to 12, so 0 and 13 are the nearest bad ones, and a record without a place
// reads as column 0, row 0 and is refused likewise. 99999999999 does not fit a 32-bit int, and
// 1e309 lies beyond the largest double, about 1.8e308. The oversize text is valid JSON followed by
// blanks, which JSON allows, so its length alone is at fault.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelFileRejects,
    ::testing::Values(
        RejectCase{"MalformedJson", R"({"Info": {"AvailableTokens": ["token1"]})", "not valid JSON"},
        RejectCase{"NotAnObject", R"([1, 2, 3])", "not a JSON object"},
        RejectCase{"NoColour", R"({"Info": {"AvailableTokens": []}})", "names no colour"},
        RejectCase{"NoInfoMeansNoColour", R"({"BoardTabs": []})", "names no colour"},
        RejectCase{"ColourNotTokenNumber", R"({"Info": {"AvailableTokens": ["token1", "red"]}})",
                   "not \"token\" followed by a number"},
        RejectCase{"ColourTokenWithoutNumber", R"({"Info": {"AvailableTokens": ["token"]}})", "colour 0"},
        RejectCase{"CellLeftOfGrid",
                   R"({"Info": {"AvailableTokens": ["token1"]}, "BoardTabs": [{"Coluna": 0, "Linha": 3}]})",
                   "column 0, row 3"},
        RejectCase{"CellOnOuterRing",
                   R"({"Info": {"AvailableTokens": ["token1"]}, "BoardTabs": [{"Coluna": 13, "Linha": 3}]})",
                   "outside columns 1-12"},
        RejectCase{"CellBelowGrid",
                   R"({"Info": {"AvailableTokens": ["token1"]}, "BoardTabs": [{"Coluna": 2, "Linha": 10}]})",
                   "row 10"},
        RejectCase{
            "CellFarAway",
            R"({"Info": {"AvailableTokens": ["token1"]}, "BoardTabs": [{"Coluna": 99999999999, "Linha": 1}]})",
            "cell record 0"},
        RejectCase{"CellWithoutPlace", R"({"Info": {"AvailableTokens": ["token1"]}, "BoardTabs": [{}]})",
                   "column 0, row 0"},
        RejectCase{"TabsNotAList", R"({"Info": {"AvailableTokens": ["token1"]}, "BoardTabs": 3})",
                   "not a list"},
        // Refused before any value is built: deep text would be copied and dumped once per level.
        RejectCase{"DeepNestingInAnIntField",
                   R"({"Info": {"AvailableTokens": ["token1"], "MovementsLimit": )" + std::string(5000, '[') +
                       std::string(5000, ']') + R"(, "TimeLimit": 60}})",
                   "nested deeper than 64 levels"},
        RejectCase{"DeepObjectsAmongCells",
                   [] {
                       // Builds 3000 objects, one inside the other, and closes them all again. The
                       // text is well formed, so only the limit of 64 levels can refuse it.
                       std::string deep;
                       for (int i = 0; i < 3000; ++i)
                           deep += R"({"a":)";
                       return R"({"Info": {"AvailableTokens": ["token1"]}, "BoardTabs": [)" + deep + "1" +
                              std::string(3000, '}') + "]}";
                   }(),
                   "nested deeper than 64 levels"},
        RejectCase{"NumberBeyondADouble",
                   R"({"Info": {"AvailableTokens": ["token1"], "MovementsLimit": 1e309}})",
                   "number overflow parsing '1e309'"},
        RejectCase{"FourHundredDigits",
                   R"({"Info": {"AvailableTokens": ["token1"], "TimeLimit": )" + std::string(400, '4') + "}}",
                   "number overflow"},
        RejectCase{
            "Oversize",
            R"({"Info": {"AvailableTokens": ["token1"]}})" + std::string(BoardSaveLoad::kMaxFileBytes, ' '),
            "larger than 1048576 bytes"}),
    [](const auto& i) { return std::string(i.param.name); });

// The last three fields are the values the cell must have after reading, not the ones in the text.
struct RepairCase {
    const char* name;
    std::string cell;     // one cell record at (4, 5)
    const char* warning;  // part of the logged warning
    TipoToken tipo;
    TabObstacle preso;
    int locked;
};
void PrintTo(const RepairCase& c, std::ostream* os) {
    *os << c.name;
}

class LevelFileRepairs : public ::testing::TestWithParam<RepairCase> {};

// A bad value costs only itself: the level is still read and the cell record stays in the list.
TEST_P(LevelFileRepairs, ReadsADefaultAndLogsFileAndCell) {
    const RepairCase& c = GetParam();
    const std::string text =
        std::string(R"({"Info": {"AvailableTokens": ["token1"]}, "BoardTabs": [)") + c.cell + "]}";
    // Must exist before `Parse` runs, since the warnings are logged during the call.
    LogCapture log;
    std::string error;
    auto level = BoardSaveLoad::Parse(text, "odd.txt", error);
    ASSERT_TRUE(level.has_value()) << error;
    ASSERT_EQ(level->BoardTabs.size(), 1u);
    // All three fields are checked in each case, so a repair that disturbs a neighbouring value
    // shows up. In TrapOutOfRange the kind 1 is kept as `Token` while the trap 4 becomes `None`.
    EXPECT_EQ(level->BoardTabs[0].TipoToken, c.tipo);
    EXPECT_EQ(level->BoardTabs[0].PresoPattern, c.preso);
    EXPECT_EQ(level->BoardTabs[0].Locked, c.locked);
    EXPECT_TRUE(log.Contains("odd.txt")) << "the warning names the file";
    EXPECT_TRUE(log.Contains("cell (4, 5)"));
    EXPECT_TRUE(log.Contains(c.warning)) << ::testing::PrintToString(log.Lines());
    // Aimed at the nested list, whose text would begin with a run of brackets if the value were
    // copied into the log.
    EXPECT_FALSE(log.Contains("[[")) << "a nested value is described, not written out";
}

// The nested list has 60 levels; with the cell, the list of cells and the outer object that makes
// 63, just within the limit of 64, so it reaches the repair instead of being refused. It is called
// a list of 1 because the outermost list holds one element. The text of 5000 letters must be
// logged as a short beginning plus its full length.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelFileRepairs,
    ::testing::Values(RepairCase{"UnknownKind", R"({"Coluna": 4, "Linha": 5, "TipoToken": 77})",
                                 "\"TipoToken\" 77", TipoToken::NoToken, TabObstacle::None, 0},
                      RepairCase{"NegativeKind", R"({"Coluna": 4, "Linha": 5, "TipoToken": -1})",
                                 "\"TipoToken\" -1", TipoToken::NoToken, TabObstacle::None, 0},
                      RepairCase{"TrapOutOfRange",
                                 R"({"Coluna": 4, "Linha": 5, "TipoToken": 1, "PresoPattern": 4})",
                                 "\"PresoPattern\" 4", TipoToken::Token, TabObstacle::None, 0},
                      RepairCase{"LockGroupOutOfRange", R"({"Coluna": 4, "Linha": 5, "Locked": 5})",
                                 "\"Locked\" 5", TipoToken::NoToken, TabObstacle::None, 0},
                      RepairCase{"WrongTypeKeepsDefault", R"({"Coluna": 4, "Linha": 5, "Locked": "two"})",
                                 "whole number", TipoToken::NoToken, TabObstacle::None, 0},
                      RepairCase{"NestedListForANumber",
                                 R"({"Coluna": 4, "Linha": 5, "Locked": )" + std::string(60, '[') + "2" +
                                     std::string(60, ']') + "}",
                                 "\"Locked\" should be a whole number but is a list of 1", TipoToken::NoToken,
                                 TabObstacle::None, 0},
                      RepairCase{"LongTextForAFlag",
                                 R"({"Coluna": 4, "Linha": 5, "NoSpawn": ")" + std::string(5000, 'y') + "\"}",
                                 "\"yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy\"... (5000 bytes)",
                                 TipoToken::NoToken, TabObstacle::None, 0}),
    [](const auto& i) { return std::string(i.param.name); });

// Covers both ways of being absent: `Configuration`, `Objetives` and `LevelItems` are missing as
// whole records, while the limits are missing inside an `Info` that is there. Only the colours
// cannot be left out, so the text names one.
TEST(LevelFile, MissingRecordsKeepDefaultsAndUnknownKeysAreIgnored) {
    std::string error;
    auto level = BoardSaveLoad::Parse(
        R"({"Info": {"AvailableTokens": ["token2"], "Whatever": 5}, "Extra": [1]})", "lean.txt", error);
    ASSERT_TRUE(level.has_value()) << error;
    EXPECT_EQ(level->Configuration.FadeOutSpeed, 5);
    EXPECT_EQ(level->Configuration.QuedaSpeed, 400);
    EXPECT_EQ(level->Info.MovementsLimit, 100);
    EXPECT_EQ(level->Info.TimeLimit, 120);
    EXPECT_EQ(level->Info.MaxLevelItems, 4);
    // The default differs between goals, 2 for `GoldTile` and 1 for `Token1`, so one common
    // default for all goals would fail here.
    EXPECT_EQ(level->Objetives.GoldTile.GoldValue, 2);
    EXPECT_EQ(level->Objetives.Token1.GoldValue, 1);
    EXPECT_TRUE(level->LevelItems.Items.empty());
    EXPECT_TRUE(level->Objetives.Completed()) << "no goals: complete at once";
}

// Zero is as unusable as a negative speed, and both get the same 5 and 400 that a missing record
// gets. The limits below differ: there 0 is a legal value.
TEST(LevelFile, SpeedsOfZeroOrLessAreReplacedByTheDefaults) {
    LogCapture log;
    std::string error;
    auto level = BoardSaveLoad::Parse(
        R"({"Info": {"AvailableTokens": ["token1"]}, "Configuration": {"FadeOutSpeed": 0, "QuedaSpeed": -3}})",
        "slow.txt", error);
    ASSERT_TRUE(level.has_value()) << error;
    EXPECT_EQ(level->Configuration.FadeOutSpeed, 5);
    EXPECT_EQ(level->Configuration.QuedaSpeed, 400);
    EXPECT_TRUE(log.Contains("slow.txt"));
    // Each replaced speed must be named, so one general warning for the record is not enough.
    EXPECT_TRUE(log.Contains("FadeOutSpeed"));
    EXPECT_TRUE(log.Contains("QuedaSpeed"));
}

// The board subtracts moves and seconds from these limits; they are read into 0 ... 999999.
struct LevelFileLimitCase {
    const char* name;
    const char* value;
    int movements;  // MovementsLimit and TimeLimit both get `value`
    bool warned;
};
void PrintTo(const LevelFileLimitCase& c, std::ostream* os) {
    *os << c.name;
}

class LevelFileLimits : public ::testing::TestWithParam<LevelFileLimitCase> {};

// Out-of-range values go to the nearest end and not to the default: -1 becomes 0, not the 100
// moves or 120 seconds of a missing limit.
TEST_P(LevelFileLimits, AreClampedWithAWarning) {
    const LevelFileLimitCase& c = GetParam();
    // The value is put in without quotes, so the parser sees a number and not text of the wrong
    // type.
    const std::string text = std::string(R"({"Info": {"AvailableTokens": ["token1"], "MovementsLimit": )") +
                             c.value + R"(, "TimeLimit": )" + c.value + "}}";
    LogCapture log;
    std::string error;
    auto level = BoardSaveLoad::Parse(text, "limits.txt", error);
    ASSERT_TRUE(level.has_value()) << error;
    EXPECT_EQ(level->Info.MovementsLimit, c.movements);
    EXPECT_EQ(level->Info.TimeLimit, c.movements);
    // Compares for equality with `warned`, so a warning about a value within the range fails as
    // well as a missing one.
    EXPECT_EQ(log.Contains("limits.txt, Info: \"MovementsLimit\""), c.warned)
        << ::testing::PrintToString(log.Lines());
    EXPECT_EQ(log.Contains("limits.txt, Info: \"TimeLimit\""), c.warned);
}

// Stands on both sides of each end: -1 and 0, 999999 and 1000000. The int extremes show that
// clamping copes with the widest values an int can hold.
INSTANTIATE_TEST_SUITE_P(Cases, LevelFileLimits,
                         ::testing::Values(LevelFileLimitCase{"IntMinimum", "-2147483648", 0, true},
                                           LevelFileLimitCase{"Negative", "-1", 0, true},
                                           LevelFileLimitCase{"Zero", "0", 0, false},
                                           LevelFileLimitCase{"Shipped", "30", 30, false},
                                           LevelFileLimitCase{"LargestShown", "999999", 999999, false},
                                           LevelFileLimitCase{"OneTooMany", "1000000", 999999, true},
                                           LevelFileLimitCase{"IntMaximum", "2147483647", 999999, true}),
                         [](const auto& i) { return std::string(i.param.name); });

// The number is padded with zeros to three digits, so 7 gives 007 and 42 gives 042, while 100
// needs no padding. The resource name uses the same digits but has its own folder and no
// extension.
TEST(LevelFile, FileNamesPadTheLevelNumber) {
    EXPECT_EQ(BoardSaveLoad::FileName("levels/", 7), "levels/007.txt");
    EXPECT_EQ(BoardSaveLoad::FileName("levels/", 42), "levels/042.txt");
    EXPECT_EQ(BoardSaveLoad::FileName("levels/", 100), "levels/100.txt");
    EXPECT_EQ(BoardSaveLoad::ResourceName(7), "Levels/007");
}

}  // namespace
}  // namespace mw
