// The game's scenes.
#include "app/GameScenes.h"

#include <algorithm>

#include "app/LoadingScreen.h"
#include "app/Main.h"
#include "app/PlaceholderScreen.h"
#include "app/PlayerSaveData.h"
#include "app/PreLoading.h"
#include "app/PublisherSplash.h"
#include "app/SceneMusic.h"
#include "app/Splash.h"
#include "app/demo/DemoScene.h"
#include "board/BoardSaveLoad.h"
#include "board/LevelScene.h"
#include "crosspromo/CrossPromoteGame.h"
#include "crosspromo/CrossPromotionScreen.h"
#include "editor/BoardEditor.h"
#include "level/LevelScreen.h"
#include "menus/Credits.h"
#include "menus/MainMenu.h"
#include "menus/SmallForms.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "school/SchoolScene.h"

namespace mw {

const std::vector<std::string>& GameSceneNames() {
    static const std::vector<std::string> names{"splash",   "publishersplash", "preloading", "loading",
                                                "mainmenu", "crosspromotion",  "school",     "level",
                                                "editor",   "credits",         "demo"};
    return names;
}

void RegisterGameScenes(Engine& engine, const GameScenesOptions& options) {
    RegisterSmallFormTemplates();
    CrossPromoteGame::RegisterTemplate();
    Scenes& scenes = engine.Scenes();
    // Every scene carries a controller; the first one made stays and the later ones remove themselves.
    auto with = [](void (*build)(Engine&)) {
        return [build](Engine& e) {
            Main::Create(e);
            build(e);
        };
    };
    scenes.Register("splash", with(BuildSplashScene));
    scenes.Register("preloading", with(BuildPreLoadingScene));
    scenes.Register("publishersplash", with(BuildPublisherSplashScene));
    scenes.Register("loading", [](Engine& e) {
        Main::Create(e);
        e.CreateObject("LoadingScreen")->AddComponent<LoadingScreen>();
    });
    scenes.Register("mainmenu", with(BuildMainMenuScene));
    scenes.Register("crosspromotion", with(BuildCrossPromotionScene));
    scenes.Register("editor", with(BuildEditorScene));
    scenes.Register("school", [](Engine& e) {
        Main::Create(e);
        BuildSchoolScene(e);
        e.CreateObject("Music")->AddComponent<SceneMusic>("NightMap");
    });
    scenes.Register("credits", with(BuildCreditsScene));
    LevelSource level;
    level.file = options.levelFile;
    scenes.Register("level", [level](Engine& e) {
        Main* main = Main::Create(e);
        LevelSource source = level;
        // Without a file of its own the level is the one the active profile plays next.
        if (source.file.empty() && source.text.empty())
            // The editor's own files go up to its last save slot, past the shipped levels.
            source.level = std::clamp(main->EnsurePlayer().Level, 1,
                                      BoardSaveLoad::EditorFolderFirst ? kEditorSaveSlots : kLastLevel);
        std::string error;
        Board* board = BuildLevelScene(e, source, &error);
        if (!board) {
            const std::string file = level.file.empty() ? std::string() : "level file " + level.file + ": ";
            // A level that cannot be played must not leave the player on an empty screen.
            Log::Error("The level scene has no board: " + file + error + "; back to the menu");
            LoadingScreen::LoadLevel("mainmenu", true);
            return;
        }
        BuildLevelScreen(e, *board);
        e.CreateObject("Music")->AddComponent<SceneMusic>("NightBoard");
    });
    RegisterDemoScene(engine);
}

}  // namespace mw
