// The demo scene: board pieces, labels in every language, a button and a timer, end to end.
#pragma once

namespace mw {

class Engine;

// Registers the scene "demo" with the engine's scenes.
void RegisterDemoScene(Engine& engine);

}  // namespace mw
