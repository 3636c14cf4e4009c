// Obstacle pieces as tokens: imps dying, metal layers, gates breaking, big rocks, keys and level items
// reaching the bottom.
#include <algorithm>

#include "board/Board.h"
#include "board/BoardTab.h"
#include "level/BoosterBar.h"
#include "level/LevelObjective.h"
#include "level/LevelObjectives.h"
#include "level/ProfileProgress.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Sprite.h"
#include "platform/Tween.h"
#include "tokens/GoldTokenFound.h"
#include "tokens/Pictures.h"
#include "tokens/ScoreEffect.h"
#include "tokens/Token.h"
#include "tokens/TokenServices.h"

namespace mw {

namespace {

// Ends the lives of obstacle and goal pieces: each routine plays its animation and sound, then
// despawns the token, scoring and counting goals on the way. Most steps run later, in tween
// callbacks, so state is checked or marked first and objects are looked up again by id before a
// late step touches them. Keys and level items are tested for having reached the bottom of their
// column, then an effect object flies to the lock or goal panel in their place.
constexpr float kImpScore = 200;
constexpr float kMetalScore = 150;
// Matches the length of one metal hit in KillMetal: 0.3 to swell plus 0.3 to settle back.
constexpr float kMetalCooldown = 0.6f;
constexpr float kLevelItemScore = 5000;

// The booster a level item rewards, or none.
bool RewardedBooster(const std::string& item, LevelPowerUps& out) {
    // The out value is written only when the answer is true. An item such as "chest_closed"
    // matches nothing, returns false and earns no booster.
    if (item == "powerup_hammer")
        out = LevelPowerUps::Hammer;
    else if (item == "powerup_lightning")
        out = LevelPowerUps::Lightning;
    else if (item == "powerup_wand")
        out = LevelPowerUps::Wand;
    else if (item == "powerup_whirlwind")
        out = LevelPowerUps::Whirlwind;
    else
        return false;
    return true;
}

// Column and row offsets of the eight neighbours, centre left out. Rows grow downwards, so from
// column 4, row 4 the first entry is column 3, row 3, the upper left.
const int kAround[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};

}  // namespace

void Token::KillImp() {
    // Two cleared neighbours, or a neighbour and an explosion, reach the same imp in one clear: the
    // first hit owns its death, so it scores and counts once.
    // A carrier clears its target's block before striking, so the flag is what tells a dying imp.
    if (Blocked || Morrendo || !ComecaQuebraFinal()) return;
    // Marking the imp before any effect starts makes a second hit in the same clear stop at the
    // check above.
    SetBlocked("KillImp");
    GameObject* o = gameObject();
    ScoreEffect::Spawn(kImpScore, o->Position(), 1);
    // Running tweens on the imp are dropped first, so none of them fights the shrink whose
    // completion despawns it.
    engine().Tweens().Kill(o);
    engine().Tweens().Scale(o, {0, 0, 1}, 0.5f).SetEase(Ease::InBounce).OnComplete([this] { Despawn(); });
    PlaySfx("sfx_imp_kill");
    if (Board* b = Board::board) b->Objectives.Imp.QtdeCompleted += 1;
}

void Token::KillMetal() {
    if (_anexasdoem)
        _anexasdoem->NaoPodeChecarQuebraAgora =
            std::max(_anexasdoem->NaoPodeChecarQuebraAgora, kMetalCooldown);
    _anexasdoem->Wake();
    GameObject* pic = PictureObject(tokenSprite);
    auto layer = [this, pic] {
        PlaySfx("sfx_metal");
        if (pic) engine().Tweens().Scale(pic, {1, 1, 1}, 0.3f).SetEase(Ease::OutBack);
        const std::string now = PictureName(tokenSprite);
        // Each hit strips one layer: metal_01 becomes metal_02, then metal_03, and the third hit
        // finds neither name and falls through to the despawn. The name is read when the swell
        // ends, so it is the picture shown at that moment that decides.
        if (now == "metal_01" || now == "metal_02") {
            const std::string next = now == "metal_01" ? "metal_02" : "metal_03";
            SetPicture(tokenSprite, next);
            tokenname = next;
            return;
        }
        Despawn();  // the despawn scores and counts it, as for a bomb or a burst that removes it
    };
    if (pic)
        engine().Tweens().Scale(pic, {1.2f, 1.2f, 1.2f}, 0.3f).SetEase(Ease::OutBounce).OnComplete(layer);
    else
        engine().Tweens().DelayedCall(0.3f, layer, gameObject()->Id());
}

void Token::KillMetalTile() {
    Board* b = Board::board;
    // Outside play the metal leaves without score, effect or goal count.
    if (!b || !b->isPlaying()) return;
    ScoreEffect::Spawn(kMetalScore, gameObject()->Position(), 1);
    if (GameObject* fx = SpawnEffect("GoldTokenFound", gameObject()->Position()))
        if (auto* g = fx->GetComponent<GoldTokenFound>()) g->SetDestino(true);
    PlaySfx("sfx_metal");
    b->Objectives.Metal.QtdeCompleted += 1;
}

// The gate swells for 0.5 and only then breaks and despawns. Without a picture to scale, a delayed
// call of the same length runs the same step, so the timing does not depend on the picture.
void Token::ScaleAndBreakeGate() {
    GameObject* pic = PictureObject(tokenSprite);
    auto quebra = [this] {
        PlaySfx("sfx_gate_break");
        SpawnEffect("gate_break", gameObject()->Position());
        Despawn();
    };
    if (pic)
        engine().Tweens().Scale(pic, {1.2f, 1.2f, 1.2f}, 0.5f).SetEase(Ease::OutBounce).OnComplete(quebra);
    else
        engine().Tweens().DelayedCall(0.5f, quebra, gameObject()->Id());
}

void Token::RemoveBigRock() {
    // Clearing the pattern first hides the rock picture and frees the centre token before its
    // sections go.
    SetPresoPattern(TabObstacle::None);
    Board* b = Board::board;
    if (!b) return;
    for (const auto& d : kAround) {
        // Checked on every turn because the cell is read again for each neighbour, and a despawn
        // in between may have changed it.
        if (!_anexasdoem) return;
        BoardTab* n = b->Tabs(_anexasdoem->Coluna + d[0], _anexasdoem->Linha + d[1]);
        if (n && n->Token()) n->Token()->Despawn();
    }
}

// Looks down the column from the next row. Hidden or locked cells and cells holding a lock are
// passed over; any other cell, even an empty one, means the piece can still fall. With 9 rows and
// a piece in row 6, it is at the bottom if rows 7 and 8 are hidden, but not if row 8 is open. In
// the last row the loop never runs and the answer is true.
bool Token::ChegouNoFinalDaTela() const {
    Board* b = Board::board;
    if (!_anexasdoem || !b) return false;
    for (int r = _anexasdoem->Linha + 1; r < b->Info.TotalLinhas; ++r) {
        const BoardTab* t = b->Tabs(_anexasdoem->Coluna, r);
        if (!t || t->IsInvisibleOrLocked()) continue;
        if (t->Token() && IsLock(t->Token()->Info.TipoToken)) continue;
        return false;
    }
    return true;
}

void Token::VerificaCoisasChegaramNoFinalDaTela() {
    Board* b = Board::board;
    if (!b || !b->isPlaying()) return;
    const bool key = IsKey(Info.TipoToken);
    if (!key && Info.TipoToken != TipoToken::LevelItem) return;
    // A piece still moving or being swapped is left for a later call, so it is collected only once
    // it rests.
    if (EmMovimento != 0 || FazendoSwapCom || !ChegouNoFinalDaTela()) return;
    auto& tw = engine().Tweens();
    const Vec3 here = gameObject()->Position();

    if (key) {
        Desanexa();
        // The slot is a pointer to the board's own lock pointer, so both levels can be null. A
        // lock that no longer has a cell is treated as missing too.
        Token** slot = b->LockSlot(KeyLockNumber(Info.TipoToken));
        Token* lock = slot ? *slot : nullptr;
        if (!lock || !lock->_anexasdoem) {
            // Levels pair keys with locks; a stray key has nowhere to fly, so it simply leaves.
            Log::Warning("Board: " + std::string(TipoTokenName(Info.TipoToken)) +
                         " reached the bottom but the level has no matching lock");
            Despawn();
            return;
        }
        PlaySfx("levelitem_found");
        GameObject* fx = SpawnEffect("KeyFound", here);
        if (fx) {
            if (auto* s = fx->GetComponent<Sprite>()) {
                s->sprite = "key";
                s->color = Color{1, 1, 1, 1};
            }
            const Vec3 d = lock->gameObject()->Position();
            // The callbacks run seconds later, when the lock or its cell may be gone. They keep
            // the ids and resolve them before using the raw pointers.
            const ObjectId lockId = lock->gameObject()->Id();
            BoardTab* lockCell = lock->_anexasdoem;
            const ObjectId cellId = lockCell->gameObject()->Id();
            // The key swells from 0 to 1, flies beside the lock from 1 to 3 while spinning and
            // shrinking, then slides into it from 3.1 to 4.1.
            tw.Scale(fx, {1.2f, 1.2f, 1.2f}, 1).SetEase(Ease::InOutBack);
            tw.Move(fx, {d.x + 90, d.y, d.z - 100}, 2).SetDelay(1).SetEase(Ease::InOutSine);
            tw.Scale(fx, {1, 1, 1}, 2).SetDelay(1).SetEase(Ease::InBack);
            tw.Rotate(fx, -765, 2).SetDelay(1).SetEase(Ease::InOutCirc);
            tw.Move(fx, {d.x + 21, d.y + 3, d.z - 1}, 1)
                .SetDelay(3.1f)
                .SetEase(Ease::InOutSine)
                .OnStart([lock, lockId] {
                    if (Engine::Current()->Resolve(lockId)) ShowPicture(lock->LockMask, true);
                })
                .OnComplete([fx, lock, lockId, lockCell, cellId] {
                    PlaySfx("sfx_unlock");
                    // The key effect fades before the lock is checked, so it is cleaned up even
                    // when the lock has vanished meanwhile.
                    Engine::Current()->Tweens().Fade(fx, 0, 0.5f).OnComplete([fx] {
                        if (BoardItems().IsSpawned(fx)) BoardItems().Despawn(fx);
                    });
                    if (!Engine::Current()->Resolve(lockId)) return;
                    GameObject* mask = PictureObject(lock->LockMask);
                    auto open = [lockCell, cellId] {
                        if (Engine::Current()->Resolve(cellId)) lockCell->UnlockLock();
                    };
                    // The mask waits 0.5 and fades for 0.5; without a mask the delayed call waits
                    // 1, so the lock opens at the same moment either way.
                    if (mask)
                        Engine::Current()->Tweens().Fade(mask, 0, 0.5f).SetDelay(0.5f).OnComplete(open);
                    else
                        Engine::Current()->Tweens().DelayedCall(1, open);
                });
        } else if (BoardTab* cell = lock->_anexasdoem) {
            cell->UnlockLock();  // no effect template: the lock opens at once
        }
        // The token goes at once while the effect is still flying. That is why the callbacks above
        // capture no this and ask Engine::Current() instead.
        Despawn();
        return;
    }

    // A level item: every matching ingredient entry of the goal panel announces it.
    Desanexa();
    LevelObjectives* panel = LevelObjectives::instance;
    const std::string item = PictureName(ItemSprite);
    if (!panel) return;
    for (LevelObjective* entry : panel->Objectives) {
        if (!entry || entry->ObjectiveType != ObjectiveType::LevelItem || !entry->ObjectiveItem ||
            entry->ObjectiveItem->Item != item)
            continue;
        PlaySfx("levelitem_found");
        ShowPicture(ItemSprite, false);
        if (GameObject* ip = PictureObject(ItemSprite)) ip->localScale = {0, 0, 1};
        // The panel lives in interface space, so the board position is converted before the effect
        // starts there.
        const Vec3 start = b->BoardToInterfacePos(here);
        GameObject* fx = SpawnEffect("LevelItemFound", start);
        if (item == "chest_closed") PlaySfx("sfx_chest_open");
        LevelPowerUps booster{};
        const bool reward = RewardedBooster(item, booster);
        const ObjectId self = gameObject()->Id();
        // Runs when the item lands, or at once without an effect. The booster is granted before
        // the id check, so the reward does not depend on the token still existing; only the
        // despawn does.
        auto done = [this, self, booster, reward] {
            if (reward) {
                GrantLevelItemBooster(booster);
                if (LevelPowerUpBar* bar = LevelPowerUpBar::instance) bar->NoticeUnlocked(booster);
            }
            if (engine().Resolve(self)) Despawn();
        };
        if (!fx) {
            ScoreEffect::Spawn(kLevelItemScore, entry->gameObject()->Position() + Vec3{0, -150, 0}, 1, false);
            done();
            continue;
        }
        if (auto* s = fx->GetComponent<Sprite>()) s->sprite = item == "chest_closed" ? "chest_opened" : item;
        const float d = LooksRandomRange(1.0f, 1.5f);
        const Vec3 target = entry->gameObject()->Position();
        fx->localScale = {1, 1, 1};
        Vec3 p = fx->Position();
        // Taking the target's depth at the start keeps the whole flight on one z.
        p.z = target.z;
        fx->SetPosition(p);
        // Integer arguments pick the overload that excludes the maximum, so the drift is -300 to
        // 299 across and 0 to 149 in y.
        const Vec3 drift{static_cast<float>(LooksRandomRange(-300, 300)),
                         static_cast<float>(LooksRandomRange(0, 150)), 0};
        tw.Scale(fx, {1.1f, 1.1f, 1.1f}, d).SetEase(Ease::OutBounce);
        tw.MoveLocal(fx, drift, 0.9f * d).SetRelative().SetEase(Ease::InOutSine);
        tw.Move(fx, target, d).SetDelay(d).SetEase(Ease::InOutSine);
        // Shrinking starts at 1.5d and lasts 0.5d, ending at 2d together with the move. With d =
        // 1.2 the flight runs from 1.2 to 2.4 and the shrink from 1.8 to 2.4.
        tw.Scale(fx, {0, 0, 1}, 0.5f * d)
            .SetDelay(1.5f * d)
            .SetEase(Ease::InBack)
            .OnComplete([fx, target, done] {
                ScoreEffect::Spawn(kLevelItemScore, target + Vec3{0, -150, 0}, 1, false);
                if (BoardItems().IsSpawned(fx)) BoardItems().Despawn(fx);
                done();
            });
    }
}

}  // namespace mw
