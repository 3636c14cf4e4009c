/*
 * Turns a level number and the player's profile into a map button: which picture it wears, whether
 * it takes a press and whether it glows. Refresh derives all of this through StateFor; it runs on
 * start, on enable and again at the top of PlayLevel, so a press is judged by the profile as it
 * stands at that moment. PlayLevel then writes the choice into the profile, saves and loads the
 * level scene. MakeLevelButton assembles the objects and wires the press to PlayLevel.
 */
#include "school/LevelButton.h"

#include "app/LoadingScreen.h"
#include "app/Main.h"
#include "app/PlayerSaveData.h"
#include "app/UiBuild.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "platform/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace mw {

namespace {

PlayerSaveData* ButtonProfile() {
    Main* m = Main::main();
    return m ? m->PlayerData() : nullptr;
}

}  // namespace

// The unlock test comes before the record, so a completed level above UnlockedLevel still reads
// Locked. With UnlockedLevel 3 and level 2 completed, level 4 is Locked, 3 is Open and 2 is Won.
// Without a profile, level 1 is Open and higher ones are Locked.
LevelButtonState LevelButton::StateFor(const PlayerSaveData* profile, int level) {
    const int unlocked = profile ? profile->UnlockedLevel : 1;
    if (unlocked < level) return LevelButtonState::Locked;
    if (profile)
        for (const mw::LevelInfo& l : profile->Levels)
            if (l.Level == level && l.Completed) return LevelButtonState::Won;
    return LevelButtonState::Open;
}

// Built in code, the button is enabled before its level is set: its first frame shows it.
void LevelButton::Start() {
    Refresh();
}

void LevelButton::OnEnable() {
    Refresh();
}

void LevelButton::Refresh() {
    const PlayerSaveData* p = ButtonProfile();
    const LevelButtonState state = StateFor(p, Level);
    IsLocked = state == LevelButtonState::Locked;
    const auto index = static_cast<size_t>(state);
    // The enum's value is the index: Locked 0, Open 1, Won 2. A list too short for the state
    // leaves the picture as it was.
    if (SlotImage && index < SlotImages.size()) SlotImage->sprite = SlotImages[index];
    if (Locked) Locked->gameObject()->SetActive(IsLocked);
    if (labelLevel) labelLevel->gameObject()->SetActive(!IsLocked);
    if (!button_) button_ = gameObject()->GetComponent<Button>();
    // A locked level takes no press: a script sees only the levels a player could start.
    if (button_) button_->interactable = !IsLocked;
    const bool next = p && !IsLocked && Level == p->UnlockedLevel;
    // Acting on a change alone keeps repeated refreshes from restarting a pulse that is already
    // running.
    if (Current && Current->gameObject()->ActiveSelf() != next) {
        GameObject* glow = Current->gameObject();
        glow->SetActive(next);
        engine().Tweens().Kill(glow);
        if (next) {
            // A pulse killed midway leaves the glow at some scale up to 1.12, so the new one has
            // to begin from 1.
            glow->localScale = {1.f, 1.f, 1.f};
            engine().Tweens().Scale(glow, 1.12f, 0.8f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
        }
    }
}

void LevelButton::PlayLevel() {
    Refresh();
    if (IsLocked) return;
    Main* m = Main::main();
    PlayerSaveData* p = ButtonProfile();
    if (!m || !p) return;
    p->Level = Level;
    // A failed save does not stop the player: the level still loads, with the choice held in the
    // profile in memory.
    if (!m->Save()) Log::Error("The level chosen on the map could not be saved");
    LoadingScreen::LoadLevel("level", true);
}

LevelButton* MakeLevelButton(Engine& e, GameObject* parent, int level, float centerX, float centerY,
                             float size) {
    const Vec2 at{centerX, centerY};
    const std::string number = std::to_string(level);
    // The glow stands behind the button: made first, drawn first.
    Image* glow =
        ui::MakeImage(e, parent, "glow:" + number, "level_button_current", at, {size * 1.5f, size * 1.5f});
    // Must start inactive: Refresh starts the pulse when it finds the glow off and wants it on.
    glow->gameObject()->SetActive(false);
    GameObject* o = ui::MakeRect(e, parent, "level:" + number, at, {size, size});
    auto* lb = o->AddComponent<LevelButton>();
    lb->Level = level;
    lb->SlotImages = {"level_button_locked", "level_button_open", "level_button_done"};
    lb->Current = glow;
    lb->SlotImage = o->AddComponent<Image>("level_button_open");
    lb->SlotImage->raycastTarget = true;
    auto* button = o->AddComponent<Button>();
    button->operation = "level:" + number;  // what a script presses, one name per level
    button->AddListener([lb] { lb->PlayLevel(); });
    lb->labelLevel =
        ui::MakeLabel(e, o, "Level", "", {0, 2}, {size, size * 0.6f}, size * 0.42f, Color::Hex(0xFFF6DC));
    lb->labelLevel->SetText(number);
    lb->labelLevel->raycastTarget = false;
    return lb;
}

}  // namespace mw
