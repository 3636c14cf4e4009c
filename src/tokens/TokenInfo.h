// The small kind record of a token, reconfigured each time the pooled object is reused.
#pragma once

#include <string>

#include "tokens/TipoToken.h"

namespace mw {

struct TokenInfo {
    bool PodeCair = true;
    mw::TipoToken TipoToken = mw::TipoToken::NoToken;
    std::string TokenSprite;

    // Stores the kind and sets TokenSprite and PodeCair from the kind table. A plain Token gets
    // "" (its colour is drawn later by Token::TrocaTipo); LevelItem and the power-ups keep PodeCair.
    void Configure(mw::TipoToken _tipo);
    bool IsOnboardPowerUp() const;
};

// The sprite name a kind shows ("" for NoToken, Token and LevelItem).
std::string TipoTokenSprite(TipoToken tipo);

}  // namespace mw
