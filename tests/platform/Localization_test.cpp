// Term tables: reading and escapes, broken lines, missing terms, language choice, import, listeners.
#include "platform/Localization.h"

#include <gtest/gtest.h>

#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/TempFolder.h"

namespace mw {
namespace {

using testing_support::TempFolder;

// Two small tables in a folder, as the game ships them.
class LocalizationFolder : public ::testing::Test {
  protected:
    // Runs before each test on a fresh folder. The English table packs in the awkward cases: a
    // byte order mark, a comment, a CRLF line end, an empty line and escapes. The text file must
    // not be taken for a language, so a load counts 2 tables.
    void SetUp() override {
        ASSERT_TRUE(Files::Write(dir / "English.tsv",
                                 "\xEF\xBB\xBF# menu texts\n"
                                 "Play\tPlay\r\n"
                                 "\n"
                                 "Welcome\tHello,\\nwizard\\t!\\\\ \\q\n"));
        ASSERT_TRUE(Files::Write(dir / "French.tsv", "Play\tJouer\n"));
        ASSERT_TRUE(Files::Write(dir / "notes.txt", "not a table"));
    }
    TempFolder dir;
};

TEST_F(LocalizationFolder, LoadsEveryTableWithEscapesCommentsAndLineEnds) {
    Localization texts;
    EXPECT_EQ(texts.LoadFolder(dir.Path()), 2);
    EXPECT_EQ(texts.Languages(), (std::vector<std::string>{"English", "French"}));
    ASSERT_TRUE(texts.SetCurrentLanguage("English"));
    // The carriage return of the CRLF line must not end up in the text.
    EXPECT_EQ(texts.Text("Play"), "Play");
    EXPECT_EQ(texts.Text("Welcome"), "Hello,\nwizard\t!\\ \\q");
    ASSERT_TRUE(texts.SetCurrentLanguage("French"));
    EXPECT_EQ(texts.Text("Play"), "Jouer");
}

TEST_F(LocalizationFolder, OversizeTableIsLoggedAndSkipped) {
    // The term and its tab add 5 bytes to a text of exactly the limit, so the file is just too
    // large. The other two tables must still load.
    ASSERT_TRUE(Files::Write(dir / "German.tsv", "Play\t" + std::string(Localization::kMaxTableBytes, 's')));
    Localization texts;
    LogCapture log;
    EXPECT_EQ(texts.LoadFolder(dir.Path()), 2);
    EXPECT_FALSE(texts.HasLanguage("German"));
    EXPECT_TRUE(log.Contains("German.tsv\": larger than 4194304 bytes"))
        << ::testing::PrintToString(log.Lines());
}

TEST_F(LocalizationFolder, MissingTermGivesTheKeyAndIsLoggedOncePerLanguage) {
    Localization texts;
    texts.LoadFolder(dir.Path());
    texts.SetCurrentLanguage("French");
    // The capture starts after loading, so the single line counted below comes from the two
    // lookups.
    LogCapture log;
    EXPECT_EQ(texts.Text("Welcome"), "Welcome");
    EXPECT_EQ(texts.Text("Welcome"), "Welcome");
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("\"Welcome\""));
}

TEST(Localization, BrokenLinesAreLoggedWithFileAndLineAndSkipped) {
    Localization texts;
    LogCapture log;
    texts.LoadTable("English",
                    "Good\tfine\n"         // 1
                    "NoTab here\n"         // 2
                    "\tno term\n"          // 3
                    "Two\ttabs\there\n"    // 4
                    "Good\tagain\n"        // 5
                    "Last\tstill read\n",  // 6
                    "English.tsv");
    texts.SetCurrentLanguage("English");
    // When a term is repeated, the first line wins. The later one is logged together with the
    // number of the line that came first.
    EXPECT_EQ(texts.Text("Good"), "fine");
    EXPECT_EQ(texts.Text("Last"), "still read");
    EXPECT_FALSE(texts.HasTerm("Two"));
    for (const char* place : {"English.tsv:2:", "English.tsv:3:", "English.tsv:4:", "English.tsv:5:"}) {
        EXPECT_TRUE(log.Contains(place)) << place;
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 4);
    EXPECT_TRUE(log.Contains("first at line 1"));
}

// A start parses the table of its language only; another one's faults show when it is first used.
TEST_F(LocalizationFolder, ATableIsParsedWhenItsLanguageIsFirstUsed) {
    // Replaces the fixture's French table with one whose second line is broken, so that a parse of
    // it shows up in the log.
    ASSERT_TRUE(Files::Write(dir / "French.tsv", "Play\tJouer\nNoTab here\n"));
    Localization texts;
    LogCapture log;
    EXPECT_EQ(texts.LoadFolder(dir.Path()), 2);
    ASSERT_TRUE(texts.SetCurrentLanguage("English"));
    EXPECT_EQ(texts.Text("Play"), "Play");
    // The language is known from the folder scan alone. Asking for it does not parse the table, as
    // the next check shows.
    EXPECT_TRUE(texts.HasLanguage("French"));
    EXPECT_FALSE(log.Contains("French.tsv")) << ::testing::PrintToString(log.Lines());
    ASSERT_TRUE(texts.SetCurrentLanguage("French"));
    EXPECT_TRUE(log.Contains("French.tsv:2:")) << ::testing::PrintToString(log.Lines());
    EXPECT_EQ(texts.Text("Play"), "Jouer");
    // Reading the folder again starts over from the files.
    ASSERT_TRUE(Files::Write(dir / "French.tsv", "Play\tJouez\n"));
    EXPECT_EQ(texts.LoadFolder(dir.Path()), 2);
    // French is still current after the reload, and its new text is there without another
    // SetCurrentLanguage.
    EXPECT_EQ(texts.Text("Play"), "Jouez");
}

TEST(Localization, MissingFolderIsLogged) {
    Localization texts;
    LogCapture log;
    // A missing folder is not fatal: the call reports 0 tables and logs the path.
    EXPECT_EQ(texts.LoadFolder("/nonexistent/i18n"), 0);
    EXPECT_TRUE(log.Contains("/nonexistent/i18n"));
}

TEST_F(LocalizationFolder, UnknownOrEmptyLanguageIsIgnored) {
    Localization texts;
    texts.LoadFolder(dir.Path());
    ASSERT_TRUE(texts.SetCurrentLanguage("French"));
    EXPECT_FALSE(texts.SetCurrentLanguage(""));
    EXPECT_FALSE(texts.SetCurrentLanguage("Klingon"));
    // Names are matched with case. A refused name returns false and leaves the current language in
    // place.
    EXPECT_FALSE(texts.SetCurrentLanguage("french"));
    EXPECT_EQ(texts.CurrentLanguage(), "French");
}

// Which language a run starts in.
struct InitialCase {
    const char* name;
    const char* remembered;  // from the previous run; "" = none
    const char* system;
    const char* tables;  // languages loaded, comma-free single names
    const char* expected;
};
void PrintTo(const InitialCase& c, std::ostream* os) {
    *os << c.name;
}

class LocalizationInitialLanguage : public ::testing::TestWithParam<InitialCase> {};

// The order of choice is the remembered language, then the system's, then English, then the first
// one loaded. A candidate without a table is passed over, as with the remembered Polish in the
// second row.
TEST_P(LocalizationInitialLanguage, Chooses) {
    TempFolder dir;
    const std::string prefsPath = dir / "prefs.json";
    // The temporary Prefs is gone at the end of this statement, so the value reaches the next one
    // through the file, as between two runs. An empty string starts with the terminator, so
    // nothing is written for it.
    if (*GetParam().remembered) Prefs(prefsPath).SetString(Localization::kLanguageKey, GetParam().remembered);
    Prefs prefs(prefsPath);
    Localization texts(&prefs);
    std::string tables = GetParam().tables;
    // Splits the names at single spaces. For "English French" the first space is at 7, so
    // "English" is taken and the search goes on at 8. No further space is found, substr takes the
    // rest, and start moves to the end.
    for (std::size_t start = 0; start < tables.size();) {
        const auto end = tables.find(' ', start);
        texts.LoadTable(tables.substr(start, end - start), "Play\tx\n", "test");
        start = end == std::string::npos ? tables.size() : end + 1;
    }
    texts.ChooseInitialLanguage(GetParam().system);
    EXPECT_EQ(texts.CurrentLanguage(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LocalizationInitialLanguage,
    ::testing::Values(InitialCase{"RememberedWins", "German", "French", "English French German", "German"},
                      InitialCase{"RememberedGoneUsesSystem", "Polish", "French", "English French", "French"},
                      InitialCase{"NoMemoryUsesSystem", "", "French", "English French", "French"},
                      InitialCase{"UnknownSystemUsesEnglish", "", "Klingon", "French English", "English"},
                      InitialCase{"NoEnglishUsesFirstLoaded", "", "", "Dutch French", "Dutch"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(LocalizationFolder, LastLanguageSetIsRememberedAcrossRuns) {
    const std::string prefsPath = dir / "prefs.json";
    {
        // The inner block ends the first run: both objects are gone before the file is opened
        // again.
        Prefs prefs(prefsPath);
        Localization texts(&prefs);
        texts.LoadFolder(dir.Path());
        texts.SetCurrentLanguage("French");
    }
    Prefs prefs(prefsPath);
    Localization texts(&prefs);
    texts.LoadFolder(dir.Path());
    // English is offered as the system language and has a table, yet the remembered French goes
    // first.
    texts.ChooseInitialLanguage("English");
    EXPECT_EQ(texts.CurrentLanguage(), "French");
}

// A table read once is kept for the next reader of the same file: it must follow a changed text and
// log a broken line on every read, as a first read does.
TEST(Localization, ATableReadAgainFollowsItsTextAndLogsItsErrorsAgain) {
    struct Row {
        const char* name;
        const char* first;
        const char* second;
        const char* earlierPlay;  // the text of "Play" for the first reader, which keeps its table
        const char* play;         // the text of "Play" after the second read
        int errors;               // logged by the second read
    };
    const Row rows[] = {
        {"SameText", "Play\tPlay\n", "Play\tPlay\n", "Play", "Play", 0},
        {"ChangedText", "Play\tPlay\n", "Play\tSpielen\n", "Play", "Spielen", 0},
        {"BrokenTwice", "Play\tx\nbad line\n", "Play\tx\nbad line\n", "x", "x", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Both readers give the same origin, so they count as reading the same file. The row's
        // name keeps the rows from meeting each other's tables.
        const std::string origin = std::string(row.name) + ".tsv";
        Localization earlier;
        earlier.LoadTable("English", row.first, origin);
        Localization later;
        // Opened after the first load, so only errors of the second read are counted.
        LogCapture log;
        later.LoadTable("English", row.second, origin);
        later.SetCurrentLanguage("English");
        EXPECT_EQ(later.Text("Play"), row.play);
        EXPECT_EQ(log.Count(LogLevel::Error), row.errors);
        // The first reader is checked last: a changed text read by the second must not alter the
        // table the first one still holds.
        earlier.SetCurrentLanguage("English");
        EXPECT_EQ(earlier.Text("Play"), row.earlierPlay);
    }
}

TEST(LocalizationImport, ReplacesAllTablesWithTheImportedColumns) {
    Localization texts;
    texts.LoadTable("English", "Old\told\n", "English.tsv");
    texts.SetCurrentLanguage("English");
    LogCapture log;
    ASSERT_TRUE(
        texts.Import("# external table\n"
                     "Term\tEnglish\tFrench\n"
                     "Play\tPlay\tJouer\n"
                     "Only\tEnglish only\n"
                     "Too\tmany\tcolumns\there\n",
                     "fr.txt"));
    EXPECT_EQ(texts.Languages(), (std::vector<std::string>{"English", "French"}));
    // The current language is among the imported ones, so it stays selected although its old terms
    // are gone.
    EXPECT_EQ(texts.CurrentLanguage(), "English");
    EXPECT_FALSE(texts.HasTerm("Old"));
    EXPECT_TRUE(log.Contains("fr.txt:5:"));
    ASSERT_TRUE(texts.SetCurrentLanguage(texts.Languages()[1]));
    EXPECT_EQ(texts.Text("Play"), "Jouer");
    EXPECT_FALSE(texts.HasTerm("Only"));
}

TEST(LocalizationImport, WithoutLanguagesChangesNothing) {
    Localization texts;
    texts.LoadTable("English", "Play\tPlay\n", "English.tsv");
    texts.SetCurrentLanguage("English");
    LogCapture log;
    // A header with no language columns and an empty text are both refused with one error each.
    // The refusal comes before the old tables are dropped, so "Play" can still be read.
    EXPECT_FALSE(texts.Import("Term\n", "lang.txt"));
    EXPECT_FALSE(texts.Import("", "lang.txt"));
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains("lang.txt"));
    EXPECT_EQ(texts.Text("Play"), "Play");
}

TEST(LocalizationImport, CurrentLanguageNotImportedBecomesTheFirst) {
    Localization texts;
    texts.LoadTable("German", "Play\tSpielen\n", "German.tsv");
    texts.SetCurrentLanguage("German");
    ASSERT_TRUE(texts.Import("Term\tEnglish\tFrench\nPlay\tPlay\tJouer\n"));
    // German is not among the imported columns, so the first of them takes over and texts can be
    // read without another choice.
    EXPECT_EQ(texts.CurrentLanguage(), "English");
    EXPECT_EQ(texts.Text("Play"), "Play");
}

TEST(LocalizationListeners, LanguageChangeRefreshesAndRemovedListenersStayQuiet) {
    Localization texts;
    texts.LoadTable("English", "Play\tPlay\n", "a");
    texts.LoadTable("French", "Play\tJouer\n", "b");
    texts.SetCurrentLanguage("English");

    std::vector<std::string> seen;
    // Declared before the first listener because that listener captures it by reference. The real
    // id is filled in below, before any language change calls the listener.
    Localization::ListenerId second = 0;
    texts.AddListener([&] {
        seen.push_back("first:" + texts.Text("Play"));
        texts.RemoveListener(second);  // a label destroying another while texts refresh
    });
    second = texts.AddListener([&] { seen.push_back("second"); });

    texts.SetCurrentLanguage("French");
    // The first listener already reads the French text, so the switch is complete before listeners
    // are told. The second was removed during this same round and must not be called any more.
    EXPECT_EQ(seen, std::vector<std::string>{"first:Jouer"});
    texts.SetCurrentLanguage("French");  // no change, no refresh
    EXPECT_EQ(seen.size(), 1u);
}

}  // namespace
}  // namespace mw
