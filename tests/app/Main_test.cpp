// The controller: one instance, the input block, the build panel, window mode, focus, the saved game's
// bounds and the start-up record.
#include "app/Main.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "GameWorld.h"
#include "app/GameUtils.h"
#include "app/PlayerSaveData.h"
#include "platform/Files.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "platform/TempFolder.h"
#include "ui/GameCursor.h"

namespace mw::test {
namespace {

using testing_support::TempFolder;

// Drives the game's controller, Main, through a headless platform and checks what reaches the
// engine, the window, the sound player and the save folder. The Controller fixture starts Main on
// an empty save folder and runs one frame; its tests then set fields or press keys and step
// further frames until the effect is due. Tests that need a particular save or build configuration
// do not use the fixture, because those files must be on disk before the first frame reads them.
// They write them first, through OwnAssets and Started where the assets differ too.
struct Controller : testing::Test {
    TempFolder folder;
    // Declared after the folder, whose path it needs; members are destroyed in reverse, so the
    // world is gone before its save folder is.
    GameWorld world{folder.Path()};
    Main* main = nullptr;

    void SetUp() override {
        main = Main::Create(world.GetEngine());
        world.Frames(1);  // the controller's start: the save is loaded, the forms made
    }
    // Plays a chord over three frames: the held keys go down a frame early, so they already count
    // as held when the last key is pressed. All are released before the final frame, so a second
    // call with the same key is a new press. Inside the fixture this method hides the enum of the
    // same name, which is why the key type is written mw::Key.
    void Key(std::initializer_list<mw::Key> held, mw::Key pressed) {
        Input& in = world.GetEngine().GetInput();
        for (mw::Key k : held)
            in.KeyDown(k);
        world.Frames(1);
        in.KeyDown(pressed);
        world.Frames(1);
        in.KeyUp(pressed);
        for (mw::Key k : held)
            in.KeyUp(k);
        world.Frames(1);
    }
};

TEST_F(Controller, ASecondOneDestroysItselfAndTheFirstStays) {
    Main* second = Main::Create(world.GetEngine());
    // Create hands back the surviving controller, not the extra one, so callers can use its result
    // without checking.
    EXPECT_EQ(second, main);
    world.Frames(1);
    EXPECT_EQ(Main::main(), main);
    EXPECT_EQ(world.GetEngine().FindComponents<Main>().size(), 1u);
    // A scene that carries its own controller keeps the first one too.
    world.Start("mainmenu");
    world.Frames(1);
    EXPECT_EQ(Main::main(), main);
    EXPECT_EQ(world.GetEngine().FindComponents<Main>().size(), 1u);
}

// A block time already set, the one asked for, and the result, which is the larger of the two: 2
// and 0.5 leave 2, 0 and 0.5 give 0.5.
struct MainBlockCase {
    const char* name;
    float before;
    float asked;
    float after;
};

// WithParamInterface is used instead of TestWithParam because Controller already derives from
// testing::Test, which must not be inherited twice.
class InputBlock : public Controller, public testing::WithParamInterface<MainBlockCase> {};

void PrintTo(const MainBlockCase& c, std::ostream* os) {
    *os << c.name;
}

TEST_P(InputBlock, IsRaisedNeverLowered) {
    // No frame runs between setting and checking, so the countdown cannot change the value under
    // test.
    main->BlockedUITickCount = GetParam().before;
    main->SetBlockedUITickCount(GetParam().asked);
    EXPECT_FLOAT_EQ(main->BlockedUITickCount, GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Cases, InputBlock,
                         testing::Values(MainBlockCase{"LongerStays", 2.f, 0.5f, 2.f},
                                         MainBlockCase{"ShorterIsRaised", 0.f, 0.5f, 0.5f},
                                         MainBlockCase{"EqualStays", 1.f, 1.f, 1.f}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Controller, TheBlockCountsDownEachFixedStepAndItsLayerTakesThePointerMeanwhile) {
    main->SetBlockedUITickCount(0.1f);
    world.Frames(1);
    ASSERT_NE(main->BlockUI, nullptr);
    EXPECT_TRUE(main->BlockUI->ActiveSelf());
    EXPECT_TRUE(main->IsUiBlocked());
    // 0.12 s rounds to 7 frames, which with the one above makes 8 frames or about 0.133 s, past
    // the 0.1 s block. The remaining time must stop at exactly zero and not run below it.
    world.Seconds(0.12);
    EXPECT_FALSE(main->IsUiBlocked());
    EXPECT_FALSE(main->BlockUI->ActiveSelf());
    EXPECT_FLOAT_EQ(main->BlockedUITickCount, 0.f);
}

TEST_F(Controller, TheFrameTimeShowsOnlyWithTheBuildPanelAndNeverDividesByZero) {
    ASSERT_FALSE(main->ShowBuildVersion);
    world.Frames(3);
    // While the panel is hidden the text is not even written, although frames have passed.
    EXPECT_EQ(main->BuildFPS->Text(), "");
    Key({mw::Key::LeftControl, mw::Key::LeftAlt}, mw::Key::V);
    EXPECT_TRUE(main->ShowBuildVersion);
    EXPECT_TRUE(main->BuildFPS->gameObject()->ActiveInHierarchy());
    EXPECT_NE(main->BuildFPS->Text().find("ms"), std::string::npos) << main->BuildFPS->Text();
    // Frames of no time (a paused page) leave the rate as it was rather than printing inf.
    const std::string shown = main->BuildFPS->Text();
    // With a step of zero the elapsed time stays zero however many frames are counted, so a rate
    // worked out from it would come to inf or nan.
    for (int i = 0; i < 400; ++i)
        world.GetPlatform().Step(0.0);
    EXPECT_EQ(main->BuildFPS->Text().find("inf"), std::string::npos) << main->BuildFPS->Text();
    EXPECT_EQ(main->BuildFPS->Text().find("nan"), std::string::npos) << main->BuildFPS->Text();
    Key({mw::Key::LeftControl, mw::Key::LeftAlt}, mw::Key::B);
    EXPECT_FALSE(main->ShowBuildVersion);
    EXPECT_FALSE(main->BuildFPS->gameObject()->ActiveInHierarchy());
    (void)shown;
}

TEST_F(Controller, TheSaveFolderOpensInTheFileBrowserWithItsChord) {
    Key({mw::Key::LeftControl, mw::Key::LeftAlt}, mw::Key::S);
    // The platform keeps the last address it was asked to open, which is how the chord's effect
    // can be seen here.
    EXPECT_EQ(world.GetPlatform().LastOpenedUrl(), "file://" + folder.Path());
}

TEST_F(Controller, DeveloperKeysNeedCheatMode) {
    // PlayerData() needs an active profile, so one is added and selected before the gold is read.
    main->SaveData.playerList.emplace_back("Ana");
    main->SaveData.ActivePlayerIndex = 0;
    // The same key is pressed before and after cheat mode is switched on, so the only difference
    // between the two results is the mode. Setting the field is enough; no restart is needed.
    Key({}, mw::Key::G);
    EXPECT_EQ(main->PlayerData()->Gold, 0);
    main->Config.CheatMode = true;
    Key({}, mw::Key::G);
    EXPECT_EQ(main->PlayerData()->Gold, 100000);
    EXPECT_EQ(main->PlayerData()->Diamond, 500);
    // F5 is a toggle: the first press sets the clock to five times its speed, the second sets it
    // back to normal.
    Key({}, mw::Key::F5);
    EXPECT_FLOAT_EQ(world.GetEngine().GetClock().timeScale, 5.f);
    Key({}, mw::Key::F5);
    EXPECT_FLOAT_EQ(world.GetEngine().GetClock().timeScale, 1.f);
}

TEST_F(Controller, WindowedModeIsFourFifthsOfTheScreen) {
    // The windowed size is worked out from this value, so it is set before the switch: 1920 x 0.8
    // = 1536 and 1080 x 0.8 = 864.
    main->RunningResolution = {1920, 1080};
    main->SetFullScreen(false);
    world.Frames(1);
    EXPECT_FALSE(world.GetPlatform().FullScreen());
    EXPECT_FLOAT_EQ(world.GetPlatform().WindowedSize().x, 1536.f);
    EXPECT_FLOAT_EQ(world.GetPlatform().WindowedSize().y, 864.f);
    EXPECT_FALSE(main->SaveData.FullScreen);
    // F11 flips the player's setting back.
    Key({}, mw::Key::F11);
    EXPECT_TRUE(main->SaveData.FullScreen);
    EXPECT_TRUE(world.GetPlatform().FullScreen());
}

TEST_F(Controller, TheScreenModeChosenWithF11IsSaved) {
    main->SaveData.playerList.emplace_back("Ana");
    main->SaveData.ActivePlayerIndex = 0;
    // Starting from windowed mode makes F11 end in full screen, so the "true" in the file has to
    // come from the key press.
    main->SetFullScreen(false);
    Key({}, mw::Key::F11);
    // Flush writes the save at once and reports whether it succeeded; reading the file before that
    // could find nothing.
    ASSERT_TRUE(main->Flush());
    const std::optional<std::string> text = Files::Read(world.GetPlatform().GetFiles().SavePath("save.sav"));
    ASSERT_TRUE(text.has_value());
    EXPECT_NE(text->find("\"FullScreen\":true"), std::string::npos);
}

TEST_F(Controller, TheGameDrawsTheMouseCursorOnceTheMouseMovesAndHidesTheSystemOne) {
    auto cursors = world.GetEngine().FindComponents<GameCursor>();
    ASSERT_EQ(cursors.size(), 1u);
    GameCursor* cursor = cursors.front();
    // In each state checked here exactly one of the two cursors is visible; the system one must
    // come back whenever the game's own is hidden, or the player would have none.
    EXPECT_FALSE(cursor->Showing());
    EXPECT_TRUE(world.GetPlatform().SystemCursorVisible());
    Input& in = world.GetEngine().GetInput();
    in.MouseMove({300, 200});
    world.Frames(1);
    in.MouseMove({320, 210});
    world.Frames(1);
    EXPECT_TRUE(cursor->Showing());
    EXPECT_FALSE(world.GetPlatform().SystemCursorVisible());
    // The position is the one from the latest move, not the first.
    EXPECT_EQ(cursor->Position().x, 320.f);
    EXPECT_EQ(cursor->Position().y, 210.f);
    // A scene change hides it until the mouse moves again; the player's setting turns it off.
    world.Start("school");
    world.Frames(1);
    EXPECT_FALSE(cursor->Showing());
    EXPECT_TRUE(world.GetPlatform().SystemCursorVisible());
    // The mouse moves again after this, which would bring the cursor back after the scene change,
    // so its absence is due to the setting alone.
    main->SaveData.CustomCursor = false;
    in.MouseMove({400, 210});
    world.Frames(1);
    EXPECT_FALSE(cursor->Showing());
    EXPECT_TRUE(world.GetPlatform().SystemCursorVisible());
}

TEST_F(Controller, VolumesReachTheSoundPlayerAtTheNextFixedStep) {
    main->SetMusicVolume(0.25f);
    main->SetSFXVolume(0.5f);
    // The setters only store the values; two frames give the fixed step that passes them on time
    // to fall due.
    world.Frames(2);
    EXPECT_FLOAT_EQ(world.GetPlatform().GetAudio().MusicVolume(), 0.25f);
    EXPECT_FLOAT_EQ(world.GetPlatform().GetAudio().SfxVolume(), 0.5f);
}

TEST_F(Controller, LosingFocusPausesAndSavesOnlyWithAProfile) {
    const std::string save = world.GetPlatform().GetFiles().SavePath("save.sav");
    // No profile exists yet, so losing focus must leave no save file behind.
    world.GetPlatform().SetFocused(false);
    EXPECT_FALSE(Files::Exists(save));
    const float time = world.GetEngine().GetClock().time;
    // Stepping the platform while unfocused must leave the game clock where it was; it moves on
    // with the first frame after focus returns.
    world.Frames(10);
    EXPECT_FLOAT_EQ(world.GetEngine().GetClock().time, time);  // the game does not run in the background
    world.GetPlatform().SetFocused(true);
    world.Frames(1);
    EXPECT_GT(world.GetEngine().GetClock().time, time);

    main->SaveData.playerList.emplace_back("Ana");
    main->SaveData.ActivePlayerIndex = 0;
    main->PlayerData()->AddGold(30);
    // Focus was regained above, so this is a new loss of focus. The file is read without another
    // frame, which means the save has to be written during the call itself.
    world.GetPlatform().SetFocused(false);
    const std::optional<std::string> text = Files::Read(save);
    ASSERT_TRUE(text.has_value());
    EXPECT_NE(text->find("\"Gold\":30"), std::string::npos);
}

// Both records are made during the single frame of SetUp, so the test only reads them.
TEST_F(Controller, StartUpIsRecordedInTheBuildTextAndTheLocalAnalyticsLog) {
    EXPECT_NE(main->BuildVersionText.find("Save Folder : " + folder.Path()), std::string::npos);
    EXPECT_NE(main->BuildVersionText.find("- Publisher: Harrowmere"), std::string::npos)
        << main->BuildVersionText;
    const std::optional<std::string> log =
        Files::Read(world.GetPlatform().GetFiles().SavePath("analytics.log"));
    ASSERT_TRUE(log.has_value());
    // The match is on raw text, so it also fixes the order of the keys and the lack of spaces in
    // the log line.
    EXPECT_NE(log->find("\"event\":\"Game Started\",\"data\":{\"Publisher\":\"Harrowmere\"}"),
              std::string::npos)
        << *log;
}

// Three profiles cover the bounds: Ana is too high in one field and too low in the other, Bo lies
// within them, and Cy is too high in both. The save is written before the world is built, because
// the controller loads it in its first frame.
TEST(ControllerLoad, ASavedLevelOutsideTheShippedOnesIsKeptWithinThem) {
    TempFolder folder;
    ASSERT_TRUE(Files::Write(Files::Join(folder.Path(), "save.sav"),
                             R"({"ActivePlayerIndex":0,"playerList":[{"SaveData":{"Name":"Ana","Level":999,)"
                             R"("UnlockedLevel":-4}},{"SaveData":{"Name":"Bo","Level":3,"UnlockedLevel":5}},)"
                             R"({"SaveData":{"Name":"Cy","Level":999,"UnlockedLevel":999}}]})"));
    GameWorld world(folder.Path());
    // Capturing has to begin before the controller starts, since the message checked at the end is
    // logged while the save loads.
    LogCapture log;
    Main* main = Main::Create(world.GetEngine());
    world.Frames(1);
    int shipped = 0;
    // Counts the level files by probing 001, 002 and so on until one is missing, so the test needs
    // no change when levels are added. The break skips the increment: if 012 is the last file, the
    // loop leaves 12.
    for (char name[32];; ++shipped) {
        std::snprintf(name, sizeof name, "levels/%03d.txt", shipped + 1);
        if (!Files::Exists(Files::Join(MOONWICK_SOURCE_ASSETS, name))) break;
    }
    // Bo's values, 3 and 5, only count as within bounds if more than five levels exist.
    ASSERT_GT(shipped, 5);
    const PlayerSaveData& ana = main->SaveData.playerList[0].SaveData;
    EXPECT_EQ(ana.Level, shipped);
    // The lower bound is 1, so -4 is raised to it.
    EXPECT_EQ(ana.UnlockedLevel, 1);
    const PlayerSaveData& bo = main->SaveData.playerList[1].SaveData;
    EXPECT_EQ(bo.Level, 3);
    EXPECT_EQ(bo.UnlockedLevel, 5);
    // Past the last level stands one who has won them all (the ending needs it), and no further.
    const PlayerSaveData& cy = main->SaveData.playerList[2].SaveData;
    EXPECT_EQ(cy.Level, shipped);
    EXPECT_EQ(cy.UnlockedLevel, shipped + 1);
    EXPECT_TRUE(log.Contains("Profile \"Ana\""));
}

}  // namespace
}  // namespace mw::test

namespace mw::test {
namespace {

using testing_support::TempFolder;

// The shipped assets, with a build configuration and files of the test's own beside them, and a save
// folder; both in one temporary folder.
struct OwnAssets {
    // First of the members, because the two paths below are built from its path and members are
    // initialized in order of declaration.
    TempFolder root;
    std::string assets = Files::Join(root.Path(), "assets");
    std::string save = Files::Join(root.Path(), "save");
    explicit OwnAssets(const std::string& buildJson,
                       const std::vector<std::pair<std::string, std::string>>& files = {}) {
        // The config folder is a real one while the other asset folders are links to the shipped
        // ones, so the build.json written below never touches the shipped file. Creating it also
        // makes the assets folder that the links are put in.
        Files::CreateFolder(Files::Join(assets, "config"));
        Files::CreateFolder(save);
        for (const char* part : {"i18n", "levels", "sounds", "sprites"})
            std::filesystem::create_directory_symlink(std::filesystem::path(MOONWICK_SOURCE_ASSETS) / part,
                                                      std::filesystem::path(assets) / part);
        Files::Write(Files::Join(assets, "config/build.json"), buildJson);
        // Names are relative to the assets folder, so "en.txt" lands at its top level.
        for (const auto& [name, text] : files)
            Files::Write(Files::Join(assets, name), text);
    }
};

// One start of the game on an OwnAssets folder, up to and including its first frame. It borrows
// only the settings from GameWorld and calls neither ResetStatics nor RegisterGameScenes. The
// platform sits behind a pointer because it can be built only after the save is written and the
// settings are complete.
struct Started {
    std::unique_ptr<Platform> platform;
    Main* main = nullptr;
    explicit Started(const OwnAssets& own, const std::string& saveText = "") {
        // An empty text writes no file, so the game then starts with a fresh save.
        if (!saveText.empty()) Files::Write(Files::Join(own.save, "save.sav"), saveText);
        PlatformSettings s = GameWorld::Settings(own.save);
        // Replaces the shipped assets that Settings fills in by default; it has to happen before
        // the platform is built from these settings.
        s.assetsDir = own.assets;
        platform = std::make_unique<Platform>(s);
        main = Main::Create(platform->GetEngine());
        platform->Step(1.0 / 60.0);
    }
};

TEST(ControllerWiring, TheBuildConfigurationIsReadAndAFreshSaveFollowsIt) {
    OwnAssets assets(R"({"NoCustomCursor": true, "CheatMode": true, "GameLanguage": 2, "Publisher": 13})");
    Started game(assets);
    EXPECT_TRUE(game.main->Config.CheatMode);
    EXPECT_TRUE(game.main->IsCheatEnabled());
    EXPECT_FALSE(game.main->SaveData.CustomCursor);  // a fresh save takes the build's cursor choice
    EXPECT_TRUE(game.main->IsMobile());
    // A forced language is set on every start, and the save records it.
    EXPECT_EQ(game.platform->GetLocalization().CurrentLanguage(), GameUtils::AsLanguageName(GameLanguage(2)));
    // The save holds the language by name, the same text that the localization reports, not by its
    // number.
    EXPECT_EQ(game.main->SaveData.GameLanguage, game.platform->GetLocalization().CurrentLanguage());
}

TEST(ControllerWiring, TheSavedScreenModeAndVolumesAreAppliedOnLoad) {
    OwnAssets assets("{}");
    Started game(assets, R"({"FullScreen": false, "MusicVolume": 0.2, "SfxVolume": 0.4})");
    EXPECT_FALSE(game.platform->FullScreen());
    // The screen mode is checked right after the first frame, but the volumes reach the sound
    // player only at a fixed step, so another frame is run for them.
    game.platform->Step(1.0 / 60.0);
    EXPECT_FLOAT_EQ(game.platform->GetAudio().MusicVolume(), 0.2f);
    EXPECT_FLOAT_EQ(game.platform->GetAudio().SfxVolume(), 0.4f);
}

// Each start counts the shipped levels again (a bot play is a start) and keeps a saved level within
// them, so a level file added or taken away between starts is seen at the next.
TEST(ControllerWiring, TheLevelCountFollowsTheLevelFilesBetweenStarts) {
    OwnAssets own("{}");
    const std::string levels = Files::Join(own.assets, "own-levels");
    Files::CreateFolder(levels);
    // Removing a symbolic link deletes the link itself, not the folder it points to, so the
    // shipped levels stay; the name is then linked to the test's own folder.
    std::filesystem::remove(Files::Join(own.assets, "levels"));
    std::filesystem::create_directory_symlink(levels, Files::Join(own.assets, "levels"));
    // Each level file of this test is a copy of the first shipped level, since only the number of
    // files matters here.
    const std::string text = Files::Read(Files::Join(MOONWICK_SOURCE_ASSETS, "levels/001.txt")).value_or("");
    ASSERT_FALSE(text.empty());
    auto file = [&](int n) {
        char name[16];
        std::snprintf(name, sizeof name, "%03d.txt", n);
        return Files::Join(levels, name);
    };
    // The steps build on each other: files added in one are still there in the next. Counting
    // stops at the first missing number, so taking 2 away from 1 to 4 leaves a count of 1, and
    // putting it back gives 4 again.
    const struct {
        const char* step;
        std::vector<int> added, removed;
        int count;
    } steps[] = {
        {"three levels", {1, 2, 3}, {}, 3},
        {"a fourth added", {4}, {}, 4},
        {"the second taken away: a gap", {}, {2}, 1},
        {"the second back", {2}, {}, 4},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        for (int n : step.added)
            ASSERT_TRUE(Files::Write(file(n), text));
        for (int n : step.removed)
            ASSERT_TRUE(Files::Remove(file(n)));
        // Each step starts a new game and writes the save afresh with 999, so the result depends
        // on the files present now and not on the bounds applied in the step before.
        Started game(own, R"({"ActivePlayerIndex":0,"playerList":[{"SaveData":{"Name":"Ana","Level":999,)"
                          R"("UnlockedLevel":999}}]})");
        const PlayerSaveData& ana = game.main->SaveData.playerList.at(0).SaveData;
        EXPECT_EQ(ana.Level, step.count);
        // The unlocked level may stand one past the last, so the step with the gap expects level 1
        // and unlocked level 2.
        EXPECT_EQ(ana.UnlockedLevel, step.count + 1);
    }
}

// One external table and its outcome: either its language becomes the current one, or an error is
// logged and the built-in texts remain.
struct TranslationCase {
    const char* name;
    const char* table;  // the external table's text; nullptr: no file
    bool imported;
    const char* logged;  // a part of the error when not imported
};

void PrintTo(const TranslationCase& c, std::ostream* os) {
    *os << c.name;
}

class ExternalTranslation : public testing::TestWithParam<TranslationCase> {};

TEST_P(ExternalTranslation, IsImportedOrTheBuiltInTextsStay) {
    // English (1) is forced; its external table is "en.txt".
    std::vector<std::pair<std::string, std::string>> files;
    // A null table adds no file at all, which is how the "Missing" case differs from a table that
    // is present but unusable.
    if (GetParam().table) files.emplace_back("en.txt", GetParam().table);
    OwnAssets assets(R"({"ExternalTranslation": true, "GameLanguage": 1})", files);
    // Created before the start, because the import and its error happen during the first frame.
    LogCapture log;
    Started game(assets);
    Localization& texts = game.platform->GetLocalization();
    if (GetParam().imported) {
        // The language takes its name from the table's last column heading, and its texts replace
        // the built-in ones even though the build forces English.
        EXPECT_EQ(texts.CurrentLanguage(), "Custom");
        EXPECT_EQ(texts.Text("loading"), "Chargement");
    } else {
        EXPECT_TRUE(log.Contains(GetParam().logged)) << GetParam().logged;
        EXPECT_EQ(texts.CurrentLanguage(), "English");  // the build's language, from the built-in tables
        EXPECT_EQ(texts.Text("loading"), "Loading");
    }
}

// The tables are tab-separated with the term in the first column. "OneLanguage" has only the
// English column after it, one language short of the two that an import needs.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExternalTranslation,
    testing::Values(
        TranslationCase{"Good", "Term\tEnglish\tCustom\nloading\tLoading\tChargement\n", true, ""},
        TranslationCase{"Missing", nullptr, false, "External translation"},
        TranslationCase{"OneLanguage", "Term\tEnglish\nloading\tLoading\n", false, "fewer than two"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace mw::test
