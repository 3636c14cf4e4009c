// The speeds a level file sets for its tokens.
#pragma once

namespace mw {

struct BoardConfiguration {
    int FadeOutSpeed = 5;  // alpha per second of a cleared token
    int QuedaSpeed = 400;  // board units per second of a falling token
};

}  // namespace mw
