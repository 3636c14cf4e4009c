// The results dialog's goal line.
#include "level/ObjectiveCompleted.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Label.h"
#include "platform/Sprite.h"
#include "platform/Tween.h"
#include "tokens/CoinBonus.h"
#include "tokens/ScoreEffect.h"

namespace mw {

// Builds one result line, a picture with a count label to its right, and reveals it with a scale
// tween. Create leaves the line at zero width and height, Show fills it in and grows it to full
// size, and Hide sets it back to zero without deactivating the object.
ObjectiveCompleted* ObjectiveCompleted::Create(Engine& e, GameObject* parent) {
    GameObject* o = e.CreateObject("ObjectiveCompleted", parent);
    auto* line = o->AddComponent<ObjectiveCompleted>();
    line->spriteObjective = e.CreateObject("spriteObjective", o)->AddComponent<Sprite>("", 310);
    GameObject* l = e.CreateObject("labelQtde", o);
    l->localPosition = {70, 0, 0};
    line->labelQtde = l->AddComponent<Label>("", 34.0f);
    line->labelQtde->sortingOrder = 311;
    SetLayerRecursive(o, "UIGlobal");
    o->localScale = {0, 0, 1};
    return line;
}

void ObjectiveCompleted::Show(const std::string& sprite, float delay, int total, int /*gold*/,
                              const std::string& Name) {
    GameObject* o = gameObject();
    if (spriteObjective) spriteObjective->sprite = sprite;
    // Starting from zero again makes a line that was already shown grow afresh instead of standing
    // at full size through the delay.
    o->localScale = {0, 0, 1};
    o->SetActive(true);
    // Just these two names pay coins: a total of 3 gives 2000 * 3 = 6000 for chests and 200 * 3 =
    // 600 for bags. Other names give 0 and spawn no bonus.
    const float perItem = Name == "chest_closed" ? kChestCoins : Name == "bag_gold" ? kBagGoldCoins : 0;
    if (perItem > 0) CoinBonus::Spawn(perItem * static_cast<float>(total), o->Position(), delay, o);
    engine().Tweens().Scale(o, {1, 1, 1}, 0.2f).SetDelay(delay).SetEase(Ease::InOutBack);
    Total = total;
    if (labelQtde) labelQtde->SetText(" x" + std::to_string(total));
}

void ObjectiveCompleted::Hide() {
    gameObject()->localScale = {0, 0, 1};
}

}  // namespace mw
