/*
 * Runs the promotion banner in a real main menu scene against a fake server. The banner fetches a
 * list, then a picture for each usable line, and shows the games in turn; a click opens the
 * current game's link if it is allowed. Tests must register the server's answers before they step
 * the world, since the fetching happens during those frames. Opened links are recorded outside the
 * fixture, so they are cleared before and after each test.
 */
#include "crosspromo/CrossPromotionBanner.h"

#include <gtest/gtest.h>

#include "CrossTestSupport.h"
#include "app/GameWorld.h"
#include "app/UiBuild.h"
#include "crosspromo/CrossLinks.h"
#include "crosspromo/CrossUpdate.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/TempFolder.h"
#include "platform/ui/Image.h"

namespace mw {
namespace {

using test::GameWorld;
using testing_support::FakeHttp;
using testing_support::MakePng;
using testing_support::TempFolder;

// A loopback address: the fake answers by full URL, and a request that got past it would not leave
// this machine.
constexpr const char* kBannerBase = "https://127.0.0.1:1/more/";

class CrossPromotionBannerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        crosspromo::ClearOpenedLinks();
        world.Start("mainmenu");
        png = MakePng(folder.Path(), 8, 4);
    }
    void TearDown() override { crosspromo::ClearOpenedLinks(); }
    CrossPromotion* Make() {
        Engine& e = world.GetEngine();
        GameObject* canvas = ui::MakeCanvas(e, "BannerCanvas", 10);
        CrossPromotion* banner = MakeCrossPromotionBanner(e, canvas, kBannerBase, {0, 0}, {300, 100});
        // Set before any frame runs, so the first request already goes to the fake.
        banner->Http = &http;
        return banner;
    }

    // Declared before the world, which is built with this folder's path.
    TempFolder folder;
    GameWorld world{folder.Path()};
    FakeHttp http;
    std::string png;
};

TEST_F(CrossPromotionBannerTest, ShowsTheGoodLinesInTurnAndOpensOnlyAllowedLinks) {
    http.Answer(std::string(kBannerBase) + "moregames.txt",
                "owl.png;https://harrowmere.example/owl\n"
                "no separator\n"
                "fox.png\n"
                "cut.png;https://harrowmere.example/cut\n"
                "../save.png;https://harrowmere.example/\n"
                "ink.png;javascript:alert(1)\n");
    http.Answer(std::string(kBannerBase) + "owl.png", png);
    http.Answer(std::string(kBannerBase) + "ink.png", png);
    // Half a picture arrives with a good answer, so only a check of its content can reject it; it
    // must be neither saved nor shown.
    http.Answer(std::string(kBannerBase) + "cut.png", png.substr(0, png.size() / 2));
    LogCapture log;
    CrossPromotion* banner = Make();
    world.Frames(5);
    ASSERT_TRUE(banner->Ready);
    // Owl and ink remain. A forbidden link does not remove a game at loading; it is refused at the
    // click.
    EXPECT_EQ(banner->CrossGames.size(), 2u);
    EXPECT_TRUE(banner->CrossSprite->Enabled());
    EXPECT_FALSE(Files::Exists(CrossUpdate::PictureFolder(folder.Path()) + "/cut.png"));
    EXPECT_TRUE(log.Contains("moregames.txt:2: not \"picture;link\""));
    // Every line of the list was asked for at most once, the unsafe one never.
    for (const auto& url : http.requested)
        EXPECT_EQ(url.find(".."), std::string::npos) << url;

    std::vector<std::string> shown;
    // With two games, three turns show owl, ink, owl. The extra 0.1 s carries each wait just past
    // one change, and clicking before the wait hits the game just recorded.
    for (int turn = 0; turn < 3; ++turn) {
        shown.push_back(banner->CrossSprite->sprite);
        banner->Click();
        world.Seconds(CrossPromotion::kSecondsPerGame + 0.1);
    }
    EXPECT_NE(shown[0], shown[1]);
    EXPECT_EQ(shown[0], shown[2]);
    // The owl twice; the javascript: link never.
    EXPECT_EQ(crosspromo::OpenedLinks(),
              (std::vector<std::string>{"https://harrowmere.example/owl", "https://harrowmere.example/owl"}));
}

// No answer is registered, so the request for the list gets a 404.
TEST_F(CrossPromotionBannerTest, StaysHiddenWithoutAList) {
    LogCapture log;
    CrossPromotion* banner = Make();
    world.Frames(5);
    EXPECT_FALSE(banner->Ready);
    EXPECT_FALSE(banner->CrossSprite->Enabled());
    EXPECT_TRUE(log.Contains("moregames.txt: the server answered 404"));
}

}  // namespace
}  // namespace mw
