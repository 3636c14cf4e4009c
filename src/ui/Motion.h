// The player's reduced-motion choice, a preference of the device: with it on nothing shakes the
// screen or a piece, nothing pulses, and what flies across the screen gets there sooner. Every shake,
// pulse and flight asks here.
#pragma once

namespace mw::Motion {

inline constexpr const char* kPrefKey = "ReducedMotion";
// Flights take this share of their time with reduced motion.
inline constexpr float kFlightShare = 0.5f;

// Off without a platform (tools, benchmarks).
bool Reduced();
void SetReduced(bool reduced);

inline bool Shakes() {
    return !Reduced();
}
inline bool Pulses() {
    return !Reduced();
}
// The duration of a flight that would take `seconds`.
inline float FlightSeconds(float seconds) {
    return Reduced() ? seconds * kFlightShare : seconds;
}

}  // namespace mw::Motion
