// Build configuration: publisher numbers and groups, version and date texts, the shipped build file.
#include "app/GameConfig.h"

#include <gtest/gtest.h>

#include <set>

#include "app/PublisherAndLanguageExternsions.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/TempFolder.h"

namespace mw {
namespace {

using testing_support::TempFolder;

// The numbers are stored in configuration files and compared; they must never move.
TEST(Publisher, NumbersAndNamesInDeclarationOrder) {
    // The rows follow the order of kPublishers, not the numbers, which are neither sorted nor
    // without gaps: 3 comes before 2, and 21 is not used. A new publisher needs its row at the
    // same position here.
    const std::vector<std::pair<int, std::string>> expected = {{0, "Default"},
                                                               {1, "BigFish"},
                                                               {3, "GameHouse"},
                                                               {9, "SAD"},
                                                               {4, "IWIN"},
                                                               {5, "Alawar"},
                                                               {6, "Immanitas"},
                                                               {10, "Wildtangent"},
                                                               {11, "Intenium"},
                                                               {12, "MacGameStore"},
                                                               {8, "Harrowmere"},
                                                               {2, "MacAppStore"},
                                                               {20, "MacAppStoreFull"},
                                                               {7, "WindowsStore"},
                                                               {22, "WindowsStoreFull"},
                                                               {13, "GoogleAndroidFree"},
                                                               {14, "GoogleAndroidFull"},
                                                               {15, "iOSFree"},
                                                               {16, "iOSFull"},
                                                               {17, "AmazonAndroidFree"},
                                                               {18, "AmazonAndroidFull"},
                                                               {19, "Steam"}};
    // An ASSERT, because the loop indexes kPublishers by the size of the expected list and would
    // read past the end of a shorter one.
    ASSERT_EQ(kPublishers.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(static_cast<int>(kPublishers[i]), expected[i].first) << i;
        EXPECT_EQ(PublisherName(kPublishers[i]), expected[i].second) << i;
    }
    // 21 lies in the gap between 20 and 22. An unknown number must give an empty text; a null
    // pointer would fail this comparison.
    EXPECT_STREQ(PublisherName(static_cast<Publisher>(21)), "");
}

// Runs over the whole list, so a predicate that accepts too much fails as well: 17 and 18 are
// Android builds too, but Amazon's, and must not count as Google's.
TEST(GameConfig, StorePredicatesCoverExactlyTheirPublishers) {
    for (const Publisher publisher : kPublishers) {
        GameConfig config;
        config.Publisher = publisher;
        const int n = static_cast<int>(publisher);
        EXPECT_EQ(config.PublisherIsGoogleAndroid(), n == 13 || n == 14) << n;
        EXPECT_EQ(config.PublisherIsiOS(), n == 15 || n == 16) << n;
    }
}

// Pins the length of each list and one end of it, so both an added entry and a change at that end
// are noticed.
TEST(PublisherAndLanguageExternsions, ListsInOrder) {
    EXPECT_EQ(PublisherAndLanguageExternsions::ListLanguages.size(), 8u);
    EXPECT_EQ(PublisherAndLanguageExternsions::ListLanguages.back(), GameLanguage::Portuguese);
    EXPECT_EQ(PublisherAndLanguageExternsions::SitePublishers.front(), Publisher::Harrowmere);
    EXPECT_EQ(PublisherAndLanguageExternsions::SitePublishers.size(), 9u);
}

struct ConfigVersionCase {
    GameVersion version;
    const char* text;
    const char* withLabel;
};
void PrintTo(const ConfigVersionCase& c, std::ostream* os) {
    *os << c.version.Major << "." << c.version.Minor << "." << c.version.Build;
}

class GameVersionText : public ::testing::TestWithParam<ConfigVersionCase> {};

TEST_P(GameVersionText, Forms) {
    EXPECT_EQ(GetParam().version.GameVersionAsText(), GetParam().text);
    EXPECT_EQ(GetParam().version.GameVersionAsTextWithBetaLabel(), GetParam().withLabel);
}

// In these rows the build number is written only when it is above zero: {1, 2, 5} gives 1.2.5, but
// {2, 0, -3} gives 2.0. The Beta label goes with a major number below 1, so -1.4 carries it and
// 2.0 does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameVersionText,
    ::testing::Values(ConfigVersionCase{{0, 1, 0}, "0.1", "0.1 Beta"},
                      ConfigVersionCase{{1, 2, 5}, "1.2.5", "1.2.5"},
                      ConfigVersionCase{{0, 1, 1}, "0.1.1", "0.1.1 Beta"},
                      ConfigVersionCase{{2, 0, -3}, "2.0", "2.0"},
                      ConfigVersionCase{{-1, 4, 0}, "-1.4", "-1.4 Beta"}),
    [](const auto& row) {
        // Test names cannot hold dots or minus signs, so {2, 0, -3} becomes V2_0_Minus3. The
        // length of 1 marks the first part, which takes no underscore.
        std::string name = "V";
        for (const int part : {row.param.version.Major, row.param.version.Minor, row.param.version.Build})
            name += std::string(name.size() > 1 ? "_" : "") + (part < 0 ? "Minus" : "") +
                    std::to_string(part < 0 ? -part : part);
        return name;
    });

TEST(GameDate, MonthTexts) {
    // The arguments are day, month, year, while the text puts the month first.
    EXPECT_EQ(GameDate(7, 8, 2019).AsText(), "Ago-7-2019");
    EXPECT_EQ(GameDate(7, 8, 2019).AsTextNoYear(), "Ago7");
    EXPECT_EQ(GameDate(1, 10, 2020).MonthText(), "Out");
    // A month outside 1 to 12 has an empty text. AsText still writes its separators, so month 13
    // comes out as -1-2020.
    EXPECT_EQ(GameDate(1, 0, 2020).MonthText(), "");
    EXPECT_EQ(GameDate(1, 13, 2020).MonthText(), "");
    EXPECT_EQ(GameDate(1, 13, 2020).AsText(), "-1-2020");
}

// An empty optional stands for a missing date; the test hands it to DaysBetween as a null pointer.
struct DaysCase {
    const char* name;
    std::optional<GameDate> to;
    std::optional<GameDate> from;
    int expected;
};
void PrintTo(const DaysCase& c, std::ostream* os) {
    *os << c.name;
}

class GameDateDaysBetween : public ::testing::TestWithParam<DaysCase> {};

TEST_P(GameDateDaysBetween, Counts) {
    const auto& c = GetParam();
    EXPECT_EQ(GameDate::DaysBetween(c.to ? &*c.to : nullptr, c.from ? &*c.from : nullptr), c.expected);
}

// The count is signed, the first date minus the second: 23 December against 1 December is 22, and
// swapped it is -22. From 28 February to 1 March 2024 it is 2, because the 29th lies between. A
// missing date, year 0 or 30 February gives -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameDateDaysBetween,
    ::testing::Values(DaysCase{"SameDay", GameDate(23, 12, 2026), GameDate(23, 12, 2026), 0},
                      DaysCase{"Forward", GameDate(23, 12, 2026), GameDate(1, 12, 2026), 22},
                      DaysCase{"Backward", GameDate(1, 12, 2026), GameDate(23, 12, 2026), -22},
                      DaysCase{"AcrossLeapDay", GameDate(1, 3, 2024), GameDate(28, 2, 2024), 2},
                      DaysCase{"AcrossYears", GameDate(1, 1, 2027), GameDate(1, 1, 2026), 365},
                      DaysCase{"MissingTo", std::nullopt, GameDate(1, 1, 2026), -1},
                      DaysCase{"MissingFrom", GameDate(1, 1, 2026), std::nullopt, -1},
                      DaysCase{"YearZero", GameDate(1, 1, 0), GameDate(1, 1, 2026), -1},
                      DaysCase{"NoSuchDay", GameDate(30, 2, 2026), GameDate(1, 1, 2026), -1}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(GameConfig, ShippedBuildFileHoldsOurBuild) {
    // Must exist before the load, or the errors logged by it would not be captured.
    LogCapture log;
    const GameConfig config = GameConfig::LoadFile(Files().AssetPath(GameConfig::kBuildFile));
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << (log.Lines().empty() ? "" : log.Lines().front());
    // These values repeat the shipped file, so a new publisher, language, version or date there
    // has to be entered here too.
    EXPECT_EQ(config.Publisher, Publisher::Harrowmere);
    EXPECT_EQ(config.GameLanguage, GameLanguage::AutoDetect);
    EXPECT_EQ(config.GameVersion.GameVersionAsTextWithBetaLabel(), "0.1.1 Beta");
    EXPECT_EQ(config.VersionDate.AsText(), "Dec-23-2026");
}

// The contents are a std::string because some rows are assembled at run time.
struct BadConfig {
    const char* name;
    std::string contents;  // "" = no file at all
    const char* cause;     // part of the logged error
};
// Prints the name only, as the contents of a row can run to tens of thousands of characters.
void PrintTo(const BadConfig& c, std::ostream* os) {
    *os << c.name;
}

class GameConfigBadFile : public ::testing::TestWithParam<BadConfig> {};

TEST_P(GameConfigBadFile, IsLoggedWithThePathAndDefaultsUsed) {
    TempFolder dir;
    const std::string path = dir / "build.json";
    // With empty contents nothing is written, so the path names a file that does not exist in a
    // folder that does.
    if (!GetParam().contents.empty()) {
        // Stops the test if the write fails; the load would otherwise meet a missing file instead
        // of the bad contents.
        ASSERT_TRUE(Files::Write(path, GetParam().contents));
    }
    // Created after the write, so that the count of exactly one error covers the load alone.
    LogCapture log;
    const GameConfig config = GameConfig::LoadFile(path);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(path));
    EXPECT_TRUE(log.Contains(GetParam().cause)) << ::testing::PrintToString(log.Lines());
    // One bad field discards the whole file: WrongType has a usable Publisher of 8 ahead of its
    // faulty GameVersion, and the result is still Default.
    EXPECT_EQ(config.Publisher, Publisher::Default);
    EXPECT_TRUE(config.UseEditorPlayer);
    EXPECT_EQ(config.GameVersion.Minor, 1);
}

// Deep nests 5000 arrays against a limit of 64 and puts valid fields behind them, which must not
// be taken over. 1e309 is beyond the largest double, about 1.8e308. Oversize fills the name alone
// with kMaxFileBytes characters, so the key, quotes and braces around it push the file over the
// limit.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameConfigBadFile,
    ::testing::Values(BadConfig{"Missing", "", "No such file"},
                      BadConfig{"CutShort", "{\"Publisher\":", "syntax error"},
                      BadConfig{"WrongType", "{\"Publisher\":8,\"GameVersion\":\"0.1\"}", "GameVersion"},
                      BadConfig{"Deep",
                                "{\"GameName\":" + std::string(5000, '[') + std::string(5000, ']') +
                                    ",\"LevelEditor\":true,\"CheatMode\":true,\"Publisher\":3}",
                                "nested deeper than 64"},
                      BadConfig{"NumberBeyondADouble", "{\"Publisher\":1e309}", "number overflow"},
                      BadConfig{"Oversize",
                                "{\"GameName\":\"" + std::string(GameConfig::kMaxFileBytes, 'n') + "\"}",
                                "larger than 65536 bytes"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace mw
