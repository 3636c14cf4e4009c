// The story conversations of the school map on the virtual clock: the opening wait, who stands where, the
// marker, advancing, skipping, the record on the profile and the player's name in the lines.
#include "school/MapDialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "app/Dialog.h"
#include "app/Dialogs.h"
#include "app/GameWorld.h"
#include "app/Main.h"
#include "app/PlayerSaveData.h"
#include "app/UiBuild.h"
#include "platform/GameObject.h"
#include "platform/Label.h"
#include "platform/Localization.h"
#include "platform/TempFolder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"

namespace mw::test {
namespace {

using testing_support::TempFolder;

// Runs one MapDialog on its own canvas in a world with virtual time. Show starts a conversation
// whose close action counts in closes; Start also waits for the first line. The tests then advance
// or skip, and compare the line on screen, the modal list, the static ShowingDialog flag and the
// tags recorded on the profile.
struct MapDialogTest : testing::Test {
    TempFolder folder;
    // Declared after the folder because members are built in order and destroyed in reverse: the
    // folder exists before the world uses it and outlives it.
    GameWorld world{folder.Path()};
    Main* main = nullptr;
    MapDialog* dialog = nullptr;
    int closes = 0;

    void SetUp() override {
        main = Main::Create(world.GetEngine());
        world.Frames(1);
        main->EnsurePlayer();
        // The flag is static and outlives a test, so it is cleared before and after each one; a
        // test that stops halfway cannot affect the next.
        MapDialog::ShowingDialog = false;
        dialog = BuildMapDialog(world.GetEngine(), ui::MakeCanvas(world.GetEngine(), "School", 0));
        ASSERT_NE(dialog, nullptr);
    }
    void TearDown() override { MapDialog::ShowingDialog = false; }

