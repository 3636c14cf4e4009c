// Command-line parsing into RunOptions: accepted forms and the errors that end the program.
#include "app/RunOptions.h"

#include <gtest/gtest.h>

namespace mw {
namespace {

// Hands argument lists to ParseRunOptions and inspects the RunOptionsResult that comes back.
// Accepting cases assert Ok() before they look at options, so a refused list stops the test there.
// Refusing cases are rows of a BadCase table run through one parameterised body, which compares
// only a fragment of the error text, so the wording around it may change freely.
TEST(RunOptionsTest, ReadsEveryOptionInBothForms) {
    RunOptionsResult r = ParseRunOptions(
        {"--headless", "--seed", "42", "--frames=120", "--screenshot", "s.png", "--save-dir=/tmp/x",
         "--assets", "a", "--scene", "demo", "--verbose", "--startup-time",
         "--crosspromo-url=https://127.0.0.1:8443/cross/", "--crosspromo-ca", "ca.pem"});
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_TRUE(r.options.headless);
    // The assertion ends the test on an empty optional, because dereferencing it on the next line
    // would be undefined.
    ASSERT_TRUE(r.options.seed.has_value());
    EXPECT_EQ(*r.options.seed, 42u);
    EXPECT_EQ(r.options.frames, 120);
    EXPECT_EQ(r.options.screenshot, "s.png");
    EXPECT_EQ(r.options.saveDir, "/tmp/x");
    EXPECT_EQ(r.options.assetsDir, "a");
    EXPECT_TRUE(r.options.verbose);
    EXPECT_TRUE(r.options.startupTime);
    EXPECT_EQ(r.options.crossPromoUrl, "https://127.0.0.1:8443/cross/");
    EXPECT_EQ(r.options.crossPromoCa, "ca.pem");
}

TEST(RunOptionsTest, DefaultsRunTheStartChainInAWindowForever) {
    RunOptionsResult r = ParseRunOptions(std::vector<std::string>{});
    ASSERT_TRUE(r.Ok());
    EXPECT_FALSE(r.options.headless);
    EXPECT_FALSE(r.options.seed.has_value());
    // -1 means no frame limit. Negative counts are not accepted from the command line, as the
    // NegativeFrames row shows with -3.
    EXPECT_EQ(r.options.frames, -1);
    EXPECT_EQ(r.options.scene, "");  // the logo, the launch scene, the menu
    EXPECT_EQ(r.options.windowWidth, 1024);
    EXPECT_EQ(r.options.windowHeight, 768);
}

TEST(RunOptionsTest, ReadsAWindowSize) {
    RunOptionsResult r = ParseRunOptions({"--window-size", "1280x720"});
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_EQ(r.options.windowWidth, 1280);
    EXPECT_EQ(r.options.windowHeight, 720);
}

struct BadCase {
    const char* name;
    std::vector<std::string> args;
    const char* errorPart;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in BadCase's namespace;
// without it, failures print the struct's raw bytes.
void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.name;
}

class RunOptionsErrorTest : public testing::TestWithParam<BadCase> {};

TEST_P(RunOptionsErrorTest, NamesTheOffendingArgument) {
    RunOptionsResult r = ParseRunOptions(GetParam().args);
    EXPECT_FALSE(r.Ok());
    // An empty errorPart would match at position 0 in any message, so each row needs a real
    // fragment.
    EXPECT_NE(r.error.find(GetParam().errorPart), std::string::npos) << r.error;
}

// Row names become test name suffixes and must be unique. TrailingJunk and SizeJunk check that a
// valid numeric prefix, such as the 7 in "7x", is not enough.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunOptionsErrorTest,
    testing::Values(BadCase{"Unknown", {"--fly"}, "unknown option '--fly'"},
                    BadCase{"PositionalWord", {"demo"}, "unknown option 'demo'"},
                    BadCase{"MissingValue", {"--frames"}, "needs a value"},
                    BadCase{"NotANumber", {"--frames", "ten"}, "bad value 'ten'"},
                    BadCase{"NegativeFrames", {"--frames=-3"}, "bad value '-3'"},
                    BadCase{"TrailingJunk", {"--seed", "7x"}, "bad value '7x'"},
                    BadCase{"EmptyPath", {"--screenshot="}, "--screenshot"},
                    BadCase{"FlagWithValue", {"--headless=yes"}, "unknown option"},
                    BadCase{"SizeWithoutX", {"--window-size", "1280"}, "bad value '1280'"},
                    BadCase{"SizeTooSmall", {"--window-size", "10x10"}, "bad value '10x10'"},
                    BadCase{"SizeJunk", {"--window-size", "12ax720"}, "bad value"},
                    BadCase{"PlainHttpCatalogue", {"--crosspromo-url", "http://127.0.0.1/"}, "http://"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace mw
