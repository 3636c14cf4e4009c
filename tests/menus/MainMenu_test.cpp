// The main menu and its profiles on the whole game: the greeting, the first start, new names and
// their checks, the five and one profile limits, the delete and its confirmation.
#include <gtest/gtest.h>

#include <ostream>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Dialog.h"
#include "app/GameWorld.h"
#include "menus/MainMenu.h"
#include "platform/Files.h"
#include "platform/Label.h"
#include "platform/TempFolder.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/UIRect.h"

namespace mw::test {
namespace {

using testing_support::TempFolder;

// Writes only the keys the tests rely on. For the names Ana and Bo with active -1, the playerList
// array gets two objects, each holding SaveData with its Name, and ActivePlayerIndex is -1. Open
// calls this before it builds the world, so the file is already there when the game starts.
void WriteProfiles(const std::string& folder, const std::vector<std::string>& names, int active) {
    nlohmann::json list = nlohmann::json::array();
    for (const std::string& n : names)
        list.push_back({{"SaveData", {{"Name", n}}}});
    const nlohmann::json save = {{"playerList", list}, {"ActivePlayerIndex", active}};
    // A failed ASSERT leaves only this helper. The failure is recorded, but the caller carries on.
    ASSERT_TRUE(Files::Write(Files::Join(folder, "save.sav"), save.dump()));
}

// The profile names in the save file on disk, once the saves in flight are written.
std::vector<std::string> SavedNames(Platform& platform, const std::string& folder) {
    platform.GetWriter().Flush();
    std::vector<std::string> names;
    const auto text = Files::Read(Files::Join(folder, "save.sav"));
    // A file that can't be read counts as no profiles, so a comparison with expected names fails
    // with a plain difference. Text that is not JSON, or lacks one of the keys, throws instead.
    if (!text) return names;
    const nlohmann::json save = nlohmann::json::parse(*text);
    for (const auto& p : save.at("playerList"))
        names.push_back(p.at("SaveData").at("Name").get<std::string>());
    return names;
}

// The menu on a save of these profiles, past its entrance.
class MainMenuTest : public testing::Test {
  protected:
    // An empty list writes no save file at all, which is how a test gets a first start. With
    // names, the first profile is active unless the test passes another index.
    void Open(const std::vector<std::string>& names, int active = 0) {
        if (!names.empty()) WriteProfiles(folder.Path(), names, active);
        world = std::make_unique<GameWorld>(folder.Path());
        world->Start("mainmenu");
        world->Seconds(3);
        ASSERT_NE(MainMenu::instance, nullptr);
    }

    // Matches either the operation or the object's name, and skips buttons that are not active in
    // the hierarchy. A button on a closed form therefore gives nullptr, even though its object
    // exists.
    Button* FindButton(const std::string& operation) {
        for (Button* b : world->GetEngine().FindComponents<Button>())
            if ((b->operation == operation || b->gameObject()->name == operation) &&
                b->gameObject()->ActiveInHierarchy())
                return b;
        return nullptr;
    }
    // Clicks a button that must be there and be usable.
    void Click(const std::string& operation) {
        Button* b = FindButton(operation);
        ASSERT_NE(b, nullptr) << operation;
        ASSERT_TRUE(b->IsInteractable()) << operation;
        b->Click();
        // The second lets forms open or close, so a test can read TopForm straight after a click.
        world->Seconds(1);
    }
    // The text goes to the engine's input and not to a chosen field, so the focus is checked
    // first. This works only while the name field of the create form holds the focus.
    void Type(const std::string& text) {
        ASSERT_EQ(TextInput::Focused(), CreateForm()->edName);
        world->GetEngine().GetInput().TextTyped(text);
        world->Frames(1);
    }
    // With no dialog open the name is empty, so comparing with "" checks that all forms are
    // closed.
    std::string TopForm() { return Dialogs::Top() ? Dialogs::Top()->Name() : ""; }
    interfaceCreatePlayer* CreateForm() {
        return MainMenu::instance->formCreatePlayer->gameObject()->GetComponent<interfaceCreatePlayer>();
    }
    mw::SaveData& Save() { return Main::main()->SaveData; }
    // These are the names in memory. SavedNames gives those on disk, and the delete test depends
    // on the two being different for a while.
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const Player& p : Save().playerList)
            names.push_back(p.SaveData.Name);
        return names;
    }
    std::string Text(const std::string& term) { return world->GetPlatform().GetLocalization().Text(term); }

