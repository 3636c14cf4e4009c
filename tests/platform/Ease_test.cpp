// Eases at known points, by enum and by name.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Ease.h"
#include "platform/Log.h"

namespace mw {
namespace {

struct EaseCase {
    // Looked up with TryEaseFromName, so it must be spelled as the engine spells it; it also
    // becomes part of the test's name.
    const char* name;
    float t;
    float expected;
};
// GoogleTest finds this by argument-dependent lookup and prints the case readably instead of as
// raw bytes.
void PrintTo(const EaseCase& c, std::ostream* os) {
    *os << c.name << " at " << c.t;
}

// Values worked out by hand from Penner's equations.
const EaseCase kEaseCases[] = {
    {"Linear", 0.3f, 0.3f},
    {"InSine", 0.5f, 1.f - std::sqrt(0.5f)},
    {"OutSine", 0.5f, std::sqrt(0.5f)},
    {"InOutSine", 0.25f, (1.f - std::sqrt(0.5f)) / 2.f},
    {"InQuad", 0.5f, 0.25f},
    {"OutQuad", 0.5f, 0.75f},
    {"InOutQuad", 0.25f, 0.125f},
    {"InOutQuad", 0.75f, 0.875f},
    {"InCubic", 0.5f, 0.125f},
    {"OutCubic", 0.5f, 0.875f},
    {"InOutCubic", 0.25f, 0.0625f},
    {"InQuart", 0.5f, 0.0625f},
    {"OutQuart", 0.5f, 0.9375f},
    {"InOutQuart", 0.25f, 0.03125f},
    {"InQuint", 0.5f, 0.03125f},
    {"OutQuint", 0.5f, 0.96875f},
    {"InOutQuint", 0.75f, 1.f - 0.015625f},
    {"InExpo", 0.5f, 0.03125f},
    {"OutExpo", 0.5f, 0.96875f},
    {"InOutExpo", 0.25f, 0.015625f},
    {"InCirc", 0.6f, 0.2f},
    {"OutCirc", 0.4f, 0.8f},
    {"InOutCirc", 0.3f, 0.1f},
    {"InElastic", 0.5f, -0.015625f},  // -(2^-5) * sin(-5.75 * 2pi/3) = -(1/32) * 0.5
    {"OutElastic", 0.5f, 1.015625f},
    {"InOutElastic", 0.5f, 0.5f},
    {"InBack", 0.5f, 0.5f * 0.5f * 0.5f * 2.70158f - 1.70158f * 0.25f},
    {"OutBack", 0.5f, 1.f - 0.125f * 2.70158f + 1.70158f * 0.25f},
    {"InOutBack", 0.5f, 0.5f},
    {"OutBounce", 0.5f, 0.765625f},
    {"OutBounce", 0.2f, 0.3025f},
    {"InBounce", 0.5f, 0.234375f},
    {"InOutBounce", 0.25f, 0.1171875f},
};

class EaseAtPoint : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseAtPoint, MatchesTheEquation) {
    const EaseCase& c = GetParam();
    Ease e{};
    // An unknown name ends the case here, so the value-initialised e is never measured in place of
    // the ease that was meant.
    ASSERT_TRUE(TryEaseFromName(c.name, e)) << c.name;
    EXPECT_NEAR(EaseValue(e, c.t), c.expected, 2e-4f) << c.name << " at " << c.t;
}

INSTANTIATE_TEST_SUITE_P(Penner, EaseAtPoint, ::testing::ValuesIn(kEaseCases), [](const auto& param) {
    // GoogleTest needs unique names of letters, digits and underscores, so t goes in as
    // hundredths: the two InOutQuad rows become InOutQuad_25 and InOutQuad_75. Rounding keeps a
    // float product just under a whole number from losing one.
    std::string n = std::string(param.param.name) + "_" +
                    std::to_string(static_cast<int>(std::lround(param.param.t * 100)));
    return n;
});

TEST(Ease, EveryEaseStartsAtZeroEndsAtOneAndRoundTripsItsName) {
    // The loop relies on the eases being numbered from 0 without gaps, with Count last; an ease
    // added before Count is then covered without a new row.
    for (int i = 0; i < static_cast<int>(Ease::Count); ++i) {
        const auto e = static_cast<Ease>(i);
        EXPECT_FLOAT_EQ(EaseValue(e, 0.f), 0.f) << EaseName(e);
        EXPECT_FLOAT_EQ(EaseValue(e, 1.f), 1.f) << EaseName(e);
        EXPECT_EQ(EaseFromName(EaseName(e)), e);
    }
}

TEST(Ease, UnknownNameWarnsAndFallsBackToLinear) {
    // The capture has to exist before the lookup, or the warning would be logged with nothing
    // listening.
    LogCapture log;
    EXPECT_EQ(EaseFromName("OutWobble"), Ease::Linear);
    EXPECT_TRUE(log.Contains("OutWobble"));
}

}  // namespace
}  // namespace mw
