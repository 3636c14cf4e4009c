// Penner's easing equations, by enum and by name.
#include "Ease.h"

#include <cmath>
#include <cstring>

#include "Log.h"

namespace mw {

namespace {
// Maps a progress fraction to an eased one and converts between curve names and enum values.
// EaseValue settles both ends before its switch, so the formulas work strictly between 0 and 1.
// The name table is indexed by the enum's value, which ties its order to the declaration in the
// header.
constexpr float kPiF = 3.14159265358979323846f;
// Sets how far the Back curves overshoot: OutBack peaks at about 1.1, near t = 0.58.
constexpr float kBack = 1.70158f;
// Each half of InOutBack is drawn at half height; the larger factor keeps its overshoot near 10%
// too.
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas that meet at height 1. Since n = d * d, the first reaches exactly 1 at t = 1 / d.
float OutBounce(float t) {
    const float n = 7.5625f, d = 2.75f;
    if (t < 1.f / d) return n * t * t;
    if (t < 2.f / d) {
        // Centres t on this arc's lowest point; at its edges t is 0.5 / d away, giving 0.25 + 0.75
        // = 1.
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

const char* const kEaseNames[] = {
    "Linear",    "InSine",     "OutSine",     "InOutSine",    "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",      "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",      "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InElastic",  "OutElastic",  "InOutElastic", "InBack",    "OutBack",    "InOutBack",
    "InBounce",  "OutBounce",  "InOutBounce",
};
// Catches a missing or surplus name, but not two names in the wrong order.
static_assert(sizeof(kEaseNames) / sizeof(kEaseNames[0]) == static_cast<size_t>(Ease::Count));
}  // namespace

float EaseValue(Ease ease, float t) {
    // The exponential curves need these exact ends: InExpo's formula gives 2^-10, not 0, at t = 0.
    // The bounds also keep the Circ square roots from going negative.
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.f - std::cos(t * kPiF / 2.f);
        case Ease::OutSine:
            return std::sin(t * kPiF / 2.f);
        case Ease::InOutSine:
            return -(std::cos(kPiF * t) - 1.f) / 2.f;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.f - (1.f - t) * (1.f - t);
        case Ease::InOutQuad:
            // The second half mirrors the first about (0.5, 0.5): t = 0.25 gives 0.125 and t =
            // 0.75 gives 1 - 0.25 / 2 = 0.875.
            return t < 0.5f ? 2.f * t * t : 1.f - std::pow(-2.f * t + 2.f, 2.f) / 2.f;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.f - std::pow(1.f - t, 3.f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4.f * t * t * t : 1.f - std::pow(-2.f * t + 2.f, 3.f) / 2.f;
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            return 1.f - std::pow(1.f - t, 4.f);
        case Ease::InOutQuart:
            return t < 0.5f ? 8.f * t * t * t * t : 1.f - std::pow(-2.f * t + 2.f, 4.f) / 2.f;
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint:
            return 1.f - std::pow(1.f - t, 5.f);
        case Ease::InOutQuint:
            return t < 0.5f ? 16.f * t * t * t * t * t : 1.f - std::pow(-2.f * t + 2.f, 5.f) / 2.f;
        case Ease::InExpo:
            return std::pow(2.f, 10.f * t - 10.f);
        case Ease::OutExpo:
            return 1.f - std::pow(2.f, -10.f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.f, 20.f * t - 10.f) / 2.f
                            : (2.f - std::pow(2.f, -20.f * t + 10.f)) / 2.f;
        case Ease::InCirc:
            return 1.f - std::sqrt(1.f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.f - (t - 1.f) * (t - 1.f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.f - std::sqrt(1.f - 4.f * t * t)) / 2.f
                            : (std::sqrt(1.f - std::pow(-2.f * t + 2.f, 2.f)) + 1.f) / 2.f;
        case Ease::InElastic: {
            const float c = 2.f * kPiF / 3.f;
            // A sine of period 0.3 whose swing doubles every 0.1 of t. The 10.75 shift puts the
            // sine at -1 when t = 1, so the curve arrives at 1.
            return -std::pow(2.f, 10.f * t - 10.f) * std::sin((t * 10.f - 10.75f) * c);
        }
        case Ease::OutElastic: {
            const float c = 2.f * kPiF / 3.f;
            return std::pow(2.f, -10.f * t) * std::sin((t * 10.f - 0.75f) * c) + 1.f;
        }
        case Ease::InOutElastic: {
            const float c = 2.f * kPiF / 4.5f;
            // At t = 0.5 the sine is -1, so both halves give 0.5 and join without a jump.
            return t < 0.5f
                       ? -(std::pow(2.f, 20.f * t - 10.f) * std::sin((20.f * t - 11.125f) * c)) / 2.f
                       : std::pow(2.f, -20.f * t + 10.f) * std::sin((20.f * t - 11.125f) * c) / 2.f + 1.f;
        }
        case Ease::InBack:
            return (kBack + 1.f) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            const float u = t - 1.f;
            return 1.f + (kBack + 1.f) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack:
            return t < 0.5f
                       ? (std::pow(2.f * t, 2.f) * ((kBackInOut + 1.f) * 2.f * t - kBackInOut)) / 2.f
                       : (std::pow(2.f * t - 2.f, 2.f) * ((kBackInOut + 1.f) * (t * 2.f - 2.f) + kBackInOut) +
                          2.f) /
                             2.f;
        case Ease::InBounce:
            return 1.f - OutBounce(1.f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            // Each half runs OutBounce at double speed and half height, the first one reversed: t
            // = 0.25 gives (1 - OutBounce(0.5)) / 2, about 0.117.
            return t < 0.5f ? (1.f - OutBounce(1.f - 2.f * t)) / 2.f : (1.f + OutBounce(2.f * t - 1.f)) / 2.f;
        case Ease::Count:
            break;
    }
    return t;
}

bool TryEaseFromName(const std::string& name, Ease& out) {
    // The match is exact, including case. On failure out is left untouched, which EaseFromName
    // relies on to keep its Linear default.
    for (size_t i = 0; i < static_cast<size_t>(Ease::Count); ++i)
        if (name == kEaseNames[i]) {
            out = static_cast<Ease>(i);
            return true;
        }
    return false;
}

Ease EaseFromName(const std::string& name) {
    Ease e = Ease::Linear;
    if (!TryEaseFromName(name, e)) Log::Warning("Unknown ease \"" + name + "\"; using Linear");
    return e;
}

const char* EaseName(Ease ease) {
    const auto i = static_cast<size_t>(ease);
    // As size_t a negative value becomes huge, so this one comparison rejects both ends of the
    // range.
    return i < static_cast<size_t>(Ease::Count) ? kEaseNames[i] : "Linear";
}

}  // namespace mw
