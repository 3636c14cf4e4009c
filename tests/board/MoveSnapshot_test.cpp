// The move finder keeps its snapshot of the cells between searches and re-reads only the cells that
// were marked as changed. After each way a cell or its token can change, the kept snapshot must equal
// one read afresh from the board: a change that forgets to mark its cell shows up here as a stale field.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "board/MoveSnapshot.h"

namespace mw {
namespace {

using test::LevelFixture;
using test::TestWorld;

// (3,3) up lines up three of token5 in row 2; (6,2) up five of token1 in row 1.
const std::vector<std::string> kSnapshotBoard = {"12411311", "55342142", "24534234", "31243423"};

std::string Lines(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines)
        s += l + "\n";
    return s;
}

std::unique_ptr<MoveSnapshot> ReadAfresh(const Board& b) {
    auto s = std::make_unique<MoveSnapshot>();
    s->Rebuild(b);
    return s;
}

struct Change {
    const char* name;
    std::function<void(TestWorld&, Board&)> prepare;  // before the snapshot is kept; may be empty
    std::function<void(TestWorld&, Board&)> change;
};
void PrintTo(const Change& c, std::ostream* os) {
    *os << c.name;
}

Token* Mover(TestWorld& w) {
    return w.TokenAt(3, 3);
}

const Change kChanges[] = {
    {"Detach", {}, [](TestWorld& w, Board&) { Mover(w)->Desanexa(); }},
    {"AttachInAnotherCell",
     {},
     [](TestWorld& w, Board&) {
         Token* t = w.TokenAt(4, 3);
         Mover(w)->Desanexa();
         t->SetAnexasdoem(w.Cell(3, 3));  // (4,3) is left empty
     }},
    {"Despawn", {}, [](TestWorld& w, Board&) { Mover(w)->Despawn(); }},
    {"Recolour",
     {},
     [](TestWorld& w, Board&) { Mover(w)->TrocaTipo(Mover(w)->TokenID == 1 ? "token2" : "token1"); }},
    {"BecomePowerUp", {}, [](TestWorld& w, Board&) { Mover(w)->ConvertTo(TipoToken::PowerUp01); }},
    {"KindChangesColourDoesNot", [](TestWorld& w, Board&) { Mover(w)->ConvertTo(TipoToken::PowerUp01); },
     [](TestWorld& w, Board&) { Mover(w)->ConvertTo(TipoToken::Rock); }},
    {"Ice", {}, [](TestWorld& w, Board&) { Mover(w)->SetPresoPattern(TabObstacle::Ice); }},
    {"Chain", {}, [](TestWorld& w, Board&) { Mover(w)->SetPresoPattern(TabObstacle::Chain); }},
    {"ChainBreaks", [](TestWorld& w, Board&) { Mover(w)->SetPresoPattern(TabObstacle::Chain); },
     [](TestWorld& w, Board&) { Mover(w)->SetPresoPattern(TabObstacle::None); }},
    {"SwapStarts", {}, [](TestWorld& w, Board&) { Mover(w)->TrocaPosicoes(w.TokenAt(3, 2)); }},
    {"StartsDying", {}, [](TestWorld& w, Board&) { Mover(w)->Mata(1, false, false); }},
    {"Blocked", {}, [](TestWorld& w, Board&) { Mover(w)->SetBlocked("test"); }},
    {"Unblocked", [](TestWorld& w, Board&) { Mover(w)->SetBlocked("test"); },
     [](TestWorld& w, Board&) { Mover(w)->Blocked = false; }},
    {"Appearing", {}, [](TestWorld& w, Board&) { Mover(w)->Aparecendo = true; }},
    {"Tweening", {}, [](TestWorld& w, Board&) { Mover(w)->AnimandoTween = true; }},
    {"StartsMoving", {}, [](TestWorld& w, Board&) { Mover(w)->EmMovimento = 1; }},
    {"StopsMoving", [](TestWorld& w, Board&) { Mover(w)->EmMovimento = 1; },
     [](TestWorld& w, Board&) { Mover(w)->EmMovimento -= 1; }},
    {"CellHidden", {}, [](TestWorld& w, Board&) { w.Cell(3, 3)->SetVisible(false); }},
    {"CellShown", [](TestWorld& w, Board&) { w.Cell(3, 3)->SetVisible(false); },
     [](TestWorld& w, Board&) { w.Cell(3, 3)->SetVisible(true); }},
    {"CellInALockGroup", {}, [](TestWorld& w, Board&) { w.Cell(3, 3)->Locked = 1; }},
    {"GridBuiltAgain", {}, [](TestWorld&, Board& b) { b.NewBoard(); }},
};

class KeptSnapshot : public ::testing::TestWithParam<Change> {};

TEST_P(KeptSnapshot, EqualsOneReadAfreshAfterTheChange) {
    const Change& k = GetParam();
    TestWorld w;
    Board* b = w.Load(LevelFixture{kSnapshotBoard});
    ASSERT_NE(b, nullptr);
    b->SpawnActive = false;
    ASSERT_TRUE(w.Settle());
    if (k.prepare) k.prepare(w, *b);
    ASSERT_TRUE(b->ShowHint(true));  // the search brings the kept snapshot up to date
    ASSERT_EQ(Lines(b->MoveSnapshotDifferences()), "");
    const auto before = ReadAfresh(*b);

    k.change(w, *b);

    ASSERT_NE(Lines(ReadAfresh(*b)->Differences(*before)), "") << "the change is one the snapshot holds";
    EXPECT_EQ(Lines(b->MoveSnapshotDifferences()), "");
}

INSTANTIATE_TEST_SUITE_P(Changes, KeptSnapshot, ::testing::ValuesIn(kChanges),
                         [](const auto& p) { return std::string(p.param.name); });

// A lock group's state is the board's, not the cells': opening it shows its cells at the next search.
TEST(KeptSnapshot, OpeningALockGroupShowsItsCellsAtTheNextSearch) {
    TestWorld w;
    Board* b = w.Load(LevelFixture{kSnapshotBoard});
    ASSERT_NE(b, nullptr);
    b->SpawnActive = false;
    ASSERT_TRUE(w.Settle());
    auto found = [&] {
        b->ShowHint(true);
        for (const ValidMoviment& m : b->ValidMovimentList)
            if (m.Origem == w.Cell(3, 3) && m.Destino == w.Cell(3, 2)) return true;
        return false;
    };
    ASSERT_TRUE(found());
    w.Cell(3, 3)->Locked = 1;
    ASSERT_TRUE(b->KeyLocked(1));
    EXPECT_FALSE(found()) << "the mover's cell is hidden while key 1 is locked";
    b->Key1Locked = false;
    EXPECT_TRUE(found());
}

}  // namespace
}  // namespace mw
