// A token at rest leaves the frame pass; each kind of change brings it back, and its idle time
// (TempoParado) reads as if it had counted every frame.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "TokenBoards.h"
#include "platform/Sprite.h"
#include "platform/Tween.h"

namespace mw::test {
namespace {

const std::vector<std::string> kBoard = {"345345", "453453", "534534", "345345"};

// The painted board once its cells have faded in: every token rests.
Board* RestingBoard(TestWorld& w, bool refill = false) {
    Board* b = LoadPainted(w, kBoard, refill);
    if (b) w.Seconds(1.5);
    return b;
}

float ShownAlpha(const Token* t) {
    return t->tokenSprite->color.a;
}

struct WakeCase {
    const char* name;
    std::function<void(TestWorld&, Token*)> change;
    int frames;  // then this many frames
    std::function<void(TestWorld&, Token*)> check;
};

void PrintTo(const WakeCase& c, std::ostream* os) {
    *os << c.name;
}

class TokenWake : public ::testing::TestWithParam<WakeCase> {};

// The change is one the token's frame step must answer; a token left resting would not.
TEST_P(TokenWake, ARestingTokenRunsAgainAfterTheChange) {
    const WakeCase& c = GetParam();
    TestWorld w;
    Board* b = RestingBoard(w);
    ASSERT_NE(b, nullptr);
    Token* t = w.TokenAt(2, 2);
    ASSERT_TRUE(t->Resting()) << "a token at rest on a still board";
    ASSERT_TRUE(w.TokenAt(3, 1)->Resting());
    c.change(w, t);
    EXPECT_FALSE(t->Resting()) << "woken by the write itself";
    w.Frames(c.frames);
    c.check(w, t);
}

const WakeCase kWakes[] = {
    {"ItsAlpha", [](TestWorld&, Token* t) { t->Alpha = 0.5f; }, 1,
     [](TestWorld&, Token* t) { EXPECT_FLOAT_EQ(ShownAlpha(t), 0.5f); }},
    {"ItsCellsAlpha", [](TestWorld& w, Token*) { w.Cell(2, 2)->FadeIn(1, 0.3f); }, 2,
     [](TestWorld&, Token* t) { EXPECT_EQ(ShownAlpha(t), 0.0f) << "hidden with its cell"; }},
    {"ItsPlace",
     [](TestWorld&, Token* t) {
         t->gameObject()->SetPosition(t->gameObject()->Position() + Vec3{0, 40, 0});
     },
     30, [](TestWorld&, Token* t) { EXPECT_TRUE(t->NaPosicaoAnexado()) << "glided back"; }},
    {"ThePointerOverIt", [](TestWorld& w, Token* t) { w.board()->TokenMouseOver = t; }, 10,
     [](TestWorld&, Token* t) { EXPECT_GT(t->gameObject()->localScale.x, 1.05f) << "the hover grows it"; }},
    {"ATweenOfItsScale",
     [](TestWorld& w, Token* t) { w.GetEngine().Tweens().Scale(t->gameObject(), 1.3f, 0.1f); }, 60,
     [](TestWorld&, Token* t) { EXPECT_FLOAT_EQ(t->gameObject()->localScale.x, 1.0f) << "eased back"; }},
    {"AFadeOfItsPicture",
     [](TestWorld& w, Token* t) { w.GetEngine().Tweens().Fade(t->tokenSprite->gameObject(), 0, 0.1f); }, 10,
     [](TestWorld&, Token* t) { EXPECT_FLOAT_EQ(ShownAlpha(t), 1.0f) << "its own alpha again"; }},
    {"ItsMovingCount", [](TestWorld&, Token* t) { t->EmMovimento = 3; }, 3,
     [](TestWorld&, Token* t) { EXPECT_EQ(t->EmMovimento, 0) << "counted down"; }},
    {"ItsSideCheckMark", [](TestWorld&, Token* t) { t->JaChecouLaterais = true; }, 1,
     [](TestWorld&, Token* t) { EXPECT_FALSE(t->JaChecouLaterais) << "cleared by the next frame"; }},
    {"ItsDeath", [](TestWorld&, Token* t) { t->Morrendo = true; }, 2,
     [](TestWorld&, Token* t) { EXPECT_LT(t->Alpha, 1.0f) << "fading out"; }},
};

INSTANTIATE_TEST_SUITE_P(Rest, TokenWake, ::testing::ValuesIn(kWakes),
                         [](const auto& row) { return std::string(row.param.name); });

// Resting and woken again, a token's TempoParado is the float of adding each frame's time: the
// match picks its power-up's cell by comparing these between tokens.
TEST(TokenRest, TempoParadoCountsEveryFrameWhileResting) {
    TestWorld w;
    Board* b = RestingBoard(w);
    ASSERT_NE(b, nullptr);
    Token* t = w.TokenAt(1, 1);
    ASSERT_TRUE(t->Resting());
    t->TempoParado = 0.25f;
    float expected = 0.25f;
    const float dt = static_cast<float>(TestWorld::kFrame);
    for (int f = 1; f <= 600; ++f) {
        if (f % 150 == 0) t->Alpha = t->Alpha == 1.0f ? 0.75f : 1.0f;  // a wake, and a rest again
        w.Frames(1);
        expected += dt;
        if (f % 100 == 0) {
            ASSERT_EQ(t->TempoParado.Get(), expected) << "frame " << f;
        }
    }
    EXPECT_TRUE(t->Resting());
    EXPECT_EQ(t->TempoParado.Get(), expected);
}

// While the board cascades the moving tokens run; once it is still again they all rest.
TEST(TokenRest, AStillBoardRestsAgainAfterACascade) {
    TestWorld w;
    Board* b = RestingBoard(w, true);
    ASSERT_NE(b, nullptr);
    Token* above = w.TokenAt(2, 2);
    ASSERT_TRUE(above->Resting());
    w.TokenAt(2, 3)->Extermina();
    bool woke = false;
    for (int f = 0; f < 30; ++f) {
        w.Frames(1);
        woke = woke || !above->Resting();
    }
    EXPECT_TRUE(woke) << "the token above falls";
    ASSERT_TRUE(w.Settle(20));
    w.Frames(3);
    int awake = 0;
    for (const Token* t : b->TokenList)
        if (t && !t->Resting()) ++awake;
    EXPECT_EQ(awake, 0);
}

}  // namespace
}  // namespace mw::test
