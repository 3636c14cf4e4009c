// What the move finder needs of every cell, kept between searches in flat arrays.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mw {

class Board;
class BoardTab;

// One bit per cell, column-major with columns 16 bits apart: row r of column c is bit 16c + r. With at
// most 16 columns of at most 13 rows, a cell up to three steps away in any direction is either that
// cell's bit or a bit that is always clear, so the search's patterns need no bounds tests.
// Left uninitialised by default: the snapshot holds hundreds of them and clears only those it uses.
struct CellBits {
    uint64_t w[4];
    static CellBits None() { return CellBits{{0, 0, 0, 0}}; }
    void Set(int i) { w[i >> 6] |= uint64_t{1} << (i & 63); }
    void Clear(int i) { w[i >> 6] &= ~(uint64_t{1} << (i & 63)); }
    bool Test(int i) const { return ((w[i >> 6] >> (i & 63)) & 1) != 0; }
    bool Any() const { return (w[0] | w[1] | w[2] | w[3]) != 0; }
    CellBits& operator&=(const CellBits& o) {
        for (int k = 0; k < 4; ++k)
            w[k] &= o.w[k];
        return *this;
    }
    CellBits& operator|=(const CellBits& o) {
        for (int k = 0; k < 4; ++k)
            w[k] |= o.w[k];
        return *this;
    }
    CellBits Without(const CellBits& o) const {
        return CellBits{{w[0] & ~o.w[0], w[1] & ~o.w[1], w[2] & ~o.w[2], w[3] & ~o.w[3]}};
    }
};

// The cells' tokens and states as the search sees them. Cells and tokens mark a cell whenever
// something the snapshot holds of it changes (a token attached or detached, its colour, kind, trap
// or busy state, the cell shown, hidden or put in a lock group); a refresh re-reads only the marked
// cells. The lock groups' open or closed state is the board's and is applied by the search itself.
class MoveSnapshot {
  public:
    static constexpr int kStride = 16;
    static constexpr int kMaxColumns = 16;
    static constexpr int kMaxRows = kStride - 3;
    static constexpr int kCells = kMaxColumns * kStride;
    static constexpr int Offset(int dc, int dr) { return dc * kStride + dr; }

    void MarkCell(int c, int r) {
        if (c >= 0 && r >= 0 && c < kMaxColumns && r < kMaxRows)
            dirty_.Set(Offset(c, r));
        else
            all_ = true;
    }
    // Brings the snapshot up to date with `b`. Only the current board's cells and tokens mark it, so
    // the snapshot of any other board is read afresh each time.
    void Refresh(const Board& b);
    // Reads every cell of `b` afresh.
    void Rebuild(const Board& b);
    // Where this snapshot and `other` disagree, a line per cell and field; empty when they agree.
    std::vector<std::string> Differences(const MoveSnapshot& other) const;

    // The run from cell (c, r) in steps of (dc, dr), inside the ring, of tokens of colour `id` that may
    // join it; the moving token's own cell `origin` counts the partner standing in for it.
    int Run(int c, int r, int dc, int dr, int origin, int partner, int tokenId) const;
    // How many tokens of the mover's kind line up with it once it stands in `to`.
    int Lined(int from, int to) const;

    int columns = 0, rows = 0;
    BoardTab* tab[kCells];
    // A token that may join a run where it stands, hidden cells included (the count of a move sees
    // them); and the TokenID of any token in the cell.
    bool joins[kCells];
    int runColour[kCells];
    // Of the cells' tokens, hidden cells included: those that pass PodeFocar(true), and those free to
    // move (TemAlgoLivraParaMover).
    CellBits focus = CellBits::None();
    CellBits joining = CellBits::None();  // the cells whose `joins` is set
    CellBits strays = CellBits::None();   // cells whose token names another cell as its own
    CellBits free = CellBits::None();
    CellBits invisible = CellBits::None();  // cells not shown
    CellBits group[4];                      // cells of lock group 1 … 4, hidden while it is locked
    // The distinct TokenIDs met; per id the cells whose token has it and those whose plain token has
    // it. An id whose cells all changed stays with empty sets until the next full read.
    int ids = 0;
    int id[kCells];
    CellBits same[kCells];
    CellBits plain[kCells];

  private:
    int IdIndex(int tokenId);
    void Read(const Board& b, int c, int r);
    // The TokenID slot of each cell's token, -1 for none.
    int slot_[kCells];
    CellBits dirty_ = CellBits::None();
    bool all_ = true;
    uint64_t grid_ = 0;  // the grid's generation when last read in full
};

}  // namespace mw
