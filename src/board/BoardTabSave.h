// One cell of a level file.
#pragma once

#include <string>

#include "board/TabObstacle.h"
#include "tokens/TipoToken.h"

namespace mw {

class Board;
class BoardTab;

struct BoardTabSave {
    int Coluna = 0;  // 1..12
    bool EmptyAtStart = false;
    int Linha = 0;  // 1..9
    bool NoSpawn = false;
    TabObstacle PresoPattern = TabObstacle::None;
    mw::TipoToken TipoToken = mw::TipoToken::NoToken;
    std::string Token;      // colour sprite of a plain token, picture of a level item, else ""
    int TokenSpecial = 0;   // gold tile; 2 is read as 1
    int TokenSpecial2 = 0;  // written as 0, never read
    int Locked = 0;         // lock group 0..4
    bool TokenFixo = false;

    BoardTabSave() = default;
    explicit BoardTabSave(const BoardTab& tab);  // capture a live cell (editor saving)
    void Load(BoardTab& tab) const;              // copy into a live cell and place its token
};

}  // namespace mw
