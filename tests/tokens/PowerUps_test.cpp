// On-board power-ups firing: triggers, the cross's timings, the burst at the edge, rockets, and pool safety.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "TokenBoards.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Sprite.h"
#include "tokens/ExplosionId.h"
#include "tokens/Pictures.h"
#include "tokens/TokenServices.h"

namespace mw::test {
namespace {

struct CellAt {
    int c, r;
    bool operator<(const CellAt& o) const { return c != o.c ? c < o.c : r < o.r; }
};

// 9 × 7 cells coloured (c + 2r) mod 5: no line of three now, and none after a whole row or column drops.
std::vector<std::string> Plain(int cols = 9, int rows = 7) {
    std::vector<std::string> out;
    for (int r = 1; r <= rows; ++r) {
        std::string row;
        for (int c = 1; c <= cols; ++c)
            row += static_cast<char>('1' + (c + 2 * r) % 5);
        out.push_back(row);
    }
    return out;
}

// A still board of plain tokens; `special` puts other pieces in given cells (chars of LevelFixture), and
// `powerUps` spawns power-ups there once the board is still. Nothing refills.
Board* Load(TestWorld& w, const std::map<CellAt, char>& special = {},
            const std::map<CellAt, TipoToken>& powerUps = {}) {
    std::vector<std::string> colours = Plain();
    LevelFixture f;
    for (size_t r = 0; r < colours.size(); ++r) {
        std::string shape(colours[r].size(), '.');
        for (const auto& [at, ch] : special)
            if (at.r == static_cast<int>(r) + 1) shape[static_cast<size_t>(at.c - 1)] = ch;
        f.rows.push_back(shape);
    }
    Board* b = w.Load(f);
    if (!b) return nullptr;
    w.Settle();
    b->SpawnActive = false;
    w.Paint(colours);
    for (const auto& [at, ch] : special)
        if (ch == 'c')
            if (Token* t = w.TokenAt(at.c, at.r)) t->TrocaTipo("token6");  // a colour no neighbour has
    for (const auto& [at, kind] : powerUps)
        w.Cell(at.c, at.r)->SpawnToken(false, kind);
    w.Seconds(0.7);  // the power-ups' appearing scale-up
    w.Sounds();
    return b;
}

ObjectId IdAt(TestWorld& w, int c, int r) {
    Token* t = w.TokenAt(c, r);
    return t ? t->gameObject()->Id() : ObjectId{};
}

bool Alive(TestWorld& w, ObjectId id) {
    return id.Valid() && w.GetEngine().Resolve(id) != nullptr;
}

int Count(const std::vector<std::string>& sounds, const std::string& name) {
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), name));
}

// ---------------------------------------------------------------- triggers

enum class Trigger { SecondTap, SwapWithNeighbour, Killed };

struct TriggerCase {
    const char* name;
    Trigger trigger;
    int column;  // where the power-up stands when it fires
};
void PrintTo(const TriggerCase& c, std::ostream* os) {
    *os << c.name;
}

class PowerUpTrigger : public ::testing::TestWithParam<TriggerCase> {};

// Every way of setting a rocket power-up off launches its rockets; none of them costs a move.
TEST_P(PowerUpTrigger, FiresTheRockets) {
    TestWorld w;
    Board* b = Load(w, {}, {{{5, 4}, TipoToken::PowerUp03A}});
    ASSERT_NE(b, nullptr);
    Token* p = w.TokenAt(5, 4);
    ASSERT_TRUE(p && p->Info.TipoToken == TipoToken::PowerUp03A);
    const int col = GetParam().column;
    std::vector<ObjectId> column;
    for (int r = 1; r <= 7; ++r)
        if (r != 4) column.push_back(IdAt(w, col, r));
    switch (GetParam().trigger) {
        case Trigger::SecondTap:
            w.Tap(5, 4);
            EXPECT_FALSE(p->Morrendo);  // the first tap only selects it
            w.Tap(5, 4);
            break;
        case Trigger::SwapWithNeighbour:
            w.Tap(5, 4);
            w.Tap(6, 4);
            w.Frames(20);
            break;
        case Trigger::Killed:
            EXPECT_FALSE(p->Mata(1, true, true));  // a power-up fires instead of dying
            break;
    }
    EXPECT_TRUE(p->Morrendo);
    EXPECT_EQ(Count(w.Sounds(), "sfx_rocket"), 1);
    EXPECT_EQ(b->Statistics.Movements, 0);
    w.Seconds(2.5);
    for (ObjectId id : column)
        EXPECT_FALSE(Alive(w, id));
}

