// The board's consistency check finds each way a cell and its token can stop agreeing.
#include <gtest/gtest.h>

#include <functional>

#include "TestWorld.h"
#include "board/BoardInvariants.h"

namespace mw::test {
namespace {

// Loads a plain board of four columns and three rows, lets it settle, damages one link between a
// cell and a token, and looks for the matching line in what CheckBoardInvariants reports. Each
// table row carries its damage as a function, so one test body serves them all. The check also
// runs before the damage, so a later finding must come from the damage.
struct Breakage {
    const char* name;
    std::function<void(TestWorld&)> breakIt;
    const char* finding;  // part of the line the check must print
};
void PrintTo(const Breakage& c, std::ostream* os) {
    *os << c.name;
}

class BoardInvariants : public ::testing::TestWithParam<Breakage> {};

TEST_P(BoardInvariants, FindTheBreakage) {
    TestWorld w;
    ASSERT_TRUE(w.Load(LevelFixture{{"....", "....", "...."}}));
    w.board()->SpawnActive = false;
    ASSERT_TRUE(w.Settle());
    ASSERT_EQ(CheckBoardInvariants(*w.board()), std::vector<std::string>{}) << "a settled board is sound";
    // No frame runs between the damage and the check, so the game's own updates get no chance to
    // alter the broken state.
    GetParam().breakIt(w);
    const std::vector<std::string> found = CheckBoardInvariants(*w.board());
    bool named = false;
    for (const std::string& f : found)
        named = named || f.find(GetParam().finding) != std::string::npos;
    EXPECT_TRUE(named) << ::testing::PrintToString(found);
}

INSTANTIATE_TEST_SUITE_P(
    Breakages, BoardInvariants,
    ::testing::Values(Breakage{"CellNamesAGoneToken",
                               [](TestWorld& w) {
                                   // The pointer is taken while the cell still names the token,
                                   // then written back after the despawn.
                                   Token* gone = w.TokenAt(2, 2);
                                   gone->Despawn();
                                   w.Cell(2, 2)->_token = gone;
                               },
                               "cell (2, 2) names a token that is not on the board"},
                      Breakage{"CellNamesATokenOfAnotherCell",
                               [](TestWorld& w) { w.Cell(2, 1)->_token = w.TokenAt(2, 3); },
                               "names token Token"},
                      Breakage{"TwoCellsNameOneToken",
                               [](TestWorld& w) {
                                   // The token of (3, 1) goes first, so the doubled name is not
                                   // mixed with a token that lost its cell.
                                   w.TokenAt(3, 1)->Despawn();
                                   w.Cell(3, 1)->_token = w.TokenAt(3, 2);
                               },
                               "is named by cell (3, 1) and cell (3, 2)"},
                      Breakage{"FreeCountOff", [](TestWorld& w) { w.board()->TotalTokensLivres += 1; },
                               "TotalTokensLivres"}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace mw::test
