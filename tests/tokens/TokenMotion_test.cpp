// Token motion: landing bounce, rise overshoot, removal without a cell, despawn leftovers, reuse, shuffle.
#include <gtest/gtest.h>

#include <algorithm>

#include "TokenBoards.h"
#include "platform/Sprite.h"

namespace mw::test {
namespace {

const std::vector<std::string> kMotionBoard = {"345345", "453453", "534534", "345345"};

// A token the gravity drops glides down at QuedaSpeed and bounces once on landing (y scale 1.15).
TEST(TokenMotion, ADroppedTokenFallsAndBouncesOnLanding) {
    TestWorld w;
    Board* b = LoadPainted(w, kMotionBoard);
    ASSERT_NE(b, nullptr);
    Token* above = w.TokenAt(2, 2);
    w.TokenAt(2, 3)->Extermina();
    float maxScaleY = 0;
    int framesFalling = 0;
    for (int i = 0; i < 60; ++i) {
        w.Frames(1);
        maxScaleY = std::max(maxScaleY, above->gameObject()->localScale.y);
        if (above->Caindo) ++framesFalling;
    }
    EXPECT_EQ(above->Anexasdoem(), w.Cell(2, 3));
    EXPECT_TRUE(above->NaPosicaoAnexado());
    EXPECT_GT(maxScaleY, 1.12f);
    // 75 units at 400 units per second: about 11 frames in the air.
    EXPECT_NEAR(framesFalling, 11, 2);
    EXPECT_FALSE(above->Quicando);
    EXPECT_FLOAT_EQ(above->gameObject()->localScale.y, 1.0f);
}

// A token below its cell rises at 300 units per second, stops 30 above the cell and falls back.
TEST(TokenMotion, ATokenBelowItsCellOvershootsByThirtyAndSettles) {
    TestWorld w;
    Board* b = LoadPainted(w, kMotionBoard);
    ASSERT_NE(b, nullptr);
    Token* t = w.TokenAt(4, 2);
    const float cellY = w.Cell(4, 2)->gameObject()->Position().y;
    Vec3 p = t->gameObject()->Position();
    p.y = cellY - 60;
    t->gameObject()->SetPosition(p);
    float highest = -1000;
    for (int i = 0; i < 90; ++i) {
        w.Frames(1);
        highest = std::max(highest, t->gameObject()->Position().y - cellY);
    }
    EXPECT_FLOAT_EQ(highest, 30.0f);
    EXPECT_TRUE(t->NaPosicaoAnexado());
}

TEST(TokenMotion, ATokenWithoutACellIsRemovedAfterThreeSeconds) {
    TestWorld w;
    Board* b = LoadPainted(w, kMotionBoard);
    ASSERT_NE(b, nullptr);
    Token* t = w.TokenAt(1, 1);
    t->Desanexa();
    EXPECT_EQ(w.Cell(1, 1)->Token(), nullptr);
    w.Seconds(2.9);
    EXPECT_NE(std::find(b->TokenList.begin(), b->TokenList.end(), t), b->TokenList.end());
    w.Seconds(0.2);
    EXPECT_EQ(std::find(b->TokenList.begin(), b->TokenList.end(), t), b->TokenList.end());
}

struct LeftoverCase {
    const char* spawn;
    TipoToken kind;
    int tokenId;
};
void PrintTo(const LeftoverCase& c, std::ostream* os) {
    *os << c.spawn;
}

class SpawnAoMorrer : public ::testing::TestWithParam<LeftoverCase> {};

// Despawning leaves SpawnAoMorrer in the cell the token held last, although Despawn detaches first.
TEST_P(SpawnAoMorrer, IsCreatedInTheLastCell) {
    TestWorld w;
    Board* b = LoadPainted(w, kMotionBoard);
    ASSERT_NE(b, nullptr);
    Token* t = w.TokenAt(3, 2);
    t->SpawnAoMorrer = GetParam().spawn;
    t->Despawn();
    Token* left = w.TokenAt(3, 2);
    ASSERT_NE(left, nullptr);
    EXPECT_NE(left, t);
    EXPECT_EQ(left->Info.TipoToken, GetParam().kind);
    EXPECT_EQ(left->TokenID, GetParam().tokenId);
    EXPECT_TRUE(left->Aparecendo);
    w.Seconds(1.0);
    EXPECT_EQ(w.TokenAt(3, 2), left);
    EXPECT_FLOAT_EQ(left->gameObject()->localScale.x, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Leftovers, SpawnAoMorrer,
                         ::testing::Values(LeftoverCase{"PowerUp02", TipoToken::PowerUp02, -1},
                                           LeftoverCase{"token6", TipoToken::Token, 6}),
                         [](const auto& tc) { return std::string(tc.param.spawn); });

// A pooled object that was a key and comes back as a plain token shows its main picture again.
TEST(TokenPool, AReusedKeyBecomesAPlainTokenWithItsPicture) {
    TestWorld w;
    Board* b = LoadPainted(w, kMotionBoard);
    ASSERT_NE(b, nullptr);
    BoardTab* cell = w.Cell(5, 2);
    Token* key = cell->SpawnToken(false, TipoToken::Key2);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(b->Key2, key);
    EXPECT_TRUE(key->Key->Enabled());
    EXPECT_FALSE(key->tokenSprite->Enabled());
    GameObject* object = key->gameObject();
    key->Despawn();
    EXPECT_EQ(b->Key2, nullptr);
    // Spawn until the pool hands the same object back.
    Token* again = nullptr;
    for (int i = 0; i < 40 && !again; ++i) {
        Token* t = cell->SpawnToken(false, TipoToken::Token);
        if (t && t->gameObject() == object) again = t;
    }
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->Key->Enabled());
    EXPECT_TRUE(again->tokenSprite->Enabled());
    EXPECT_GE(again->TokenID, 1);
    EXPECT_EQ(again->tokenSprite->sprite, again->tokenname);
}

// The shuffle animation exchanges the two tokens' cells when its path ends.
TEST(TokenShuffle, APairEndsInEachOthersCells) {
    TestWorld w;
    Board* b = LoadPainted(w, kMotionBoard);
    ASSERT_NE(b, nullptr);
    Token* a = w.TokenAt(1, 1);
    Token* z = w.TokenAt(6, 4);
    a->FazShuffleCom(z);
    EXPECT_EQ(a->tokenSprite->sortingOrder, 1000);
    w.Seconds(1.0);
    EXPECT_EQ(w.TokenAt(1, 1), a);  // still on its way
    w.Seconds(2.5);
    EXPECT_EQ(w.TokenAt(1, 1), z);
    EXPECT_EQ(w.TokenAt(6, 4), a);
    EXPECT_EQ(a->FazendoShuffleCom, nullptr);
    EXPECT_EQ(z->FazendoShuffleCom, nullptr);
    EXPECT_EQ(a->tokenSprite->sortingOrder, 5);
    w.Settle();
    EXPECT_TRUE(a->NaPosicaoAnexado());
}

// A partner removed on the way lets the other token go: its next fixed step drops the link, even
// though it was resting in its cell when the shuffle began.
TEST(TokenShuffle, APartnerRemovedOnTheWayIsLetGo) {
    TestWorld w;
    ASSERT_NE(LoadPainted(w, kMotionBoard), nullptr);
    ASSERT_TRUE(w.Settle());
    Token* a = w.TokenAt(1, 1);
    Token* z = w.TokenAt(6, 4);
    a->FazShuffleCom(z);
    w.Seconds(0.5);
    ASSERT_EQ(a->FazendoShuffleCom, z);
    z->Despawn();
    w.Frames(3);
    EXPECT_EQ(a->FazendoShuffleCom, nullptr);
}

}  // namespace
}  // namespace mw::test