    void Show(const std::string& tag, const std::vector<MapDialogInfo>& lines) {
        dialog->Show(tag, lines, [this] { ++closes; });
    }
    // Show, then wait until the first line is on screen and the form takes taps.
    void Start(const std::string& tag, const std::vector<MapDialogInfo>& lines) {
        Show(tag, lines);
        // The first line comes 1.5 s after Show and the form's own block lasts a little longer. By
        // 1.8 s both are over, which the assertions confirm. A failure here leaves this helper but
        // does not stop the calling test.
        world.Seconds(1.8);
        ASSERT_EQ(dialog->LineNumber(), 1);
        ASSERT_FALSE(main->IsUiBlocked());
    }
    // A reference to the profile's own list, so a test can also add a tag to it as if the
    // conversation had been seen.
    std::vector<std::string>& Seen() { return main->PlayerData()->PlayerDialog.Dialogs; }
    int TimesSeen(const std::string& tag) {
        return static_cast<int>(std::count(Seen().begin(), Seen().end(), tag));
    }
    // Null counts as not shown, and so does an image whose parent is hidden.
    bool Shown(const Image* image) const { return image && image->gameObject()->ActiveInHierarchy(); }
    // Which character stands on the right: 0 for nobody.
    int RightCharacter() const {
        // Starts at 1 because index 0 is the guide on the left. Index 1 is character 2, hence the
        // added one.
        for (size_t i = 1; i < dialog->Personagens.size(); ++i)
            if (Shown(dialog->Personagens[i])) return static_cast<int>(i) + 1;
        return 0;
    }
    // A form counts as open while it is in the modal list. It leaves the list when closing starts,
    // so this turns false while the form is still fading.
    bool FormOpen() const {
        const Dialog* form = dialog->gameObject()->GetComponent<Dialog>();
        return std::find(Dialogs::Modals.begin(), Dialogs::Modals.end(), form) != Dialogs::Modals.end();
    }
    Button* ButtonNamed(const std::string& name) const {
        // Looks at direct children only, and gives null when none has the name.
        for (GameObject* child : dialog->gameObject()->Children())
            if (child->name == name) return child->GetComponent<Button>();
        return nullptr;
    }
};

// Tags are numbered from 1 in the order of the speakers: {1, 2} gives dialog1 spoken by 1 and
// dialog2 spoken by 2.
std::vector<MapDialogInfo> Lines(const std::vector<int>& speakers) {
    std::vector<MapDialogInfo> lines;
    for (size_t i = 0; i < speakers.size(); ++i)
        lines.emplace_back("dialog" + std::to_string(i + 1), speakers[i]);
    return lines;
}

TEST(MapDialogInfoTest, BuildsInTheOrderTheLinesAreWritten) {
    // The three item arguments are all strings, so a swapped pair would compile; distinct values
    // make the order visible.
    const MapDialogInfo line("dialog7", 1, "toChar", "toBook", "unlock", 2, true);
    EXPECT_EQ(line.Tag, "dialog7");
    EXPECT_EQ(line.Char, 1);
    EXPECT_EQ(line.FoundItemToChar, "toChar");
    EXPECT_EQ(line.FoundItemToBook, "toBook");
    EXPECT_EQ(line.UnlockItem, "unlock");
    EXPECT_EQ(line.CharAfterReceiveItem, 2);
    EXPECT_TRUE(line.Alone);
    // A short line gets the defaults: no character after an item, and not alone.
    const MapDialogInfo plain("dialog9", 1);
    EXPECT_EQ(plain.CharAfterReceiveItem, -1);
    EXPECT_FALSE(plain.Alone);
}

// A conversation of n lines: the marker only when there is more than one, n advances show every line and
// one more ends it, recording the tag and running the close action.
struct LengthCase {
    const char* name;
    int lines;
};
void PrintTo(const LengthCase& c, std::ostream* os) {
    *os << c.name;
}
class MapDialogLengthTest : public MapDialogTest, public testing::WithParamInterface<LengthCase> {};

TEST_P(MapDialogLengthTest, EveryLineShowsOnceThenTheNextAdvanceEnds) {
    const int n = GetParam().lines;
    // The parentheses matter: they make n copies of speaker 1, where braces would make a list of
    // two numbers.
    Start("talk", Lines(std::vector<int>(static_cast<size_t>(n), 1)));
    EXPECT_EQ(Shown(dialog->NextArrow), n > 1);
    EXPECT_EQ(dialog->LineCount(), n);
    EXPECT_TRUE(FormOpen());
    for (int line = 2; line <= n; ++line) {
        dialog->NextDialog();
        EXPECT_EQ(dialog->LineNumber(), line);
        EXPECT_EQ(dialog->ActiveDialogLine().Tag, "dialog" + std::to_string(line));
    }
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(TimesSeen("talk"), 0) << "recorded before the end";
    // With the last line on screen, this advance has nothing left to show and ends the
    // conversation instead: closes goes to 1 and the tag is recorded in the same call.
    dialog->NextDialog();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(TimesSeen("talk"), 1);
    EXPECT_FALSE(FormOpen());
    // The flag outlives the modal entry: it drops when the fade is over, so code that waits for it
    // does not act over a form still visible.
    EXPECT_TRUE(MapDialog::ShowingDialog) << "the form is still fading out";
    world.Seconds(1);
    EXPECT_FALSE(MapDialog::ShowingDialog);
    EXPECT_FALSE(dialog->gameObject()->ActiveInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(Lengths, MapDialogLengthTest,
                         testing::Values(LengthCase{"OneLine", 1}, LengthCase{"TwoLines", 2},
                                         LengthCase{"Intro", 8}),
                         [](const auto& p) { return std::string(p.param.name); });

// Who stands on the right after each line: the guide always on the left, one other at most on the right,
// a line of the guide marked alone sends the right-hand character off.
struct StageCase {
    const char* name;
    std::vector<MapDialogInfo> lines;
    // Must have one entry per line, since the test reads both lists with the same index.
    std::vector<int> right;  // after each line; 0 for nobody
};
void PrintTo(const StageCase& c, std::ostream* os) {
    *os << c.name;
}
class MapDialogStageTest : public MapDialogTest, public testing::WithParamInterface<StageCase> {};

TEST_P(MapDialogStageTest, TheGuideStandsLeftAndOneOtherRight) {
    const StageCase& c = GetParam();
    ASSERT_EQ(c.lines.size(), c.right.size());
    Start("stage", c.lines);
    for (size_t i = 0; i < c.lines.size(); ++i) {
        if (i > 0) dialog->NextDialog();
        SCOPED_TRACE("line " + std::to_string(i + 1));
        EXPECT_TRUE(Shown(dialog->Personagens[0]));
        EXPECT_EQ(RightCharacter(), c.right[i]);
        // Counted separately because RightCharacter stops at the first one it finds and would miss
        // a second character standing there.
        int others = 0;
        for (size_t k = 1; k < dialog->Personagens.size(); ++k)
            others += Shown(dialog->Personagens[k]);
        EXPECT_LE(others, 1);
        const bool guide = c.lines[i].Char == 1;
        // The label's parent is the name plate. Exactly one plate is on, on the side of the
        // speaker, even when the right-hand character stays in view during a line of the guide.
        EXPECT_EQ(dialog->BoxDialogTitleLeftLabel->gameObject()->Parent()->ActiveSelf(), guide);
        EXPECT_EQ(dialog->BoxDialogTitleRightLabel->gameObject()->Parent()->ActiveSelf(), !guide);
        const Label* plate = guide ? dialog->BoxDialogTitleLeftLabel : dialog->BoxDialogTitleRightLabel;
        // Compares the term, not the text, so the check does not depend on the language.
        EXPECT_EQ(plate->Term(), "char" + std::to_string(c.lines[i].Char));
    }
}

// The alone mark is the last argument, so the ones before it are spelled out with their default
// values.
MapDialogInfo AloneLine(const char* tag) {
    return MapDialogInfo(tag, 1, "", "", "", -1, true);
}

INSTANTIATE_TEST_SUITE_P(
    Stages, MapDialogStageTest,
    testing::Values(
        StageCase{"Intro",
                  {{"dialog1", 1},
                   {"dialog2", 1},
                   {"dialog3", 3},
                   {"dialog4", 2},
                   {"dialog5", 2},
                   {"dialog6", 1},
                   AloneLine("dialog7"),
                   AloneLine("dialog8")},
                  {0, 0, 3, 2, 2, 2, 0, 0}},
        StageCase{"Finale",
                  {{"dialog22", 3}, {"dialog23", 2}, {"dialog24", 1}, AloneLine("dialog25")},
                  {3, 2, 2, 0}},
        StageCase{"AloneThenAnotherSpeaker", {{"a", 2}, AloneLine("b"), {"c", 3}, {"d", 1}}, {2, 0, 3, 3}},
        StageCase{"GuideNotAloneKeepsTheOther", {{"a", 3}, {"b", 1}, {"c", 1}}, {3, 3, 3}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(MapDialogTest, FirstLineAppearsOneAndAHalfSecondsAfterShowAndLaterOnesAtOnce) {
    Show("timing", Lines({1, 2}));
    EXPECT_TRUE(MapDialog::ShowingDialog);
    // Input is blocked from the call itself, before the form is even up.
    EXPECT_TRUE(main->IsUiBlocked());
    // The checks at 0.9 and 1.2 s enclose the moment the form opens, and those at 1.4 and 1.6 s
    // the moment the first line appears.
    world.Seconds(0.9);
    EXPECT_FALSE(FormOpen());
    world.Seconds(0.3);  // 1.2 s: the form is up, the first line still on its way
    EXPECT_TRUE(FormOpen());
    EXPECT_EQ(dialog->LineNumber(), 0);
    world.Seconds(0.2);  // 1.4 s
    EXPECT_EQ(dialog->LineNumber(), 0);
    EXPECT_TRUE(dialog->labelDialog->Text().empty());
    world.Seconds(0.2);  // 1.6 s
    EXPECT_EQ(dialog->LineNumber(), 1);
    EXPECT_FALSE(dialog->labelDialog->Text().empty());
    // An advance is ignored while the interface is blocked, so without this wait the call below
    // would leave the line at 1.
    world.Seconds(0.2);  // the form's own show block
    dialog->NextDialog();
    EXPECT_EQ(dialog->LineNumber(), 2) << "a later line waits for nothing";
    EXPECT_EQ(dialog->ActiveChar, 2);
}

TEST_F(MapDialogTest, ABoxAskedToFadeComesInOverTwoSecondsOnlyForThatLine) {
    Start("fade", Lines({1, 2, 1}));
    EXPECT_FLOAT_EQ(dialog->BoxDialog->alpha, 1.f);
    // A request for the next line alone: the line that uses it clears it, so later lines show
    // whole unless asked again.
    dialog->NeedFadeDialog = true;
    dialog->NextDialog();
    EXPECT_FALSE(dialog->NeedFadeDialog);
    EXPECT_FLOAT_EQ(dialog->BoxDialog->alpha, 0.f);
    // Halfway through the two seconds; the wide limits accept any reasonable curve but rule out a
    // jump to either end.
    world.Seconds(1);
    EXPECT_GT(dialog->BoxDialog->alpha, 0.2f);
    EXPECT_LT(dialog->BoxDialog->alpha, 0.8f);
    // The new line must also stop the running fade, or the fade would go on setting the alpha of a
    // box that should be whole.
    dialog->NextDialog();  // before the fade ends: this line shows whole
    world.Frames(2);
    EXPECT_FLOAT_EQ(dialog->BoxDialog->alpha, 1.f);
}

TEST_F(MapDialogTest, NextIsIgnoredWhileTheInterfaceIsBlocked) {
    Show("blocked", Lines({1, 1, 1}));
    world.Seconds(0.5);
    dialog->NextDialog();  // during the opening block
    world.Seconds(1.1);
    EXPECT_EQ(dialog->LineNumber(), 1);
    main->SetBlockedUITickCount(0.5f);
    dialog->NextDialog();
    EXPECT_EQ(dialog->LineNumber(), 1);
    world.Seconds(0.6);
    dialog->NextDialog();
    EXPECT_EQ(dialog->LineNumber(), 2);
}

// Skipping at any point of the conversation records the tag and runs the close action at once; a second
// skip (a double tap while the form fades) changes nothing, and a tag seen before is not listed again.
struct SkipCase {
    const char* name;
    double afterShow;  // seconds
    // Advances made before the skip; they need the first line on screen, so the two early cases
    // have none.
    int advances;
    bool seenBefore;
};
void PrintTo(const SkipCase& c, std::ostream* os) {
    *os << c.name;
}
class MapDialogSkipTest : public MapDialogTest, public testing::WithParamInterface<SkipCase> {};

TEST_P(MapDialogSkipTest, RecordsTheTagOnceAndClosesAtOnce) {
    const SkipCase& c = GetParam();
    // The tag is already on the profile, so a count of 1 after the skip means that it was not
    // added a second time.
    if (c.seenBefore) Seen().push_back("dialog1");
    Show("dialog1", Lines({1, 1, 3, 2, 2}));
    world.Seconds(c.afterShow);
    for (int i = 0; i < c.advances; ++i)
        dialog->NextDialog();
    // 0 in the two early cases, 3 after two advances and 2 after one. The number must not move
    // once the conversation is skipped.
    const int lineAtSkip = dialog->LineNumber();
    dialog->SkipDialog();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(TimesSeen("dialog1"), 1);
    // The form is still fading here, as with a double tap; the close action and the record must
    // not happen twice.
    dialog->SkipDialog();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(TimesSeen("dialog1"), 1);
    world.Seconds(2);
    EXPECT_EQ(dialog->LineNumber(), lineAtSkip) << "no line shows after the skip";
    EXPECT_FALSE(FormOpen());
    EXPECT_FALSE(MapDialog::ShowingDialog);
}

INSTANTIATE_TEST_SUITE_P(Skips, MapDialogSkipTest,
                         testing::Values(SkipCase{"DuringTheOpening", 0.5, 0, false},
                                         SkipCase{"BeforeTheFirstLine", 1.2, 0, false},
                                         SkipCase{"InTheMiddle", 1.8, 2, false},
                                         SkipCase{"SeenBefore", 1.8, 1, true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(MapDialogTest, TheBoxAdvancesAndTheSkipButtonEnds) {
    // Found by name among the form's children, so these names are part of what the builder has to
    // keep.
    Button* box = ButtonNamed("btNextDialog");
    Button* skip = ButtonNamed("btSkipDialog");
    ASSERT_NE(box, nullptr);
    ASSERT_NE(skip, nullptr);
    Start("buttons", Lines({1, 2, 1}));
    // Goes through the real buttons, where the other tests call NextDialog and SkipDialog
    // directly, and so checks that they are connected.
    box->Click();
    EXPECT_EQ(dialog->LineNumber(), 2);
    skip->Click();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(TimesSeen("buttons"), 1);
}

TEST_F(MapDialogTest, AnEarlierConversationLeftOverIsReplaced) {
    Show("first", Lines({1, 1, 1}));
    world.Seconds(0.5);
    // Replaces a conversation still in its opening. The first one's line was due 1 s from here and
    // must not come; the second line's own wait starts afresh and ends 1.5 s from here.
    Show("second", Lines({2}));
    world.Seconds(1.6);
    EXPECT_EQ(dialog->RunningTag(), "second");
    // The second conversation differs from the first in tag, length and speaker, so a leftover of
    // any of the three would be noticed.
    EXPECT_EQ(dialog->LineCount(), 1);
    EXPECT_EQ(dialog->LineNumber(), 1);
    EXPECT_EQ(dialog->ActiveChar, 2);
    world.Seconds(1);
    EXPECT_EQ(dialog->LineNumber(), 1) << "the first conversation's wait showed a line";
}

TEST_F(MapDialogTest, AConversationStartedOnCloseKeepsTheFlagWhileThePreviousFormFades) {
    Start("first", Lines({1}));
    // Takes the place of the action given to Show, so the second conversation starts from inside
    // the end of the first, while the first form is still closing.
    dialog->OnClose = [this] { Show("second", Lines({2})); };
    dialog->NextDialog();
    // Checked frame by frame because the end of the first fade could clear the flag for a moment
    // and a single check at the end would miss it.
    for (int frame = 0; frame < 120; ++frame) {
        world.Frames(1);
        ASSERT_TRUE(MapDialog::ShowingDialog) << "frame " << frame;
    }
    EXPECT_EQ(dialog->RunningTag(), "second");
    EXPECT_EQ(dialog->LineNumber(), 1);
    EXPECT_TRUE(FormOpen());
    // The flag must not stick either: ending the second conversation lowers it in the usual way.
    dialog->SkipDialog();
    world.Seconds(1);
    EXPECT_FALSE(MapDialog::ShowingDialog);
    EXPECT_EQ(TimesSeen("first"), 1);
    EXPECT_EQ(TimesSeen("second"), 1);
}

TEST_F(MapDialogTest, LeavingTheSceneMidwayClearsTheFlagAndRecordsNothing) {
    Show("left", Lines({1, 1}));
    world.Seconds(0.5);
    // Destroyed during the opening wait. After this the dialog pointer must not be used, so the
    // checks read only the static flag and the profile.
    world.GetEngine().Destroy(dialog->gameObject()->Id());
    world.Seconds(2);
    EXPECT_FALSE(MapDialog::ShowingDialog);
    EXPECT_EQ(TimesSeen("left"), 0);
}

// The name is the player's own text: whatever it holds shows as typed, in black, in the line.
class MapDialogNameTest : public MapDialogTest, public testing::WithParamInterface<const char*> {};

TEST_P(MapDialogNameTest, ThePlayersNameShowsAsTyped) {
    const std::string name = GetParam();
    main->PlayerData()->Name = name;
    // The raw text, still with its placeholder; the expected line is made from it, so the test
    // holds whatever the wording is.
    const std::string line = world.GetPlatform().GetLocalization().Text("dialog1");
    const size_t at = line.find("{0}");
    ASSERT_NE(at, std::string::npos) << "the first line greets the player by name";
    Start("name", Lines({1}));
    std::string expected = line;
    // Replaces the three characters of the placeholder with the name, exactly as typed.
    expected.replace(at, 3, name);
    // Plain text is what remains after the markup is read. A name taken as markup would lose
    // characters here: \"<color=red>x\" would shrink to \"x\".
    EXPECT_EQ(dialog->labelDialog->Parsed().PlainText(), expected);
    bool inBlack = false;
    // Looks for a run holding exactly the name in black. A name that closed the colour early or
    // was split into several runs would not match.
    for (const RichTextRun& run : dialog->labelDialog->Parsed().Runs())
        inBlack |=
            run.hasColor && run.text == name && run.color.r == 0 && run.color.g == 0 && run.color.b == 0;
    EXPECT_TRUE(inBlack);
}

// An ordinary name, then a closing tag, an unfinished tag, an opening tag, a sprite tag and loose
// angle brackets.
INSTANTIATE_TEST_SUITE_P(Names, MapDialogNameTest,
                         testing::Values("Ana", "</color>Bo", "a<", "<color=red>x", "<sprite=0>", ">_<"));

// The box, the skip button and the characters stay on the canvas at 4:3, 16:9 and 9:16, and the skip
// button never covers the box.
struct DialogShapeCase {
    const char* name;
    int width, height;
};
void PrintTo(const DialogShapeCase& c, std::ostream* os) {
    *os << c.name;
}
class MapDialogShapeTest : public MapDialogTest, public testing::WithParamInterface<DialogShapeCase> {};

TEST_P(MapDialogShapeTest, EverythingStaysOnTheCanvas) {
    // The dialog was built in SetUp, before the size is known, so its layout has to follow a
    // change of screen.
    world.GetEngine().SetScreenSize(GetParam().width, GetParam().height);
    world.GetEngine().SetCanvasFit(CanvasFit::Expand);
    const Vec2 canvas = world.GetEngine().CanvasSize();
    // Confirms that the canvas took the shape of the screen; without it the cases might all be
    // testing the same layout.
    ASSERT_NEAR(canvas.x / canvas.y,
                static_cast<float>(GetParam().width) / static_cast<float>(GetParam().height), 0.01f);
    const Rect screen{0, 0, canvas.x, canvas.y};
    // Compares the rectangle in canvas units, with half a unit of tolerance on each side for
    // rounding.
    auto inside = [&](const UIRect* r) {
        const Rect b = r->CanvasRect();
        return b.x >= screen.x - 0.5f && b.y >= screen.y - 0.5f && b.x + b.w <= screen.w + 0.5f &&
               b.y + b.h <= screen.h + 0.5f;
    };
    // The comparisons are strict, so two rectangles that only touch at an edge do not overlap.
    auto overlap = [](const Rect& a, const Rect& b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    };
    // Between them the two conversations bring on all three characters, and the second opens with
    // a speaker on the right.
    for (const std::vector<int>& speakers : {std::vector<int>{1, 2}, std::vector<int>{3, 1}}) {
        Start("shape", Lines(speakers));
        for (int line = 0; line < 2; ++line) {
            if (line > 0) dialog->NextDialog();
            world.Frames(1);
            const UIRect* box = dialog->BoxDialog->gameObject()->GetComponent<UIRect>();
            EXPECT_TRUE(inside(box)) << "line " << line;
            EXPECT_LT(box->CanvasRect().y, 100.f) << "the box stays down with the characters";
            EXPECT_TRUE(inside(ButtonNamed("btSkipDialog")->gameObject()->GetComponent<UIRect>()));
            EXPECT_FALSE(
                overlap(box->CanvasRect(),
                        ButtonNamed("btSkipDialog")->gameObject()->GetComponent<UIRect>()->CanvasRect()));
            for (const Image* character : {dialog->ActiveLeftChar, dialog->ActiveRightChar}) {
                if (!character) continue;
                EXPECT_TRUE(inside(character->gameObject()->GetComponent<UIRect>())) << character->sprite;
            }
        }
        // Ends this conversation and lets its fade finish, so the next Start begins with the form
        // closed.
        dialog->SkipDialog();
        world.Seconds(1);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, MapDialogShapeTest,
                         testing::Values(DialogShapeCase{"Standard", 1024, 768},
                                         DialogShapeCase{"Wide", 1920, 1080},
                                         DialogShapeCase{"Portrait", 1080, 1920}),
                         [](const auto& p) { return std::string(p.param.name); });

// Every line the school plays, the names and the skip button fit their boxes in every language, with a
// long name put in.
std::vector<std::string> LineTerms() {
    std::vector<std::string> terms;
    // The terms run from dialog1 to dialog26; a line added to the school needs this bound raised
    // to be measured.
    for (int n = 1; n <= 26; ++n)
        terms.push_back("dialog" + std::to_string(n));
    return terms;
}

// Returns an empty string when the label fits, otherwise a description with the sizes, so a failed
// comparison prints the reason.
std::string Misfit(const Label* label) {
    const Vec2 box = label->gameObject()->GetComponent<UIRect>()->Size();
    const float height = static_cast<float>(label->LineCount()) * label->fontSize * label->lineSpacing;
    const bool wide = label->WidestLine() > box.x + 0.5f;
    // A wrapping label is limited by its height; one that does not wrap fails as soon as it needs
    // a second line.
    const bool tall = label->wordWrap ? height > box.y + 0.5f : label->LineCount() > 1;
    if (!wide && !tall) return "";
    return "\"" + label->Text() + "\" takes " + std::to_string(label->WidestLine()) + " x " +
           std::to_string(height) + " in " + std::to_string(box.x) + " x " + std::to_string(box.y);
}

TEST_F(MapDialogTest, EveryLineFitsTheBoxInEveryLanguage) {
    main->PlayerData()->Name = "Maximiliana";
    Localization& texts = world.GetPlatform().GetLocalization();
    const std::vector<std::string> languages = texts.Languages();
    ASSERT_EQ(languages.size(), 11u);
    // One long conversation: each language's block of lines, the three speakers taking turns.
    std::vector<MapDialogInfo> lines;
    // Speakers follow the running count, so they go 1, 2, 3, 1 and so on across languages. As 26
    // is not a multiple of 3, the second language starts with speaker 3. In all, 11 languages
    // times 26 lines make 286.
    for (size_t l = 0; l < languages.size(); ++l)
        for (const std::string& term : LineTerms())
            lines.emplace_back(term, 1 + static_cast<int>(lines.size() % 3));
    Start("fit", lines);
    const Label* skip = ButtonNamed("btSkipDialog")->gameObject()->Children()[0]->GetComponent<Label>();
    for (size_t l = 0; l < languages.size(); ++l) {
        // The language changes before the advance to its block, so the lines of that block are
        // shown in it from the start.
        ASSERT_TRUE(texts.SetCurrentLanguage(languages[l]));
        texts.Refresh();
        EXPECT_EQ(Misfit(skip), "") << languages[l];
        for (size_t i = 0; i < LineTerms().size(); ++i) {
            // Start has shown the very first line; after that there is one advance per step, which
            // keeps the conversation and the two loops together.
            if (l > 0 || i > 0) dialog->NextDialog();
            world.Frames(1);
            const std::string term = dialog->ActiveDialogLine().Tag;
            ASSERT_TRUE(texts.HasTerm(term)) << term;
            // A text equal to its own term is taken as untranslated; such a short text would pass
            // the fit check.
            EXPECT_NE(dialog->labelDialog->Text(), term) << languages[l] << " has no text for " << term;
            EXPECT_EQ(Misfit(dialog->labelDialog), "") << languages[l] << ", " << term;
            // The name is measured on the plate in use: the left one for the guide, the right one
            // for the others.
            const Label* name =
                dialog->ActiveChar == 1 ? dialog->BoxDialogTitleLeftLabel : dialog->BoxDialogTitleRightLabel;
            EXPECT_EQ(Misfit(name), "") << languages[l] << ", char" << dialog->ActiveChar;
        }
    }
}

}  // namespace
}  // namespace mw::test
