// Identifiers of explosions: each firing takes the next one, so two explosions never share one.
#pragma once

namespace mw {

// 1, 2, 3 … (back to 1 after the largest int). 0 stays "no explosion".
int NextExplosionId();

}  // namespace mw
