// The rocket: a sweep along its flight each frame finds the tokens it passes, nearest first.
#include "tokens/PowerUp3.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "board/Board.h"
#include "board/BoardTab.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Pool.h"
#include "platform/Sprite.h"
#include "platform/Tween.h"
#include "tokens/ParticleBurst.h"
#include "tokens/Pictures.h"
#include "tokens/Token.h"
#include "tokens/TokenServices.h"

namespace mw {

namespace {
// Flies a pooled rocket off the board and hits the tokens it passes. Spawn places it over a cell
// and Fly starts the movement tween; from then on Update sweeps the stretch covered since the last
// frame, sorts the tokens found by distance and hands each to OnOverlap. Positions are compared in
// the board's space. When the tween ends, landed_ lets Update rest after one last sweep, and the
// pool takes the rocket back 2 s later.
constexpr float kFlight = 1500;  // far enough from any cell to leave the board
constexpr float kFlightSeconds = 2;
constexpr float kHalfCell = Board::TabSize * 0.5f;
}  // namespace

// Returns null without a cell or when no rocket could be made; in the second case the cell's token
// still hits its neighbours.
PowerUp3* PowerUp3::Spawn(RockectDirection _direction, BoardTab* tab) {
    if (!tab) return nullptr;
    Vec3 at = tab->gameObject()->Position();
    at.z -= 20;  // over the tokens
    GameObject* o = SpawnEffect("Rocket", at);
    PowerUp3* rocket = o ? o->GetComponent<PowerUp3>() : nullptr;
    if (rocket) rocket->Fly(_direction);
    if (Token* t = tab->Token()) t->QuebraAnexadoLaterais();
    return rocket;
}

// The unrotated picture faces left, so the angles 0, 180, 270 and 90 turn it to its direction of
// flight. Needs the object already at its starting place, since the target is measured from there.
void PowerUp3::Fly(RockectDirection _direction) {
    UltimoMatou = nullptr;
    SetPictureColor(sprite, Color{1, 1, 1, 1});
    GameObject* o = gameObject();
    const Vec3 p = o->Position();
    auto& tw = engine().Tweens();
    TweenHandle h;
    switch (_direction) {
        case RockectDirection::Left:
            o->localRotation = 0;
            h = tw.MoveX(o, p.x - kFlight, kFlightSeconds);
            break;
        case RockectDirection::Right:
            o->localRotation = 180;
            h = tw.MoveX(o, p.x + kFlight, kFlightSeconds);
            break;
        case RockectDirection::Up:
            o->localRotation = 270;
            h = tw.MoveY(o, p.y + kFlight, kFlightSeconds);
            break;
        case RockectDirection::Down:
            o->localRotation = 90;
            h = tw.MoveY(o, p.y - kFlight, kFlightSeconds);
            break;
    }
    flying_ = true;
    landed_ = false;
    // Makes the first sweep start where the rocket stands now, not where a pooled one ended its
    // last flight.
    havePrevious_ = false;
    h.SetEase(Ease::InSine).OnComplete([this, o] {
        landed_ = true;
        if (Pool* pool = o->OwnerPool()) pool->Despawn(o, kFlightSeconds);
    });
}

// Clears what the last flight left behind: flying_ stays true after landing, and a reused rocket
// must not sweep before Fly.
void PowerUp3::OnSpawned() {
    UltimoMatou = nullptr;
    flying_ = false;
    landed_ = false;
    havePrevious_ = false;
}

// Measured against the board, so a shift of the board itself does not count as flight.
Vec3 PowerUp3::OnBoard(const Board& b) const {
    return b.gameObject()->InverseTransformPoint(gameObject()->Position());
}

void PowerUp3::Sweep(const Board& b, Vec3 before, Vec3 now, std::vector<Hit>& hits) const {
    const GameObject* board = b.gameObject();
    // The longer side of the step decides the axis; a step of no length counts as along x.
    const bool alongX = std::fabs(now.x - before.x) >= std::fabs(now.y - before.y);
    const float lo = alongX ? std::min(before.x, now.x) : std::min(before.y, now.y);
    const float hi = alongX ? std::max(before.x, now.x) : std::max(before.y, now.y);
    const float line = alongX ? now.y : now.x;
    for (Token* t : b.TokenList) {
        if (!t) continue;
        const Vec3 p = board->InverseTransformPoint(t->gameObject()->Position());
        const float along = alongX ? p.x : p.y;
        const float across = alongX ? p.y : p.x;
        // A step from x = 100 to x = 60 accepts tokens from 60 minus half a cell to 100 plus half
        // a cell, provided their centre lies less than half a cell off the line.
        if (std::fabs(across - line) >= kHalfCell || along < lo - kHalfCell || along > hi + kHalfCell)
            continue;
        const float start = alongX ? before.x : before.y;
        // Measured from the start of the step: flying from 100 to 60, a token at 90 gets 10 and
        // one at 70 gets 30, so sorting puts the one passed first in front.
        hits.push_back({t->gameObject()->Id(), std::fabs(along - start)});
    }
}

void PowerUp3::Update(float /*dt*/) {
    Board* b = Board::board;
    if (!flying_ || !b) return;
    const Vec3 now = OnBoard(*b);
    // The first frame has no earlier place, so it sweeps a single point and finds just what lies
    // around the start.
    const Vec3 before = havePrevious_ ? previous_ : now;
    previous_ = now;
    havePrevious_ = true;
    std::vector<Hit> hits;
    Sweep(*b, before, now, hits);
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& z) { return a.distance < z.distance; });
    // A hit may fire, break or remove other tokens: each is looked up again by its life.
    for (const Hit& h : hits)
        if (GameObject* o = engine().Resolve(h.id))
            if (Token* t = o->GetComponent<Token>()) OnOverlap(t);
    // This sweep reached the end of the flight, far off the board: the rocket stays there until the
    // pool takes it back, and sweeping that one spot each frame finds nothing.
    if (landed_) Rest();
}

