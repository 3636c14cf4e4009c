// The lookahead bot: every candidate swap is played on a plain copy of the board to the end of its
// cascade, and the move whose outcome best serves the goals still open is chosen.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "board/TabObstacle.h"

namespace mw {

class Board;
struct ValidMoviment;

// What the rules need of a board, copied out of the live one. The refill is unknown, so a cell that
// would be refilled holds `Unknown`, which never lines up and is never worth anything.
struct SimBoard {
    enum class Piece {
        Wall,  // no cell, a ring cell, or a hidden lock group
        Empty,
        Unknown,  // a token still moving, or the refill
        Plain,
        Burst,         // four in a line
        Cross,         // two crossing lines
        RocketColumn,  // five along a column
        RocketRow,     // five along a row
        Rock,
        Gate,
        Imp,
        Metal,
        BigRock,
        Key,
        Lock,
        Item,
        Other,  // anything else: stays where it is and takes no hit
    };
    struct Cell {
        Piece piece = Piece::Wall;
        int colour = -1;  // a plain token's colour number
        TabObstacle trap = TabObstacle::None;
        int trapLayers = 0;  // hits the trap still takes (ice has two)
        int layers = 0;      // hits a rock, metal or big-rock piece still takes
        bool gold = false;
    };
    static constexpr int kColours = 10;  // colour numbers 0 … 9, as "token0" … "token9"

    int cols = 0;
    int rows = 0;
    std::vector<Cell> cells;                  // column-major, as the board's grid
    std::array<std::string, kColours> names;  // the picture of each colour number seen

    SimBoard() = default;
    SimBoard(int c, int r) : cols(c), rows(r), cells(static_cast<size_t>(c * r)) {}
    bool Inside(int c, int r) const { return c >= 0 && r >= 0 && c < cols && r < rows; }
    Cell& At(int c, int r) { return cells[static_cast<size_t>(c * rows + r)]; }
    const Cell& At(int c, int r) const { return cells[static_cast<size_t>(c * rows + r)]; }

    // The board at rest as the rules see it.
    static SimBoard From(const Board& board);
};

// What one move brought, counted to the end of its cascade.
struct SimOutcome {
    std::array<int, SimBoard::kColours> colourCleared{};
    int tokensCleared = 0;
    int gold = 0;
    int chains = 0, ice = 0, rocks = 0, gates = 0, imps = 0, metal = 0, bigRocks = 0;
    int layerHits = 0;  // a layer of ice, rock, metal or big rock broken short of the last
    int bursts = 0, crosses = 0, rockets = 0;  // power-ups made
    int powerUpsFired = 0;
    int itemRows = 0, itemsLanded = 0;  // ingredients: rows fallen, and carried to the bottom
    int keyRows = 0, keysLanded = 0;
    bool lined = false;  // the swap itself made a line (a power-up swapped without one costs no move)
};

// Swaps (c1, r1) with (c2, r2) and runs the cascade: lines clear and hit their neighbours, long lines
// leave power-ups, power-ups fire, everything that can falls, ingredients and keys land. `after`, when
// given, receives the board at the end.
SimOutcome Simulate(SimBoard board, int c1, int r1, int c2, int r2, SimBoard* after = nullptr);

// What is still wanted, in the units of SimOutcome.
struct SimGoals {
    std::array<int, SimBoard::kColours> colour{};
    int gold = 0, chains = 0, ice = 0, rocks = 0, gates = 0, imps = 0, metal = 0;
    int items = 0;
    int impsOnBoard = 0;   // what the imp goal can still grow from
    int movesLeft = 1000;  // a timed level has no move count

    static SimGoals From(const Board& board, const SimBoard& sim);
    bool Any() const;
};

// The worth of an outcome: goal progress first, then obstacles, power-ups and cleared tokens; a move
// that meets every goal outweighs everything else, and one that kills the last imps an imp goal still
// needs to grow from is worth least.
int ScoreOutcome(const SimGoals& goals, const SimOutcome& outcome);
// The goal progress alone (no power-ups, no plain tokens).
int GoalProgress(const SimGoals& goals, const SimOutcome& outcome);

// The move to play: one of `board.ValidMovimentList`, or a swap that fires an on-board power-up
// without spending a move when that advances a goal (kept in storage of this thread until the next
// call). nullptr when the list is empty.
const ValidMoviment* ChooseLookahead(const Board& board);

}  // namespace mw
