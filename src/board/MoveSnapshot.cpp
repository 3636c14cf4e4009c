// The move finder's kept snapshot: reading cells, refreshing the marked ones, and the comparison the
// debug builds make at every search.
#include "board/MoveSnapshot.h"

#include <bit>
#include <cstdint>

#include "board/Board.h"
#include "board/BoardTab.h"
#include "tokens/Token.h"

namespace mw {

// Keeps a flat copy of the board's cells, partly as arrays and partly as sets of one bit per cell,
// so that a swap can be judged without asking the live tokens. Refresh brings the copy up to date,
// rereading the cells marked in dirty_ or, when the copy as a whole no longer fits the grid,
// everything through Rebuild. Both go through Read, which files each token under its TokenID with
// IdIndex. Lined and Run then work from the copy alone, and Differences compares two copies.
int MoveSnapshot::IdIndex(int tokenId) {
    for (int k = 0; k < ids; ++k)
        if (id[k] == tokenId) return k;
    // Entries are given up only by Rebuild, so ids that have left the board can fill the table; -1
    // tells Read so.
    if (ids == kCells) return -1;
    id[ids] = tokenId;
    // Rebuild merely sets ids back to 0, so a reused entry may still hold the bits of its earlier
    // id.
    same[ids] = CellBits::None();
    plain[ids] = CellBits::None();
    return ids++;
}

// Clears the cell's old bits before setting new ones, so the early returns for a missing cell or
// token leave no trace of what stood there before.
void MoveSnapshot::Read(const Board& b, int c, int r) {
    const int i = Offset(c, r);
    BoardTab* t = b.Tabs(c, r);
    Token* k = t ? t->Token() : nullptr;
    tab[i] = t;
    joins[i] = k && k->PodeCombinar();
    runColour[i] = k ? k->TokenID : 0;
    focus.Clear(i);
    joining.Clear(i);
    if (joins[i]) joining.Set(i);
    strays.Clear(i);
    if (k && k->Anexasdoem() != t) strays.Set(i);
    free.Clear(i);
    invisible.Clear(i);
    for (CellBits& g : group)
        g.Clear(i);
    // The slot remembers which id entry holds this cell, so only that entry needs clearing, not
    // the whole table.
    if (slot_[i] >= 0) {
        same[slot_[i]].Clear(i);
        plain[slot_[i]].Clear(i);
        slot_[i] = -1;
    }
    if (!t) return;
    if (!t->Visible()) invisible.Set(i);
    // As IsInvisibleOrLocked: a lock group hides only the cells of a board.
    if (t->Locked >= 1 && t->Locked <= 4 && t->Board) group[t->Locked - 1].Set(i);
    if (!k) return;
    if (k->PodeFocar(true)) focus.Set(i);
    if (b.TemAlgoLivraParaMover(k)) free.Set(i);
    const int n = IdIndex(k->TokenID);
    if (n < 0) {
        all_ = true;  // the table of ids is full of ones no longer met: the refresh reads all again
        return;
    }
    slot_[i] = n;
    same[n].Set(i);
    if (k->Info.TipoToken == TipoToken::Token) plain[n].Set(i);
}

void MoveSnapshot::Rebuild(const Board& b) {
    columns = b.Tabs.Colunas();
    rows = b.Tabs.Linhas();
    ids = 0;
    focus = free = invisible = joining = strays = CellBits::None();
    for (CellBits& g : group)
        g = CellBits::None();
    dirty_ = CellBits::None();
    // Reset before the cells are read, because Read may set it again.
    all_ = false;
    grid_ = b.Tabs.Generation();
    if (columns > kMaxColumns || rows > kMaxRows) {
        all_ = true;  // the search refuses such a grid
        return;
    }
    for (int c = 0; c < columns; ++c) {
        for (int r = 0; r < rows; ++r) {
            // An old slot number points into the discarded id table, so it must go before Read
            // uses it.
            slot_[Offset(c, r)] = -1;
            Read(b, c, r);
        }
    }
}

void MoveSnapshot::Refresh(const Board& b) {
    // Only the current board's copy is carried over between calls; another board is read in full,
    // and all_ is set at the end so that its cells are not reused next time.
    const bool current = &b == Board::board;
    if (all_ || !current || grid_ != b.Tabs.Generation() || columns != b.Tabs.Colunas() ||
        rows != b.Tabs.Linhas()) {
        Rebuild(b);
    } else {
        for (int w = 0; w < 4; ++w) {
            for (uint64_t bits = dirty_.w[w]; bits; bits &= bits - 1) {
                // Each round takes the lowest set bit, which the loop step then removes: bit 3 of
                // word 1 is cell 67.
                const int i = w * 64 + std::countr_zero(bits);
                const int c = i / kStride, r = i % kStride;
                if (c < columns && r < rows) Read(b, c, r);
            }
        }
        dirty_ = CellBits::None();
        // A reread cell may have found the id table full; starting over drops the unused ids.
        if (all_) Rebuild(b);
    }
    if (!current) all_ = true;
}

namespace {

// Both markers lie below the range of an int TokenID, so they cannot be mistaken for one.
constexpr int64_t kNoId = INT64_MIN;
constexpr int64_t kSeveralIds = INT64_MIN + 1;

// The TokenID of the one id set holding cell i, kNoId or kSeveralIds.
int64_t IdOf(const MoveSnapshot& s, const CellBits* sets, int i) {
    int64_t found = kNoId;
    for (int n = 0; n < s.ids; ++n) {
        if (!sets[n].Test(i)) continue;
        if (found != kNoId) return kSeveralIds;
        found = s.id[n];
    }
    return found;
}

std::string IdName(int64_t id) {
    return id == kNoId ? "none" : id == kSeveralIds ? "several" : std::to_string(id);
}

}  // namespace

// Compared as numbers and written out only where they differ: debug builds ask at every search.
std::vector<std::string> MoveSnapshot::Differences(const MoveSnapshot& o) const {
    std::vector<std::string> out;
    if (columns != o.columns || rows != o.rows) {
        out.push_back("a grid of " + std::to_string(columns) + " x " + std::to_string(rows) + " against " +
                      std::to_string(o.columns) + " x " + std::to_string(o.rows));
        return out;
    }
    // Rebuild reads no cells of such a grid, so there is nothing to compare.
    if (columns > kMaxColumns || rows > kMaxRows) return out;
    for (int c = 0; c < columns; ++c) {
        for (int r = 0; r < rows; ++r) {
            const int i = Offset(c, r);
            auto Where = [&] { return "cell (" + std::to_string(c) + ", " + std::to_string(r) + ") "; };
            auto Differ = [&](const char* what, int64_t mine, int64_t theirs, bool asId = false) {
                if (mine == theirs) return;
                out.push_back(Where() + what + " " + (asId ? IdName(mine) : std::to_string(mine)) +
                              ", read afresh " + (asId ? IdName(theirs) : std::to_string(theirs)));
            };
            if (tab[i] != o.tab[i]) out.push_back(Where() + "is another cell than the grid's");
            Differ("joins", joins[i], o.joins[i]);
            // Checks this copy against itself, since the bit and the array entry record the same
            // fact.
            Differ("joining bit", joining.Test(i), joins[i]);
            Differ("stray", strays.Test(i), o.strays.Test(i));
            Differ("colour", runColour[i], o.runColour[i]);
            Differ("focus", focus.Test(i), o.focus.Test(i));
            Differ("free", free.Test(i), o.free.Test(i));
            Differ("not shown", invisible.Test(i), o.invisible.Test(i));
            for (int g = 0; g < 4; ++g)
                if (group[g].Test(i) != o.group[g].Test(i))
                    Differ(("lock group " + std::to_string(g + 1)).c_str(), group[g].Test(i),
                           o.group[g].Test(i));
            // Compares the ids themselves, because entries are numbered in the order met and the
            // same id may have different positions in the two copies.
            Differ("id", IdOf(*this, same, i), IdOf(o, o.same, i), true);
            Differ("plain id", IdOf(*this, plain, i), IdOf(o, o.plain, i), true);
        }
    }
    return out;
}

// Counts matching tokens outward from (c, r), leaving out that cell itself, as if the tokens of
// origin and partner had already been swapped.
int MoveSnapshot::Run(int c, int r, int dc, int dr, int origin, int partner, int tokenId) const {
    int n = 0;
    // The outermost ring ends a run: with 14 columns only 1 to 12 are counted.
    for (c += dc, r += dr; c > 0 && r > 0 && c < columns - 1 && r < rows - 1; c += dc, r += dr) {
        const int i = Offset(c, r);
        // After the swap the origin cell holds the partner's token, so that one is tested there.
        const int stand = i == origin ? partner : i;
        if (!tab[i] || !joins[stand] || runColour[stand] != tokenId) break;
        ++n;
    }
    return n;
}

// Returns how many neighbours the token of `from` would line up with at `to`, not counting itself.
int MoveSnapshot::Lined(int from, int to) const {
    const int mine = runColour[from];
    const int c = to / kStride, r = to % kStride;
    const int across = Run(c, r, -1, 0, from, to, mine) + Run(c, r, 1, 0, from, to, mine);
    const int along = Run(c, r, 0, -1, from, to, mine) + Run(c, r, 0, 1, from, to, mine);
    // A direction counts only with two neighbours, a line of three: 2 across and 1 along give 2,
    // while 2 and 2 give 4.
    return (across >= 2 ? across : 0) + (along >= 2 ? along : 0);
}

}  // namespace mw
