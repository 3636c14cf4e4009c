// Small boards for the token tests: a level of the given shape, settled, then painted colour by colour.
#pragma once

#include <string>
#include <vector>

#include "TestWorld.h"

namespace mw::test {

// Loads a board whose playable cells are the non-blank characters of `rows`, lets it settle, then
// paints every cell's colour from the digits of `rows` (which must hold no line of three). With
// `refill` false the spawn cells stay empty, so no random token can enter and start a cascade.
inline Board* LoadPainted(TestWorld& w, const std::vector<std::string>& rows, bool refill = false) {
    LevelFixture f;
    f.colours = {"token1", "token2", "token3", "token4", "token5", "token6"};
    for (const std::string& r : rows) {
        std::string shape;
        for (char ch : r)
            shape += (ch == ' ' || ch == '#') ? ' ' : '.';
        f.rows.push_back(shape);
    }
    Board* b = w.Load(f);
    if (!b) return nullptr;
    w.Settle();
    b->SpawnActive = refill;
    w.Paint(rows);
    w.Frames(2);
    w.Sounds();
    return b;
}

// Counts the free plain tokens by looking at every live token.
inline int RecountFree(const Board& b) {
    int n = 0;
    for (const Token* t : b.TokenList)
        if (t && t->Info.TipoToken == TipoToken::Token && t->PresoPattern() == TabObstacle::None) ++n;
    return n;
}

inline bool Played(const std::vector<std::string>& sounds, const std::string& name) {
    for (const std::string& s : sounds)
        if (s == name) return true;
    return false;
}

}  // namespace mw::test
