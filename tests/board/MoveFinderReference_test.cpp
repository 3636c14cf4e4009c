// The move finder reads a bit-per-cell picture of the board; it must find exactly the moves, in exactly
// the order and with the counts, that the plain walk over cells and tokens finds. The walk is kept here
// as the reference and both run on many random boards: at rest, with tokens busy, trapped, re-coloured
// or in hidden cells, and in the middle of cascades.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "platform/Random.h"

namespace mw {
namespace {

using test::LevelFixture;
using test::TestWorld;

struct Pattern {
    HintArrowDirection dir;
    int pc, pr;
    bool partnerFree;
    int l1c, l1r, l2c, l2r;
};

// The walk: every idle token, sixteen patterns each, every cell read through the board's lookups.
std::vector<ValidMoviment> WalkForMoves(Board& b) {
    static constexpr Pattern kPatterns[] = {
        {HintArrowDirection::Right, 1, 0, true, 2, 0, 3, 0},
        {HintArrowDirection::Right, 1, 0, false, 1, 1, 1, 2},
        {HintArrowDirection::Right, 1, 0, false, 1, -1, 1, 1},
        {HintArrowDirection::Right, 1, 0, false, 1, -1, 1, -2},
        {HintArrowDirection::Left, -1, 0, true, -2, 0, -3, 0},
        {HintArrowDirection::Left, -1, 0, false, -1, 1, -1, 2},
        {HintArrowDirection::Left, -1, 0, false, -1, -1, -1, -2},
        {HintArrowDirection::Left, -1, 0, false, -1, -1, -1, 1},
        {HintArrowDirection::Up, 0, -1, false, 1, -1, 2, -1},
        {HintArrowDirection::Up, 0, -1, false, -1, -1, 1, -1},
        {HintArrowDirection::Up, 0, -1, false, -1, -1, -2, -1},
        {HintArrowDirection::Up, 0, -1, false, 0, -2, 0, -3},
        {HintArrowDirection::Down, 0, 1, false, 1, 1, 2, 1},
        {HintArrowDirection::Down, 0, 1, false, -1, 1, 1, 1},
        {HintArrowDirection::Down, 0, 1, false, -1, 1, -2, 1},
        {HintArrowDirection::Down, 0, 1, false, 0, 2, 0, 3},
    };
    std::vector<ValidMoviment> list;
    for (int c = 0; c < b.Info.TotalColunas; ++c) {
        for (int r = 0; r < b.Info.TotalLinhas; ++r) {
            Token* T = b.BoardTokenInColunaLinha(c, r);
            if (!T || !T->PodeFocar(true)) continue;
            for (const Pattern& p : kPatterns) {
                Token* partner = b.BoardTokenInColunaLinha(c + p.pc, r + p.pr);
                const bool ok =
                    p.partnerFree ? b.TemAlgoLivraParaMover(partner) : partner && partner->PodeFocar(true);
                if (!ok || !T->CombinaCom({b.BoardTokenInColunaLinha(c + p.l1c, r + p.l1r),
                                           b.BoardTokenInColunaLinha(c + p.l2c, r + p.l2r)}))
                    continue;
                ValidMoviment m;
                m.Origem = b.Tabs(c, r);
                m.Destino = b.Tabs(c + p.pc, r + p.pr);
                m.HintArrowDirection = p.dir;
                m.QtdeMatch = m.Destino->CheckCombinadosComSeEstiverComOutroToken(T);
                list.push_back(m);
            }
        }
    }
    std::stable_sort(list.begin(), list.end(), [](const ValidMoviment& x, const ValidMoviment& y) {
        return x.QtdeMatch > y.QtdeMatch;
    });
    return list;
}

std::string Describe(const std::vector<ValidMoviment>& list) {
    std::ostringstream s;
    for (const ValidMoviment& m : list)
        s << "(" << m.Origem->Coluna << "," << m.Origem->Linha << ")->(" << m.Destino->Coluna << ","
          << m.Destino->Linha << ") d" << static_cast<int>(m.HintArrowDirection) << " q" << m.QtdeMatch
          << "\n";
    return s.str();
}

// A random 12 x 9 board, mostly plain colours, with holes and every kind of piece the fixtures know.
LevelFixture RandomBoard(Random& rng) {
    static const std::string kPieces = "1111122222333334444455555   PRGIMLKci.";
    LevelFixture f;
    for (int r = 0; r < 9; ++r) {
        std::string row;
        for (int c = 0; c < 12; ++c)
            row += kPieces[static_cast<size_t>(rng.Range(0, static_cast<int>(kPieces.size())))];
        f.rows.push_back(row);
    }
    return f;
}

// Puts tokens in every state the search tells apart: busy in each way, trapped, re-coloured (which
// leaves lines of three standing unclaimed), and in cells of a closed lock group.
void Disturb(Board& b, Random& rng) {
    for (int c = 0; c < b.Tabs.Colunas(); ++c) {
        for (int r = 0; r < b.Tabs.Linhas(); ++r) {
            BoardTab* cell = b.Tabs(c, r);
            Token* t = cell ? cell->Token() : nullptr;
            if (!t) continue;
            switch (rng.Range(0, 24)) {
                case 0:
                    t->EmMovimento = 1;
                    break;
                case 1:
                    t->Aparecendo = true;
                    break;
                case 2:
                    t->AnimandoTween = true;
                    break;
                case 3:
                    t->Blocked = true;
                    break;
                case 4:
                    t->Morrendo = true;
                    break;
                case 5:
                    t->SetPresoPattern(TabObstacle::Chain);
                    break;
                case 6:
                    cell->Locked = 1;
                    break;  // key 1 is still locked: the cell is hidden
                case 7:
                case 8:
                case 9:
                    if (t->Info.TipoToken == TipoToken::Token)
                        t->TrocaTipo("token" + std::to_string(rng.Range(1, 6)));
                    break;
                default:
                    break;
            }
        }
    }
}

struct Seen {
    size_t moves = 0;
    size_t longer = 0;  // moves that line up more than three
};

void ExpectSameMoves(Board& b, const std::string& where, Seen& seen) {
    const std::vector<ValidMoviment> walked = WalkForMoves(b);
    b.ShowHint(true);
    EXPECT_EQ(Describe(b.ValidMovimentList), Describe(walked)) << where;
    seen.moves += walked.size();
    for (const ValidMoviment& m : walked)
        seen.longer += m.QtdeMatch > 2 ? 1 : 0;
}

TEST(MoveFinderReference, FindsTheWalksMovesInItsOrderOnRandomBoards) {
    Random rng(2024);
    Seen seen;
    for (int board = 0; board < 16; ++board) {
        TestWorld w(static_cast<uint64_t>(board) + 1);
        Board* b = w.Load(RandomBoard(rng));
        ASSERT_NE(b, nullptr);
        w.Settle();
        const std::string name = "board " + std::to_string(board);
        ExpectSameMoves(*b, name + " at rest", seen);
        // Knock a block of tokens out and look at the falling board every few frames.
        for (int c = 3; c <= 8; ++c)
            for (int r = 3; r <= 5; ++r)
                if (Token* t = w.TokenAt(c, r); t && t->Info.TipoToken == TipoToken::Token) t->Despawn();
        for (int f = 0; f < 40; f += 4) {
            w.Frames(4);
            ExpectSameMoves(*b, name + " falling, frame " + std::to_string(f), seen);
        }
        w.Settle();
        Disturb(*b, rng);
        ExpectSameMoves(*b, name + " disturbed", seen);
    }
    // The boards must exercise the search: many moves, some of them longer than a line of three.
    EXPECT_GT(seen.moves, 150u);
    EXPECT_GT(seen.longer, 10u);
}

}  // namespace
}  // namespace mw
