// The engine's virtual clock, advanced only by Engine::Advance.
#pragma once

#include <cstdint>

namespace mw {

struct Clock {
    float time = 0.f;               // scaled seconds since start, at the current frame
    float unscaledTime = 0.f;       // real seconds fed to Advance since start
    float deltaTime = 0.f;          // scaled seconds of this frame; fixedDeltaTime inside a fixed step
    float unscaledDeltaTime = 0.f;  // seconds fed to this Advance
    float fixedDeltaTime = 0.02f;   // seconds per fixed step
    float fixedTime = 0.f;          // scaled seconds at the current fixed step
    float timeScale = 1.f;          // 0 pauses scaled time
    uint64_t frameCount = 0;        // frames completed (1 during the first frame's updates)
    bool inFixedStep = false;
};

}  // namespace mw
