// The kind table: each kind's picture and whether it falls, the kind groups, and stored numbers.
#include <gtest/gtest.h>

#include "tokens/TipoToken.h"
#include "tokens/TokenInfo.h"

namespace mw {
namespace {

// Checks the rules tied to a TipoToken without a board. Configure is run on a new TokenInfo for
// each listed kind, then repeatedly on one record to show which fields survive a change of kind.
// The remaining tests convert kinds to and from stored numbers and names, and check that the group
// predicates do not overlap where they are probed.
struct KindCase {
    TipoToken kind;
    const char* sprite;
    bool falls;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// KindCase.
void PrintTo(const KindCase& c, std::ostream* os) {
    *os << (*c.sprite ? c.sprite : "(token)");
}

class TokenInfoConfigure : public ::testing::TestWithParam<KindCase> {};

// Each case starts from a new record. That matters for on-board power-ups: Configure leaves their
// fall flag alone, so the true expected for them is the value a new TokenInfo starts with.
TEST_P(TokenInfoConfigure, GivesTheKindsPictureAndFall) {
    const KindCase& k = GetParam();
    TokenInfo info;
    info.Configure(k.kind);
    EXPECT_EQ(info.TipoToken, k.kind);
    EXPECT_EQ(info.TokenSprite, k.sprite);
    EXPECT_EQ(info.PodeCair, k.falls);
}

// LevelItem has no row because Configure sets neither its picture nor its fall flag. Test names
// come from TipoTokenName, so listing a kind twice would give two tests the same name, which
// GoogleTest rejects.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, TokenInfoConfigure,
    ::testing::Values(KindCase{TipoToken::Token, "", true}, KindCase{TipoToken::Rock, "rock_01", false},
                      KindCase{TipoToken::Gate, "gate", false}, KindCase{TipoToken::Imp, "imp", false},
                      KindCase{TipoToken::Key1, "key", true}, KindCase{TipoToken::Key4, "key", true},
                      KindCase{TipoToken::Lock1, "lock", false}, KindCase{TipoToken::Lock4, "lock", false},
                      KindCase{TipoToken::PowerUp01, "onboard_powerup_01", true},
                      KindCase{TipoToken::PowerUp02, "onboard_powerup_02", true},
                      KindCase{TipoToken::PowerUp03A, "onboard_powerup_03a", true},
                      KindCase{TipoToken::PowerUp03B, "onboard_powerup_03b", true},
                      KindCase{TipoToken::Bigrock_01, "bigrock_01_1", false},
                      KindCase{TipoToken::Bigrock_08, "bigrock_08_1", false},
                      KindCase{TipoToken::PowerUpHammer, "powerup_hammer", true},
                      KindCase{TipoToken::PowerUpLightning, "powerup_lightning", true},
                      KindCase{TipoToken::PowerUpStake, "powerup_stake", true},
                      KindCase{TipoToken::PowerUpTorch, "powerup_torch", true},
                      KindCase{TipoToken::PowerUpWand, "powerup_wand", true},
                      KindCase{TipoToken::PowerUpWhirlwind, "powerup_whirlwind", true},
                      KindCase{TipoToken::Metal, "metal_01", false}),
    [](const auto& tc) { return std::string(TipoTokenName(tc.param.kind)); });

// A reused record keeps what the kind does not set: power-ups keep the fall flag, a level item
// keeps both the fall flag and the picture.
TEST(TokenInfoConfigure, PowerUpsAndLevelItemsKeepWhatTheyDoNotSet) {
    TokenInfo info;
    info.Configure(TipoToken::Rock);  // PodeCair false, "rock_01"
    // Only the picture changes here; the false set for the rock stays, although the same kind on a
    // new record can fall.
    info.Configure(TipoToken::PowerUp02);
    EXPECT_FALSE(info.PodeCair);
    EXPECT_EQ(info.TokenSprite, "onboard_powerup_02");
    EXPECT_TRUE(info.IsOnboardPowerUp());

    // The record still holds the power-up's picture, yet it no longer counts as one:
    // IsOnboardPowerUp must follow the kind, not the picture.
    info.Configure(TipoToken::LevelItem);
    EXPECT_FALSE(info.PodeCair);
    EXPECT_EQ(info.TokenSprite, "onboard_powerup_02");
    EXPECT_FALSE(info.IsOnboardPowerUp());
}

// A refused number must leave the output as it was, hence the check that `t` is still Rock.
// TipoTokenCount is itself refused, being one past the last valid number.
TEST(TipoTokenNumbers, StoredNumbersOutsideTheEnumerationAreRefused) {
    TipoToken t = TipoToken::Rock;
    EXPECT_FALSE(TipoTokenFromInt(-1, t));
    EXPECT_FALSE(TipoTokenFromInt(TipoTokenCount, t));
    EXPECT_EQ(t, TipoToken::Rock);
    // Every number goes to a kind, to its name and back to the same number, so two kinds sharing a
    // name would fail here.
    for (int i = 0; i < TipoTokenCount; ++i) {
        ASSERT_TRUE(TipoTokenFromInt(i, t)) << i;
        TipoToken back = TipoToken::NoToken;
        ASSERT_TRUE(TipoTokenFromName(TipoTokenName(t), back)) << i;
        EXPECT_EQ(static_cast<int>(back), i);
    }
    // This is a colour name, not the name of a kind.
    EXPECT_FALSE(TipoTokenFromName("token1", t));
}

// Key3 and Lock3 both give 3, which is how a pair is recognised; 0 means the kind is neither key
// nor lock.
TEST(TipoTokenGroups, KeysAndLocksPairByNumber) {
    EXPECT_EQ(KeyLockNumber(TipoToken::Key3), 3);
    EXPECT_EQ(KeyLockNumber(TipoToken::Lock3), 3);
    EXPECT_EQ(KeyLockNumber(TipoToken::Token), 0);
    EXPECT_FALSE(IsKey(TipoToken::Lock1));
    EXPECT_FALSE(IsLock(TipoToken::Key4));
    EXPECT_FALSE(IsOnboardPowerUpKind(TipoToken::PowerUpHammer));  // booster piece, not on-board
    EXPECT_TRUE(IsBoosterPiece(TipoToken::PowerUpWhirlwind));
    EXPECT_FALSE(IsBigRockSection(TipoToken::PowerUpHammer));
}

}  // namespace
}  // namespace mw
