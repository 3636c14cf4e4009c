// The four directions a power-up's rocket flies in.
#pragma once

namespace mw {

enum class RockectDirection { Left = 0, Right = 1, Up = 2, Down = 3 };

}  // namespace mw
