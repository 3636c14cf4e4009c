// The engine's one random source: xoshiro256** generators, identical on every platform.
#include "Random.h"

#include <chrono>

namespace mw {

namespace {
// Expands one 64-bit seed into generator state, then shapes the 64-bit outputs of Next into
// integers and floats. RandomSource seeds two generators from one master seed, so draws from one
// never advance the other. Derive computes a further generator from the master seed and a key
// alone, however many numbers were drawn before.
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
// k must lie between 1 and 63, since a shift by 64 is undefined.
uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
}  // namespace

void Random::Seed(uint64_t seed) {
    uint64_t x = seed;
    for (auto& s : s_)
        s = SplitMix(x);
}

uint64_t Random::Next() {
    const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Widened before subtracting: INT_MIN to INT_MAX spans 4294967295, which an int cannot hold.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    // Rejection keeps every value equally likely.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t v;
    do
        v = Next();
    while (v >= limit);
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(v % span));
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 so both 0 and 1 can come out.
    return static_cast<float>(Next() >> 40) / static_cast<float>((1u << 24) - 1u);
}

float Random::Range(float min, float maxInclusive) {
    return min + (maxInclusive - min) * Value();
}

void RandomSource::Seed(uint64_t seed) {
    seed_ = seed;
    game_.Seed(seed);
    looks_.Seed(seed ^ 0x6C6F6F6B73ull);  // "looks"
}

Random RandomSource::Derive(int key) const {
    // The cast wraps negative keys in a defined way, and the + 1 keeps key 0 from leaving the bare
    // master seed.
    uint64_t x = seed_ ^ (0xD1B54A32D192ED03ull * (static_cast<uint64_t>(static_cast<uint32_t>(key)) + 1));
    return Random(SplitMix(x));
}

uint64_t RandomSource::ClockSeed() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
}

}  // namespace mw
