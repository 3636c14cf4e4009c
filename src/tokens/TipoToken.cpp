// Names, numbers and kind groups of the token kinds.
#include "tokens/TipoToken.h"

#include <array>

namespace mw {

namespace {

// Converts token kinds to and from numbers and names, and sorts them into groups. A name's
// position in this table is its kind's number, so the order must follow the enum; the lookups in
// both directions depend on it.
constexpr std::array<const char*, TipoTokenCount> kTipoTokenNames = {
    "NoToken",      "Token",        "Rock",          "Gate",
    "Imp",          "LevelItem",    "Key1",          "Key2",
    "Key3",         "Key4",         "Lock1",         "Lock2",
    "Lock3",        "Lock4",        "PowerUp01",     "PowerUp02",
    "PowerUp03A",   "PowerUp03B",   "Bigrock_01",    "Bigrock_02",
    "Bigrock_03",   "Bigrock_04",   "Bigrock_05",    "Bigrock_06",
    "Bigrock_07",   "Bigrock_08",   "PowerUpHammer", "PowerUpLightning",
    "PowerUpStake", "PowerUpTorch", "PowerUpWand",   "PowerUpWhirlwind",
    "Metal",
};

int N(TipoToken t) {
    return static_cast<int>(t);
}

}  // namespace

const char* TipoTokenName(TipoToken tipo) {
    const int i = N(tipo);
    return i >= 0 && i < TipoTokenCount ? kTipoTokenNames[static_cast<size_t>(i)] : "";
}

// On failure `out` keeps its old value, so check the result first.
bool TipoTokenFromInt(int value, TipoToken& out) {
    if (value < 0 || value >= TipoTokenCount) return false;
    out = static_cast<TipoToken>(value);
    return true;
}

// Matches the exact spelling, case included, and leaves `out` alone when nothing fits.
bool TipoTokenFromName(const std::string& name, TipoToken& out) {
    for (int i = 0; i < TipoTokenCount; ++i) {
        if (name == kTipoTokenNames[static_cast<size_t>(i)]) {
            out = static_cast<TipoToken>(i);
            return true;
        }
    }
    return false;
}

// Relies on these kinds being numbered in a row; one inserted between them would count too.
bool IsBoosterPiece(TipoToken t) {
    return KindBetween(t, TipoToken::PowerUpHammer, TipoToken::PowerUpWhirlwind);
}
// Key3 and Lock3 both give 3, which pairs a key with its lock; other kinds give 0.
int KeyLockNumber(TipoToken t) {
    if (IsKey(t)) return N(t) - N(TipoToken::Key1) + 1;
    if (IsLock(t)) return N(t) - N(TipoToken::Lock1) + 1;
    return 0;
}

}  // namespace mw
