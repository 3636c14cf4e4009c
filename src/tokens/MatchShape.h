// Pure rules of a gathered match: what it scores and which on-board power-up its shape leaves.
#pragma once

#include <string>
#include <vector>

namespace mw {

struct MatchCell {
    int Coluna = 0;
    int Linha = 0;
};

// 30 × n − 60: 30 for three, 60 for four, 90 for five …
inline int MatchScore(int n) {
    return 30 * n - 60;
}

// The power-up a free match leaves in its chosen cell, "" below four tokens. `m` is in gathering
// order (the starting token first): two crossing runs give "PowerUp02", four in a line "PowerUp01",
// five or more along a row "PowerUp03B", along a column "PowerUp03A".
std::string PowerUpForMatch(const std::vector<MatchCell>& m);

}  // namespace mw
