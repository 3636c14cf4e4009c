// The cascade watcher skips its match scan while the board shows no run a scan could gather and no
// token holds lists: each way a line of three can come about must still be claimed at the next tick.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../tokens/TokenBoards.h"

namespace mw::test {
namespace {

// Cells (1, 1) and (2, 1) hold colour 1; painting (3, 1) with it makes the only line of three.
const std::vector<std::string> kNearLine = {"1123", "2314", "3441"};

struct OpeningCase {
    const char* name;
    std::function<void(TestWorld&, Board&)> prepare;  // the line is there but may not be claimed yet
    std::function<void(TestWorld&, Board&)> open;     // now it may
};

void PrintTo(const OpeningCase& c, std::ostream* os) {
    *os << c.name;
}

void PaintTheThird(TestWorld& w) {
    w.Paint({"  1"});
}

void PaintTheThirdBlocked(TestWorld& w) {
    w.TokenAt(3, 1)->Blocked = true;
    PaintTheThird(w);
}

class WatcherOpening : public ::testing::TestWithParam<OpeningCase> {};

TEST_P(WatcherOpening, TheNextTickClaimsTheLine) {
    const OpeningCase& c = GetParam();
    TestWorld w;
    Board* b = LoadPainted(w, kNearLine);
    ASSERT_NE(b, nullptr);
    w.Seconds(0.5);
    const int before = b->Statistics.Matchs;
    c.prepare(w, *b);
    w.Seconds(0.5);  // several ticks that find nothing
    ASSERT_EQ(b->Statistics.Matchs, before) << "claimed before it could be";
    c.open(w, *b);
    w.Seconds(0.25);
    EXPECT_EQ(b->Statistics.Matchs, before + 1);
}

const OpeningCase kOpenings[] = {
    {"ItsColour", [](TestWorld&, Board&) {}, [](TestWorld& w, Board&) { PaintTheThird(w); }},
    {"ItsTokenFreed", [](TestWorld& w, Board&) { PaintTheThirdBlocked(w); },
     [](TestWorld& w, Board&) { w.TokenAt(3, 1)->Blocked = false; }},
    // A token in a closed group's cell takes no part in another's run; two of them make no line.
    {"ItsLockGroupOpened",
     [](TestWorld& w, Board&) {
         w.Cell(2, 1)->Locked = 1;
         w.Cell(3, 1)->Locked = 1;
         PaintTheThird(w);
     },
     [](TestWorld&, Board& b) { b.Key1Locked = false; }},
    // A busy token's own check fills its lists; the watcher's next scan makes the match from them.
    {"ListsFilledByACheck", [](TestWorld& w, Board&) { PaintTheThirdBlocked(w); },
     [](TestWorld& w, Board&) { w.TokenAt(3, 1)->CheckCombinandoCom(); }},
    {"ListsBroughtIntoACell",
     [](TestWorld& w, Board&) {
         PaintTheThirdBlocked(w);
         Token* t = w.TokenAt(3, 1);
         t->CheckCombinandoCom();
         t->Desanexa();  // out of every cell while the ticks go by, its lists kept
         t->SetBlocked("test");
     },
     [](TestWorld& w, Board& b) {
         for (Token* t : b.TokenList)
             if (t && !t->Anexasdoem() && t->CombinandoComTotal() > 1) t->SetAnexasdoem(w.Cell(3, 1));
         ASSERT_NE(w.TokenAt(3, 1), nullptr);
     }},
    // A broken board: cell (4, 1) names the token of (3, 1), which still walks from (3, 1).
    {"ItsTokenNamedByAnotherCell",
     [](TestWorld& w, Board&) {
         w.TokenAt(4, 1)->Extermina();
         Token* t = w.TokenAt(3, 1);
         w.Cell(3, 1)->_token = nullptr;
         w.Cell(4, 1)->_token = t;
     },
     [](TestWorld& w, Board&) { w.Paint({"   1"}); }},
};

INSTANTIATE_TEST_SUITE_P(Watcher, WatcherOpening, ::testing::ValuesIn(kOpenings),
                         [](const auto& row) { return std::string(row.param.name); });

// The comparison that debug builds make at each skipped scan sees lists no scan would leave.
TEST(CascadeWatcher, TheSkippedScansCheckNamesAStaleList) {
    TestWorld w;
    Board* b = LoadPainted(w, kNearLine);
    ASSERT_NE(b, nullptr);
    w.Seconds(0.5);
    EXPECT_TRUE(b->MatchScanDifferences().empty());
    Token* t = w.TokenAt(2, 2);
    t->CombinandoComColuna = {w.TokenAt(1, 2), w.TokenAt(3, 2)};
    const std::vector<std::string> wrong = b->MatchScanDifferences();
    ASSERT_EQ(wrong.size(), 1u);
    EXPECT_NE(wrong[0].find("cell (2, 2) row run"), std::string::npos) << wrong[0];
    t->CombinandoComColuna.clear();
    t->CombinandoCom = {w.TokenAt(1, 2), w.TokenAt(3, 2)};
    ASSERT_EQ(b->MatchScanDifferences().size(), 1u);
    EXPECT_NE(b->MatchScanDifferences()[0].find("holds a match of 2"), std::string::npos);
    t->CombinandoCom.clear();
}

}  // namespace
}  // namespace mw::test
