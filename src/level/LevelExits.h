// The ways out of a level until the level screen's pause menu exists: to the map and to the menu.
#pragma once

namespace mw {

class Engine;

void BuildLevelExits(Engine& engine);

}  // namespace mw
