// Language conversions, clock texts and shuffling.
#include "app/GameUtils.h"

#include "platform/Engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <deque>
#include <set>
#include <vector>

namespace mw {
namespace {

// Exercises the helpers of GameUtils: language names, codes and flags, clock texts, shuffling and
// moving a vector. The table-driven parts each pair a row struct with a fixture and a lambda that
// turns a row into a test name, while the PrintTo beside the struct gives gtest readable text for
// its messages. The shuffle tests rest on Random being copyable: a copy taken before a call yields
// the same numbers as the original, so comparing the two afterwards shows what the call drew.
struct LanguageRow {
    GameLanguage language;
    const char* name;
    const char* code;
    const char* flag;
};
// gtest finds this by argument-dependent lookup, so it must stay in the namespace of the row type.
void PrintTo(const LanguageRow& row, std::ostream* os) {
    *os << (*row.name ? row.name : "(auto-detect)");
}

class GameUtilsLanguageTable : public ::testing::TestWithParam<LanguageRow> {};

TEST_P(GameUtilsLanguageTable, NameCodeAndFlagAgree) {
    const LanguageRow& row = GetParam();
    EXPECT_EQ(GameUtils::AsLanguageName(row.language), row.name);
    EXPECT_EQ(GameUtils::AsLanguageCode(row.language), row.code);
    // The flag is looked up by name, not by enum value, so AutoDetect's empty name has to end at
    // the same flag as English.
    EXPECT_EQ(GameUtils::AsFlagSprite(row.name), row.flag);
    // Every name maps back to its language (AutoDetect's empty name falls to English).
    const GameLanguage back = row.language == GameLanguage::AutoDetect ? GameLanguage::English : row.language;
    EXPECT_EQ(GameUtils::AsGameLanguage(row.name), back);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, GameUtilsLanguageTable,
    ::testing::Values(LanguageRow{GameLanguage::AutoDetect, "", "lang", "Usa"},
                      LanguageRow{GameLanguage::English, "English", "en", "Usa"},
                      LanguageRow{GameLanguage::French, "French", "fr", "France"},
                      LanguageRow{GameLanguage::German, "German", "de", "Germany"},
                      LanguageRow{GameLanguage::Portuguese, "Portuguese", "ptbr", "Brazil"},
                      LanguageRow{GameLanguage::Spanish, "Spanish", "es", "Spain"},
                      LanguageRow{GameLanguage::Italian, "Italian", "it", "Italy"},
                      LanguageRow{GameLanguage::Dutch, "Dutch", "nl", "Netherlands"},
                      LanguageRow{GameLanguage::Polish, "Polish", "pl", "Poland"},
                      LanguageRow{GameLanguage::Czech, "Czech", "cz", "Czech-Republic"},
                      LanguageRow{GameLanguage::Russian, "Russian", "ru", "Russia"},
                      LanguageRow{GameLanguage::Japanese, "Japanese", "ja", "Japan"}),
    [](const auto& row) { return std::string(*row.param.name ? row.param.name : "AutoDetect"); });

TEST(GameUtils, ValueOutsideTheTableHasNoNameOrCode) {
    // The casts give values that none of the twelve rows above uses; both lookups must answer with
    // an empty text.
    EXPECT_EQ(GameUtils::AsLanguageName(static_cast<GameLanguage>(12)), "");
    EXPECT_EQ(GameUtils::AsLanguageCode(static_cast<GameLanguage>(-1)), "");
}

struct UtilsNameCase {
    const char* name;
    GameLanguage expected;
    const char* flag;
};
void PrintTo(const UtilsNameCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

class GameUtilsAsGameLanguage : public ::testing::TestWithParam<UtilsNameCase> {};

// Rows naming two languages pin the search order: "German-Portuguese" gives Portuguese, so that is
// tried before German, and "French (English subtitles)" gives English, so that is tried before
// French. Case is ignored, and the flag has to follow the same choice as the language.
TEST_P(GameUtilsAsGameLanguage, SubstringInFixedOrder) {
    EXPECT_EQ(GameUtils::AsGameLanguage(GetParam().name), GetParam().expected) << GetParam().name;
    EXPECT_EQ(GameUtils::AsFlagSprite(GetParam().name), GetParam().flag) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GameUtilsAsGameLanguage,
    ::testing::Values(UtilsNameCase{"", GameLanguage::English, "Usa"},
                      UtilsNameCase{"Klingon", GameLanguage::English, "Usa"},
                      UtilsNameCase{"FRENCH", GameLanguage::French, "France"},
                      UtilsNameCase{"Brazilian Portuguese", GameLanguage::Portuguese, "Brazil"},
                      UtilsNameCase{"German-Portuguese", GameLanguage::Portuguese, "Brazil"},
                      UtilsNameCase{"French (English subtitles)", GameLanguage::English, "Usa"},
                      UtilsNameCase{"Swiss German", GameLanguage::German, "Germany"}),
    [](const auto& row) {
        // A test name may not be empty or hold spaces and punctuation, so "Swiss German" becomes
        // "Swiss_German". The cast below is needed because isalnum is undefined for negative char
        // values.
        std::string name = *row.param.name ? row.param.name : "Empty";
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// One duration in both clock forms. The short form drops whole hours, the other shows them from
// 3600 on: 3725 is 1 h 2 min 5 s, hence "2:05" and "01:02:05". Negative durations read as zero in
// both.
struct UtilsTimeCase {
    int seconds;
    const char* short_;
    const char* withoutLabels;
};
void PrintTo(const UtilsTimeCase& c, std::ostream* os) {
    *os << c.seconds << " s";
}

class GameUtilsTimeText : public ::testing::TestWithParam<UtilsTimeCase> {};

TEST_P(GameUtilsTimeText, Forms) {
    EXPECT_EQ(GameUtils::SecondsToTimeText(GetParam().seconds), GetParam().short_);
    EXPECT_EQ(GameUtils::SecondsToTimeTextWithOutLabels(GetParam().seconds), GetParam().withoutLabels);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GameUtilsTimeText,
    ::testing::Values(UtilsTimeCase{0, "0:00", "00:00"}, UtilsTimeCase{59, "0:59", "00:59"},
                      UtilsTimeCase{75, "1:15", "01:15"}, UtilsTimeCase{3599, "59:59", "59:59"},
                      UtilsTimeCase{3600, "0:00", "01:00:00"}, UtilsTimeCase{3630, "0:30", "01:00:30"},
                      UtilsTimeCase{3725, "2:05", "01:02:05"}, UtilsTimeCase{-4, "0:00", "00:00"}),
    [](const auto& row) {
        // A minus sign is not allowed in a test name, so -4 becomes "Minus4Seconds".
        const int s = row.param.seconds;
        return (s < 0 ? "Minus" : "") + std::to_string(s < 0 ? -s : s) + "Seconds";
    });

TEST(GameUtilsShuffle, ShortListsDrawNothing) {
    Random random(7);
    // The copy must be taken before the shuffles; it stands for the generator's state had nothing
    // been drawn.
    Random untouched = random;
    std::vector<int> empty;
    std::deque<int> one{5};
    GameUtils::Shuffle(empty, random);
    GameUtils::Shuffle(one, random);
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(one, std::deque<int>{5});
    // Equal next numbers prove that neither the empty nor the one-element list consumed a draw.
    EXPECT_EQ(random.Next(), untouched.Next());
}

TEST(GameUtilsShuffle, PermutesReproduciblyAndReachesEveryOrder) {
    const std::vector<int> original{1, 2, 3};
    std::set<std::vector<int>> orders;
    // The seeds are fixed, so each run sees the same 200 shuffles and the count of orders below
    // cannot vary by chance.
    for (uint64_t seed = 0; seed < 200; ++seed) {
        std::vector<int> list = original;
        Random random(seed);
        GameUtils::Shuffle(list, random);
        std::vector<int> again = original;
        Random same(seed);
        GameUtils::Shuffle(again, same);
        ASSERT_EQ(list, again) << "seed " << seed;
        ASSERT_TRUE(std::is_permutation(list.begin(), list.end(), original.begin()));
        orders.insert(list);
    }
    EXPECT_EQ(orders.size(), 6u);  // all 3! orders occur
}

TEST(GameUtilsShuffle, WithoutGeneratorDrawsFromTheLiveEngineLooksStream) {
    Engine engine(11);
    // Both streams are copied before the shuffle, since drawing from the engine's own would change
    // what is being compared.
    Random expectedLooks = engine.Random().Looks();
    const Random gameBefore = engine.Random().Game();
    std::vector<int> list{1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<int> expected = list;
    GameUtils::Shuffle(list);
    // Shuffling the same start list with the copied stream gives the order that the call without a
    // generator must reproduce.
    GameUtils::Shuffle(expected, expectedLooks);
    EXPECT_EQ(list, expected);
    Random gameAfter = engine.Random().Game();
    Random gameCopy = gameBefore;
    EXPECT_EQ(gameAfter.Next(), gameCopy.Next());  // the rules' stream is untouched
}

TEST(GameUtils, TranslateAddsToEachCoordinate) {
    // These values and their sums are exact in binary floating point, so plain equality is enough.
    EXPECT_EQ(GameUtils::Translate({1.5f, 2.f, 0.f}, 1, -2, 3), Vec3(2.5f, 0.f, 3.f));
}

}  // namespace
}  // namespace mw
