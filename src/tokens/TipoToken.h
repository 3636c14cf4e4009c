// The kinds of board piece, their stored numbers and the kind groups the rules ask about.
#pragma once

#include <string>

namespace mw {

// Stored as its number in level files: never renumber.
enum class TipoToken : int {
    NoToken = 0,
    Token = 1,
    Rock = 2,
    Gate = 3,
    Imp = 4,
    LevelItem = 5,
    Key1 = 6,
    Key2 = 7,
    Key3 = 8,
    Key4 = 9,
    Lock1 = 10,
    Lock2 = 11,
    Lock3 = 12,
    Lock4 = 13,
    PowerUp01 = 14,
    PowerUp02 = 15,
    PowerUp03A = 16,
    PowerUp03B = 17,
    Bigrock_01 = 18,
    Bigrock_02 = 19,
    Bigrock_03 = 20,
    Bigrock_04 = 21,
    Bigrock_05 = 22,
    Bigrock_06 = 23,
    Bigrock_07 = 24,
    Bigrock_08 = 25,
    PowerUpHammer = 26,
    PowerUpLightning = 27,
    PowerUpStake = 28,
    PowerUpTorch = 29,
    PowerUpWand = 30,
    PowerUpWhirlwind = 31,
    Metal = 32,
};

inline constexpr int TipoTokenCount = 33;

// The enumerator's name ("PowerUp03A"); "" for a number outside the enumeration.
const char* TipoTokenName(TipoToken tipo);
// Reads a stored number; false (and `out` untouched) when no kind has it.
bool TipoTokenFromInt(int value, TipoToken& out);
// "PowerUp01" … back to the kind; false for any other text.
bool TipoTokenFromName(const std::string& name, TipoToken& out);

// Inline: the board's scans ask these of every cell, many times a step.
inline bool KindBetween(TipoToken t, TipoToken first, TipoToken last) {
    return static_cast<int>(t) >= static_cast<int>(first) && static_cast<int>(t) <= static_cast<int>(last);
}
inline bool IsKey(TipoToken t) {  // Key1…Key4
    return KindBetween(t, TipoToken::Key1, TipoToken::Key4);
}
inline bool IsLock(TipoToken t) {  // Lock1…Lock4
    return KindBetween(t, TipoToken::Lock1, TipoToken::Lock4);
}
inline bool IsBigRockSection(TipoToken t) {  // Bigrock_01…Bigrock_08
    return KindBetween(t, TipoToken::Bigrock_01, TipoToken::Bigrock_08);
}
inline bool IsOnboardPowerUpKind(TipoToken t) {
    return KindBetween(t, TipoToken::PowerUp01, TipoToken::PowerUp03B);
}
bool IsBoosterPiece(TipoToken t);  // PowerUpHammer…PowerUpWhirlwind
// 1…4 for Key1/Lock1 … Key4/Lock4, 0 otherwise.
int KeyLockNumber(TipoToken t);

}  // namespace mw
