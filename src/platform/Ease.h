// Penner's easing equations, by enum and by name.
#pragma once

#include <string>

namespace mw {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    Count
};

// The eased fraction for t in [0, 1] (0 -> 0, 1 -> 1; Back and Elastic overshoot in between).
float EaseValue(Ease ease, float t);
// "OutBack" -> Ease::OutBack. An unknown name logs a warning and gives Linear.
Ease EaseFromName(const std::string& name);
bool TryEaseFromName(const std::string& name, Ease& out);
const char* EaseName(Ease ease);

}  // namespace mw
