// Firing the on-board power-ups: the burst bottle, the fire cross and the rockets, and a carrier's strike.
#include <vector>

#include "board/Board.h"
#include "board/BoardTab.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Pool.h"
#include "platform/Sprite.h"
#include "platform/Tween.h"
#include "tokens/BombParticle.h"
#include "tokens/ExplodePowerUp01Trail.h"
#include "tokens/ExplosionId.h"
#include "tokens/Pictures.h"
#include "tokens/PowerUp3.h"
#include "tokens/Token.h"
#include "tokens/TokenServices.h"
#include "ui/Motion.h"

namespace mw {

namespace {

enum class Arm { None, Right, Left, Down, Up };

struct AreaCell {
    int dc, dr;
    Arm arm;
};

// Cells of each area, in firing order, relative to the power-up (row 0 is the top row).
const std::vector<AreaCell>& BlastArea(TipoToken kind) {
    static const std::vector<AreaCell> burst{{-1, -1, Arm::None}, {1, -1, Arm::None},  {-1, 1, Arm::None},
                                             {1, 1, Arm::None},   {-2, -2, Arm::None}, {2, -2, Arm::None},
                                             {-2, 2, Arm::None},  {2, 2, Arm::None}};
    static const std::vector<AreaCell> cross{{1, 0, Arm::Right}, {2, 0, Arm::Right}, {3, 0, Arm::Right},
                                             {-1, 0, Arm::Left}, {-2, 0, Arm::Left}, {-3, 0, Arm::Left},
                                             {0, 1, Arm::Down},  {0, 2, Arm::Down},  {0, 3, Arm::Down},
                                             {0, -1, Arm::Up},   {0, -2, Arm::Up},   {0, -3, Arm::Up}};
    static const std::vector<AreaCell> none;
    if (kind == TipoToken::PowerUp01) return burst;
    if (kind == TipoToken::PowerUp02) return cross;
    return none;
}

// A usable target: a shown, unlocked cell holding a token that is free to be struck and may die.
Token* Target(const Board& b, int c, int r) {
    BoardTab* tab = b.BoardTabinColunaLinha(c, r);
    if (!tab || !tab->Visible() || tab->IsInvisibleOrLocked()) return nullptr;
    Token* t = tab->Token();
    if (!t || t->Blocked || !t->PodeSerMorto()) return nullptr;
    return t;
}

void ShakeCameras(Board& b) {
    if (!Motion::Shakes()) return;
    auto& tw = b.engine().Tweens();
    for (Camera* cam : {b.BoardCamera, b.InterfaceCamera})
        if (cam) tw.ShakePosition(cam->gameObject(), 0.4f, Vec3{12, 12, 0}, 20, 90, true);
}

}  // namespace

void Token::ExplodePowerUp() {
    Board* b = Board::board;
    if (b) b->SomeHintArrows();
    if (Morrendo) return;
    Morrendo = true;  // from here the per-frame fade removes it, whatever the carriers still do
    auto& tw = engine().Tweens();
    GameObject* o = gameObject();
    const Vec3 here = o->Position();

    if (Info.TipoToken == TipoToken::PowerUp03B || Info.TipoToken == TipoToken::PowerUp03A) {
        const bool row = Info.TipoToken == TipoToken::PowerUp03B;
        if (_anexasdoem) {
            PowerUp3::Spawn(row ? RockectDirection::Left : RockectDirection::Up, _anexasdoem);
            PowerUp3::Spawn(row ? RockectDirection::Right : RockectDirection::Down, _anexasdoem);
        }
        PlaySfx("sfx_rocket");
        return;
    }

    const std::vector<AreaCell>& area = BlastArea(Info.TipoToken);
    if (area.empty()) return;
    const int explosion = NextExplosionId();
    float right = 0, left = 0, down = 0, up = 0;  // the running delay of each arm
    if (b && _anexasdoem) {
        const int c = _anexasdoem->Coluna;
        const int r = _anexasdoem->Linha;
        for (const AreaCell& a : area) {
            Token* x = Target(*b, c + a.dc, r + a.dr);
            if (!x) continue;
            const bool preso = x->PresoPattern() != TabObstacle::None;
            if (!preso) x->SetBlocked("ExploderPowerUp");
            if (Info.TipoToken == TipoToken::PowerUp02) {
                float delay = 0;
                switch (a.arm) {
                    case Arm::Right:
                        delay = right;
                        right += 0.02f;
                        break;
                    case Arm::Left:
                        delay = left;
                        left += 0.01f;
                        break;
                    case Arm::Down:
                        delay = down;
                        down += 0.01f;
                        break;
                    default:
                        delay = up;
                        up += 0.01f;
                        break;
                }
                if (GameObject* bomb = SpawnEffect("BombParticle", here))
                    if (auto* p = bomb->GetComponent<BombParticle>()) p->Play(x, delay);
                x->SetBlocked("ExplodePowerUp - PowerUp");
                x->BlockedID = explosion;
            } else {
                ExplodePowerUp01Trail::Spawn(this, x);
                if (x->Info.TipoToken == TipoToken::Token && !preso) x->Treme(5);
            }
        }
    }

    if (Info.TipoToken == TipoToken::PowerUp02) {
        SpawnEffect("ExplodePowerUp2", here);
        tw.Scale(o, {0, 0, 1}, 1.4f);
        PlaySfx("sfx_powerup2");
        if (b) ShakeCameras(*b);
        return;
    }

    // The bottle: it opens, empties under its overlay, then shrinks away.
    SetPicture(tokenSprite, "onboard_powerup_01_use");
    PlaySfx("sfx-openbottle");
    PlaySfx("sfx_powerup1", 1, 1, 0.2f);
    SetPicture(tokenSpriteUpLayer, "onboard_powerup_01_empty");
    SetPictureColor(tokenSpriteUpLayer, Color{1, 1, 1, 0});
    ShowPicture(tokenSpriteUpLayer, true);
    SpawnEffect("ExplodePowerUp1", here);
    const ObjectId id = o->Id();
    if (GameObject* layer = PictureObject(tokenSpriteUpLayer)) {
        tw.Fade(layer, 1, 0.5f).OnComplete([this, id] {
            if (!engine().Resolve(id)) return;
            SetPicture(tokenSprite, "onboard_powerup_01_empty");
            ShowPicture(tokenSpriteUpLayer, false);
            engine().Tweens().To(
                id, [this] { return Alpha.get(); }, [this](float v) { Alpha = v; }, 0.0f, 0.5f);
        });
    }
    tw.Scale(o, {0, 0, 1}, 1).SetEase(Ease::InBounce);
    PlaySfx("sfx_powerup1");
}

void Token::Burn() {
    Morrendo = true;
    SetBlocked("Burn");
}

Routine Token::KillToken(float _Delay, float Speed) {
    co_await Wait(_Delay);
    // The routine belongs to this object's life: a despawn stops it before it could touch a reused token.
    BoardTab* cell = _anexasdoem;
    // The trail's own block comes off first, as a bomb's does: the imp's and the gate's rules take a
    // blocked piece for one already dying and would refuse the hit.
    Blocked = false;
    const bool broke = cell && cell->QuebraSeTiverAlgo(0);
    if (!broke && Mata(1, true, true)) engine().Tweens().Scale(gameObject(), {0, 0, 1}, 0.5f * Speed);
}

}  // namespace mw
