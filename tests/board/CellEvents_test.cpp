// Cell events: hits on rocks, gates, metal, imps and big rocks, the cool-down, keys and locks, gold tiles.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/PlayerSaveData.h"
#include "platform/Files.h"
#include "platform/Pool.h"
#include "tokens/ActiveProfile.h"
#include "tokens/BombParticle.h"
#include "tokens/ExplodePowerUp01Trail.h"
#include "tokens/Pictures.h"
#include "tokens/TokenBoards.h"
#include "tokens/TokenServices.h"

namespace mw::test {
namespace {

const std::vector<std::string> kCellBoard = {"12312", "34534", "12312", "34534"};

struct HitCase {
    const char* name;
    TipoToken kind;
    std::vector<double> waits;  // seconds before each hit
    bool stays;
    const char* picture;  // of the piece that stays
    BoardObjective BoardObjectives::*counter;
    int counted;
    int score;
};
void PrintTo(const HitCase& c, std::ostream* os) {
    *os << c.name;
}

class CellHits : public ::testing::TestWithParam<HitCase> {};

TEST_P(CellHits, BreakAsManyLayersAsTheCoolDownAllows) {
    const HitCase& p = GetParam();
    TestWorld w;
    Board* b = LoadPainted(w, kCellBoard);
    ASSERT_NE(b, nullptr);
    BoardTab* cell = w.Cell(3, 2);
    Token* piece = cell->SpawnToken(false, p.kind);
    w.Frames(2);
    const int before = b->Statistics.Score;
    for (double wait : p.waits) {
        w.Seconds(wait);
        cell->QuebraSeTiverAlgo(0);
    }
    w.Seconds(1.2);  // every break animation is over
    EXPECT_EQ(cell->Token() == piece, p.stays);
    if (p.stays) {
        EXPECT_EQ(PictureName(piece->tokenSprite), p.picture);
    }
    EXPECT_EQ((b->Objectives.*p.counter).QtdeCompleted, p.counted);
    EXPECT_EQ(b->Statistics.Score - before, p.score);
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, CellHits,
    ::testing::Values(
        HitCase{"RockHitTwiceWithinOneSecondCracksOnce",
                TipoToken::Rock,
                {0, 0.5},
                true,
                "rock_02",
                &BoardObjectives::Rock,
                0,
                0},
        HitCase{"RockHitAgainAfterOneSecondBreaks",
                TipoToken::Rock,
                {0, 1.1},
                false,
                "",
                &BoardObjectives::Rock,
                1,
                200},
        HitCase{"GateBreaksOnTheFirstHit", TipoToken::Gate, {0}, false, "", &BoardObjectives::Gate, 1, 100},
        HitCase{"MetalIgnoresHitsForSixTenths",
                TipoToken::Metal,
                {0, 0.3},
                true,
                "metal_02",
                &BoardObjectives::Metal,
                0,
                0},
        HitCase{"MetalBreaksOnTheThirdHit",
                TipoToken::Metal,
                {0, 0.7, 0.7},
                false,
                "",
                &BoardObjectives::Metal,
                1,
                150},
        HitCase{"ImpDiesOnOneHit", TipoToken::Imp, {0}, false, "", &BoardObjectives::Imp, 1, 200},
        // Two cleared neighbours reach the same imp in one clear: it dies, scores and counts once.
        HitCase{"ImpHitTwiceInOneClearCountsOnce",
                TipoToken::Imp,
                {0, 0},
                false,
                "",
                &BoardObjectives::Imp,
                1,
                200}),
    [](const auto& i) { return std::string(i.param.name); });

// What strikes the piece in the target cell (3, 2): a cleared neighbour, a carrier thrown straight at
// it, or an on-board power-up fired on the board (the last two are two rocket power-ups swapped together).
enum class Hit { Beside, Trail, Bomb, RowRockets, ColumnRockets, Bottle, FireCross, RocketPair };

struct HitInfo {
    Hit hit;
    const char* name;
    bool passesCoolingDown;  // a cell still shaking off an earlier hit is left alone
    std::vector<std::pair<TipoToken, std::pair<int, int>>> powerUps;  // placed before the strike
};

const std::vector<HitInfo>& Hits() {
    static const std::vector<HitInfo> hits{
        {Hit::Beside, "Beside", true, {}},
        {Hit::Trail, "Trail", false, {}},
        {Hit::Bomb, "Bomb", false, {}},
        {Hit::RowRockets, "RowRockets", true, {{TipoToken::PowerUp03B, {1, 2}}}},
        {Hit::ColumnRockets, "ColumnRockets", true, {{TipoToken::PowerUp03A, {3, 4}}}},
        {Hit::Bottle, "Bottle", false, {{TipoToken::PowerUp01, {1, 4}}}},
        {Hit::FireCross, "FireCross", false, {{TipoToken::PowerUp02, {1, 2}}}},
        {Hit::RocketPair,
         "RocketPair",
         true,
         {{TipoToken::PowerUp03A, {2, 4}}, {TipoToken::PowerUp03B, {3, 4}}}},
    };
    return hits;
}
const HitInfo& Info(Hit h) {
    return *std::find_if(Hits().begin(), Hits().end(), [h](const HitInfo& i) { return i.hit == h; });
}
void PrintTo(Hit h, std::ostream* os) {
    *os << Info(h).name;
}

// For a power-up's own strike every other cell (but the one below the target with `keepBelow`) becomes
// a lock, which no carrier harms: only the target can score or count. The power-ups are placed and have
// finished appearing.
void PreparePowerUps(TestWorld& w, Hit hit, bool keepBelow = false) {
    const HitInfo& info = Info(hit);
    if (info.powerUps.empty()) return;
    for (int c = 1; c <= 5; ++c)
        for (int r = 1; r <= 4; ++r) {
            const bool keep = (c == 3 && r == 2) || (keepBelow && c == 3 && r == 3) ||
                              std::any_of(info.powerUps.begin(), info.powerUps.end(),
                                          [c, r](const auto& p) { return p.second == std::make_pair(c, r); });
            if (!keep) w.Cell(c, r)->SpawnToken(false, TipoToken::Lock1);
        }
    for (const auto& [kind, at] : info.powerUps)
        w.Cell(at.first, at.second)->SpawnToken(false, kind);
    w.Seconds(0.7);
}

// Delivers the strike on `target` in (3, 2); false when it could not be set off.
bool Strike(TestWorld& w, Hit hit, Token* target) {
    switch (hit) {
        case Hit::Beside:
            w.TokenAt(2, 2)->KillMatch();
            return true;
        case Hit::Trail:
            return ExplodePowerUp01Trail::Spawn(w.TokenAt(1, 4), target) != nullptr;
        case Hit::Bomb: {
            GameObject* bomb = SpawnEffect("BombParticle", w.TokenAt(1, 4)->gameObject()->Position());
            if (!bomb) return false;
            bomb->GetComponent<BombParticle>()->Play(target, 0);
            return true;
        }
        case Hit::RocketPair:  // the swap fires both
            w.Tap(2, 4);
            w.Tap(3, 4);
            w.Frames(20);
            return w.TokenAt(2, 4) && w.TokenAt(2, 4)->Morrendo && w.TokenAt(3, 4)->Morrendo;
        default: {
            const auto& at = Info(hit).powerUps.front().second;
            Token* p = w.TokenAt(at.first, at.second);
            if (!p || !p->Info.IsOnboardPowerUp()) return false;
            p->ExplodePowerUp();
            return p->Morrendo;
        }
    }
}

std::vector<Hit> AllHits() {
    std::vector<Hit> out;
    for (const HitInfo& i : Hits())
        out.push_back(i.hit);
    return out;
}

enum class State {
    Still,
    CoolingDown,  // the cell is still shaking off an earlier hit (then only a kill outright removes it)
    JustGrown,    // an imp that an imp's growth spawned this very frame
};

struct CellPiece {
    const char* name;
    TipoToken kind;
    const char* picture;  // the layer it is on when struck ("" = as spawned)
    State state;
    BoardObjective BoardObjectives::*counter;
    int score;
    const char* sound;  // played once by its removal ("" = none asked)
};

const CellPiece kPieces[] = {
    {"CrackedRock", TipoToken::Rock, "rock_02", State::Still, &BoardObjectives::Rock, 200, "sfx_rock_break"},
    {"RockCoolingDown", TipoToken::Rock, "", State::CoolingDown, &BoardObjectives::Rock, 200,
     "sfx_rock_break"},
    {"Gate", TipoToken::Gate, "", State::Still, &BoardObjectives::Gate, 100, "sfx_wood_squeak"},
    {"GateCoolingDown", TipoToken::Gate, "", State::CoolingDown, &BoardObjectives::Gate, 100,
     "sfx_wood_squeak"},
    {"Imp", TipoToken::Imp, "", State::Still, &BoardObjectives::Imp, 200, "sfx_imp_kill"},
    {"ImpCoolingDown", TipoToken::Imp, "", State::CoolingDown, &BoardObjectives::Imp, 200, "sfx_imp_kill"},
    {"ImpJustGrown", TipoToken::Imp, "", State::JustGrown, &BoardObjectives::Imp, 200, "sfx_imp_kill"},
    // The last layer sounds as it goes and again as its reward flies off.
    {"LastMetal", TipoToken::Metal, "metal_03", State::Still, &BoardObjectives::Metal, 150, ""},
    {"MetalCoolingDown", TipoToken::Metal, "", State::CoolingDown, &BoardObjectives::Metal, 150, "sfx_metal"},
    {"MetalCoolingDownCracked", TipoToken::Metal, "metal_02", State::CoolingDown, &BoardObjectives::Metal,
     150, "sfx_metal"},
};

struct CellKillCase {
    std::string name;
    CellPiece piece;
    Hit hit;
};
void PrintTo(const CellKillCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<CellKillCase> KillCases() {
    std::vector<CellKillCase> out;
    for (const CellPiece& p : kPieces)
        for (Hit h : AllHits())
            out.push_back({std::string(p.name) + Info(h).name, p, h});
    return out;
}

class ObstacleKill : public ::testing::TestWithParam<CellKillCase> {};

// Every way of striking a piece's last layer scores, sounds and counts it once. A piece still cooling
// down from a hit shrugs off a cleared neighbour and a passing rocket, but a trail's or a bomb's strike
// then kills it outright: that removal scores, sounds and counts it once as well.
TEST_P(ObstacleKill, ScoresAndCountsOnceWhateverStrikesIt) {
    const CellPiece& p = GetParam().piece;
    const Hit hit = GetParam().hit;
    TestWorld w;
    Board* b = LoadPainted(w, kCellBoard);
    ASSERT_NE(b, nullptr);
    BoardTab* cell = w.Cell(3, 2);
    Token* piece = nullptr;
    if (p.state != State::JustGrown) {
        piece = cell->SpawnToken(false, p.kind);
        ASSERT_NE(piece, nullptr);
        if (*p.picture) {
            SetPicture(piece->tokenSprite, p.picture);
            piece->tokenname = p.picture;
        }
    }
    w.Frames(2);
    PreparePowerUps(w, hit);
    if (p.state == State::JustGrown) {
        ASSERT_TRUE(cell->Token()->GrowImp());
        piece = cell->Token();
        ASSERT_TRUE(piece && piece->Info.TipoToken == TipoToken::Imp);
    }
    w.Sounds();
    if (p.state == State::CoolingDown) cell->NaoPodeChecarQuebraAgora = 5;
    const int before = b->Statistics.Score;
    ASSERT_TRUE(Strike(w, hit, piece));
    w.Seconds(2.5);  // the strike has landed and every break animation is over
    const std::vector<std::string> sounds = w.Sounds();
    const bool stays = p.state == State::CoolingDown && Info(hit).passesCoolingDown;
    EXPECT_EQ(cell->Token() == piece, stays);
    EXPECT_EQ((b->Objectives.*p.counter).QtdeCompleted, stays ? 0 : 1);
    EXPECT_EQ(b->Statistics.Score - before, stays ? 0 : p.score);
    if (*p.sound) {
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), p.sound), stays ? 0 : 1) << p.sound;
    }
}

