// The shipped term tables: every row reads, every language has English's terms and no others, and
// a translation keeps the {n} placeholders its English text has.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Localization.h"
#include "platform/Log.h"

namespace mw {
namespace {

namespace fs = std::filesystem;

const fs::path kTables = fs::path(MOONWICK_SOURCE_ASSETS) / "i18n";

// The first column of a table's rows; comment and empty lines skipped as the loader skips them.
std::set<std::string> TermsOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::set<std::string> terms;
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
        if (line.empty() || line[0] == '#' || line == "\r") continue;
        terms.insert(line.substr(0, line.find('\t')));
    }
    return terms;
}

std::multiset<std::string> PlaceholdersOf(const std::string& text) {
    static const std::regex placeholder(R"(\{[0-9]+\})");
    std::multiset<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator();
         ++it)
        found.insert(it->str());
    return found;
}

std::string Listed(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names)
        out += " " + n;
    return out;
}

class ShippedTermTables : public ::testing::Test {
  protected:
    void SetUp() override {
        LogCapture log;
        ASSERT_EQ(texts.LoadFolder(kTables.string()), 11);
        // A row the loader skips (no tab, a second tab, a repeated term) would fall back to English.
        EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0) << Listed(log.Lines());
        english = TermsOf(kTables / "English.tsv");
        ASSERT_FALSE(english.empty());
    }
    Localization texts;
    std::set<std::string> english;
};

TEST_F(ShippedTermTables, EveryLanguageHasExactlyTheEnglishTerms) {
    for (const std::string& language : texts.Languages()) {
        const std::set<std::string> terms = TermsOf(kTables / (language + ".tsv"));
        std::vector<std::string> missing, extra;
        for (const std::string& t : english)
            if (!terms.count(t)) missing.push_back(t);
        for (const std::string& t : terms)
            if (!english.count(t)) extra.push_back(t);
        EXPECT_TRUE(missing.empty()) << language << " lacks" << Listed(missing);
        EXPECT_TRUE(extra.empty()) << language << " has terms English lacks:" << Listed(extra);
        ASSERT_TRUE(texts.SetCurrentLanguage(language));
        for (const std::string& t : terms)
            EXPECT_TRUE(texts.HasTerm(t)) << language << " row " << t << " was not read";
    }
}

TEST_F(ShippedTermTables, TranslationsKeepThePlaceholders) {
    std::map<std::string, std::multiset<std::string>> expected;
    ASSERT_TRUE(texts.SetCurrentLanguage("English"));
    for (const std::string& t : english)
        expected[t] = PlaceholdersOf(texts.Text(t));
    for (const std::string& language : texts.Languages()) {
        ASSERT_TRUE(texts.SetCurrentLanguage(language));
        for (const auto& [term, placeholders] : expected) {
            if (!texts.HasTerm(term)) continue;  // reported by the term-set test
            EXPECT_EQ(PlaceholdersOf(texts.Text(term)), placeholders)
                << language << " " << term << ": \"" << texts.Text(term) << "\"";
        }
    }
}

}  // namespace
}  // namespace mw
