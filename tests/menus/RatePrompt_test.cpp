// The rating prompt over many starts of the game, each a fresh run on the same save folder.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "app/Dialog.h"
#include "app/GameWorld.h"
#include "menus/Credits.h"
#include "menus/RateControl.h"
#include "platform/Files.h"
#include "platform/TempFolder.h"

namespace mw::test {
namespace {

using testing_support::TempFolder;

enum class Answer { Later, NoThanks, RateNow };

bool RateFormOnTop() {
    const Dialog* top = Dialogs::Top();
    return top && top->Name() == "formRate";
}

struct RateCase {
    const char* name;
    std::map<int, Answer> answers;  // the answer given at a start the form came on (default: Later)
    std::vector<int> shown;         // the starts the form comes on, of twelve
};

void PrintTo(const RateCase& c, std::ostream* os) {
    *os << c.name;
}

class RateSequence : public testing::TestWithParam<RateCase> {};

// A player with a profile: the menu then asks for no name first.
void WriteProfile(const std::string& folder) {
    ASSERT_TRUE(Files::Write(Files::Join(folder, "save.sav"),
                             R"({"playerList":[{"SaveData":{"Name":"Ana"}}],"ActivePlayerIndex":0})"));
}

TEST_P(RateSequence, OverTwelveStarts) {
    TempFolder folder;
    WriteProfile(folder.Path());
    std::vector<int> shown;
    for (int start = 1; start <= 12; ++start) {
        GameWorld world(folder.Path());
        world.GetPlatform().GetPrefs().SetInt("TermsPrivacyAccepted", 1);
        world.Start("mainmenu");
        world.Seconds(4);  // past the menu's entrance, which blocks input for 2 s
        if (!RateFormOnTop()) continue;
        shown.push_back(start);
        formRate* form = RateControl::instance->formRate;
        const auto it = GetParam().answers.find(start);
        switch (it == GetParam().answers.end() ? Answer::Later : it->second) {
            case Answer::Later:
                form->RemindLater();
                break;
            case Answer::NoThanks:
                form->NoThanks();
                break;
            case Answer::RateNow:
                form->RateNow();
                break;
        }
        // Answered: not again in this run, however long it goes on.
        world.Seconds(3);
        EXPECT_FALSE(RateFormOnTop()) << "start " << start;
    }
    EXPECT_EQ(shown, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RateSequence,
    testing::Values(RateCase{"AlwaysLater", {}, {3, 11}},
                    // Declining records no version, so the next start may ask again when the count is due.
                    RateCase{"NoThanksLastsOneStart", {{3, Answer::NoThanks}}, {3, 11}},
                    RateCase{"RatedThisVersion", {{3, Answer::RateNow}}, {3}},
                    RateCase{"RatedOnTheSecondAsking", {{11, Answer::RateNow}}, {3, 11}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(RatePrompt, ARatingOfAnOlderVersionCountsAgain) {
    TempFolder folder;
    WriteProfile(folder.Path());
    GameWorld world(folder.Path());
    Prefs& prefs = world.GetPlatform().GetPrefs();
    prefs.SetInt("TermsPrivacyAccepted", 1);
    prefs.SetInt("DontAsk", 1);
    prefs.SetInt("ShowCount", 1);
    prefs.SetInt("StartCount", 7);
    prefs.SetString("LastVersionRated", "0.0.1");
    world.Start("mainmenu");
    world.Seconds(4);  // past the menu's entrance, which blocks input for 2 s
    EXPECT_TRUE(RateFormOnTop());
}

TEST(RatePrompt, WaitsForTheInputBlockAndForASceneItDoesNotIgnore) {
    TempFolder folder;
    WriteProfile(folder.Path());
    GameWorld world(folder.Path());
    Prefs& prefs = world.GetPlatform().GetPrefs();
    prefs.SetInt("TermsPrivacyAccepted", 1);
    prefs.SetInt("StartCount", 2);  // this start is the third
    world.Start("credits");
    world.Seconds(3);
    EXPECT_FALSE(RateFormOnTop()) << "the credits are never interrupted";
    Credits::Completed();
    ASSERT_TRUE(world.RunUntilScene("mainmenu"));
    Main::main()->SetBlockedUITickCount(4.f);
    world.Seconds(4);  // past the menu's entrance, which blocks input for 2 s
    EXPECT_FALSE(RateFormOnTop()) << "shown while the input is blocked";
    world.Seconds(3);
    EXPECT_TRUE(RateFormOnTop());
}

}  // namespace
}  // namespace mw::test
