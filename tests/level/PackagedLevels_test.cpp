// The packaged levels 006-015 load, show their goals and hold the obstacle each one introduces.
#include <gtest/gtest.h>

#include <functional>

#include "TestWorld.h"
#include "level/LevelObjectives.h"
#include "platform/Files.h"

namespace mw::test {
namespace {

struct PackagedCase {
    int level;
    const char* shows;
    std::function<bool(const Board&)> holds;
};
void PrintTo(const PackagedCase& c, std::ostream* os) {
    *os << "level " << c.level << " (" << c.shows << ")";
}

bool AnyToken(const Board& b, const std::function<bool(const Token&)>& test) {
    for (const Token* t : b.TokenList)
        if (t && test(*t)) return true;
    return false;
}

bool AnyCell(const Board& b, const std::function<bool(const BoardTab&)>& test) {
    for (const BoardTab* t : b.Tabs.All())
        if (t && t->Visible() && test(*t)) return true;
    return false;
}

std::function<bool(const Board&)> HasKind(TipoToken k) {
    return [k](const Board& b) { return AnyToken(b, [k](const Token& t) { return t.Info.TipoToken == k; }); };
}

std::function<bool(const Board&)> HasTrap(TabObstacle o) {
    return [o](const Board& b) { return AnyToken(b, [o](const Token& t) { return t.PresoPattern() == o; }); };
}

class PackagedLevel : public ::testing::TestWithParam<PackagedCase> {};

TEST_P(PackagedLevel, LoadsWithGoalsAndItsObstacle) {
    const PackagedCase& p = GetParam();
    TestWorld w;
    char name[32];
    std::snprintf(name, sizeof name, "levels/%03d.txt", p.level);
    const std::optional<std::string> text = Files::Read(w.GetPlatform().GetFiles().AssetPath(name));
    ASSERT_TRUE(text.has_value()) << name;
    std::string error;
    Board* b = w.Load(*text, &error);
    ASSERT_NE(b, nullptr) << error;
    EXPECT_EQ(b->Info.Level, p.level);
    ASSERT_NE(LevelObjectives::instance, nullptr);
    EXPECT_FALSE(LevelObjectives::instance->Objectives.empty()) << "a level without goals is won at once";
    EXPECT_TRUE(p.holds(*b)) << p.level << " should hold " << p.shows;
}

INSTANTIATE_TEST_SUITE_P(
    Levels, PackagedLevel,
    ::testing::Values(
        PackagedCase{6, "ice", HasTrap(TabObstacle::Ice)}, PackagedCase{7, "rocks", HasKind(TipoToken::Rock)},
        PackagedCase{8, "gold tiles",
                     [](const Board& b) {
                         return AnyCell(b, [](const BoardTab& cell) { return cell.GoldTile > 0; });
                     }},
        PackagedCase{9, "a key, its lock and a hidden group",
                     [](const Board& b) {
                         return b.Key1 && b.Lock1 &&
                                AnyCell(b, [](const BoardTab& cell) { return cell.Locked == 1; });
                     }},
        PackagedCase{10, "a big rock", HasTrap(TabObstacle::BigRock)},
        PackagedCase{11, "imps", HasKind(TipoToken::Imp)},
        PackagedCase{12, "metal", HasKind(TipoToken::Metal)},
        PackagedCase{13, "ingredients and a chest",
                     [](const Board& b) {
                         for (const BoardLevelItem& i : b.LevelItems.Items)
                             if (i.Item == "chest_closed") return true;
                         return false;
                     }},
        PackagedCase{14, "a clock", [](const Board& b) { return b.BoardGameMode == BoardGameMode::Timed; }},
        PackagedCase{15, "gates with the rest", HasKind(TipoToken::Gate)}),
    [](const auto& i) { return "Level" + std::to_string(i.param.level); });

}  // namespace
}  // namespace mw::test
