// Labels: terms that follow the language, typing by visible characters, and the font per script.
#include "platform/Label.h"

#include <gtest/gtest.h>

#include "platform/Platform.h"
#include "platform/TempFolder.h"

namespace mw {
namespace {

// Checks the label through a real headless Platform where the text depends on the loaded language
// tables, and on its own where it does not. The term tests share one fixture that starts in
// English, then switch languages and read the label or the tables back. The last group feeds text
// and language pairs to the font choice and compares the chosen script.
class LabelTermTest : public testing::Test {
  protected:
    LabelTermTest() : platform(Settings(folder.Path())) {
        platform.GetLocalization().SetCurrentLanguage("English");
    }
    static PlatformSettings Settings(const std::string& saveDir) {
        PlatformSettings s;
        s.headless = true;
        s.seed = 1;
        s.saveDir = saveDir;
        s.assetsDir = MOONWICK_SOURCE_ASSETS;
        return s;
    }
    // Must stay above platform: members are built in declaration order and platform's initializer
    // reads folder.Path(). Teardown runs in reverse, so the folder outlives the platform that
    // saves into it.
    testing_support::TempFolder folder;
    Platform platform;
};

TEST_F(LabelTermTest, TermFollowsLanguageChangesWhileEnabled) {
    Engine& engine = platform.GetEngine();
    GameObject* o = engine.CreateObject("Label");
    auto* label = o->AddComponent<Label>();
    label->SetTerm("demo_greeting");
    EXPECT_EQ(label->Text(), "Good evening, apprentice!");

    platform.GetLocalization().SetCurrentLanguage("Russian");
    EXPECT_EQ(label->Text(), "Добрый вечер, ученик!");

    // Off while the language changes: the text catches up when it is shown again.
    o->SetActive(false);
    platform.GetLocalization().SetCurrentLanguage("French");
    EXPECT_EQ(label->Text(), "Добрый вечер, ученик!");
    o->SetActive(true);
    EXPECT_EQ(label->Text(), "Bonsoir, apprenti !");

    // Plain text ends the term: refreshes leave it alone.
    label->SetText("fixed");
    platform.GetLocalization().Refresh();
    EXPECT_EQ(label->Text(), "fixed");
}

TEST_F(LabelTermTest, ShippedTablesShareEnglishTerms) {
    Localization& loc = platform.GetLocalization();
    // An exact count, so adding or dropping a shipped language means changing this number too.
    ASSERT_EQ(loc.Languages().size(), 11u);
    const char* terms[] = {"demo_greeting", "demo_button",   "demo_hint",
                           "level",         "language_name", "demo_sparkles"};
    for (const std::string& language : loc.Languages()) {
        // HasTerm answers for the current language, so each table has to be made current before
        // its terms are looked up.
        ASSERT_TRUE(loc.SetCurrentLanguage(language));
        for (const char* term : terms)
            EXPECT_TRUE(loc.HasTerm(term)) << language << " lacks " << term;
    }
}

TEST(LabelTest, VisibleCharactersCutTheDrawnText) {
    // The tags count for nothing: only a, b, c and d are visible, which gives 4. A limit of 3
    // therefore cuts after the c, beyond the closing tag.
    Label label("<color=#FF0000>ab</color>cd");
    EXPECT_EQ(label.CharacterCount(), 4);
    label.maxVisibleCharacters = 3;
    EXPECT_EQ(label.VisibleText().PlainText(), "abc");
    // A negative limit means no limit.
    label.maxVisibleCharacters = -1;
    EXPECT_EQ(label.VisibleText().PlainText(), "abcd");
}

// The language decides only when the text leaves it open: "Level 5" takes the Japanese font in
// Japanese, while Cyrillic text takes the Latin one even there.
struct ScriptCase {
    const char* text;
    const char* language;
    FontScript script;
};
void PrintTo(const ScriptCase& c, std::ostream* os) {
    *os << '"' << c.text << "\" in " << c.language;
}

class FontScriptTest : public testing::TestWithParam<ScriptCase> {};

TEST_P(FontScriptTest, PicksTheFontThatHasTheGlyphs) {
    EXPECT_EQ(ChooseFontScript(GetParam().text, GetParam().language), GetParam().script) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FontScriptTest,
    testing::Values(ScriptCase{"Hello", "English", FontScript::Latin},
                    ScriptCase{"Привет", "Russian", FontScript::Latin},
                    ScriptCase{"こんばんは", "English", FontScript::Japanese},
                    ScriptCase{"レベル 5", "Japanese", FontScript::Japanese},
                    ScriptCase{"Level 5", "Japanese", FontScript::Japanese},
                    ScriptCase{"Русский", "Japanese", FontScript::Latin},
                    ScriptCase{"ＡＢＣ", "French", FontScript::Japanese}),
    // The texts are in many scripts; names are ASCII, so the row's number tells them apart.
    [](const auto& row) {
        // Test names must be unique and free of spaces or symbols. The third row, index 2, becomes
        // JapaneseFontForEnglishText2.
        return std::string(row.param.script == FontScript::Japanese ? "Japanese" : "Latin") + "FontFor" +
               row.param.language + "Text" + std::to_string(row.index);
    });

}  // namespace
}  // namespace mw
