// The level's menu and ways out until the level screen exists: the in-level menu, the map, the main menu.
#pragma once

namespace mw {

class Engine;

void BuildLevelExits(Engine& engine);

}  // namespace mw
