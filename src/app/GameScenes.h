// Every scene of the game registered by name, each bringing up the controller first.
#pragma once

#include <string>
#include <vector>

namespace mw {

class Engine;

struct GameScenesOptions {
    std::string levelFile;  // the level scene plays this file instead of the packaged level
};

// "preloading", "splash", "publishersplash", "loading", "mainmenu", "crosspromotion", "school",
// "level", "editor", "credits" and the engine's "demo".
void RegisterGameScenes(Engine& engine, const GameScenesOptions& options = {});
const std::vector<std::string>& GameSceneNames();
// Where `./run` starts: the logo, then the launch scene, then the menu.
inline constexpr const char* kStartScene = "splash";

}  // namespace mw
