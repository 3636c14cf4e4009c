// Scene changes through the loading scene, the launch scene's terms and counter, the logo scene, and
// the level scene wired to the controller.
#include <gtest/gtest.h>

#include <vector>

#include "GameWorld.h"
#include "app/Loading.h"
#include "app/PreLoading.h"
#include "app/PublisherSplash.h"
#include "board/Board.h"
#include "board/HintArrow.h"
#include "level/LevelScreenLayout.h"
#include "menus/MainMenu.h"
#include "menus/formTermsPrivacy.h"
#include "platform/Camera.h"
#include "platform/Files.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "platform/RecorderAudioBackend.h"
#include "platform/TempFolder.h"
#include "platform/ui/Image.h"

namespace mw::test {
namespace {

using testing_support::TempFolder;

// Samples the bar after each frame of a change from the map to the menu, then checks how the
// values rise and that the input is given back.
TEST(SceneFlow, TheBarFillsInStepsOfAHundredthAndTheNewSceneIsRevealedWithInputFree) {
    TempFolder folder;
    GameWorld world(folder.Path());
    world.Start("school");
    world.Frames(2);
    LoadingScreen::LoadLevel("mainmenu", true);
    Main* main = Main::main();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->IsUiBlocked());
    EXPECT_TRUE(LoadingScreen::LoadingNow);
    std::vector<float> fills;
    // Gives up after 600 frames, so a load that never ends fails the assertion below instead of
    // hanging the test.
    for (int i = 0; i < 60 * 10 && LoadingScreen::LoadingNow; ++i) {
        world.Frames(1);
        const float fill = main->Loading->FillBar->fillAmount;
        // Only changes are kept. Frames in which the bar stands still add nothing, so each entry
        // must be strictly larger than the one before.
        if (fills.empty() || fill != fills.back()) fills.push_back(fill);
    }
    ASSERT_FALSE(LoadingScreen::LoadingNow);
    // The background load is ready after a few frames, yet the bar still climbs a hundredth at a time.
    ASSERT_GE(fills.size(), 90u);
    float top = 0.f;
    for (size_t i = 1; i < fills.size(); ++i) {
        if (fills[i] == 0.f) break;  // reset when the scene is revealed
        EXPECT_GT(fills[i], fills[i - 1]);
        // Two steps in one frame are allowed, 0.0202 at most. A bar that jumped to the real
        // progress of the load would exceed this.
        EXPECT_LE(fills[i] - fills[i - 1], 0.0101f * 2);
        top = fills[i];
    }
    // The last value before the reset: the bar has to be full before the scene is shown.
    EXPECT_GE(top, 0.999f);
    world.Frames(1);
    EXPECT_EQ(world.Scene(), "mainmenu");
    // The menu holds the input for its own entrance; the change leaves nothing longer behind.
    EXPECT_LE(main->BlockedUITickCount, MainMenu::kEntranceBlock);
    // A little longer than the entrance, so the block has surely run out when it is checked.
    world.Seconds(MainMenu::kEntranceBlock + 0.05);
    EXPECT_FALSE(main->IsUiBlocked());
    EXPECT_TRUE(Dialogs::Modals.empty());
}

// Each scene change goes through the loading screen's "Night"; the map and a level then play their
// own, looping, and a tune already playing is not started again.
TEST(SceneFlow, TheMusicFollowsTheScenes) {
    TempFolder folder;
    GameWorld world(folder.Path());
    world.Start("mainmenu");
    world.Frames(2);
    // The downcast is unchecked, so the platform that GameWorld builds must use the recording
    // backend.
    auto& recorder = static_cast<RecorderAudioBackend&>(world.GetPlatform().GetAudio().Backend());
    // One scene change: where it leads, the playlist current afterwards, and the music it starts.
    struct Step {
        const char* scene;
        const char* playlist;
        std::vector<std::string> started;  // the pieces started on the way, in order
    };
    // The steps form one chain, each beginning where the last one ended, so their order matters.
    // The second starts nothing because the first left "Night" playing; going to the level starts
    // "night_menu" for the loading screen and then "night_play".
    const Step steps[] = {
        {"mainmenu", "Night", {"night_menu"}},
        {"mainmenu", "Night", {}},  // the menu again: the tune carries on through the loading screen
        {"school", "NightMap", {"night_map"}},
        {"level", "NightBoard", {"night_menu", "night_play"}},
        {"school", "NightMap", {"night_menu", "night_map"}},
    };
    // Drops what was recorded while the world started, so the first step sees only its own pieces.
    recorder.TakePlayed();
    for (const Step& step : steps) {
        LoadingScreen::LoadLevel(step.scene, true);
        ASSERT_TRUE(world.RunUntilScene(step.scene, 20)) << step.scene;
        world.Frames(2);
        std::vector<std::string> started;
        for (const PlayedSound& p : recorder.TakePlayed())
            if (p.music) started.push_back(p.name);
        EXPECT_EQ(started, step.started) << step.scene;
        EXPECT_EQ(world.GetPlatform().GetAudio().CurrentPlaylist(), step.playlist) << step.scene;
        EXPECT_TRUE(recorder.MusicLoops()) << step.scene;
    }
    // A scene's tune comes in over a second, under the music volume of the options.
    Main::main()->SetMusicVolume(0.5f);
    // Just over the one second of the fade-in, so the volume has reached the 0.5 set in the
    // options.
    world.Seconds(1.1);
    EXPECT_FLOAT_EQ(recorder.MusicVolume(), 0.5f);
}

// A scene name nobody registered must not leave the loading screen up: the error is logged, the
// menu is loaded instead, and the input block is no longer than the menu's own.
TEST(SceneFlow, ASceneThatCannotLoadEndsOnTheMenuWithInputFree) {
    TempFolder folder;
    GameWorld world(folder.Path());
    world.Start("school");
    world.Frames(2);
    LogCapture log;
    LoadingScreen::LoadLevel("no-such-scene", true);
    ASSERT_TRUE(world.RunUntilScene("mainmenu", 20));
    EXPECT_TRUE(log.Contains("\"no-such-scene\" cannot be loaded"));
    world.Frames(1);
    EXPECT_LE(Main::main()->BlockedUITickCount, MainMenu::kEntranceBlock);
    world.Seconds(MainMenu::kEntranceBlock + 0.05);
    EXPECT_FALSE(Main::main()->IsUiBlocked());
    EXPECT_FALSE(LoadingScreen::LoadingNow);
}

TEST(SceneFlow, ALevelThatCannotBePlayedEndsOnTheMenu) {
    TempFolder folder;
    TempFolder assets;
    // The shipped assets with a broken first level.
    const std::string levels = Files::Join(assets.Path(), "levels");
    ASSERT_TRUE(Files::CreateFolder(levels));
    // The text is not valid JSON, so the level scene starts without a level it could build a board
    // from.
    ASSERT_TRUE(Files::Write(Files::Join(levels, "001.txt"), "{ not a level"));
    PlatformSettings s = GameWorld::Settings(folder.Path());
    // Main and the loading state are reached through statics, and this test builds its Platform by
    // hand to choose the assets folder. They are therefore reset here and again at the end, so no
    // state passes between tests.
    GameWorld::ResetStatics();
    s.assetsDir = assets.Path();
    Platform platform(s);
    RegisterGameScenes(platform.GetEngine());
    LogCapture log;
    platform.GetEngine().Scenes().Load("level");
    bool menu = false;
    // At most 1200 steps of a sixtieth, twenty seconds of game time.
    for (int i = 0; i < 60 * 20 && !menu; ++i) {
        platform.Step(1.0 / 60.0);
        // Both must hold: the menu is the current scene and the loading screen has finished.
        menu = !LoadingScreen::LoadingNow && platform.GetEngine().Scenes().Current() == "mainmenu";
    }
    EXPECT_TRUE(menu);
    EXPECT_TRUE(log.Contains("The level scene has no board"));
    platform.Step(1.0 / 60.0);
    EXPECT_LE(Main::main()->BlockedUITickCount, MainMenu::kEntranceBlock);
    // The cast drops a fraction of a frame, so three more steps make sure that the whole block has
    // run out.
    for (int i = 0; i < static_cast<int>(MainMenu::kEntranceBlock * 60) + 3; ++i)
        platform.Step(1.0 / 60.0);
    EXPECT_FALSE(Main::main()->IsUiBlocked());
    GameWorld::ResetStatics();
}

TEST(LaunchScene, TheTermsAreAskedOnceAndAcceptingThemWritesThePreferenceFirst) {
    TempFolder folder;
    {
        // The first world is destroyed at the end of its block. The second start shares only the
        // folder with it, so it can know of the acceptance from disk alone.
        GameWorld world(folder.Path());
        world.Start("preloading");
        world.Frames(2);
        auto* pre = world.GetEngine().FindComponents<PreLoading>().front();
        ASSERT_TRUE(pre->formTermsPrivacy->ActiveSelf());
        // While the form is open the launch scene must not start loading anything.
        EXPECT_FALSE(LoadingScreen::LoadingNow);
        pre->formTermsPrivacy->GetComponent<formTermsPrivacy>()->Close();
        // Checked right after Close and before another frame runs: the preference must be set
        // before the scene changes.
        EXPECT_EQ(world.GetPlatform().GetPrefs().GetInt("TermsPrivacyAccepted"), 1);
        ASSERT_TRUE(world.RunUntilScene("mainmenu"));
    }
    {
        GameWorld world(folder.Path());
        world.Start("preloading");
        world.Frames(2);
        auto* pre = world.GetEngine().FindComponents<PreLoading>().front();
        EXPECT_FALSE(pre->formTermsPrivacy->ActiveSelf());
        // With the terms already accepted, the change to the menu begins without any input.
        EXPECT_TRUE(LoadingScreen::LoadingNow);
        EXPECT_EQ(LoadingScreen::LevelToLoad, "mainmenu");
    }
}

struct StartsCase {
    const char* name;
    Publisher publisher;
    // Entry 0 is the first start. Its length also sets how many starts the test makes.
    std::vector<const char*> scenes;  // where each start leads
};

class CrossPromotionCounter : public testing::TestWithParam<StartsCase> {};

void PrintTo(const StartsCase& c, std::ostream* os) {
    *os << c.name;
}

// Each pass is one start of the game on the same folder, so the count of starts is carried over
// only by the saved preferences.
TEST_P(CrossPromotionCounter, DecidesEachStart) {
    TempFolder folder;
    for (size_t start = 0; start < GetParam().scenes.size(); ++start) {
        GameWorld world(folder.Path());
        // Otherwise the terms form would hold the launch scene and no destination would be chosen.
        world.GetPlatform().GetPrefs().SetInt("TermsPrivacyAccepted", 1);
        // Main is made before the scene starts, so the publisher is already set when the launch
        // scene reads it.
        Main* main = Main::Create(world.GetEngine());
        main->Config.Publisher = GetParam().publisher;
        world.Start("preloading");
        world.Frames(2);
        EXPECT_EQ(LoadingScreen::LevelToLoad, GetParam().scenes[start]) << "start " << start + 1;
        // Written out by hand before the world goes away, so the next pass finds the updated
        // counter.
        world.GetPlatform().GetPrefs().Save();
    }
}

// On the phone store the second and the sixth of the six starts lead to the promotion, four starts
// apart; on the desktop none does.
INSTANTIATE_TEST_SUITE_P(Cases, CrossPromotionCounter,
                         testing::Values(StartsCase{"PhoneStore",
                                                    Publisher::GoogleAndroidFree,
                                                    {"mainmenu", "crosspromotion", "mainmenu", "mainmenu",
                                                     "mainmenu", "crosspromotion"}},
                                         StartsCase{"Desktop",
                                                    Publisher::Harrowmere,
                                                    {"mainmenu", "mainmenu", "mainmenu", "mainmenu",
                                                     "mainmenu", "mainmenu"}}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(LogoScene, APressDuringTheFadeInLeavesOnceAfterAOneSecondFade) {
    TempFolder folder;
    GameWorld world(folder.Path());
    world.Start("splash");
    world.Seconds(0.8);
    Input& in = world.GetEngine().GetInput();
    in.MouseDown(0, {512, 384});
    world.Frames(1);
    in.MouseUp(0, {512, 384});
    world.Seconds(0.9);
    // About 0.9 seconds after the press the fade is still running; 0.2 seconds later it is over
    // and the load has begun.
    EXPECT_FALSE(LoadingScreen::LoadingNow);  // the fade-out takes a second
    world.Seconds(0.2);
    EXPECT_TRUE(LoadingScreen::LoadingNow);
    EXPECT_EQ(LoadingScreen::LevelToLoad, "preloading");
    // A second press while it leaves starts nothing more.
    in.MouseDown(0, {512, 384});
    world.Frames(1);
    in.MouseUp(0, {512, 384});
    ASSERT_TRUE(world.RunUntilScene("preloading"));
    // The folder is new, so the terms are not accepted and the launch scene waits on its form.
    // Still being there after six seconds shows that neither the second press nor a leftover timer
    // caused another change.
    world.Seconds(6);
    EXPECT_EQ(world.Scene(), "preloading");
}

// The level scene as the game builds it, with the controller the scene carries.
struct WiredLevel : testing::Test {
    // Must stay above world, which is built from its path.
    TempFolder folder;
    GameWorld world{folder.Path()};
    // Belongs to the scene, not to the fixture; SetUp fetches it anew for each test.
    Board* board = nullptr;
    void SetUp() override {
        world.Start("level");
        world.Frames(1);
        board = Board::board;
        ASSERT_NE(board, nullptr);
        // The board is not playable at once. Waiting up to 600 frames lets its opening finish, and
        // the assertion below reports a board that never gets there.
        for (int i = 0; i < 600 && !board->PlayingUndisturbed(); ++i)
            world.Frames(1);
        ASSERT_TRUE(board->PlayingUndisturbed());
    }
};

TEST_F(WiredLevel, TheInputBlockAndAnOpenFormHoldTheBoard) {
    Main::main()->SetBlockedUITickCount(1.f);
    EXPECT_FALSE(board->PlayingUndisturbed());
    // The block was one second, so after 1.1 seconds it has run out without help.
    world.Seconds(1.1);
    EXPECT_TRUE(board->PlayingUndisturbed());
    GameObject* form = world.GetEngine().CreateObject("formTest");
    auto* dialog = form->AddComponent<Dialog>();
    // Hidden first, so that it is ShowDialog that opens the form.
    form->SetActive(false);
    Dialogs::ShowDialog(dialog);
    EXPECT_FALSE(board->PlayingUndisturbed());
    Dialogs::CloseModals();
    // Cleared by hand so that a block left by closing the form cannot decide the last check, which
    // is about the form alone.
    Main::main()->BlockedUITickCount = 0.f;
    EXPECT_TRUE(board->PlayingUndisturbed());
}

TEST_F(WiredLevel, TheProfilesHintSwitchIsHeard) {
    ASSERT_NE(Main::main()->PlayerData(), nullptr);  // the level made a default profile
    Main::main()->PlayerData()->ShowHelp = false;    // the first level's help would hold the hint back
    Main::main()->PlayerData()->ShowHint = false;
    world.Seconds(12);
    // The arrow may not exist yet or may be hidden; both count as no hint.
    EXPECT_FALSE(board->HintArrow && board->HintArrow->Shown());
    Main::main()->PlayerData()->ShowHint = true;
    // The same wait as before, so the switch is the only thing that can explain the different
    // outcome.
    world.Seconds(12);
    ASSERT_NE(board->HintArrow, nullptr);
    EXPECT_TRUE(board->HintArrow->Shown());
}

TEST_F(WiredLevel, APressOnTheInterfaceDoesNotReachTheBoard) {
    // The callback may still be unset at this point, hence the test before the call.
    EXPECT_FALSE(board->PointerOverUI && board->PointerOverUI());
    // Over the level screen's pause button.
    world.GetEngine().GetInput().MouseMove(
        LevelScreenLayout::For({kCanvasWidth, kCanvasHeight}).pause.Center());
    // One frame lets the interface see the new pointer position.
    world.Frames(1);
    // By now the callback must be set, or the board could not tell a press on a button from one on
    // its tiles.
    ASSERT_TRUE(board->PointerOverUI);
    EXPECT_TRUE(board->PointerOverUI());
}

}  // namespace
}  // namespace mw::test

namespace mw::test {
namespace {

// With no second picture to show, the scene stays on the first for a while, here still at two
// seconds, and then goes on to the logo scene by itself.
TEST(PublisherSplashScene, WithOnlyTheFirstPictureShowsItThenTheLogoScene) {
    TempFolder folder;
    GameWorld world(folder.Path());
    world.Start("publishersplash");
    world.Frames(1);
    auto* splash = world.GetEngine().FindComponents<PublisherSplash>().front();
    EXPECT_EQ(splash->SplashSprites->sprite, "studio_logo");  // no splash1.jpg in the assets
    world.Seconds(2.0);
    EXPECT_EQ(world.Scene(), "publishersplash");
    ASSERT_TRUE(world.RunUntilScene("splash", 6));
}

TEST(PublisherSplashScene, PicturesInTheAssetsFolderReplaceTheShippedOnesAndAKeySkipsEach) {
    TempFolder folder;
    TempFolder assets;
    // Any bytes will do for the scene: only the renderer reads them.
    for (const char* name : {"splash1.jpg", "splash2.jpg"})
        ASSERT_TRUE(Files::Write(Files::Join(assets.Path(), name), "jpeg"));
    // The platform is built directly, as the assets folder has to be set before it starts looking
    // for pictures.
    PlatformSettings s = GameWorld::Settings(folder.Path());
    s.assetsDir = assets.Path();
    GameWorld::ResetStatics();
    Platform platform(s);
    RegisterGameScenes(platform.GetEngine());
    platform.GetEngine().Scenes().Load("publishersplash");
    // Load only requests the scene; applying it here makes it current before the first step.
    platform.GetEngine().Scenes().ApplyPending();
    // Runs whole steps of a sixtieth and drops any remainder: 1.5 seconds are 90 steps.
    auto frames = [&](double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i)
            platform.Step(1.0 / 60.0);
    };
    frames(0.1);
    auto* splash = platform.GetEngine().FindComponents<PublisherSplash>().front();
    // The "file:" prefix marks a path on disk, as opposed to the name of a built-in picture such
    // as "studio_logo".
    EXPECT_EQ(splash->SplashSprites->sprite, "file:" + assets.Path() + "/splash1.jpg");
    EXPECT_EQ(splash->Splash2, "file:" + assets.Path() + "/splash2.jpg");
    // No splash3.jpg was written, so the third place stays empty and the show ends after two
    // pictures.
    EXPECT_TRUE(splash->Splash3.empty());
    frames(1.5);  // the first picture is revealed and has been up a second
    // Held for 0.1 seconds, six steps, so the scene sees the key down before it is released.
    platform.GetEngine().GetInput().KeyDown(Key::Space);
    frames(0.1);
    platform.GetEngine().GetInput().KeyUp(Key::Space);
    frames(1.0);  // black in, the second picture, black out
    EXPECT_EQ(splash->SplashSprites->sprite, "file:" + assets.Path() + "/splash2.jpg");
    // One key press skips one picture, not the whole scene.
    EXPECT_EQ(platform.GetEngine().Scenes().Current(), "publishersplash");
    GameWorld::ResetStatics();
}

}  // namespace
}  // namespace mw::test
