// Giving coins during a level and flying them to the coin read-out.
#include "tokens/CoinBonus.h"

#include "app/PlayerSaveData.h"
#include "board/Board.h"
#include "level/LevelInterface.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Label.h"
#include "platform/Pool.h"
#include "platform/Sprite.h"
#include "platform/Tween.h"
#include "tokens/ActiveProfile.h"
#include "tokens/ScoreEffect.h"
#include "tokens/TokenServices.h"
#include "ui/Motion.h"

namespace mw {

void CoinBonus::BuildTemplate(GameObject& o) {
    auto* fx = o.AddComponent<CoinBonus>();
    GameObject* icon = o.GetEngine().CreateObject("icon", &o);
    icon->localPosition = {-40, 0, 0};
    icon->AddComponent<Sprite>("prefab_coinbonus", 10);
    GameObject* l = o.GetEngine().CreateObject("label", &o);
    fx->label = l->AddComponent<Label>("", 36.0f);
    fx->label->color = Color::Hex(0xffd34d);
    // Comes last because it has to reach the icon and label children created above.
    SetLayerRecursive(&o, "UIGlobal");
}

// Books the coins first and animates afterwards, so the purse is right even if no effect can be
// spawned. With 100 gold and 5 coins, Gold becomes 105 and CoinsAnimating 5, so the read-out stays
// at 100 until the arrival takes the 5 off again.
CoinBonus* CoinBonus::Spawn(float _coin, Vec3 _position, float Delay, GameObject* getPositionFrom) {
    if (PlayerSaveData* p = CurrentActiveProfile()) p->AddGold(static_cast<int>(_coin));
    if (Board* b = Board::board) {
        b->Statistics.Coins += static_cast<int>(_coin);
        b->Statistics.CoinsAnimating += _coin;  // the read-out shows Gold − CoinsAnimating
    }
    GameObject* o = SpawnEffect("prefab_coinbonus", _position);
    CoinBonus* fx = o ? o->GetComponent<CoinBonus>() : nullptr;
    if (!fx) {
        // Nothing will fly: the coins arrive at once so the read-out does not lag for ever.
        if (Board* b = Board::board) b->Statistics.CoinsAnimating -= _coin;
        return nullptr;
    }
    fx->Animate(_coin, Delay, getPositionFrom);
    return fx;
}

// The scale of 0 keeps the effect invisible during the delay. The start position is captured now,
// so a source object that moves or disappears meanwhile doesn't matter.
void CoinBonus::Animate(float coins, float delay, GameObject* getPositionFrom) {
    GameObject* o = gameObject();
    const Vec3 start = getPositionFrom ? getPositionFrom->Position() : o->Position();
    o->localScale = {1, 1, 1};
    o->SetPosition(start);
    o->localScale = {0, 0, 1};
    engine()
        .Tweens()
        .Scale(o, {1.1f, 1.1f, 1.1f}, 0.25f)
        .SetEase(Ease::OutBounce)
        .SetDelay(delay)
        .OnStart([this, o, start, coins] {
            o->SetPosition(start);
            o->localScale = {1, 1, 1};
            if (label) {
                // The text starts transparent; MoveToInterface fades it in over 0.3 s.
                label->SetAlpha(0);
                label->SetText(ShortNumber(coins));
            }
            // Must be set before the arrival, which subtracts this amount from CoinsAnimating.
            Coins = coins;
        })
        .OnComplete([this] { MoveToInterface(); });
}

// The steps are timed from d. For d = 1.5 the effect rises by 95, scales to 0.75 between 0.15 and
// 0.9 s, and shrinks from 1.0 to 1.5 s.
void CoinBonus::MoveToInterface() {
    GameObject* o = gameObject();
    auto& tw = engine().Tweens();
    const float d = Motion::FlightSeconds(LooksRandomRange(1.0f, 1.5f));
    if (label) tw.Fade(label->gameObject(), 1, 0.3f);
    tw.MoveLocalY(o, 20 + 50 * d, d).SetRelative();
    // With a level screen the coins fly to its counter; without one they rise and shrink in place.
    LevelInterface* screen = LevelInterface::instance;
    if (Board* b = Board::board; screen && b) {
        const Vec3 target = b->InterfaceToBoardPos(screen->CoinCounterPosition() + Vec3{-50, 0, 0});
        tw.Move(o, Vec3{target.x, target.y, o->Position().z}, d).SetEase(Ease::InBack);
    }
    tw.Scale(o, {0.75f, 0.75f, 0.75f}, 0.5f * d).SetEase(Ease::OutBack).SetDelay(0.1f * d);
    // Starting 0.5 s before d makes the shrink end together with the flight. Its completion
    // settles the read-out, then pulses the counter, and despawns the object last, since a reused
    // effect may get a new amount.
    tw.Scale(o, {0.1f, 0.1f, 0.1f}, 0.5f).SetEase(Ease::InBack).SetDelay(d - 0.5f).OnComplete([this, o] {
        PlaySfx("sfx-coins");
        if (Board* b = Board::board) b->Statistics.CoinsAnimating -= Coins;
        if (LevelInterface* counter = LevelInterface::instance) counter->PulseCoinCounter();
        if (Pool* pool = o->OwnerPool()) pool->Despawn(o);
    });
}

}  // namespace mw
