// Coins, diamonds and booster stocks stay within 0 ... 2^31-1 instead of wrapping negative.
#pragma once

#include <cstdint>
#include <limits>

namespace mw {

inline constexpr int kCounterMax = std::numeric_limits<int>::max();

inline constexpr int ClampCounter(std::int64_t value) {
    return value < 0 ? 0 : value > kCounterMax ? kCounterMax : static_cast<int>(value);
}

// value + delta, saturating at 0 and at kCounterMax (a spend larger than the stock leaves 0).
inline constexpr int AddToCounter(int value, int delta) {
    return ClampCounter(static_cast<std::int64_t>(value) + delta);
}

}  // namespace mw