    // Declared before the world, so it is destroyed after it: the game never outlives its save
    // folder.
    TempFolder folder;
    std::unique_ptr<GameWorld> world;
};

TEST_F(MainMenuTest, AFirstStartAsksForANameThatCannotBeSkipped) {
    Open({});
    EXPECT_EQ(TopForm(), "interfaceCreatePlayer");
    EXPECT_FALSE(CreateForm()->btCancel->IsInteractable());
    // With no profile there is no name to greet, so the greeting falls back to a general term.
    EXPECT_EQ(MainMenu::instance->Greeting(), Text("player"));
    Click("NewPlayerOk");
    // The name is still empty here, so OK opens the error over the create form. After CloseError,
    // Type also checks that the focus is back in the name field.
    EXPECT_EQ(TopForm(), "formError");
    EXPECT_EQ(MainMenu::instance->ErrorMessage()->Text(), Text("playernameblank"));
    Click("CloseError");
    Type("Ana");
    Click("NewPlayerOk");
    EXPECT_EQ(TopForm(), "");
    EXPECT_EQ(Names(), std::vector<std::string>{"Ana"});
    EXPECT_EQ(SavedNames(world->GetPlatform(), folder.Path()), std::vector<std::string>{"Ana"})
        << "a new profile is saved at once";
    world->Frames(2);
    EXPECT_EQ(MainMenu::instance->edWelcome->Text(), FormatName(Text("welcome"), "Ana"));
}

// The index -1 points at no profile. The menu must settle on index 0 by itself, without opening
// the form for a new name.
TEST_F(MainMenuTest, ASaveWithProfilesButNoActiveOneMakesTheFirstActive) {
    Open({"Ana", "Bo"}, -1);
    EXPECT_EQ(Save().ActivePlayerIndex, 0);
    EXPECT_EQ(TopForm(), "");
}

struct MenuNameCase {
    const char* name;
    std::vector<std::string> existing;
    std::string typed;
    std::string error;  // the term shown, "" when the profile is made
};
// gtest finds this by its name and argument types and prints the case's name in place of the raw
// bytes of the struct.
void PrintTo(const MenuNameCase& c, std::ostream* os) {
    *os << c.name;
}

// MainMenuTest already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class MainMenuNames : public MainMenuTest, public testing::WithParamInterface<MenuNameCase> {};

TEST_P(MainMenuNames, ANewNameIsCheckedAndKeptAsTyped) {
    const MenuNameCase& c = GetParam();
    Open(c.existing);
    Click("ChangePlayer");
    Click("New");
    ASSERT_EQ(TopForm(), "interfaceCreatePlayer");
    EXPECT_TRUE(CreateForm()->btCancel->IsInteractable()) << "with profiles the form can be cancelled";
    // The blank case types nothing and sends the field as the form opened it.
    if (!c.typed.empty()) Type(c.typed);
    Click("NewPlayerOk");
    if (!c.error.empty()) {
        EXPECT_EQ(TopForm(), "formError");
        EXPECT_EQ(MainMenu::instance->ErrorMessage()->Text(), FormatName(Text(c.error), c.typed));
        EXPECT_EQ(Names(), c.existing);
        // Asks the rule directly as well. The refused name was not added, so the list it sees is
        // the same one the form was checked against.
        EXPECT_EQ(CheckNewPlayerName(Save(), c.typed), c.error);
        return;
    }
    std::vector<std::string> expected = c.existing;
    expected.push_back(c.typed);
    EXPECT_EQ(Names(), expected);
    // A new profile goes to the end and becomes active. With Ana there and "ana" typed, the list
    // has two names and the index is 1.
    EXPECT_EQ(Save().ActivePlayerIndex, static_cast<int>(expected.size()) - 1);
    EXPECT_EQ(SavedNames(world->GetPlatform(), folder.Path()), expected);
    EXPECT_EQ(TopForm(), "") << "the list closes with the new profile's form";
}

