// Showing and booking a score.
#include "tokens/ScoreEffect.h"

#include <cmath>
#include <sstream>

#include "app/Main.h"
#include "app/PlayerSaveData.h"
#include "board/Board.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Label.h"
#include "platform/Pool.h"
#include "platform/Sprite.h"
#include "platform/Tween.h"
#include "tokens/ActiveProfile.h"
#include "tokens/TokenServices.h"

namespace mw {

// Books a score and shows it as a label that pops up, sinks and fades. Spawn adds the points to
// the board's statistics and the active profile first, so they count even when no effect can be
// made, then fills the labels and lets Animate run the tweens. The last tween to end returns the
// object to its pool.
std::function<PlayerSaveData*()> ActiveProfileSeam;

// A function set in ActiveProfileSeam takes precedence, even if it returns null; otherwise the
// profile comes from Main, or is null when there is no Main.
PlayerSaveData* CurrentActiveProfile() {
    if (ActiveProfileSeam) return ActiveProfileSeam();
    Main* m = Main::main();
    return m ? m->PlayerData() : nullptr;
}

std::string ShortNumber(float value) {
    std::ostringstream s;
    s << value;  // general format, six significant digits: 60, 1.5, 2500
    return s.str();
}

void SetLayerRecursive(GameObject* o, const std::string& layer) {
    if (!o) return;
    o->layer = layer;
    for (GameObject* c : o->Children())
        SetLayerRecursive(c, layer);
}

void ScoreEffect::BuildTemplate(GameObject& o) {
    auto* fx = o.AddComponent<ScoreEffect>();
    o.AddComponent<Sprite>("prefab_score", 9);
    GameObject* l = o.GetEngine().CreateObject("label", &o);
    fx->label = l->AddComponent<Label>("", 40.0f);
    GameObject* m = o.GetEngine().CreateObject("labelMultiplier", &o);
    m->localPosition = {0, -36, 0};
    fx->labelMultiplier = m->AddComponent<Label>("", 28.0f);
    fx->labelMultiplier->color = Color::Hex(0xffd34d);
}

ScoreEffect* ScoreEffect::Spawn(float _score, Vec3 _position, float Multiplier, bool NoBoard) {
    // The fraction is cut after multiplying: 45 × 1.5 = 67.5 books 67.
    const int booked = static_cast<int>(_score * Multiplier);
    if (Board* b = Board::board) b->Statistics.Score += booked;
    if (PlayerSaveData* p = CurrentActiveProfile()) p->Score += booked;

    GameObject* o = SpawnEffect("prefab_score", _position);
    ScoreEffect* fx = o ? o->GetComponent<ScoreEffect>() : nullptr;
    if (!fx) return nullptr;
    fx->Animate(std::trunc(_score), Multiplier);
    if (fx->label) fx->label->sortingOrder = 10;
    if (fx->labelMultiplier) {
        fx->labelMultiplier->SetText("x " + ShortNumber(Multiplier));
        fx->labelMultiplier->sortingOrder = 10;
        // Set on each spawn, since a reused object keeps the state of its last score.
        fx->labelMultiplier->SetEnabled(Multiplier > 1);
    }
    // The labels are child objects with layers of their own, so the whole tree has to be switched.
    SetLayerRecursive(o, NoBoard ? "Board" : "UIGlobal");
    return fx;
}

// The label grows from 0.1 to 0.6 s and fades from 0.7 to 1.5 s, all within the 2 s move whose end
// despawns the object. Lengthening the fade past that would cut it off.
void ScoreEffect::Animate(float score, float BonusMultiplier) {
    auto& tw = engine().Tweens();
    GameObject* o = gameObject();
    if (label) {
        label->SetText("+" + ShortNumber(score * BonusMultiplier));
        label->gameObject()->localScale = {0, 0, 1};
        label->SetAlpha(1);
    }
    if (BonusMultiplier > 1 && labelMultiplier) {
        labelMultiplier->SetAlpha(1);
        tw.Fade(labelMultiplier->gameObject(), 0, 0.8f).SetDelay(0.7f);
    }
    tw.MoveLocalY(o, -50, 2).SetRelative().OnComplete([o] {
        if (Pool* pool = o->OwnerPool()) pool->Despawn(o);
    });
    if (label) {
        tw.Scale(label->gameObject(), {1, 1, 1}, 0.5f).SetEase(Ease::OutBack).SetDelay(0.1f);
        tw.Fade(label->gameObject(), 0, 0.8f).SetDelay(0.7f);
    }
}

// The last use faded the label to 0, so a reused one has to be made visible again.
void ScoreEffect::OnSpawned() {
    if (label) label->SetAlpha(1);
}

}  // namespace mw
