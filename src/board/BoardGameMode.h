// Whether a level limits moves or seconds, stored by number in level files.
#pragma once

namespace mw {

enum class BoardGameMode {
    MovesLimited = 0,
    Timed = 1,
};

}  // namespace mw