// The comparison is exact: "ana" and " Ana" are both new names beside "Ana". Two spaces are a name
// too, since only an empty one counts as blank.
INSTANTIATE_TEST_SUITE_P(
    Cases, MainMenuNames,
    testing::Values(MenuNameCase{"Blank", {"Ana"}, "", "playernameblank"},
                    MenuNameCase{"Duplicate", {"Ana", "Bo"}, "Bo", "alreadyexists"},
                    MenuNameCase{"DuplicateWithMarkup", {"<b>Eve</b>"}, "<b>Eve</b>", "alreadyexists"},
                    MenuNameCase{"OtherCase", {"Ana"}, "ana", ""},
                    MenuNameCase{"LeadingSpace", {"Ana"}, " Ana", ""},
                    MenuNameCase{"OnlySpaces", {"Ana"}, "  ", ""},
                    MenuNameCase{"Accented", {"Ana"}, "Zoë Ñandú", ""}),
    [](const auto& p) { return std::string(p.param.name); });

class MainMenuLimits : public MainMenuTest, public testing::WithParamInterface<int> {};

TEST_P(MainMenuLimits, NewStopsAtFiveAndDeleteAtOne) {
    const int count = GetParam();
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i)
        names.push_back("P" + std::to_string(i));
    Open(names);
    Click("ChangePlayer");
    ASSERT_EQ(TopForm(), "formPlayers");
    EXPECT_EQ(FindButton("New")->IsInteractable(), count < kMaxProfiles);
    EXPECT_EQ(FindButton("Delete")->IsInteractable(), count > 1);
    // One slot per profile can be picked, the rest stay empty.
    MainMenu_Players* list = MainMenu_Players::instance;
    // Slots count from 1, unlike the profile indexes. With two profiles, slots 1 and 2 can be
    // picked and the later ones can't.
    for (int n = 1; n <= kMaxProfiles; ++n)
        EXPECT_EQ(list->Slot(n)->GetComponent<Button>()->IsInteractable(), n <= count) << "slot " << n;
}

// Both ends and their neighbours: Delete is off at 1 and on from 2, New is on up to 4 and off at
// 5.
INSTANTIATE_TEST_SUITE_P(Counts, MainMenuLimits, testing::Values(1, 2, 4, 5));

TEST_F(MainMenuTest, ADeleteAsksFirstAndIsSavedByTheNextSave) {
    Open({"Ana", "Bo", "Cy"});
    Click("ChangePlayer");
    // Profile indexes count from 0, so 1 is Bo.
    MainMenu_Players::instance->SetSelectedIndex(1);
    Click("Delete");
    ASSERT_EQ(TopForm(), "formDeletePlayer");
    EXPECT_EQ(MainMenu_Players::instance->deleteplayertext->Text(),
              FormatName(Text("areyousuredeleteplayer"), "Bo"));
    Click("DeletePlayerCancel");
    EXPECT_EQ(TopForm(), "formPlayers");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ana", "Bo", "Cy"}));

    // Nothing is picked again after the cancel, so this also shows that Bo stayed selected.
    Click("Delete");
    Click("DeletePlayerOk");
    EXPECT_EQ(TopForm(), "formPlayers");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ana", "Cy"}));
    // Ana was active at index 0. After the delete two names are left, and the active index moves
    // to 1, which is Cy.
    EXPECT_EQ(Save().ActivePlayerIndex, 1) << "the last profile becomes the active one";
    EXPECT_EQ(MainMenu_Players::instance->SelectedIndex, 1);
    // SavedNames flushes the writer first, so a save that was merely waiting would show up here.
    EXPECT_EQ(SavedNames(world->GetPlatform(), folder.Path()), (std::vector<std::string>{"Ana", "Bo", "Cy"}))
        << "the delete itself writes nothing";
    // The file is read only after both clicks, so the test requires a save by then without fixing
    // which of the two makes it.
    Click("Ok");
    Click("Play");
    world->Frames(2);
    EXPECT_EQ(SavedNames(world->GetPlatform(), folder.Path()), (std::vector<std::string>{"Ana", "Cy"}));
}

