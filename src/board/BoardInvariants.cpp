// Consistency checks of the live board, written against the pool rather than the board's own lists
// so that a token the lists lost is still seen.
#include "board/BoardInvariants.h"

#include <unordered_map>

#include "board/Board.h"
#include "board/BoardTab.h"
#include "platform/GameObject.h"
#include "platform/Pool.h"
#include "tokens/Token.h"
#include "tokens/TokenServices.h"

namespace mw {

namespace {

// Cross-checks the grid, the live tokens and the board's count of free tokens, returning one line
// of text per disagreement. One pass goes from cells to the tokens they name, a second from the
// pool's spawned tokens back to their cells, since a link may be broken from either end. The
// second pass also recounts the free tokens for the final comparison.
std::string CellName(const BoardTab* t) {
    return "cell (" + std::to_string(t->Coluna) + ", " + std::to_string(t->Linha) + ")";
}

// The cell given is the one the token itself names, which may differ from the cell being reported.
std::string TokenName(const Token* k) {
    std::string name = "token " + std::string(TipoTokenName(k->Info.TipoToken));
    if (!k->tokenname.empty()) name += " \"" + k->tokenname + "\"";
    if (const BoardTab* c = k->Anexasdoem()) name += " of " + CellName(c);
    return name;
}

}  // namespace

std::vector<std::string> CheckBoardInvariants(const Board& b) {
    std::vector<std::string> faults;
    // With no grid the list comes back empty, even if tokens are spawned.
    if (!b.Tabs.Exists()) return faults;
    Pool& pool = BoardItems();

    // Which cell names each token; a token named by two cells is caught here.
    std::unordered_map<const Token*, const BoardTab*> namedBy;
    for (int c = 0; c < b.Tabs.Colunas(); ++c) {
        for (int r = 0; r < b.Tabs.Linhas(); ++r) {
            const BoardTab* t = b.Tabs(c, r);
            if (!t) {
                faults.push_back("grid slot (" + std::to_string(c) + ", " + std::to_string(r) +
                                 ") has no cell");
                continue;
            }
            if (t->Coluna != c || t->Linha != r)
                faults.push_back(CellName(t) + " sits in grid slot (" + std::to_string(c) + ", " +
                                 std::to_string(r) + ")");
            const Token* k = t->Token();
            if (!k) continue;
            // Such a token is reported once and skipped, so its back link and double naming go
            // unchecked.
            if (!k->Vivo() || !pool.IsSpawned(k->gameObject())) {
                faults.push_back(CellName(t) + " names a token that is not on the board");
                continue;
            }
            if (k->Anexasdoem() != t)
                faults.push_back(CellName(t) + " names " + TokenName(k) + " that does not name it back");
            // The first cell to name a token stays in the map. If (2, 3) and (4, 1) name the same
            // one, the scan meets (2, 3) first and reports the pair on reaching (4, 1).
            auto [it, fresh] = namedBy.emplace(k, t);
            if (!fresh)
                faults.push_back(TokenName(k) + " is named by " + CellName(it->second) + " and " +
                                 CellName(t));
        }
    }

    int livres = 0;
    for (GameObject* o : pool.Spawned()) {
        const Token* k = o->GetComponent<Token>();
        if (!k || !k->Vivo()) continue;
        if (k->Info.TipoToken == TipoToken::Token && k->PresoPattern() == TabObstacle::None) ++livres;
        // Each token's own mark is tested as well as the total, because one token wrongly counted
        // and another wrongly left out would cancel in the sum.
        if (k->ContadoLivre() !=
            (k->Info.TipoToken == TipoToken::Token && k->PresoPattern() == TabObstacle::None))
            faults.push_back(TokenName(k) + " is counted free when it is not, or the other way round");
        const BoardTab* cell = k->Anexasdoem();
        if (!cell) continue;  // on its way out (a key or an ingredient leaving, a token dying)
        // The grid gives nullptr for coordinates outside it, so a cell with bad coordinates is
        // caught here too, as is one replaced in its slot.
        if (b.Tabs(cell->Coluna, cell->Linha) != cell) {
            faults.push_back(TokenName(k) + " names a cell outside the grid");
        } else if (cell->Token() != k) {
            faults.push_back(TokenName(k) + " names " + CellName(cell) + ", which holds " +
                             (cell->Token() ? TokenName(cell->Token()) : std::string("nothing")));
        }
    }
    if (livres != b.TotalTokensLivres)
        faults.push_back("TotalTokensLivres is " + std::to_string(b.TotalTokensLivres) + " but " +
                         std::to_string(livres) + " tokens are free");
    return faults;
}

}  // namespace mw
