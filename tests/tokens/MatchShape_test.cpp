// Which power-up a match's shape leaves, and what a match scores.
#include <gtest/gtest.h>

#include "tokens/MatchShape.h"
#include "tokens/ScoreEffect.h"

namespace mw {
namespace {

// Checks three free functions without loading a board. PowerUpForMatch takes the cells of a match,
// column first, and must return the power-up name for their shape; the cases start from a middle,
// an end or a corner, since gathering can begin at any of them. MatchScore needs only the number
// of tokens, and ShortNumber turns a value into text.
struct MatchShapeCase {
    const char* name;
    std::vector<MatchCell> cells;  // in gathering order: the starting token first
    const char* powerUp;
};
void PrintTo(const MatchShapeCase& c, std::ostream* os) {
    *os << c.name;
}

class PowerUpShape : public ::testing::TestWithParam<MatchShapeCase> {};

TEST_P(PowerUpShape, LeavesThePowerUpOfItsShape) {
    EXPECT_EQ(PowerUpForMatch(GetParam().cells), GetParam().powerUp);
}

// Four in line give PowerUp01 in both directions, but for five or more the direction decides: a
// row gives PowerUp03B, a column PowerUp03A. Two crossing runs of three give PowerUp02: LOfFive
// has row 1 and column 1 sharing {1, 1}, so 3 + 3 - 1 = 5 cells.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PowerUpShape,
    ::testing::Values(MatchShapeCase{"Three", {{3, 3}, {2, 3}, {4, 3}}, ""},
                      MatchShapeCase{"FourInARow", {{3, 3}, {2, 3}, {4, 3}, {5, 3}}, "PowerUp01"},
                      MatchShapeCase{"FourInAColumn", {{3, 3}, {3, 2}, {3, 4}, {3, 5}}, "PowerUp01"},
                      MatchShapeCase{"FiveInARow", {{3, 3}, {2, 3}, {1, 3}, {4, 3}, {5, 3}}, "PowerUp03B"},
                      MatchShapeCase{
                          "SixInARow", {{6, 9}, {5, 9}, {4, 9}, {3, 9}, {2, 9}, {1, 9}}, "PowerUp03B"},
                      MatchShapeCase{"FiveInAColumn", {{3, 3}, {3, 2}, {3, 1}, {3, 4}, {3, 5}}, "PowerUp03A"},
                      MatchShapeCase{"LOfFive", {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {1, 3}}, "PowerUp02"},
                      MatchShapeCase{"TOfFive", {{2, 1}, {1, 1}, {3, 1}, {2, 2}, {2, 3}}, "PowerUp02"},
                      MatchShapeCase{"CrossOfFive", {{2, 2}, {1, 2}, {3, 2}, {2, 1}, {2, 3}}, "PowerUp02"},
                      // A crossing found from a token at the end of the vertical run still crosses.
                      MatchShapeCase{"LFromTheFoot", {{1, 3}, {1, 2}, {1, 1}, {2, 1}, {3, 1}}, "PowerUp02"}),
    [](const auto& tc) { return std::string(tc.param.name); });

// Five tokens give 30 × (5 - 2) = 90.
TEST(MatchScore, ThirtyPerTokenAboveTwo) {
    EXPECT_EQ(MatchScore(3), 30);
    EXPECT_EQ(MatchScore(4), 60);
    EXPECT_EQ(MatchScore(5), 90);
    EXPECT_EQ(MatchScore(6), 120);
}

// Whole values carry no decimal point, and 5000 must not turn into exponent form.
TEST(ShortNumber, WritesTheShortestGeneralForm) {
    EXPECT_EQ(ShortNumber(60), "60");
    EXPECT_EQ(ShortNumber(1.5f), "1.5");
    EXPECT_EQ(ShortNumber(5000), "5000");
    EXPECT_EQ(ShortNumber(3), "3");
}

}  // namespace
}  // namespace mw
