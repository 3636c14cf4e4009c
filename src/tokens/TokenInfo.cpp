// Configuring a token's kind record from the kind table.
#include "tokens/TokenInfo.h"

namespace mw {

// Turns a token's kind into the picture name it shows and the flag PodeCair. Configure stores the
// kind first, then takes the name from TipoTokenSprite and settles the flag by kind. Two kinds of
// early return leave fields as they were, so the result can depend on the record's earlier state.
std::string TipoTokenSprite(TipoToken tipo) {
    switch (tipo) {
        case TipoToken::Rock:
            return "rock_01";
        case TipoToken::Gate:
            return "gate";
        case TipoToken::Imp:
            return "imp";
        // The four keys share one name, as do the four locks, so only TipoToken tells them apart.
        case TipoToken::Key1:
        case TipoToken::Key2:
        case TipoToken::Key3:
        case TipoToken::Key4:
            return "key";
        case TipoToken::Lock1:
        case TipoToken::Lock2:
        case TipoToken::Lock3:
        case TipoToken::Lock4:
            return "lock";
        case TipoToken::PowerUp01:
            return "onboard_powerup_01";
        case TipoToken::PowerUp02:
            return "onboard_powerup_02";
        case TipoToken::PowerUp03A:
            return "onboard_powerup_03a";
        case TipoToken::PowerUp03B:
            return "onboard_powerup_03b";
        case TipoToken::PowerUpHammer:
            return "powerup_hammer";
        case TipoToken::PowerUpLightning:
            return "powerup_lightning";
        case TipoToken::PowerUpStake:
            return "powerup_stake";
        case TipoToken::PowerUpTorch:
            return "powerup_torch";
        case TipoToken::PowerUpWand:
            return "powerup_wand";
        case TipoToken::PowerUpWhirlwind:
            return "powerup_whirlwind";
        case TipoToken::Metal:
            return "metal_01";
        default:
            break;
    }
    // The number is the offset from Bigrock_01 plus one, so the sections must stay consecutive in
    // the enum: an offset of 2 gives "bigrock_03_1". The fixed 0 pads single digits only.
    if (IsBigRockSection(tipo)) {
        const int n = static_cast<int>(tipo) - static_cast<int>(TipoToken::Bigrock_01) + 1;
        return "bigrock_0" + std::to_string(n) + "_1";
    }
    return "";  // NoToken, Token (colour drawn later), LevelItem (own picture)
}

void TokenInfo::Configure(mw::TipoToken _tipo) {
    // Must come before the IsOnboardPowerUp call below, which reads this field.
    TipoToken = _tipo;
    // Leaves before TokenSprite is written, so the previous name stays too.
    if (_tipo == mw::TipoToken::LevelItem) return;
    TokenSprite = TipoTokenSprite(_tipo);
    if (IsOnboardPowerUp()) return;  // PodeCair stays as the pool reset left it (true)
    switch (_tipo) {
        case mw::TipoToken::Rock:
        case mw::TipoToken::Gate:
        case mw::TipoToken::Imp:
        case mw::TipoToken::Metal:
            PodeCair = false;
            break;
        default:
            PodeCair = !IsLock(_tipo) && !IsBigRockSection(_tipo);
            break;
    }
}

bool TokenInfo::IsOnboardPowerUp() const {
    return IsOnboardPowerUpKind(TipoToken);
}

}  // namespace mw
