// The selection pulse and the key pictures that follow it, and the match effect that removes itself.
#include <gtest/gtest.h>

#include "TokenBoards.h"
#include "platform/GameObject.h"
#include "platform/Pool.h"
#include "platform/Sprite.h"
#include "tokens/Pictures.h"
#include "tokens/TokenSelecionadoEffect.h"
#include "tokens/TokenServices.h"

namespace mw::test {
namespace {

// Selecting a token pulses its picture; deselecting brings it back to its own size.
TEST(SelectionPulse, RunsWhileSelectedAndSettlesWhenDeselected) {
    TestWorld w;
    Board* b = LoadPainted(w, {"3453", "4534", "5345"});
    ASSERT_NE(b, nullptr);
    Token* t = w.TokenAt(2, 2);
    GameObject* pic = PictureObject(t->tokenSprite);
    w.Tap(2, 2);
    ASSERT_EQ(b->TokenTouch1, t);
    w.Seconds(0.25);
    EXPECT_TRUE(t->_TokenSelecionadoEffect->Active());
    EXPECT_LT(pic->localScale.y, 0.97f);
    EXPECT_LT(pic->localScale.y, pic->localScale.x);  // squashed more in height than in width
    w.Tap(2, 2);
    w.Seconds(0.3);
    EXPECT_FALSE(t->_TokenSelecionadoEffect->Active());
    EXPECT_FLOAT_EQ(pic->localScale.x, 1);
    EXPECT_FLOAT_EQ(pic->localScale.y, 1);
}

// A selected key shows its still picture instead of the animated one, and goes back when deselected.
TEST(SelectionPulse, AKeyShowsItsStillPictureWhileSelected) {
    TestWorld w;
    LevelFixture f({"....", ".K..", "...."});
    Board* b = w.Load(f);
    ASSERT_NE(b, nullptr);
    w.Settle();
    Token* key = b->Key1;
    ASSERT_NE(key, nullptr);
    EXPECT_TRUE(PictureShown(key->Key));
    EXPECT_FALSE(PictureShown(key->tokenSprite));
    b->TokenTouch1 = key;
    w.Frames(3);
    EXPECT_TRUE(PictureShown(key->tokenSprite));
    EXPECT_FALSE(PictureShown(key->Key));
    b->TokenTouch1 = nullptr;
    w.Frames(3);
    EXPECT_TRUE(PictureShown(key->Key));
    EXPECT_FALSE(PictureShown(key->tokenSprite));
}

// The sparkle of a cleared token goes back to the pool once its particles have faded, not before.
TEST(MatchEffect, ReturnsToThePoolWhenItsParticlesEnd) {
    TestWorld w;
    ASSERT_NE(LoadPainted(w, {"3453"}), nullptr);
    GameObject* fx = BoardItems().Spawn("TokenMatchEffect", {100, 500, 0});
    ASSERT_NE(fx, nullptr);
    w.Seconds(0.3);
    EXPECT_TRUE(BoardItems().IsSpawned(fx));
    w.Seconds(0.5);
    EXPECT_FALSE(BoardItems().IsSpawned(fx));
}

}  // namespace
}  // namespace mw::test
