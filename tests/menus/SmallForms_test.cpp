// The small forms around the menu: the error message, the terms and privacy readers and links, and
// the credits' way back.
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <string>

#include "app/Dialog.h"
#include "app/GameWorld.h"
#include "menus/Credits.h"
#include "menus/SmallForms.h"
#include "menus/formError.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "platform/TempFolder.h"
#include "platform/ui/UIRect.h"

namespace mw::test {
namespace {

using testing_support::TempFolder;

// Looks through all open dialogs, not just the top one, so a form opened twice would give 2.
int OpenCount(const std::string& name) {
    return static_cast<int>(std::count_if(Dialogs::Modals.begin(), Dialogs::Modals.end(),
                                          [&](const Dialog* d) { return d->Name() == name; }));
}

class OnTheMenu : public testing::Test {
  protected:
    void SetUp() override {
        // Set before Start, so the value is in place when the menu comes up.
        world_.GetPlatform().GetPrefs().SetInt("TermsPrivacyAccepted", 1);
        world_.Start("mainmenu");
        world_.Frames(2);
    }
    std::string Text(const std::string& term) { return world_.GetPlatform().GetLocalization().Text(term); }

    // The order matters: the world's initializer uses the folder's path, and the folder must
    // outlast the world.
    TempFolder folder_;
    GameWorld world_{folder_.Path()};
};

// The second Show comes while the first error is still open. It must change the text of that form
// and not stack another, so the count stays at 1.
TEST_F(OnTheMenu, ASecondErrorReplacesTheTextOfTheOpenForm) {
    formError* error = formError::instance;
    ASSERT_NE(error, nullptr);
    error->Show("playernameblank");
    world_.Seconds(0.5);
    error->Show("alreadyexists");
    world_.Frames(1);
    EXPECT_EQ(OpenCount("formError"), 1);
    EXPECT_EQ(error->message->Text(), Text("alreadyexists"));
    // Not a term: shown as given.
    error->Show("The save folder is full");
    EXPECT_EQ(error->message->Text(), "The save folder is full");
    error->CloseError();
    // The form is given half a second to close before it must be gone from the open dialogs.
    world_.Seconds(0.5);
    EXPECT_EQ(OpenCount("formError"), 0);
}

struct FormPageCase {
    const char* name;
    std::string privacyUrl;  // the build's setting
    std::string opened;      // what the browser is given ("" nothing)
    bool readerShown;
};
void PrintTo(const FormPageCase& c, std::ostream* os) {
    *os << c.name;
}

class PrivacyPage : public OnTheMenu, public testing::WithParamInterface<FormPageCase> {};

TEST_P(PrivacyPage, OpensOnlyAnHttpsPageOfTheBuildElseItsReader) {
    // Changed on the running game, after the menu has started, so Privacy has to read the setting
    // at the time of the call.
    Main::main()->Config.PrivacyUrl = GetParam().privacyUrl;
    LogCapture log;
    Main::main()->formExtras->gameObject()->GetComponent<formExtras>()->Privacy();
    world_.Frames(1);
    EXPECT_EQ(world_.GetPlatform().LastOpenedUrl(), GetParam().opened);
    EXPECT_EQ(OpenCount("formPrivacy"), GetParam().readerShown ? 1 : 0);
    // Refused means that neither the browser nor the reader was used. An empty setting opens
    // nothing but shows the reader, so it is not refused; the plain http address does neither, so
    // it is.
    const bool refused = GetParam().opened.empty() && !GetParam().readerShown;
    EXPECT_EQ(log.Contains("refused"), refused) << "a refused link is logged, an allowed one is not";
}

INSTANTIATE_TEST_SUITE_P(Cases, PrivacyPage,
                         testing::Values(FormPageCase{"NoPageOfItsOwn", "", "", true},
                                         FormPageCase{"HttpsPage", "https://harrowmere.example/privacy",
                                                      "https://harrowmere.example/privacy", false},
                                         FormPageCase{"PlainHttpRefused", "http://harrowmere.example/privacy",
                                                      "", false},
                                         FormPageCase{"ScriptRefused", "javascript:alert(1)", "", false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(OnTheMenu, TheReadersShowTheGamesOwnTexts) {
    formExtras* extras = Main::main()->formExtras->gameObject()->GetComponent<formExtras>();
    for (Dialog* reader : {extras->privacyReader, extras->termsReader}) {
        const Label* text = reader->gameObject()->Find("Text")->GetComponent<Label>();
        ASSERT_NE(text, nullptr);
        // The label must hold a term the localization knows, not a fixed text.
        EXPECT_TRUE(world_.GetPlatform().GetLocalization().HasTerm(text->Term())) << text->Term();
    }
}

enum class Leave { AtTheEnd, ReleaseAnywhere, BackButton };

struct CreditsCase {
    const char* name;
    std::string backTo;  // the scene that sent the player to the credits ("" the menu)
    Leave leave;
    std::string arrives;
};
void PrintTo(const CreditsCase& c, std::ostream* os) {
    *os << c.name;
}

class CreditsWayBack : public testing::TestWithParam<CreditsCase> {};

// Each case sets the scene to return to, leaves the credits in one way, then runs on to see that
// no second change of scene follows.
TEST_P(CreditsWayBack, LeavesOnceForTheSceneThatAsked) {
    TempFolder folder;
    GameWorld world(folder.Path());
    world.GetPlatform().GetPrefs().SetInt("TermsPrivacyAccepted", 1);
    // A static value, so it has to be set before the scene starts. The check further down that it
    // is empty again also means no case hands its scene on to the next.
    LoadingScreen::NeedBackTo = GetParam().backTo;
    world.Start("credits");
    world.Seconds(1);
    Credits* credits = Credits::instance;
    ASSERT_NE(credits, nullptr);
    // Read while the credits are still there, since the number is needed after their scene is
    // gone. A CreditsTime of 30 gives 32.
    const int timeToEnd = credits->CreditsTime + 2;
    if (GetParam().leave != Leave::AtTheEnd) {
        // A press on the button is a release as well: both ways lead back, and only once.
        const Vec2 at = GetParam().leave == Leave::BackButton
                            ? world.GetEngine().Find("btBack")->GetComponent<UIRect>()->CanvasRect().Center()
                            : Vec2{500, 400};
        Input& input = world.GetEngine().GetInput();
        input.MouseMove(at);
        input.MouseDown(0, at);
        // The frame between press and release lets the game see them as two separate events.
        world.Frames(1);
        input.MouseUp(0, at);
        world.Frames(1);
        EXPECT_TRUE(credits->Leaving());
    } else {
        // One second has already run, so a CreditsTime of 30 makes 31 seconds in all, one short of
        // timeToEnd, and the credits must still be showing.
        world.Seconds(timeToEnd - 2);
        EXPECT_FALSE(credits->Leaving()) << "left before the text was done";
    }
    // The ten added to the time leave room for the scene change itself.
    ASSERT_TRUE(world.RunUntilScene(GetParam().arrives, timeToEnd + 10));
    EXPECT_TRUE(LoadingScreen::NeedBackTo.empty());
    // Past the credits' own end: the timer of the scene left earlier loads nothing more.
    world.Seconds(timeToEnd);
    // NeedBackTo is empty by now, so a second way back would lead to the menu. In the cases that
    // return to the school scene this would show as a wrong scene.
    EXPECT_EQ(world.Scene(), GetParam().arrives);
    EXPECT_FALSE(LoadingScreen::LoadingNow);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CreditsWayBack,
    testing::Values(CreditsCase{"ReleaseToTheMenu", "", Leave::ReleaseAnywhere, "mainmenu"},
                    CreditsCase{"EndToTheMenu", "", Leave::AtTheEnd, "mainmenu"},
                    CreditsCase{"ReleaseBackToTheMap", "school", Leave::ReleaseAnywhere, "school"},
                    CreditsCase{"BackButtonToTheMap", "school", Leave::BackButton, "school"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace mw::test