INSTANTIATE_TEST_SUITE_P(Triggers, PowerUpTrigger,
                         ::testing::Values(TriggerCase{"SecondTap", Trigger::SecondTap, 5},
                                           TriggerCase{"SwapWithNeighbour", Trigger::SwapWithNeighbour, 6},
                                           TriggerCase{"Killed", Trigger::Killed, 5}),
                         [](const auto& i) { return std::string(i.param.name); });

// A power-up already dying ignores a second hit: one launch, two rockets, however often it is hit.
TEST(PowerUpFiring, APowerUpHitTwiceFiresOnce) {
    TestWorld w;
    Board* b = Load(w, {}, {{{5, 4}, TipoToken::PowerUp03B}});
    ASSERT_NE(b, nullptr);
    Token* p = w.TokenAt(5, 4);
    p->ExplodePowerUp();
    p->Mata(1, true, true);
    p->ExplodePowerUp();
    EXPECT_EQ(Count(w.Sounds(), "sfx_rocket"), 1);
    int rockets = 0;
    for (GameObject* o : BoardItems().Root()->Children())
        if (o->ActiveSelf() && o->GetComponent<Sprite>() && o->GetComponent<Sprite>()->sprite == "Rocket")
            ++rockets;
    EXPECT_EQ(rockets, 2);
}

// ---------------------------------------------------------------- PowerUp02: the cross

// The twelve cells of the cross are struck at their arm's delay after the first: right 0, 0.02, 0.04 s;
// the other arms 0, 0.01, 0.02 s. A level item in an arm is left alone.
TEST(PowerUpFiring, CrossStrikesEachArmAtItsDelays) {
    TestWorld w;
    Board* b = Load(w, {{{5, 1}, 'L'}}, {{{5, 4}, TipoToken::PowerUp02}});
    ASSERT_NE(b, nullptr);
    const std::map<CellAt, float> expected{{{6, 4}, 0.00f}, {{7, 4}, 0.02f}, {{8, 4}, 0.04f}, {{4, 4}, 0.00f},
                                           {{3, 4}, 0.01f}, {{2, 4}, 0.02f}, {{5, 5}, 0.00f}, {{5, 6}, 0.01f},
                                           {{5, 7}, 0.02f}, {{5, 3}, 0.00f}, {{5, 2}, 0.01f}};
    std::map<CellAt, Token*> targets;
    for (const auto& [at, delay] : expected)
        targets[at] = w.TokenAt(at.c, at.r);
    const ObjectId item = IdAt(w, 5, 1);
    const ObjectId untouched = IdAt(w, 6, 5);

    w.TokenAt(5, 4)->ExplodePowerUp();
    const int id = targets[{6, 4}]->BlockedID;
    EXPECT_GT(id, 0);
    for (const auto& [at, t] : targets) {
        EXPECT_TRUE(t->Blocked) << at.c << "," << at.r;
        EXPECT_EQ(t->BlockedID, id) << at.c << "," << at.r;
    }

    std::map<CellAt, double> struck;
    double now = 0;
    const double step = 0.0025;
    while (now < 1.0 && struck.size() < targets.size()) {
        w.GetPlatform().Step(step);
        now += step;
        for (const auto& [at, t] : targets)
            if (!struck.count(at) && t->Morrendo) struck[at] = now;
    }
    ASSERT_EQ(struck.size(), targets.size());
    double first = 1e9;
    for (const auto& [at, s] : struck)
        first = std::min(first, s);
    EXPECT_NEAR(first, 0.5, 0.05);  // the bombs fly 0.5 s
    for (const auto& [at, delay] : expected)
        EXPECT_NEAR(struck[at] - first, delay, 0.004) << at.c << "," << at.r;

    w.Seconds(2);
    EXPECT_TRUE(Alive(w, item));
    EXPECT_TRUE(Alive(w, untouched));
    for (const auto& [at, t] : targets)
        EXPECT_NE(w.TokenAt(at.c, at.r), t) << at.c << "," << at.r << " still holds its token";
}