INSTANTIATE_TEST_SUITE_P(Strikes, ObstacleKill, ::testing::ValuesIn(KillCases()),
                         [](const auto& i) { return i.param.name; });

struct Trap {
    const char* name;
    TabObstacle trap;
    const char* overlay;  // the trap's last layer
    BoardObjective BoardObjectives::*counter;
};
const Trap kTraps[] = {
    {"Chain", TabObstacle::Chain, "chain", &BoardObjectives::Chain},
    {"CrackedIce", TabObstacle::Ice, "ice_02", &BoardObjectives::Ice},
};

struct TrapCase {
    std::string name;
    Trap trap;
    Hit hit;
};
void PrintTo(const TrapCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<TrapCase> TrapCases() {
    std::vector<TrapCase> out;
    for (const Trap& t : kTraps)
        for (Hit h : AllHits())
            if (h != Hit::Beside)  // a trap takes only hits on its own token
                out.push_back({std::string(t.name) + Info(h).name, t, h});
    return out;
}

class TrapKill : public ::testing::TestWithParam<TrapCase> {};

// A power-up's strike on a trapped token breaks the trap's last layer once and leaves the token.
TEST_P(TrapKill, BreaksTheTrapOnceAndKeepsTheToken) {
    const Trap& p = GetParam().trap;
    TestWorld w;
    Board* b = LoadPainted(w, kCellBoard);
    ASSERT_NE(b, nullptr);
    BoardTab* cell = w.Cell(3, 2);
    Token* held = cell->Token();
    ASSERT_NE(held, nullptr);
    held->SetPresoPattern(p.trap);
    SetPicture(held->Obstacle, p.overlay);
    w.Frames(2);
    PreparePowerUps(w, GetParam().hit);
    const int before = b->Statistics.Score;
    ASSERT_TRUE(Strike(w, GetParam().hit, held));
    w.Seconds(2.5);
    EXPECT_EQ(cell->Token(), held);
    EXPECT_EQ(held->PresoPattern(), TabObstacle::None);
    EXPECT_EQ((b->Objectives.*p.counter).QtdeCompleted, 1);
    EXPECT_EQ(b->Statistics.Score - before, 150);
}

INSTANTIATE_TEST_SUITE_P(Strikes, TrapKill, ::testing::ValuesIn(TrapCases()),
                         [](const auto& i) { return i.param.name; });

class GoldTileKill : public ::testing::TestWithParam<Hit> {};

// Whatever clears the token on a gold tile collects the tile once.
TEST_P(GoldTileKill, CollectsTheTileOnce) {
    TestWorld w;
    Board* b = LoadPainted(w, kCellBoard);
    ASSERT_NE(b, nullptr);
    BoardTab* cell = w.Cell(3, 2);
    cell->GoldTile = 1;
    PreparePowerUps(w, GetParam());
    Token* held = cell->Token();
    ASSERT_NE(held, nullptr);
    w.Sounds();
    if (GetParam() == Hit::Beside) {
        held->KillMatch();  // the token's own match
    } else {
        ASSERT_TRUE(Strike(w, GetParam(), held));
    }
    w.Seconds(2.5);
    const std::vector<std::string> sounds = w.Sounds();
    EXPECT_EQ(cell->GoldTile, 0);
    EXPECT_EQ(b->Objectives.GoldTile.QtdeCompleted, 1);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sfx_gold"), 1);
}

INSTANTIATE_TEST_SUITE_P(Strikes, GoldTileKill, ::testing::ValuesIn(AllHits()), [](const auto& i) {
    return std::string(i.param == Hit::Beside ? "OwnMatch" : Info(i.param).name);
});

struct IgnoredCase {
    const char* name;
    int tokenBlockedId;
    int hitId;
    float coolDown;
    int lockGroup;  // the cell's lock group, still locked
};
void PrintTo(const IgnoredCase& c, std::ostream* os) {
    *os << c.name;
}

class IgnoredHits : public ::testing::TestWithParam<IgnoredCase> {};

TEST_P(IgnoredHits, LeaveTheRockWhole) {
    const IgnoredCase& p = GetParam();
    TestWorld w;
    Board* b = LoadPainted(w, kCellBoard);
    ASSERT_NE(b, nullptr);
    BoardTab* cell = w.Cell(2, 3);
    Token* rock = cell->SpawnToken(false, TipoToken::Rock);
    w.Frames(2);
    rock->BlockedID = p.tokenBlockedId;
    cell->NaoPodeChecarQuebraAgora = p.coolDown;
    cell->Locked = p.lockGroup;
    EXPECT_FALSE(cell->QuebraSeTiverAlgo(p.hitId));
    EXPECT_EQ(PictureName(rock->tokenSprite), "rock_01");
    EXPECT_FALSE(Played(w.Sounds(), "sfx_rock_break"));
}

INSTANTIATE_TEST_SUITE_P(Cases, IgnoredHits,
                         ::testing::Values(IgnoredCase{"SameBlockedId", 7, 7, 0, 0},
                                           IgnoredCase{"CoolingDown", 0, 0, 0.5f, 0},
                                           IgnoredCase{"HiddenInALockedGroup", 0, 0, 0, 2}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(IgnoredHits, ADifferentBlockedIdStillBreaks) {
    TestWorld w;
    ASSERT_NE(LoadPainted(w, kCellBoard), nullptr);
    Token* rock = w.Cell(2, 3)->SpawnToken(false, TipoToken::Rock);
    w.Frames(2);
    rock->BlockedID = 7;
    EXPECT_TRUE(w.Cell(2, 3)->QuebraSeTiverAlgo(8));
    EXPECT_EQ(PictureName(rock->tokenSprite), "rock_02");
}

// Hits every piece of the big rock around (3, 3) twice, a second apart, except those in `skip`.
void BreakPieces(TestWorld& w, const std::vector<std::pair<int, int>>& skip) {
    for (int hit = 0; hit < 2; ++hit) {
        for (int dc = -1; dc <= 1; ++dc)
            for (int dr = -1; dr <= 1; ++dr) {
                if ((dc == 0 && dr == 0) ||
                    std::find(skip.begin(), skip.end(), std::make_pair(3 + dc, 3 + dr)) != skip.end())
                    continue;
                w.Cell(3 + dc, 3 + dr)->QuebraSeTiverAlgo(0);
            }
        w.Seconds(1.1);
    }
}

TEST(BigRock, OpensOnlyAfterAllEightPiecesAreBroken) {
    TestWorld w;
    Board* b = LoadPainted(w, {"12312", "34534", "12312", "34534", "12312"});
    ASSERT_NE(b, nullptr);
    Token* centre = w.TokenAt(3, 3);
    centre->SetPresoPattern(TabObstacle::BigRock);
    w.Frames(2);
    ASSERT_EQ(w.TokenAt(2, 2)->Info.TipoToken, TipoToken::Bigrock_01);
    ASSERT_EQ(w.TokenAt(4, 4)->Info.TipoToken, TipoToken::Bigrock_08);

    BreakPieces(w, {{4, 4}});
    EXPECT_EQ(centre->PresoPattern(), TabObstacle::BigRock) << "one piece is left";
    EXPECT_FALSE(b->Statistics.QuebrouBigRock);
    w.Cell(4, 4)->QuebraSeTiverAlgo(0);
    EXPECT_EQ(w.TokenAt(4, 4)->tokenname, "bigrock_08_2");
    w.Seconds(1.1);
    w.Cell(4, 4)->QuebraSeTiverAlgo(0);
    w.Seconds(1.5);
    EXPECT_EQ(centre->PresoPattern(), TabObstacle::None);
    EXPECT_TRUE(b->Statistics.QuebrouBigRock);
}

TEST(BigRock, APieceInAHiddenCellKeepsTheRockClosed) {
    TestWorld w;
    Board* b = LoadPainted(w, {"12312", "34534", "12312", "34534", "12312"});
    ASSERT_NE(b, nullptr);
    Token* centre = w.TokenAt(3, 3);
    centre->SetPresoPattern(TabObstacle::BigRock);
    w.Cell(2, 4)->Locked = 1;  // the bottom-left piece sits in a locked group
    w.Frames(2);
    BreakPieces(w, {});
    w.Seconds(1);
    EXPECT_EQ(w.Cell(2, 4)->Token()->Info.TipoToken, TipoToken::Bigrock_06);
    EXPECT_EQ(centre->PresoPattern(), TabObstacle::BigRock);
}

struct BigRockCase {
    std::string name;
    bool cracked;  // the piece is on its second picture
    bool coolingDown;
    Hit hit;
};
void PrintTo(const BigRockCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<BigRockCase> BigRockCases() {
    std::vector<BigRockCase> out;
    for (bool cracked : {false, true})
        for (bool cooling : {false, true})
            for (Hit h : AllHits())
                out.push_back({std::string(cracked ? "Cracked" : "Whole") + (cooling ? "CoolingDown" : "") +
                                   Info(h).name,
                               cracked, cooling, h});
    return out;
}

class BigRockKill : public ::testing::TestWithParam<BigRockCase> {};

// The last piece left of a big rock around (3, 3) is its top one, in the target cell. A whole piece only
// cracks; a cracked one breaks, and so does any piece a trail or a bomb kills outright while its cell is
// still shaking off a hit. A piece that goes scores once and opens the rock.
TEST_P(BigRockKill, TheLastPieceScoresOnceAndOpensTheRock) {
    const BigRockCase& p = GetParam();
    TestWorld w;
    Board* b = LoadPainted(w, kCellBoard);
    ASSERT_NE(b, nullptr);
    Token* centre = w.TokenAt(3, 3);
    centre->SetPresoPattern(TabObstacle::BigRock);
    for (int c = 2; c <= 4; ++c)
        for (int r = 2; r <= 4; ++r) {
            if ((c == 3 && r == 2) || (c == 3 && r == 3)) continue;
            if (c == 2 && r == 2 && p.hit == Hit::Beside) {
                w.Cell(c, r)->SpawnToken(false, TipoToken::Token)->TrocaTipo("token6");  // no line with it
            } else {
                w.Cell(c, r)->SpawnToken(false, TipoToken::Lock1);
            }
        }
    BoardTab* cell = w.Cell(3, 2);
    Token* piece = cell->Token();
    ASSERT_EQ(piece->Info.TipoToken, TipoToken::Bigrock_02);
    if (p.cracked) {
        SetPicture(piece->Rock, "bigrock_02_2");
        piece->tokenname = "bigrock_02_2";
    }
    w.Frames(2);
    PreparePowerUps(w, p.hit, true);
    w.Sounds();
    if (p.coolingDown) cell->NaoPodeChecarQuebraAgora = 5;
    const int before = b->Statistics.Score;
    ASSERT_TRUE(Strike(w, p.hit, piece));
    w.Seconds(2.5);
    const bool goes = p.coolingDown ? !Info(p.hit).passesCoolingDown : p.cracked;
    EXPECT_EQ(cell->Token() == piece, !goes);
    EXPECT_EQ(b->Statistics.Score - before, goes ? 200 : 0);
    EXPECT_EQ(centre->PresoPattern(), goes ? TabObstacle::None : TabObstacle::BigRock);
    EXPECT_EQ(b->Statistics.QuebrouBigRock, goes);
    if (goes) {
        EXPECT_TRUE(Played(w.Sounds(), "sfx_rock_break")) << "the rock opens";
    }
}

INSTANTIATE_TEST_SUITE_P(Strikes, BigRockKill, ::testing::ValuesIn(BigRockCases()),
                         [](const auto& i) { return i.param.name; });

class KeyStrike : public ::testing::TestWithParam<Hit> {};

// A key standing on a rock (so it has not reached the bottom) is never harmed by a strike; once the rock
// is gone it falls to its lock and opens the lock's group once.
TEST_P(KeyStrike, LeavesTheKeyToOpenItsGroupOnce) {
    TestWorld w;
    Board* b = LoadPainted(w, kCellBoard);
    ASSERT_NE(b, nullptr);
    BoardTab* cell = w.Cell(3, 2);
    Token* key = cell->SpawnToken(false, TipoToken::Key2);
    Token* rock = w.Cell(3, 3)->SpawnToken(false, TipoToken::Rock);
    w.Frames(2);
    PreparePowerUps(w, GetParam(), true);
    BoardTab* hidden = w.Cell(5, 1);  // a top cell: its group stays hidden until the key arrives
    hidden->Locked = 2;
    hidden->Wake();
    w.Cell(5, 4)->SpawnToken(false, TipoToken::Lock2);
    b->CreateBorders();
    w.Frames(2);
    w.Sounds();
    const int before = b->Statistics.Score;
    ASSERT_TRUE(Strike(w, GetParam(), key));
    w.Seconds(2.5);
    EXPECT_EQ(cell->Token(), key);
    EXPECT_FALSE(key->Morrendo);
    EXPECT_EQ(b->Statistics.Score - before, 0) << "neither the key nor the lock scores";
    ASSERT_TRUE(b->Key2Locked);
    ASSERT_TRUE(BoardItems().IsSpawned(rock->gameObject())) << "the rock may crack but not go";
    if (w.TokenAt(3, 4)) w.Cell(3, 4)->SpawnToken(false, TipoToken::Lock1);  // the key's column ends there
    rock->Despawn();
    w.Seconds(12);  // the key falls, flies to its lock and the group fades in
    const std::vector<std::string> sounds = w.Sounds();
    EXPECT_FALSE(b->Key2Locked);
    EXPECT_FALSE(hidden->IsInvisibleOrLocked());
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sfx_unlock"), 1);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sfx_reveal"), 1);
}

INSTANTIATE_TEST_SUITE_P(Strikes, KeyStrike, ::testing::ValuesIn(AllHits()),
                         [](const auto& i) { return std::string(Info(i.param).name); });

TEST(Keys, ALockBelowCountsAsTheBottom) {
    TestWorld w;
    ASSERT_NE(LoadPainted(w, {"12", "34", "12"}), nullptr);
    Token* key = w.Cell(1, 1)->SpawnToken(false, TipoToken::Key1);
    EXPECT_FALSE(key->ChegouNoFinalDaTela()) << "a plain token lies below";
    w.Cell(1, 2)->SpawnToken(false, TipoToken::Lock1);
    EXPECT_FALSE(key->ChegouNoFinalDaTela()) << "still a plain token under the lock";
    w.Cell(1, 3)->SpawnToken(false, TipoToken::Lock2);
    EXPECT_TRUE(key->ChegouNoFinalDaTela());
}

TEST(Keys, AKeyAtItsLockOpensTheHiddenGroupWithAFade) {
    TestWorld w;
    Board* b = LoadPainted(w, {"123", "345", "123"});
    ASSERT_NE(b, nullptr);
    BoardTab* hidden = w.Cell(3, 2);  // below the top row, so it feeds no column
    hidden->Locked = 1;
    hidden->Wake();  // as loading a locked cell does
    b->CreateBorders();
    w.Frames(1);
    ASSERT_TRUE(hidden->IsInvisibleOrLocked());
    ASSERT_NE(hidden->Token(), nullptr);
    EXPECT_FALSE(hidden->Token()->gameObject()->ActiveSelf()) << "a hidden group's tokens take no part";
    Token* lock = w.Cell(1, 3)->SpawnToken(false, TipoToken::Lock1);
    Token* key = w.Cell(1, 2)->SpawnToken(false, TipoToken::Key1);
    w.Seconds(0.5);  // the key settles and flies
    EXPECT_FALSE(BoardItems().IsSpawned(key->gameObject()));
    EXPECT_TRUE(Played(w.Sounds(), "levelitem_found"));
    EXPECT_TRUE(b->Key1Locked) << "the key is still flying";
    w.Seconds(5.0);
    EXPECT_FALSE(b->Key1Locked);
    EXPECT_FALSE(hidden->IsInvisibleOrLocked());
    ASSERT_NE(hidden->Token(), nullptr);
    EXPECT_TRUE(hidden->Token()->gameObject()->ActiveSelf()) << "the revealed group's tokens play again";
    const std::vector<std::string> sounds = w.Sounds();
    EXPECT_TRUE(Played(sounds, "sfx_unlock"));
    EXPECT_TRUE(Played(sounds, "sfx_reveal"));
    EXPECT_LT(hidden->TabSprite.color.a, 1.0f) << "the revealed cell fades in over 2 s";
    EXPECT_EQ(w.Cell(1, 3)->Token(), lock) << "the lock stays while it fades";
    w.Seconds(2.1);
    EXPECT_FLOAT_EQ(hidden->TabSprite.color.a, 1.0f);
    EXPECT_NE(w.Cell(1, 3)->Token(), lock);
    EXPECT_FALSE(BoardItems().IsSpawned(lock->gameObject()));
}

TEST(Keys, AKeyWithoutItsLockIsRemovedWithoutAFlight) {
    TestWorld w;
    Board* b = LoadPainted(w, {"12", "34", "12"});
    ASSERT_NE(b, nullptr);
    Token* key = w.Cell(2, 3)->SpawnToken(false, TipoToken::Key3);
    w.Seconds(0.5);
    EXPECT_FALSE(BoardItems().IsSpawned(key->gameObject()));
    EXPECT_EQ(b->Key3, nullptr);
    EXPECT_FALSE(Played(w.Sounds(), "levelitem_found"));
}

// A level whose cells (c, 1) hold gold tiles, with a goal of that many tiles.
std::string GoldLevel(const std::vector<int>& columns = {2}) {
    LevelFixture f({"12312", "34534"});
    f.colours = {"token1", "token2", "token3", "token4", "token5"};
    std::string json = f.ToJson();
    for (int c : columns) {
        const std::string cell = "{\"Coluna\":" + std::to_string(c) + ",\"Linha\":1";
        json.replace(json.find(cell), cell.size(), cell + ",\"TokenSpecial\":1");
    }
    const std::string goals = "\"Objetives\":{";
    json.replace(json.find(goals), goals.size(),
                 goals + "\"GoldTile\":{\"Qtde\":" + std::to_string(columns.size()) + "},");
    return json;
}

TEST(GoldTile, PaysOncePerPlayerAcrossPlays) {
    PlayerSaveData player;
    ActiveProfileSeam = [&player] { return &player; };
    {
        TestWorld w;
        Board* b = w.Load(GoldLevel());
        ASSERT_NE(b, nullptr);
        w.Settle();
        ASSERT_EQ(w.Cell(2, 1)->GoldTile, 1);
        EXPECT_FALSE(b->Objectives.GoldTile.Completed());
        w.TokenAt(2, 1)->Extermina();
        EXPECT_EQ(w.Cell(2, 1)->GoldTile, 0);
        EXPECT_EQ(b->Objectives.GoldTile.QtdeCompleted, 1);
        EXPECT_EQ(player.Gold, 50);
        EXPECT_TRUE(Played(w.Sounds(), "sfx_gold"));
        const std::string key = std::to_string(b->Info.Level) + "_2_1";
        EXPECT_EQ(player.GoldCollected, std::vector<std::string>{key});
    }
    {
        // The play was lost; on the retry the tile is gone and the goal already counts it.
        TestWorld w;
        Board* b = w.Load(GoldLevel());
        ASSERT_NE(b, nullptr);
        w.Settle();
        EXPECT_EQ(w.Cell(2, 1)->GoldTile, 0);
        EXPECT_EQ(b->Objectives.GoldTile.QtdeCompleted, 1);
        EXPECT_TRUE(b->Objectives.GoldTile.Completed());
        w.TokenAt(2, 1)->Extermina();
        EXPECT_EQ(player.Gold, 50);
        EXPECT_EQ(player.GoldCollected.size(), 1u);
    }
    ActiveProfileSeam = nullptr;
}

TEST(LevelProfile, ADefaultProfileIsCreatedAndKeepsTheCollectedGold) {
    TestWorld w;
    Board* b = w.Load(GoldLevel());
    ASSERT_NE(b, nullptr);
    ASSERT_NE(CurrentActiveProfile(), nullptr);
    w.Settle();
    w.TokenAt(2, 1)->Extermina();
    w.Frames(1);
    ASSERT_TRUE(w.GetPlatform().GetWriter().Flush());
    const std::optional<std::string> saved = Files::Read(w.GetPlatform().GetFiles().SavePath("save.sav"));
    ASSERT_TRUE(saved.has_value());
    EXPECT_NE(saved->find("\"" + std::to_string(b->Info.Level) + "_2_1\""), std::string::npos);
    EXPECT_EQ(CurrentActiveProfile()->Gold, 50);
}

// Play never waits for the disk: the tiles taken in one frame are saved once, after it.
TEST(LevelProfile, GoldTilesTakenInOneFrameMakeOneSave) {
    TestWorld w;
    Board* b = w.Load(GoldLevel({1, 2, 3}));
    ASSERT_NE(b, nullptr);
    w.Settle();
    const std::string path = w.GetPlatform().GetFiles().SavePath("save.sav");
    ASSERT_TRUE(w.GetPlatform().GetWriter().Flush());
    const std::optional<std::string> before = Files::Read(path);  // the default profile, saved at the start
    ASSERT_TRUE(before.has_value());
    for (int c = 1; c <= 3; ++c)
        w.TokenAt(c, 1)->Extermina();
    w.Frames(1);
    ASSERT_TRUE(w.GetPlatform().GetWriter().Flush());
    const std::optional<std::string> saved = Files::Read(path);
    ASSERT_TRUE(saved.has_value());
    for (int c = 1; c <= 3; ++c) {
        const std::string key = "\"" + std::to_string(b->Info.Level) + "_" + std::to_string(c) + "_1\"";
        EXPECT_NE(saved->find(key), std::string::npos) << key;
    }
    // One save replaced the file: the backup is still the file from before the frame.
    EXPECT_EQ(Files::Read(w.GetPlatform().GetFiles().SavePath("save.sav.bak")), before);
}

TEST(LevelProfile, WhatWasEarnedIsOnDiskWhenTheGameEnds) {
    TestWorld w;
    Board* b = w.Load(GoldLevel());
    ASSERT_NE(b, nullptr);
    w.Settle();
    w.TokenAt(2, 1)->Extermina();  // a save is asked for, to be taken at the frame's end
    const std::string key = "\"" + std::to_string(b->Info.Level) + "_2_1\"";
    // The controller goes at the game's end (scene changes keep it, and its save with it).
    GameObject* controller = w.GetEngine().Find("Main");
    ASSERT_NE(controller, nullptr);
    w.GetEngine().Destroy(controller);
    w.Frames(1);
    const std::optional<std::string> saved = Files::Read(w.GetPlatform().GetFiles().SavePath("save.sav"));
    ASSERT_TRUE(saved.has_value());
    EXPECT_NE(saved->find(key), std::string::npos);
}

}  // namespace
}  // namespace mw::test
