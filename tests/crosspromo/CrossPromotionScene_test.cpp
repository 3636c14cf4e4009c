/*
 * Drives the cross-promotion scene from start to opened link, with either the shipped catalogue or
 * one written to the save folder as if downloaded. A downloaded one needs both its file and the
 * preference that marks the update complete, so tests call Downloaded before Open. They then
 * select icons, press buttons and read the outcome from the scene dump. The last test covers the
 * pop-up that other screens ask for. The list of opened links outlives a world, so the fixture
 * clears it around each test.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/Dialogs.h"
#include "app/GameWorld.h"
#include "crosspromo/CrossLinks.h"
#include "crosspromo/CrossPromoteGame.h"
#include "crosspromo/CrossPromotionScreen.h"
#include "crosspromo/CrossUpdate.h"
#include "headless/SceneDump.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/TempFolder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"

namespace mw {
namespace {

using test::GameWorld;
using testing_support::TempFolder;

// Builds one catalogue entry with a single platform. The texts go into the JSON unescaped, so they
// must hold no quotes or backslashes. The picture name comes from the length of the game's name:
// "Ink" gives "a3", while "Quill" and "Plain" share "a5".
std::string Game(const std::string& name, bool isNew, int publisher, const std::string& link,
                 bool free = true) {
    return R"({"Name":")" + name + R"(","AvatarImageName":"a)" + std::to_string(name.size()) + R"(","New":)" +
           (isNew ? "true" : "false") + R"(,"Platforms":[{"GamePlatform":)" + std::to_string(publisher) +
           R"(,"Link":")" + link + R"(","Free":)" + (free ? "true" : "false") + "}]}";
}

class CrossPromotionSceneTest : public ::testing::Test {
  protected:
    void SetUp() override { crosspromo::ClearOpenedLinks(); }
    void TearDown() override { crosspromo::ClearOpenedLinks(); }

    // A downloaded catalogue the last update completed.
    void Downloaded(const std::vector<std::string>& games) {
        std::string text = R"({"Games":[)";
        for (std::size_t i = 0; i < games.size(); ++i)
            text += (i ? "," : "") + games[i];
        const std::string dir = CrossUpdate::Folder(folder.Path());
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(Files::CreateFolder(dir));
        ASSERT_TRUE(Files::Write(dir + "/games.txt", text + "]}"));
        world.GetPlatform().GetPrefs().SetInt(CrossUpdate::kUpdatedKey, 1);
    }
    // Each call starts the scene again, so a reference from an earlier call must not be used
    // afterwards.
    crosspromotion_games& Open() {
        world.Start("crosspromotion");
        world.Frames(2);
        EXPECT_NE(crosspromotion_games::instance, nullptr);
        return *crosspromotion_games::instance;
    }
    // Built anew at each call, because the opened links change with every click; an older dump
    // does not follow.
    nlohmann::ordered_json Dump() {
        nlohmann::ordered_json d;
        AddSceneFields(world.GetEngine(), d);
        return d;
    }
    // Null means that no button of this name can be pressed now, so the result also serves as a
    // test of what is offered.
    Button* Pressable(const std::string& name) {
        for (const auto& p : PressableButtons(world.GetEngine()))
            if (p.name == name) return p.button;
        return nullptr;
    }

    TempFolder folder;
    GameWorld world{folder.Path()};
};

TEST_F(CrossPromotionSceneTest, ShippedCatalogueListsNewGamesFirstAndOffersTheRightButton) {
    crosspromotion_games& list = Open();
    const auto dump = Dump();
    EXPECT_EQ(dump["source"], "shipped");
    const std::vector<std::string> icons = dump["icons"];
    ASSERT_EQ(icons.size(), 5u);
    // The two new ones lead, in either order.
    EXPECT_EQ(
        std::count_if(icons.begin(), icons.begin() + 2,
                      [](const std::string& n) { return n == "Lanternfall" || n == "Starglass Garden"; }),
        2);
    struct Row {
        const char* game;
        const char* button;
    };
    for (const Row& r :
         {Row{"Moonwick", "PlayNow"}, Row{"Owlpost Express", "MoreInfo"}, Row{"Lanternfall", "PlayFree"}}) {
        // The icon is looked up by name because its place is not fixed, and Select takes that
        // place.
        const auto at = std::find(icons.begin(), icons.end(), r.game) - icons.begin();
        list.Select(static_cast<int>(at));
        std::vector<std::string> shown;
        for (const char* b : {"PlayNow", "MoreInfo", "PlayFree"})
            if (Pressable(b)) shown.push_back(b);
        // Comparing the whole list proves that the other two buttons are not offered.
        EXPECT_EQ(shown, std::vector<std::string>{r.button}) << r.game;
        EXPECT_FALSE(list.Banner->sprite.empty()) << r.game;
    }
    // Relies on Lanternfall being the last row above: it is still selected, so this opens its
    // link.
    Pressable("PlayFree")->Click();
    EXPECT_EQ(Dump()["opened"],
              nlohmann::ordered_json::array({"https://harrowmere.example/games/lanternfall"}));
}

TEST_F(CrossPromotionSceneTest, DownloadedCatalogueOpensOnlyAllowedLinksAndHidesOtherChannels) {
    // The three entries with publisher 8 stay and the one with 13 goes. That one is also marked
    // new, so if it were kept it could take the first place from Ink.
    Downloaded({Game("Quill", false, 8, "javascript:alert(1)"),
                Game("Ink", true, 8, "https://harrowmere.example/ink"),
                Game("Elsewhere", true, 13, "https://harrowmere.example/e"),
                Game("Plain", false, 8, "http://harrowmere.example/plain")});
    LogCapture log;
    crosspromotion_games& list = Open();
    EXPECT_EQ(Dump()["source"], "downloaded");
    // The game of another channel is left out; the new one leads.
    std::vector<std::string> icons = list.IconNames();
    ASSERT_EQ(icons.size(), 3u);
    EXPECT_EQ(icons[0], "Ink");
    // Only the new game's place is certain; the rest are sorted before comparing.
    std::sort(icons.begin() + 1, icons.end());
    EXPECT_EQ(icons, (std::vector<std::string>{"Ink", "Plain", "Quill"}));
    for (int i = 0; i < 3; ++i) {
        list.Select(i);
        list.PlayItFree();
    }
    EXPECT_EQ(Dump()["opened"], nlohmann::ordered_json::array({"https://harrowmere.example/ink"}));
    // One warning each for the javascript: and the plain http link. The capture began before the
    // scene opened, so loading itself warned of nothing.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

TEST_F(CrossPromotionSceneTest, IconAreaGrowsPastSixIcons) {
    // One count on each side of six. The second pass overwrites the file and starts the scene
    // again, so its 8 icons replace the 3.
    for (int count : {3, 8}) {
        std::vector<std::string> games;
        for (int i = 0; i < count; ++i)
            games.push_back(Game("G" + std::to_string(i), false, 8, "https://harrowmere.example/"));
        Downloaded(games);
        crosspromotion_games& list = Open();
        EXPECT_EQ(list.GamesArea->GetComponent<UIRect>()->sizeDelta.x, count == 3 ? 946.f : 1440.f) << count;
    }
}

TEST_F(CrossPromotionSceneTest, BrokenDownloadFallsBackToTheShippedOne) {
    // Called first for the folder and the completed mark; the next line then replaces its valid,
    // empty catalogue with one cut short.
    Downloaded({});
    ASSERT_TRUE(Files::Write(CrossUpdate::Folder(folder.Path()) + "/games.txt", "{\"Games\":"));
    LogCapture log;
    Open();
    EXPECT_EQ(Dump()["source"], "shipped");
    // The mark set by Downloaded is taken back, so the broken file no longer counts as a completed
    // update.
    EXPECT_EQ(world.GetPlatform().GetPrefs().GetInt(CrossUpdate::kUpdatedKey), 0);
    EXPECT_TRUE(log.Contains("games.txt: parse error"));
}

// Stands outside the fixture because its world needs an empty assets folder, which leaves neither
// a shipped nor a downloaded catalogue.
TEST(CrossPromotionSceneNoCatalogueTest, GoesOnToTheMenu) {
    TempFolder folder, assets;
    GameWorld world(folder.Path(), assets.Path());
    world.Start("crosspromotion");
    EXPECT_TRUE(world.RunUntilScene("mainmenu"));
}

TEST_F(CrossPromotionSceneTest, PopUpComesAtTheFirstCallAndEveryFifth) {
    world.Start("mainmenu");
    world.Frames(2);
    Main::main()->EnsurePlayer();
    std::vector<bool> shown;
    for (int call = 0; call < 11; ++call) {
        shown.push_back(CrossPromoteGame::CheckCrossGame());
        // Closes the pop-up a call may have opened, so that each call starts without a dialog on
        // screen.
        Dialogs::CloseModals();
    }
    // Shown at calls 0, 5 and 10: four silent calls lie between two pop-ups, and eleven calls are
    // the fewest that show the interval twice.
    EXPECT_EQ(shown,
              (std::vector<bool>{true, false, false, false, false, true, false, false, false, false, true}));
}

}  // namespace
}  // namespace mw