// Crosses fired in the same frame mark their targets with different ids, so the neighbour hits of one
// explosion's targets are never skipped as if they belonged to the other. Each firing takes the next
// id in turn: a drawn id could repeat one still in use.
TEST(PowerUpFiring, CrossesFiredTogetherTakeTheNextExplosionIdInTurn) {
    TestWorld w;
    const std::vector<CellAt> at{{2, 2}, {8, 2}, {2, 6}, {8, 6}};
    std::map<CellAt, TipoToken> crosses;
    for (const CellAt& a : at)
        crosses[a] = TipoToken::PowerUp02;
    Board* b = Load(w, {}, crosses);
    ASSERT_NE(b, nullptr);
    std::set<int> ids;
    for (const CellAt& a : at) {
        const int before = NextExplosionId();
        w.TokenAt(a.c, a.r)->ExplodePowerUp();
        const int id = w.TokenAt(a.c, a.r + 1)->BlockedID;  // the cell below is in every cross
        EXPECT_EQ(id, before + 1) << a.c << "," << a.r;
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), at.size());
}

// More ids than a small random range holds, none repeated and none "no explosion".
TEST(PowerUpFiring, ExplosionIdsNeverRepeatOverManyFirings) {
    std::set<int> ids;
    int last = NextExplosionId();
    for (int i = 0; i < 10000; ++i) {
        const int id = NextExplosionId();
        EXPECT_EQ(id, last + 1);
        last = id;
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 10000u);
    EXPECT_EQ(ids.count(0), 0u);
}

// ---------------------------------------------------------------- PowerUp01: the burst

struct BurstCase {
    const char* name;
    CellAt powerUp;
    std::vector<CellAt> struck;  // the diagonal cells that exist
};
void PrintTo(const BurstCase& c, std::ostream* os) {
    *os << c.name;
}

class BurstAtTheEdge : public ::testing::TestWithParam<BurstCase> {};

// Only the diagonal cells that exist are struck; every other token stays.
TEST_P(BurstAtTheEdge, StrikesOnlyTheCellsThatExist) {
    const BurstCase& k = GetParam();
    TestWorld w;
    Board* b = Load(w, {}, {{k.powerUp, TipoToken::PowerUp01}});
    ASSERT_NE(b, nullptr);
    std::set<CellAt> hit(k.struck.begin(), k.struck.end());
    std::vector<ObjectId> gone, kept;
    for (int c = 1; c <= 9; ++c)
        for (int r = 1; r <= 7; ++r)
            if (!(c == k.powerUp.c && r == k.powerUp.r))
                (hit.count({c, r}) ? gone : kept).push_back(IdAt(w, c, r));
    Token* p = w.TokenAt(k.powerUp.c, k.powerUp.r);
    p->ExplodePowerUp();
    EXPECT_EQ(PictureName(p->tokenSprite), "onboard_powerup_01_use");
    for (const CellAt& at : k.struck)
        EXPECT_TRUE(w.TokenAt(at.c, at.r)->Blocked);
    w.Seconds(2.5);
    for (ObjectId id : gone)
        EXPECT_FALSE(Alive(w, id));
    for (ObjectId id : kept)
        EXPECT_TRUE(Alive(w, id));
    EXPECT_TRUE(Played(w.Sounds(), "sfx-openbottle"));
}