// Holds a resting rocket to what Update relied on: it has not moved on the board since its last
// sweep, and a sweep of that one point finds no token. Otherwise hits would be missed, so it logs
// the reason and aborts.
void PowerUp3::CheckResting() const {
    const Board* b = Board::board;
    if (!flying_ || !b) return;
    const Vec3 now = OnBoard(*b);
    const char* what = nullptr;
    std::vector<Hit> hits;
    if (!havePrevious_ || !(now == previous_)) {
        what = "its place on the board moved";
    } else {
        Sweep(*b, previous_, now, hits);
        if (!hits.empty()) what = "a token is where it landed";
    }
    if (!what) return;
    Log::Error("Rocket \"" + gameObject()->name + "\" rests out of the frame pass, but " + what);
    std::abort();
}

// Picks the hit by what the token is: a free plain token fades out and is removed, while for
// others the cell gets the first go and then the token itself. Tokens that are dying, blocked,
// level items or in the cell hit last are passed over.
void PowerUp3::OnOverlap(Token* other) {
    if (!other) return;
    BoardTab* cell = other->Anexasdoem();
    if (!cell || other->Morrendo || other->Info.TipoToken == TipoToken::LevelItem || cell == UltimoMatou ||
        other->Blocked || !other->PodeSerMorto())
        return;
    // Set before the next test, so a cell let through there is not tried again on the following
    // frame.
    UltimoMatou = cell;
    // A cell still shaking off a hit (a rock the launch just cracked) lets this one pass, rather than
    // the rule below killing the obstacle outright.
    if (cell->NaoPodeChecarQuebraAgora > 0 && other->Info.TipoToken != TipoToken::Token &&
        !other->Info.IsOnboardPowerUp())
        return;
    // Read before the hit, which may remove the token; the explosion still needs the place.
    const Vec3 at = other->gameObject()->Position();
    if (other->Info.TipoToken == TipoToken::Token && other->PresoPattern() == TabObstacle::None) {
        other->SetBlocked("PowerUp3");
        const ObjectId id = other->gameObject()->Id();
        engine()
            .Tweens()
            .To(
                id, [other] { return other->Alpha.get(); }, [other](float v) { other->Alpha = v; }, 0.0f,
                0.3f)
            .OnComplete([this, other, id] {
                // The token may have gone during the 0.3 s fade, so its id is resolved before the
                // pointer is used.
                if (engine().Resolve(id)) other->Extermina(true);
            });
    } else if (!cell->QuebraSeTiverAlgo(0)) {
        // Runs only when QuebraSeTiverAlgo returned false, so one pass does not do both.
        other->Mata(1, true, true);
    }
    SpawnEffect("ExplodePowerUp2", at);
    PlaySfx("sfx_rocket_explode");
}

void PowerUp3::BuildTemplate(GameObject& o) {
    o.layer = "Board";
    auto* s = o.AddComponent<Sprite>("Rocket", 150);
    auto* r = o.AddComponent<PowerUp3>();
    r->sprite = s;
    // Sparks trailing behind the nozzle.
    GameObject* exhaust = o.GetEngine().CreateObject("Exhaust", &o);
    exhaust->layer = "Board";
    // To the right of a left-facing picture, which is its tail; as a child it turns with the
    // rocket.
    exhaust->localPosition = {30, 0, 1};
    ParticleBurst::Settings sparks;
    sparks.sprite = "ParticleSpark";
    sparks.count = 6;
    sparks.speed = 90;
    sparks.lifetime = 0.5f;
    sparks.size = 0.8f;
    sparks.color = Color::Hex(0xffd36a);
    // One below the rocket's 150, so the sparks are drawn behind it.
    sparks.sortingOrder = 149;
    ParticleBurst::Build(*exhaust, sparks);
}

}  // namespace mw