namespace mw::test {
namespace {

// An imp spreads into its upper neighbour first; a trapped neighbour is skipped.
TEST(ImpGrowth, SpreadsUpwardsFirstAndNeverIntoATrappedToken) {
    for (bool trapAbove : {false, true}) {
        SCOPED_TRACE(trapAbove ? "trapped above" : "free above");
        TestWorld w;
        Board* b = LoadPainted(w, kMotionBoard);
        ASSERT_NE(b, nullptr);
        Token* imp = w.Cell(3, 2)->SpawnToken(false, TipoToken::Imp);
        w.Seconds(0.7);  // its growing-in animation
        if (trapAbove) w.TokenAt(3, 1)->SetPresoPattern(TabObstacle::Ice);
        ASSERT_TRUE(imp->CheckGrowImp());
        const Token* up = w.TokenAt(3, 1);
        const Token* down = w.TokenAt(3, 3);
        EXPECT_EQ(up->Info.TipoToken == TipoToken::Imp, !trapAbove);
        EXPECT_EQ(down->Info.TipoToken == TipoToken::Imp, trapAbove);
        EXPECT_EQ(b->ImpList.size(), 2u);
        EXPECT_EQ(b->TotalTokensLivres, RecountFree(*b));
    }
}

}  // namespace
}  // namespace mw::test