INSTANTIATE_TEST_SUITE_P(
    Edges, BurstAtTheEdge,
    ::testing::Values(
        BurstCase{"Corner", {1, 1}, {{2, 2}, {3, 3}}},
        BurstCase{"RightSide", {9, 4}, {{8, 3}, {8, 5}, {7, 2}, {7, 6}}},
        BurstCase{"Middle", {5, 4}, {{4, 3}, {6, 3}, {4, 5}, {6, 5}, {3, 2}, {7, 2}, {3, 6}, {7, 6}}}),
    [](const auto& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------- PowerUp03B: the rockets

// Along its row: a chain loses its chain and the token stays, a rock cracks, another power-up fires,
// a level item and a key are never harmed, plain tokens are cleared with score.
TEST(PowerUpFiring, RocketsClearBreakAndFireAlongTheRow) {
    TestWorld w;
    Board* b = Load(w, {{{1, 4}, 'c'}, {{2, 4}, 'R'}, {{3, 4}, 'L'}, {{8, 4}, 'K'}},
                    {{{5, 4}, TipoToken::PowerUp03B}, {{7, 4}, TipoToken::PowerUp03A}});
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(w.TokenAt(1, 4)->PresoPattern(), TabObstacle::Chain);
    const ObjectId chained = IdAt(w, 1, 4), rock = IdAt(w, 2, 4), item = IdAt(w, 3, 4), key = IdAt(w, 8, 4);
    const ObjectId plainLeft = IdAt(w, 4, 4), plainRight = IdAt(w, 6, 4), plainEnd = IdAt(w, 9, 4);
    Token* other = w.TokenAt(7, 4);
    const int score = b->Statistics.Score;

    w.TokenAt(5, 4)->ExplodePowerUp();
    w.Seconds(3);

    EXPECT_TRUE(Alive(w, chained));
    EXPECT_EQ(w.GetEngine().Resolve(chained)->GetComponent<Token>()->PresoPattern(), TabObstacle::None);
    ASSERT_TRUE(Alive(w, rock));
    EXPECT_EQ(w.GetEngine().Resolve(rock)->GetComponent<Token>()->tokenSprite->sprite, "rock_02");
    EXPECT_TRUE(Alive(w, item));
    EXPECT_TRUE(Alive(w, key));
    for (ObjectId id : {plainLeft, plainRight, plainEnd})
        EXPECT_FALSE(Alive(w, id));
    EXPECT_NE(w.TokenAt(7, 4), other);  // the column power-up fired and is gone
    EXPECT_EQ(Count(w.Sounds(), "sfx_rocket"), 2);
    EXPECT_GE(b->Statistics.Score - score, 3 * 30);
}

// The launch hits the four neighbours once for both rockets: rocks beside the power-up crack, none breaks.
TEST(PowerUpFiring, TwoRocketsHitTheNeighboursOnce) {
    TestWorld w;
    Board* b = Load(w, {{{4, 4}, 'R'}, {{6, 4}, 'R'}, {{5, 3}, 'R'}, {{5, 5}, 'R'}},
                    {{{5, 4}, TipoToken::PowerUp03B}});
    ASSERT_NE(b, nullptr);
    std::vector<ObjectId> rocks{IdAt(w, 4, 4), IdAt(w, 6, 4), IdAt(w, 5, 3), IdAt(w, 5, 5)};
    w.TokenAt(5, 4)->ExplodePowerUp();
    w.Seconds(3);
    for (ObjectId id : rocks) {
        ASSERT_TRUE(Alive(w, id));
        EXPECT_EQ(w.GetEngine().Resolve(id)->GetComponent<Token>()->tokenSprite->sprite, "rock_02");
    }
}

// ---------------------------------------------------------------- pooled objects

struct ReuseCase {
    const char* name;
    TipoToken kind;
    CellAt target;
    bool afterRocketHit;  // despawn once the rocket has struck, else right after firing
};
void PrintTo(const ReuseCase& c, std::ostream* os) {
    *os << c.name;
}

class StrikeOnAReusedObject : public ::testing::TestWithParam<ReuseCase> {};

// A target despawned before its carrier strikes, its object at once reused for a new token in the same
// cell: the carrier's delayed strike must leave the new token alone.
TEST_P(StrikeOnAReusedObject, LeavesTheNewTokenAlone) {
    const ReuseCase& k = GetParam();
    TestWorld w;
    Board* b = Load(w, {}, {{{5, 4}, k.kind}});
    ASSERT_NE(b, nullptr);
    Token* x = w.TokenAt(k.target.c, k.target.r);
    GameObject* object = x->gameObject();
    w.TokenAt(5, 4)->ExplodePowerUp();
    w.Frames(1);
    if (k.afterRocketHit) {
        for (int i = 0; i < 60 && x->BlockedReason != "PowerUp3"; ++i)
            w.Frames(1);
        ASSERT_EQ(x->BlockedReason, "PowerUp3");
    }
    ASSERT_TRUE(x->Blocked);
    const std::string colour = x->tokenname;
    Token* fresh = w.Cell(k.target.c, k.target.r)->SpawnToken(false, TipoToken::Token);
    ASSERT_EQ(fresh->gameObject(), object);  // the pool handed the same object back
    fresh->TrocaTipo(colour);                // no chance line of three
    const ObjectId life = object->Id();
    w.Seconds(2.5);
    ASSERT_TRUE(Alive(w, life));
    EXPECT_FALSE(fresh->Morrendo);
    EXPECT_FALSE(fresh->Blocked);
    EXPECT_FLOAT_EQ(fresh->Alpha, 1);
    EXPECT_EQ(fresh->Anexasdoem(), w.Cell(k.target.c, k.target.r));
}

INSTANTIATE_TEST_SUITE_P(Carriers, StrikeOnAReusedObject,
                         ::testing::Values(ReuseCase{"Trail", TipoToken::PowerUp01, {6, 5}, false},
                                           ReuseCase{"Bomb", TipoToken::PowerUp02, {7, 4}, false},
                                           ReuseCase{"Rocket", TipoToken::PowerUp03B, {7, 4}, true}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace mw::test
