// The "school" scene: the scrolling map of the grounds with its levels and items, the counters and
// buttons over it, the item store, the level picker, the menu and the story.
#pragma once

namespace mw {

class Engine;

void BuildSchoolScene(Engine& engine);

}  // namespace mw
