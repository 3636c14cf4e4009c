// The engine's one random source: xoshiro256** generators, identical on every platform.
#pragma once

#include <cstdint>

namespace mw {

// xoshiro256** seeded through splitmix64. Integer ranges exclude the upper bound, float ranges include it.
class Random {
  public:
    Random() { Seed(0); }
    explicit Random(uint64_t seed) { Seed(seed); }

    void Seed(uint64_t seed);
    uint64_t Next();
    // [min, maxExclusive); returns min when the range is empty.
    int Range(int min, int maxExclusive);
    // [min, maxInclusive].
    float Range(float min, float maxInclusive);
    // [0, 1].
    float Value();
    bool Chance(float probability) { return Value() < probability; }

  private:
    uint64_t s_[4];
};

// One per engine. Rules draw from Game(); decoration (shakes, sparkles) from Looks(), so a change in looks
// never shifts the rules' sequence. Derive(key) gives a generator of its own, fixed by seed and key.
class RandomSource {
  public:
    explicit RandomSource(uint64_t seed = 0) { Seed(seed); }

    void Seed(uint64_t seed);
    uint64_t MasterSeed() const { return seed_; }
    Random& Game() { return game_; }
    Random& Looks() { return looks_; }
    Random Derive(int key) const;

    // A seed from the wall clock, for play when no --seed is given; tests and replays use a fixed seed.
    static uint64_t ClockSeed();

  private:
    uint64_t seed_ = 0;
    Random game_;
    Random looks_;
};

}  // namespace mw
