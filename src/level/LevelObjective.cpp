// The goal panel entry: count-down, done mark and the ingredient help.
#include "level/LevelObjective.h"

#include <cmath>
#include <string>
#include <utility>

#include "level/BoardLevelItems.h"
#include "level/BoardObjective.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Label.h"
#include "platform/Localization.h"
#include "platform/Platform.h"
#include "platform/Sprite.h"
#include "platform/Tween.h"
#include "tokens/ScoreEffect.h"
#include "tokens/TokenServices.h"

namespace mw {

namespace {
constexpr float kDoneScore = 5000;
}

// The entry comes out blank, with the done mark and help hidden; one of the two Set calls must
// follow to tie it to a goal.
LevelObjective* LevelObjective::Create(Engine& e, GameObject* parent) {
    GameObject* o = e.CreateObject("LevelObjective", parent);
    auto* entry = o->AddComponent<LevelObjective>();
    GameObject* pic = e.CreateObject("ObjectiveSprite", o);
    pic->localScale = {0.8f, 0.8f, 1};
    entry->ObjectiveSprite = pic->AddComponent<Sprite>("", 20);
    GameObject* count = e.CreateObject("label", o);
    count->localPosition = {0, -55, 0};
    entry->label = count->AddComponent<Label>("", 34.0f);
    entry->label->sortingOrder = 21;
    GameObject* done = e.CreateObject("Completed", o);
    done->localPosition = {28, -28, 0};
    entry->Completed = done->AddComponent<Sprite>("objective_done", 22);
    entry->Completed->SetEnabled(false);
    // The panel stands at the right edge of the screen, so the help opens to its left.
    entry->Help = e.CreateObject("Help", o);
    // Only a starting place: LevelObjectives::ArrangeOne overwrites it once a layout has been
    // given.
    entry->Help->localPosition = {-250, -100, 0};
    entry->HelpBubble = e.CreateObject("HelpBubble", entry->Help)->AddComponent<Sprite>("help_bubble", 23);
    entry->HelpText = e.CreateObject("HelpText", entry->Help)->AddComponent<Label>("", 22.0f);
    entry->HelpText->sortingOrder = 24;
    entry->Help->SetActive(false);
    o->AddComponent<BoxCollider>(Vec2{90, 110});
    // Comes after all the children are made, since it can only reach those that exist by then.
    SetLayerRecursive(o, "UIGlobal");
    return entry;
}

// Goal and entry point at each other and the entry reads the goal on each step, so the goal must
// stay at the same address while the entry lives. Value starts at what remains: 12 wanted with 2
// done shows 10 at once, without counting up.
void LevelObjective::Set(const std::string& spriteId, BoardObjective& objective) {
    Objective = &objective;
    objective.LevelObjective = this;
    ObjectiveType = mw::ObjectiveType::Objetive;
    if (ObjectiveSprite) ObjectiveSprite->sprite = spriteId;
    Value = static_cast<float>(Remaining());
}

void LevelObjective::Set(const std::string& sprite, BoardLevelItem& item) {
    ObjectiveItem = &item;
    item.LevelObjective = this;
    ObjectiveType = mw::ObjectiveType::LevelItem;
    Name = item.Item;
    if (ObjectiveSprite) ObjectiveSprite->sprite = sprite;
    Value = static_cast<float>(Remaining());
}

// Can go below zero when more was collected than asked for; Step keeps the shown number at 0 or
// above.
int LevelObjective::Remaining() const {
    if (Objective) return Objective->Qtde - Objective->QtdeCompleted;
    if (ObjectiveItem) return ObjectiveItem->Qtde - ObjectiveItem->QtdeCompleted;
    return 0;
}

// Value follows the remainder at 20 units a second in either direction; it rises when a replay
// merges another ingredient into the bag-of-gold entry. With a step of 0.02 s, going from 10 to 9
// passes 9.6 and 9.2, and the max stops it at 9.
void LevelObjective::Step(float dt) {
    const float remaining = static_cast<float>(Remaining());
    if (Value > remaining)
        Value = std::max(remaining, Value - kCountSpeed * dt);
    else if (Value < remaining)
        Value = std::min(remaining, Value + kCountSpeed * dt);
    if (Value < 0) Value = 0;
    if (Value > 0) {
        if (label) {
            // Set again only when it differs: a parse per fixed step was most of the step.
            std::string text = std::to_string(static_cast<int>(Value));
            if (label->Text() != text || !label->Term().empty()) label->SetText(std::move(text));
            label->SetEnabled(true);
        }
        if (Completed) Completed->SetEnabled(false);
        // If the remainder grows again the entry is open once more, and finishing it later plays
        // the sound and the swelling again.
        doneShown_ = false;
        return;
    }
    if (label) label->SetEnabled(false);
    // Value stays at 0 for many steps; the flag lets the sound and effects run only on the first
    // of them.
    if (!doneShown_) {
        doneShown_ = true;
        PlaySfx("sfx_task_completed");
        // Six legs of 0.5 s make three swells in 3 s; the even number brings the picture back to
        // the size it started from.
        if (ObjectiveSprite)
            engine()
                .Tweens()
                .Scale(ObjectiveSprite->gameObject(), {1.2f, 1.2f, 1}, 0.5f)
                .SetLoops(6, LoopType::Yoyo)
                .SetEase(Ease::OutBack);
        // Ingredient entries finish with the sound and the swelling but without this score effect.
        if (ObjectiveType == mw::ObjectiveType::Objetive)
            ScoreEffect::Spawn(kDoneScore, gameObject()->Position(), 1, false);
    }
    if (Completed) Completed->SetEnabled(true);
}

// Only ingredient entries with a name have a help. The item's name serves as the localization key,
// and is shown as it is when there is no platform.
void LevelObjective::OnPointerEnter(const PointerEvent&) {
    if (ObjectiveType != mw::ObjectiveType::LevelItem || !ObjectiveItem || ObjectiveItem->Item.empty() ||
        !Help)
        return;
    Help->SetActive(true);
    if (HelpText) {
        Platform* p = Platform::Get();
        HelpText->SetText(p ? p->GetLocalization().Text(ObjectiveItem->Item) : ObjectiveItem->Item);
    }
    // The two pointers have different types, so both are cast to their common base to share one
    // list; a null one stays null and is skipped.
    for (Graphic* g : {static_cast<Graphic*>(HelpText), static_cast<Graphic*>(HelpBubble)}) {
        if (!g) continue;
        g->SetAlpha(0);
        engine().Tweens().Fade(g->gameObject(), 1, 0.4f);
    }
}

void LevelObjective::OnPointerExit(const PointerEvent&) {
    if (!Help || !Help->ActiveSelf()) return;
    GameObject* help = Help;
    if (HelpBubble) engine().Tweens().Fade(HelpBubble->gameObject(), 0, 0.1f);
    // The group is switched off only when the text has faded, or the fade would not be seen.
    // Without a text there is no completion to wait for, so it goes at once.
    if (HelpText)
        engine().Tweens().Fade(HelpText->gameObject(), 0, 0.1f).OnComplete([help] {
            help->SetActive(false);
        });
    else
        help->SetActive(false);
}

}  // namespace mw
