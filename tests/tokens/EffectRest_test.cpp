// Effects with nothing left to do rest out of the frame pass, and what gives them work brings them back:
// a spent particle burst until it plays again, a landed rocket until its pool takes it home.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "TokenBoards.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Sprite.h"
#include "tokens/ParticleBurst.h"
#include "tokens/PowerUp3.h"

namespace mw::test {
namespace {

// ---------------------------------------------------------------- particle bursts

struct BurstRestCase {
    const char* name;
    bool loop;
    bool restsWhenSpent;
};
void PrintTo(const BurstRestCase& c, std::ostream* os) {
    *os << c.name;
}

class BurstRest : public ::testing::TestWithParam<BurstRestCase> {};

TEST_P(BurstRest, ASpentBurstRestsAndPlayingItMovesItsParticlesAgain) {
    const BurstRestCase& c = GetParam();
    Engine e(3);
    GameObject* o = e.CreateObject("Burst");
    ParticleBurst::Settings s;
    s.sprite = "ParticleSpark";
    s.count = 3;
    s.lifetime = 0.2f;
    s.loop = c.loop;
    ParticleBurst* burst = ParticleBurst::Build(*o, s);
    GameObject* particle = o->Children().front();
    burst->Play();
    for (int f = 0; f < 30; ++f)
        e.Advance(1.0 / 60.0);
    EXPECT_EQ(burst->Resting(), c.restsWhenSpent);
    EXPECT_EQ(burst->IsAlive(), !c.restsWhenSpent);
    if (!c.restsWhenSpent) return;
    EXPECT_FALSE(particle->GetComponent<Sprite>()->Enabled()) << "a spent burst hides its particles";

    burst->Play();
    EXPECT_FALSE(burst->Resting()) << "woken by Play itself";
    e.Advance(1.0 / 60.0);
    const Vec3 at = particle->localPosition;
    EXPECT_GT(std::abs(at.x) + std::abs(at.y), 0.f) << "the particle flew out in the frame after Play";
    EXPECT_LT(particle->localScale.x, s.size) << "and began to shrink";
    for (int f = 0; f < 30; ++f)
        e.Advance(1.0 / 60.0);
    EXPECT_TRUE(burst->Resting()) << "spent again";
}

INSTANTIATE_TEST_SUITE_P(Kinds, BurstRest,
                         ::testing::Values(BurstRestCase{"OneShot", false, true},
                                           BurstRestCase{"Looping", true, false}),
                         [](const auto& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------- rockets

// 9 × 7 cells coloured (c + 2r) mod 5 (no line of three), spawning nothing, with a row rocket
// power-up in (5, 4).
Board* RocketBoard(TestWorld& w) {
    LevelFixture f;
    std::vector<std::string> colours;
    for (int r = 1; r <= 7; ++r) {
        std::string row;
        for (int c = 1; c <= 9; ++c)
            row += static_cast<char>('1' + (c + 2 * r) % 5);
        colours.push_back(row);
        f.rows.push_back(std::string(9, '.'));
    }
    Board* b = w.Load(f);
    if (!b) return nullptr;
    w.Settle();
    b->SpawnActive = false;
    w.Paint(colours);
    w.Cell(5, 4)->SpawnToken(false, TipoToken::PowerUp03B);
    w.Seconds(0.7);
    return b;
}

std::vector<PowerUp3*> LiveRockets(TestWorld& w) {
    return w.GetEngine().FindComponents<PowerUp3>();
}

// Landed, the rockets leave the frame pass while they wait for their pool; fired again from the pool,
// they fly and clear the row as the first ones did.
TEST(RocketRest, LandedRocketsRestThenGoHomeAndFlyAgain) {
    TestWorld w;
    Board* b = RocketBoard(w);
    ASSERT_NE(b, nullptr);
    w.TokenAt(5, 4)->ExplodePowerUp();
    w.Frames(2);
    std::vector<PowerUp3*> rockets = LiveRockets(w);
    ASSERT_EQ(rockets.size(), 2u);
    for (const PowerUp3* r : rockets)
        EXPECT_FALSE(r->Resting()) << "in flight";
    w.Seconds(2.1);
    for (const PowerUp3* r : rockets)
        EXPECT_TRUE(r->Resting()) << "landed off the board";
    w.Seconds(2.2);
    EXPECT_TRUE(LiveRockets(w).empty()) << "home in the pool";

    ASSERT_TRUE(w.Settle());
    int row = 1;  // a full row left after the first row went
    while (row <= 7 && !(w.TokenAt(2, row) && w.TokenAt(5, row) && w.TokenAt(8, row)))
        ++row;
    ASSERT_LE(row, 7);
    w.Cell(5, row)->SpawnToken(false, TipoToken::PowerUp03B);
    w.Seconds(0.7);
    const ObjectId left = w.TokenAt(2, row)->gameObject()->Id();
    const ObjectId right = w.TokenAt(8, row)->gameObject()->Id();
    w.TokenAt(5, row)->ExplodePowerUp();
    w.Frames(2);
    rockets = LiveRockets(w);
    ASSERT_EQ(rockets.size(), 2u);
    for (const PowerUp3* r : rockets)
        EXPECT_FALSE(r->Resting()) << "a reused rocket flies";
    w.Seconds(1.5);
    EXPECT_EQ(w.GetEngine().Resolve(left), nullptr) << "cleared by the reused rockets";
    EXPECT_EQ(w.GetEngine().Resolve(right), nullptr);
}

#ifndef NDEBUG
// The check of resting components sees what a landed rocket would still hit.
struct RocketMissCase {
    const char* name;
    void (*disturb)(TestWorld& w, PowerUp3& rocket);
    const char* message;
};
void PrintTo(const RocketMissCase& c, std::ostream* os) {
    *os << c.name;
}

// A token's own move wakes the token, not the rocket.
void MoveATokenOnto(TestWorld& w, PowerUp3& rocket) {
    for (Token* t : w.board()->TokenList)
        if (t) {
            t->gameObject()->SetPosition(rocket.gameObject()->Position());
            return;
        }
}

class RocketRestCheck : public ::testing::TestWithParam<RocketMissCase> {};

TEST_P(RocketRestCheck, AbortsWhenTheLandedRocketWouldStillChangeSomething) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const RocketMissCase& c = GetParam();
    EXPECT_DEATH(
        {
            TestWorld w;
            if (!RocketBoard(w)) std::abort();
            w.TokenAt(5, 4)->ExplodePowerUp();
            w.Seconds(2.2);
            std::vector<PowerUp3*> rockets = LiveRockets(w);
            if (rockets.empty() || !rockets.front()->Resting()) return;  // no death: the test fails
            c.disturb(w, *rockets.front());
            w.Frames(1);
        },
        c.message);
}

INSTANTIATE_TEST_SUITE_P(Misses, RocketRestCheck,
                         ::testing::Values(RocketMissCase{"ATokenWhereItLanded",
                                                          [](TestWorld& w, PowerUp3& rocket) {
                                                              MoveATokenOnto(w, rocket);
                                                          },
                                                          "a token is where it landed"},
                                           RocketMissCase{"ItsPlaceWrittenDirectly",
                                                          [](TestWorld&, PowerUp3& rocket) {
                                                              rocket.gameObject()->localPosition.y += 75;
                                                          },
                                                          "its place on the board moved"}),
                         [](const auto& i) { return std::string(i.param.name); });
#endif

}  // namespace
}  // namespace mw::test
