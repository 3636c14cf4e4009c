// The shape rules of a match.
#include "tokens/MatchShape.h"

namespace mw {

// One pair of cells differing in both column and row, such as (2,3) and (4,5), proves a crossing,
// so that scan precedes the straight-line cases.
std::string PowerUpForMatch(const std::vector<MatchCell>& m) {
    if (m.size() < 4) return "";
    for (size_t i = 0; i < m.size(); ++i)
        for (size_t j = i + 1; j < m.size(); ++j)
            if (m[i].Coluna != m[j].Coluna && m[i].Linha != m[j].Linha) return "PowerUp02";
    if (m.size() == 4) return "PowerUp01";
    return m[0].Linha == m[1].Linha ? "PowerUp03B" : "PowerUp03A";
}

}  // namespace mw
