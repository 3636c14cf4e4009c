// Consistency of the live board: cells and tokens name each other, tokens stay on the grid, the
// free-token count matches a recount. Asked by the soak run after every frame and by tests.
#pragma once

#include <string>
#include <vector>

namespace mw {

class Board;

// One line per broken rule, naming the cell or token; empty when the board is consistent.
std::vector<std::string> CheckBoardInvariants(const Board& board);

}  // namespace mw