TEST_F(MainMenuTest, OkMakesThePickedProfileActive) {
    Open({"Ana", "Bo"});
    Click("ChangePlayer");
    Click("Player2");
    Click("Ok");
    EXPECT_EQ(Save().ActivePlayerIndex, 1);
    world->Frames(2);
    EXPECT_EQ(MainMenu::instance->edWelcome->Text(), FormatName(Text("welcome"), "Bo"));
}

// The name looks like a colour tag and ends in a bare bracket. If its tags were read as markup,
// the plain text would lose them and the search for the full name would fail.
TEST_F(MainMenuTest, ANameWithMarkupShowsAsTyped) {
    const std::string name = "<color=red>Eve</color> >";
    Open({name});
    world->Frames(2);
    const std::string welcome = MainMenu::instance->edWelcome->Parsed().PlainText();
    EXPECT_NE(welcome.find(name), std::string::npos) << welcome;
    Click("ChangePlayer");
    const Label* slot = MainMenu_Players::instance->Slot(1)->Children().front()->GetComponent<Label>();
    // The slot puts one space on each side of the name.
    EXPECT_EQ(slot->Parsed().PlainText(), " " + name + " ");
}

}  // namespace
}  // namespace mw::test

namespace mw::test {
namespace {

// The texts a name goes into fit their boxes in every language with the longest, widest name.
TEST_F(MainMenuTest, TheLongestNameFitsEveryTextItIsShownInEveryLanguage) {
    const std::string name(interfaceCreatePlayer::kNameLimit, 'W');
    // The second profile is needed because Delete can't be used with only one.
    Open({name, "Bo"});
    Click("ChangePlayer");
    Click("Delete");
    MainMenu* menu = MainMenu::instance;
    menu->ErrorMessage()->SetText(FormatName(Text("alreadyexists"), name));
    TextInput* field = CreateForm()->edName;
    field->SetText(name);
    field->ActivateInputField();
    Localization& texts = world->GetPlatform().GetLocalization();
    for (const std::string& language : texts.Languages()) {
        ASSERT_TRUE(texts.SetCurrentLanguage(language));
        texts.Refresh();
        // The question and the error are put together from a term and the name, so both are made
        // again after each change of language. Otherwise the loop would measure the texts of the
        // language before.
        MainMenu_Players::instance->Delete();
        menu->ErrorMessage()->SetText(FormatName(Text("alreadyexists"), name));
        world->Frames(2);
        const Label* slot = MainMenu_Players::instance->Slot(1)->Children().front()->GetComponent<Label>();
        for (const Label* label : std::vector<const Label*>{menu->edWelcome, menu->ErrorMessage(),
                                                            MainMenu_Players::instance->deleteplayertext,
                                                            slot, field->textComponent}) {
            const Vec2 box = label->gameObject()->GetComponent<UIRect>()->Size();
            // An estimate from the line count: two lines of size 30 at a spacing of 1.2 take 72,
            // which must not exceed the height of the box.
            const float height =
                static_cast<float>(label->LineCount()) * label->fontSize * label->lineSpacing;
            EXPECT_LE(label->WidestLine(), box.x) << language << ": " << label->Text();
            // A wrapping label is held to the height of its box, any other to a single line. An
            // unwrapped label with two lines compares 2 with 1 and fails.
            EXPECT_LE(label->wordWrap ? height : static_cast<float>(label->LineCount()),
                      label->wordWrap ? box.y : 1.f)
                << language << ": " << label->Text();
        }
    }
}

}  // namespace
}  // namespace mw::test
