// The flying bonus power-up of the end of a level.
#include "board/BonusPowerUp.h"

#include "board/Board.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Pool.h"
#include "platform/Sprite.h"
#include "platform/Tween.h"
#include "tokens/Token.h"
#include "tokens/TokenInfo.h"
#include "tokens/TokenServices.h"

namespace mw {

void BonusPowerUp::RegisterTemplate(Pool& pool) {
    if (pool.HasTemplate(kTemplate)) return;
    pool.RegisterTemplate(kTemplate, [](GameObject& o) {
        o.layer = "Board";
        o.AddComponent<Sprite>("onboard_powerup_01", 130);
        o.AddComponent<BonusPowerUp>();
    });
}

void BonusPowerUp::OnCreate() {
    sprite = gameObject()->GetComponent<Sprite>();
}

void BonusPowerUp::Animate(Token* _token, TipoToken spawn) {
    TokenToTurn = _token;
    SpawnWhat = spawn;
    if (sprite) sprite->sprite = TipoTokenSprite(spawn);
    PlaySfx("bonus_powerup");
    GameObject* o = gameObject();
    Vec3 p = o->Position();
    p.x += 30;
    o->SetPosition(p);
    o->localScale = {0, 0, 1};
    auto& tw = engine().Tweens();
    tw.Scale(o, {1, 1, 1}, kGrowSeconds).SetEase(Ease::OutSine);
    Vec3 to = _token->gameObject()->Position();
    to.z = p.z;
    // The token may leave the board while the picture flies (a blast takes it): its id tells.
    const ObjectId token = _token->gameObject()->Id();
    tw.Move(o, to, kFlightSeconds).SetEase(Ease::InOutSine).OnComplete([this, token] { Arrived(token); });
}

void BonusPowerUp::Arrived(ObjectId token) {
    GameObject* target = engine().Resolve(token);
    if (Token* t = target ? target->GetComponent<Token>() : nullptr; t == TokenToTurn && t)
        Turn(t, SpawnWhat);
    TokenToTurn = nullptr;
    GameObject* o = gameObject();
    if (Pool* pool = o->OwnerPool(); pool && pool->IsSpawned(o)) pool->Despawn(o);
}

void BonusPowerUp::Turn(Token* token, TipoToken spawn) {
    token->ConvertTo(spawn);
    token->Blocked = false;
    token->BlockedReason.clear();
    token->Wake();
    // The board changed: the last power-ups wait for it to be quiet again.
    if (Board::board) Board::board->LastMovementTickCount = 0;
}

}  // namespace mw
