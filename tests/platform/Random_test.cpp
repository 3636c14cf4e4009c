// The random source: fixed sequences, range bounds, independent streams.
#include <gtest/gtest.h>

#include "platform/Random.h"

namespace mw {
namespace {

TEST(Random, SequenceIsFixedBySeedOnEveryPlatform) {
    // xoshiro256** over splitmix64(0): a change in the generator shows here before it shows in replays.
    Random r(0);
    EXPECT_EQ(r.Next(), 0x99EC5F36CB75F2B4ull);
    EXPECT_EQ(r.Next(), 0xBF6E1F784956452Aull);
}

TEST(Random, IntegerRangeExcludesUpperFloatRangeIncludesIt) {
    Random r(7);
    bool sawLow = false, sawTop = false;
    for (int i = 0; i < 2000; ++i) {
        const int v = r.Range(0, 4);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 4);
        sawLow |= v == 0;
        sawTop |= v == 3;
        const float f = r.Range(2.f, 3.f);
        ASSERT_GE(f, 2.f);
        ASSERT_LE(f, 3.f);
    }
    EXPECT_TRUE(sawLow && sawTop);
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, 2), 5);
}

TEST(RandomSource, StreamsAreIndependentAndDeriveIsReproducible) {
    RandomSource a(42), b(42);
    // Drawing looks must not move the game stream.
    for (int i = 0; i < 10; ++i)
        a.Looks().Next();
    EXPECT_EQ(a.Game().Next(), b.Game().Next());
    EXPECT_NE(a.Derive(1).Next(), a.Derive(2).Next());
    EXPECT_EQ(a.Derive(3).Next(), b.Derive(3).Next());
    RandomSource c(43);
    EXPECT_NE(c.Game().Next(), RandomSource(42).Game().Next());
}

}  // namespace
}  // namespace mw
