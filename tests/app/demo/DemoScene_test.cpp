// The demo scene headless: pointer clicks reach its pieces and button, with tweens, sounds and texts.
#include "app/demo/DemoScene.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/demo/DemoPiece.h"
#include "platform/Label.h"
#include "platform/Platform.h"
#include "platform/TempFolder.h"

namespace mw {
namespace {

class DemoSceneTest : public testing::Test {
  protected:
    DemoSceneTest() : platform(Settings(folder.Path())) {
        platform.GetLocalization().SetCurrentLanguage("English");
        RegisterDemoScene(platform.GetEngine());
        platform.GetEngine().Scenes().Load("demo");
        Frames(90);  // past the tokens' entrance
        platform.GetAudio().TakePlayedNames();
    }
    static PlatformSettings Settings(const std::string& saveDir) {
        PlatformSettings s;
        s.headless = true;
        s.seed = 3;
        s.saveDir = saveDir;
        s.assetsDir = MOONWICK_SOURCE_ASSETS;
        return s;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            platform.Step(1.0 / 60.0);
    }
    void Click(Vec2 p) {
        platform.GetEngine().GetInput().MouseDown(0, p);
        platform.GetEngine().GetInput().MouseUp(0, p);
        Frames(2);
    }
    bool Played(const std::string& name) {
        const std::vector<std::string> names = platform.GetAudio().TakePlayedNames();
        return std::find(names.begin(), names.end(), name) != names.end();
    }

    testing_support::TempFolder folder;
    Platform platform;
};

TEST_F(DemoSceneTest, ClickedTokenBouncesWithItsSound) {
    // The token of cell (1, 1): the board's centre is at canvas (700, 400), cells are 75 apart.
    Click({700 - 2.5f * 75, 400 + 2 * 75});
    EXPECT_TRUE(Played("sfx_match"));
    GameObject* token = platform.GetEngine().Find("Token 1_1");
    ASSERT_NE(token, nullptr);
    EXPECT_EQ(token->GetComponent<DemoPiece>()->Bounces(), 1);
    EXPECT_GT(token->localScale.x, 1.f);
    Frames(30);
    EXPECT_FLOAT_EQ(token->localScale.x, 1.f);  // back at rest
}

TEST_F(DemoSceneTest, SpellButtonPlaysItsSoundAndSwitchesTheLanguage) {
    Label* greeting = platform.GetEngine().Find("Greeting")->GetComponent<Label>();
    EXPECT_EQ(greeting->Text(), "Good evening, apprentice!");
    Click({1024 - 160, 58});
    EXPECT_TRUE(Played("sfx_button"));
    Localization& loc = platform.GetLocalization();
    EXPECT_NE(loc.CurrentLanguage(), "English");
    EXPECT_EQ(greeting->Text(), loc.Text("demo_greeting"));
    // The sparkle text types itself: part of it shows a few frames in.
    Label* sparkles = platform.GetEngine().Find("Sparkles")->GetComponent<Label>();
    Frames(6);
    EXPECT_GT(sparkles->maxVisibleCharacters, 0);
    EXPECT_LT(sparkles->maxVisibleCharacters, sparkles->CharacterCount());
}

}  // namespace
}  // namespace mw
