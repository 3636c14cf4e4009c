// The level-completed form of the level scene: for now a short note and the way back to the school.
#pragma once

namespace mw {

class Dialog;
class Engine;

// Builds "formLevelCompleted" (inactive) on a canvas of its own; its button "Continue" loads "school".
Dialog* BuildFormLevelCompleted(Engine& engine);

}  // namespace mw
