// The shipped levels: all hundred load with goals, and each piece the tutorial explains first comes
// on the level whose help explains it (a help shown over a board without its piece points at nothing).
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <functional>
#include <map>

#include "TestWorld.h"
#include "level/LevelObjectives.h"
#include "platform/Files.h"

namespace mw::test {
namespace {

// Loads every packaged level into a test world and reduces each to a small record: the load error,
// whether there are goals, and one flag per row of the piece table. One test checks all records
// for errors and goals; the parameterised one finds the lowest level whose flag is set and
// compares it with the level that teaches the piece. The flags are matched to the table by
// position, so both sides must use the same row order.
constexpr int kShippedLevels = 100;

bool AnyToken(const Board& b, const std::function<bool(const Token&)>& test) {
    for (const Token* t : b.TokenList)
        if (t && test(*t)) return true;
    return false;
}

// Hidden cells do not count, so a piece the player cannot see on the board is not taken as
// introduced.
bool AnyCell(const Board& b, const std::function<bool(const BoardTab&)>& test) {
    for (const BoardTab* t : b.Tabs.All())
        if (t && t->Visible() && test(*t)) return true;
    return false;
}

struct TaughtPiece {
    const char* name;
    int taughtOn;
    std::function<bool(const Board&)> holds;
};
// GoogleTest finds this by argument-dependent lookup; without it a case is printed as raw bytes.
void PrintTo(const TaughtPiece& p, std::ostream* os) {
    *os << p.name << " (level " << p.taughtOn << ")";
}

std::function<bool(const Board&)> HasKind(TipoToken k) {
    return [k](const Board& b) { return AnyToken(b, [k](const Token& t) { return t.Info.TipoToken == k; }); };
}

// Matches what holds the token, whatever its kind, so an item inside a big rock counts both here
// and under its own kind.
std::function<bool(const Board&)> HasTrap(TabObstacle o) {
    return [o](const Board& b) { return AnyToken(b, [o](const Token& t) { return t.PresoPattern() == o; }); };
}

// What each shipped level holds once loaded, read once for the whole suite.
class ShippedLevels : public ::testing::TestWithParam<TaughtPiece> {
  protected:
    struct Loaded {
        std::string error;
        bool hasGoals = false;
        std::vector<bool> holds;  // one per row of kPieces
    };
    static std::map<int, Loaded>* levels;
    static void SetUpTestSuite();
    // GoogleTest runs the plain and the instantiated tests as separate suites, each with its own
    // set-up and tear-down, so the map is freed and rebuilt between them.
    static void TearDownTestSuite() {
        delete levels;
        levels = nullptr;
    }
};
std::map<int, ShippedLevels::Loaded>* ShippedLevels::levels = nullptr;

const std::vector<TaughtPiece>& Pieces() {
    static const std::vector<TaughtPiece> pieces = {
        {"gates", 1, HasKind(TipoToken::Gate)},
        {"a chest", 1, HasKind(TipoToken::LevelItem)},
        {"a key, its lock and a hidden group", 2,
         [](const Board& b) {
             return b.Key1 && b.Lock1 && AnyCell(b, [](const BoardTab& c) { return c.Locked == 1; });
         }},
        {"a big rock", 4, HasTrap(TabObstacle::BigRock)},
        {"a booster item inside a big rock", 4,
         [](const Board& b) {
             // One token must meet both conditions; an item beside an empty rock is not enough.
             return AnyToken(b, [](const Token& t) {
                 return t.Info.TipoToken == TipoToken::LevelItem && t.PresoPattern() == TabObstacle::BigRock;
             });
         }},
        {"chains", 6, HasTrap(TabObstacle::Chain)},
        {"rocks", 14, HasKind(TipoToken::Rock)},
        {"ice", 31, HasTrap(TabObstacle::Ice)},
        {"metal", 50, HasKind(TipoToken::Metal)},
    };
    return pieces;
}

void ShippedLevels::SetUpTestSuite() {
    levels = new std::map<int, Loaded>();
    TestWorld w;  // each load replaces the level scene
    for (int n = 1; n <= kShippedLevels; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "levels/%03d.txt", n);
        // The entry is made before the file is read, so a missing level still appears in the map
        // and fails the goals test.
        Loaded& l = (*levels)[n];
        const std::optional<std::string> text = Files::Read(w.GetPlatform().GetFiles().AssetPath(name));
        if (!text) {
            l.error = std::string(name) + " cannot be read";
            continue;
        }
        Board* b = w.Load(*text, &l.error);
        if (!b) continue;
        if (b->Info.Level != n)
            l.error = std::string(name) + " says it is level " + std::to_string(b->Info.Level);
        // Goals and pieces are read now, because the next load replaces this board.
        l.hasGoals = LevelObjectives::instance && !LevelObjectives::instance->Objectives.empty();
        for (const TaughtPiece& p : Pieces())
            l.holds.push_back(p.holds(*b));
    }
}

TEST_F(ShippedLevels, EveryLevelLoadsWithGoals) {
    for (const auto& [n, l] : *levels) {
        EXPECT_EQ(l.error, "") << "level " << n;
        EXPECT_TRUE(l.hasGoals) << "level " << n << " has no goals and is won at once";
    }
}

TEST_P(ShippedLevels, ThePieceFirstComesWhereItsHelpIs) {
    const TaughtPiece& p = GetParam();
    size_t row = 0;
    // The case carries no row number, so it is found again by name; names in the table must stay
    // unique.
    while (row < Pieces().size() && std::string(Pieces()[row].name) != p.name)
        ++row;
    int first = 0;
    // The map iterates in ascending level order, so the first hit is the lowest level. With no
    // hit, 0 remains and matches no row.
    for (const auto& [n, l] : *levels) {
        // A level that failed to load has no flags, hence the size check before indexing.
        if (row < l.holds.size() && l.holds[row]) {
            first = n;
            break;
        }
    }
    EXPECT_EQ(first, p.taughtOn) << p.name;
}

// Test names may not contain spaces, so only letters and digits are kept: "a big rock" becomes
// "abigrock".
INSTANTIATE_TEST_SUITE_P(Tutorial, ShippedLevels, ::testing::ValuesIn(Pieces()), [](const auto& i) {
    std::string name;
    for (const char* c = i.param.name; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
    return name;
});

}  // namespace
}  // namespace mw::test
