// How a form comes in and goes out: fading (or growing) in place, or sliding up from below the screen.
#pragma once

namespace mw {

enum class ShowDialogEffect { Fade = 0, Move = 1 };

}  // namespace mw
