// The results dialog: the count-up routine, the best results booked, the slots, and the way on.
#include "level/formLevelCompleted.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/Dialog.h"
#include "app/Dialogs.h"
#include "app/GameUtils.h"
#include "app/LoadingScreen.h"
#include "app/Main.h"
#include "app/UiBuild.h"
#include "board/Board.h"
#include "level/LevelObjective.h"
#include "level/LevelObjectives.h"
#include "level/ObjectiveCompleted.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Label.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/Sprite.h"
#include "platform/TextFormat.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UIRect.h"
#include "tokens/TokenServices.h"

namespace mw {

namespace {

// Above the level screen and its menu (10), so nothing of the level shows through the results.
constexpr int kCanvasOrder = 20;

// Shows the results of a won level and leads on from them. Enabling the form resets it and starts
// DoTheMagic, which books the best result, awaits one Count after another and then fills the slots
// through CheckObjective. Update runs beside that routine and raises Turbo, which the routine
// reads again as it goes, so a key press speeds up what is still to come. Continue books the win
// in the profile and loads the map, while Replay just loads the level again.
PlayerSaveData* ResultProfile() {
    Main* m = Main::main();
    return m ? m->PlayerData() : nullptr;
}

// Without a platform the term itself comes back, so a label still gets some text.
std::string ResultText(const std::string& term) {
    Platform* p = Platform::Get();
    return p ? p->GetLocalization().Text(term) : term;
}

// The goals in the order the results list them.
std::vector<const BoardObjective*> GoalsInResultOrder(const BoardObjectives& o) {
    // The pointers lead into the board's own objectives, which must outlive the list. The order
    // also decides who gets a slot when there are more goals than slots: the earlier ones win.
    return {&o.Token1, &o.Token2, &o.Token3, &o.Token4, &o.Token5, &o.GoldTile,
            &o.Metal,  &o.Rock,   &o.Chain,  &o.Imp,    &o.Gate,   &o.Ice};
}

std::string MinutesAndSeconds(float seconds) {
    // Fractions are cut off and negative times become 0: 125.9 seconds give 125, shown as "2:05".
    const int whole = std::max(0, static_cast<int>(seconds));
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", whole / 60, whole % 60);
    return text;
}

}  // namespace

void formLevelCompleted::OnCreate() {
    Turbo = kTurbo;
}

int formLevelCompleted::ShownLevel() const {
    // A level file without a number (a test level) stands for the profile's current level.
    const Board* b = Board::board;
    const PlayerSaveData* p = ResultProfile();
    return b && b->Info.Level > 0 ? b->Info.Level : p ? p->Level : 1;
}

void formLevelCompleted::OnEnable() {
    firstFrame_ = true;
    finished_ = false;
    // Count continues from the value it finds, so a fraction left at 1 by an earlier showing would
    // end its count after a single step. The routine is started below, after these resets.
    ScoreAnim = LevelTime = Movements = 0;
    // Whether this was a replay is known from when the level started: the win itself is booked by now.
    LevelWonBefore = LevelObjectives::instance && LevelObjectives::instance->LevelAlreadyCompleted;
    if (labelTitle) {
        const std::string title = ResultText("levelcompleted");
        labelTitle->SetText(FormatNumber(title.empty() ? "{0}" : title, ShownLevel()));
    }
    if (lbRemainingMovements) lbRemainingMovements->SetText("0");
    if (lbRemainingTime) lbRemainingTime->SetText("00:00");
    if (lbMovements) lbMovements->SetText("0");
    if (lbTime) lbTime->SetText("0:00");
    if (labelScore) labelScore->SetText("0");
    for (ObjectiveCompleted* slot : Objectives)
        if (slot) slot->Hide();
    magic_ = StartRoutine(DoTheMagic());
}

void formLevelCompleted::Update(float) {
    if (firstFrame_) {
        firstFrame_ = false;
        // A Turbo already at the held speed is left alone. The exact comparison works because the
        // value is assigned from the same constant.
        if (Turbo != kHeldTurbo) Turbo = kTurbo;
    }
    const Input& in = engine().GetInput();
    // A short tap is enough, since nothing in Update lowers the speed again on release.
    if (in.AnyKeyDown() || in.GetMouseButton(0) || in.GetMouseButton(1) || in.GetMouseButton(2) ||
        in.TouchCount() > 0)
        Turbo = kHeldTurbo;
}

// Runs at the start of the routine, ahead of the waits, so the result is booked even if the player
// leaves during the count-up. Moves and time are compared separately, so a record can combine two
// plays: with 20 moves and 90 seconds on record, a play of 18 moves and 100 seconds leaves 18 and
// 90.
void formLevelCompleted::BookBestResult() {
    const Board* b = Board::board;
    PlayerSaveData* p = ResultProfile();
    if (!b || !p) return;
    LevelInfo& record = p->LevelInfo(ShownLevel());
    // The record keeps the fewest moves and the shortest time; 0 means none yet.
    if (record.Movements < 1 || record.Movements > b->Statistics.MovementsOnLevelCompleted)
        record.Movements = b->Statistics.MovementsOnLevelCompleted;
    if (record.Time < 1 || record.Time > b->Statistics.TimeOnLevelCompleted)
        record.Time = b->Statistics.TimeOnLevelCompleted;
    if (Main* m = Main::main()) m->RequestSave();
}

// The fraction is held by reference across frames, so it has to outlive the routine; the callers
// pass members of the form. The writer is taken by value and therefore lives as long as the
// routine does.
Routine formLevelCompleted::Count(float& fraction, bool sped, std::function<void()> write) {
    // The body runs at least once, even if the fraction starts at 1. The clamp makes the last
    // write see exactly 1, which the writers rely on to show the full value.
    do {
        const float dt = engine().GetClock().deltaTime;
        // At 60 frames a second a sped count takes about 43 frames with Turbo 1.4 and about 12
        // with Turbo 5.
        fraction = std::clamp(fraction + dt * (sped ? Turbo : 1.f), 0.f, 1.f);
        write();
        PlaySfx("sfx-results-number-increase");
        co_await NextFrame();
    } while (fraction < 1);
}

Routine formLevelCompleted::DoTheMagic() {
    const Board* board = Board::board;
    PlaySfx("sfx-frame-show");
    BookBestResult();
    const bool moves = board && board->BoardGameMode == BoardGameMode::MovesLimited;
    const bool timed = board && board->BoardGameMode == BoardGameMode::Timed;
    // The whole row is switched through the label's parent, so its title goes with the value.
    // Without a board both flags are false and both rows are hidden.
    if (lbRemainingMovements && lbRemainingMovements->gameObject()->Parent())
        lbRemainingMovements->gameObject()->Parent()->SetActive(moves);
    if (lbRemainingTime && lbRemainingTime->gameObject()->Parent())
        lbRemainingTime->gameObject()->Parent()->SetActive(timed);
    if (btContinue) {
        btContinue->alpha = 0;
        btContinue->interactable = false;
    }
    // The length is fixed when the wait begins: about 1.43 seconds at Turbo 1.4 and 0.4 at Turbo
    // 5. A key pressed during the wait speeds up only what follows it.
    co_await Wait(2 / Turbo);
    if (!board) board = Board::board;
    // The statistics are copied, so the counts run towards fixed totals even if the board's
    // change. The copy lives in this routine's frame, which keeps the writers' references to it
    // valid while a Count is awaited.
    const BoardStatistics stats = board ? board->Statistics : BoardStatistics{};

    // The score always takes about a second, however fast the rest runs.
    co_await Count(ScoreAnim, false, [this, &stats] {
        if (labelScore)
            labelScore->SetText(std::to_string(std::lround(ScoreAnim * static_cast<float>(stats.Score))));
    });
    co_await Wait(0.3f / Turbo);
    co_await Count(LevelTime, true, [this, &stats] {
        if (lbTime) lbTime->SetText(MinutesAndSeconds(stats.TimePlaying * LevelTime));
    });
    co_await Wait(0.3f / Turbo);
    // The finished count returns the whole number itself instead of a product rounded from floats.
    // Halfway through 7 moves it gives 3.5, rounded to 4.
    auto part = [](float fraction, int whole) {
        return fraction < 1 ? static_cast<int>(std::lround(fraction * static_cast<float>(whole))) : whole;
    };
    co_await Count(Movements, true, [this, &stats, part] {
        if (lbMovements)
            lbMovements->SetText(std::to_string(part(Movements, stats.MovementsOnLevelCompleted)));
    });
    // The same fraction drives the next count. Left at 1, it would make the moves or time left
    // jump straight to the total.
    Movements = 0;
    if (moves) {
        co_await Count(Movements, true, [this, &stats, part] {
            if (lbRemainingMovements)
                lbRemainingMovements->SetText(
                    std::to_string(part(Movements, stats.MovementsLeftOnLevelCompleted)));
        });
    } else if (timed) {
        co_await Count(Movements, true, [this, &stats] {
            // Seconds are cut off here, not rounded: halfway through 25 the label stands at 12,
            // and the full 25 appears once the fraction reaches 1.
            const int left =
                Movements < 1
                    ? static_cast<int>(Movements * static_cast<float>(stats.TimeLeftOnLevelCompleted))
                    : stats.TimeLeftOnLevelCompleted;
            if (lbRemainingTime) lbRemainingTime->SetText(GameUtils::SecondsToTimeTextWithOutLabels(left));
        });
    }

    // Goals and items share one index and one delay, which CheckObjective moves on, so items
    // follow directly after the goals. At Turbo 1.4 the four slots get delays of about 0.36, 0.57,
    // 0.79 and 1.0 seconds.
    int objectiveIndex = 0;
    float delay = 0.5f / Turbo;
    if (board)
        for (const BoardObjective* goal : GoalsInResultOrder(board->Objectives))
            if (goal->Qtde > 0) CheckObjective(objectiveIndex, delay, *goal);

    if (btContinue) {
        CanvasGroup* group = btContinue;
        engine().Tweens().To(
            btContinue->gameObject()->Id(), [group] { return group->alpha; },
            [group](float a) { group->alpha = a; }, 1.f, 0.5f);
        // The button is unlocked as the fade starts, so the player need not wait for it or for the
        // slots to go on.
        btContinue->interactable = true;
    }

    if (board) {
        if (LevelWonBefore) {
            // A replay pays only the chest of the goal panel's replay entry.
            const LevelObjectives* panel = LevelObjectives::instance;
            // Any missing link between the panel and its chest item leaves the chest out, and the
            // remaining slots are hidden below.
            if (panel && panel->ChestObjective && panel->ChestObjective->ObjectiveItem)
                CheckObjective(objectiveIndex, delay, *panel->ChestObjective->ObjectiveItem);
        } else {
            for (const BoardLevelItem& item : board->LevelItems.Items)
                CheckObjective(objectiveIndex, delay, item);
        }
    }
    for (int i = objectiveIndex; i < static_cast<int>(Objectives.size()); ++i)
        if (Objectives[static_cast<size_t>(i)]) Objectives[static_cast<size_t>(i)]->Hide();

    PlaySfx("sfx-levelcompleted-goals");
    // By now the delay lies one step past the last filled slot, so Finished() turns true after
    // that slot's delay has run out. With four slots at Turbo 1.4 this is about 1.21 + 1.07 = 2.29
    // seconds.
    co_await Wait(delay + 1.5f / Turbo);
    finished_ = true;
}

void formLevelCompleted::CheckObjective(int& objectiveIndex, float& delay, const BoardObjective& objective) {
    if (objective.Qtde <= 0) return;
    // A level may have more goals and items than the dialog has slots: the rest are not listed.
    if (objectiveIndex < 0 || objectiveIndex >= static_cast<int>(Objectives.size())) return;
    const LevelObjective* entry = objective.LevelObjective;
    // The picture comes from the goal's entry in the goal panel. Without an entry or its sprite
    // the name is empty, but the goal still takes a slot.
    const std::string sprite = entry && entry->ObjectiveSprite ? entry->ObjectiveSprite->sprite : "";
    if (ObjectiveCompleted* slot = Objectives[static_cast<size_t>(objectiveIndex)])
        slot->Show(sprite, delay, objective.Qtde, 0, "");
    // Index and delay advance even when the slot pointer is null, so the later goals and items
    // keep their places.
    delay += 0.3f / Turbo;
    ++objectiveIndex;
}

void formLevelCompleted::CheckObjective(int& objectiveIndex, float& delay, const BoardLevelItem& item) {
    if (item.Qtde <= 0) return;
    if (objectiveIndex < 0 || objectiveIndex >= static_cast<int>(Objectives.size())) return;
    const Board* b = Board::board;
    // A closed chest is shown opened. Other items get their picture from the board, or use their
    // own name as the picture when there is no board.
    const std::string sprite = item.Item == "chest_closed" ? std::string("chest_opened")
                               : b                         ? b->getTokenSprite(item.Item)
                                                           : item.Item;
    if (ObjectiveCompleted* slot = Objectives[static_cast<size_t>(objectiveIndex)])
        slot->Show(sprite, delay, item.Qtde, 0, item.Item);
    delay += 0.3f / Turbo;
    ++objectiveIndex;
}

void formLevelCompleted::Continue() {
    if (PlayerSaveData* p = ResultProfile()) {
        // Read once, before the profile changes: for a level without a number ShownLevel follows
        // the profile's Level, which is moved on below.
        const int level = ShownLevel();
        p->LevelInfo(level).SetPlayed();
        p->LevelInfo(level).SetCompleted();
        // The current level follows the one just won, even if that was an old one, while the
        // maximum keeps the unlocked level from falling. Winning level 5 with 30 unlocked sets
        // Level to 6 and leaves 30.
        p->Level = level + 1;
        p->UnlockedLevel = std::max(p->UnlockedLevel, p->Level);
        // Level is already one past the level won, so this first holds when kLastLevel itself is
        // won. Once set, the flag is left as it is.
        if (p->Level > kLastLevel && !p->Ending) p->Ending = true;
        if (Main* m = Main::main())
            if (!m->Save()) Log::Error("The won level " + std::to_string(level) + " could not be saved");
    }
    // This stands outside the profile check, so the player gets back to the map even if there is
    // no profile or the save failed.
    LoadingScreen::LoadLevel("school", true);
}

void formLevelCompleted::Replay() {
    // A replay is not a win booked twice: only the best result (already booked) stays.
    LoadingScreen::LoadLevel("level", true);
}

namespace {

constexpr Vec2 kPanel{720, 640};
const Color kRowInk = Color::Hex(0xF2C14E);
const Color kResultValueInk = Color::Hex(0xFFF6DC);

// One row of the results: its title at the left, its value at the right. Returns the value.
Label* MakeRow(Engine& e, GameObject* parent, const std::string& name, const std::string& term, float y) {
    GameObject* row = ui::MakeRect(e, parent, name, {0, y}, {520, 44});
    ui::MakeLabel(e, row, "Title", term, {-110, 0}, {300, 44}, 26, kRowInk);
    // The value has to be a direct child of the row, because DoTheMagic hides the moves-left and
    // time-left rows through the value's parent.
    return ui::MakeLabel(e, row, "Value", "", {160, 0}, {200, 44}, 30, kResultValueInk);
}

// Puts the slots on their marks each frame: the slots are pictures of the interface layer, placed in the
// canvas's pixels where their marks are.
class SlotMarks : public Component {
  public:
    // Neither pointer of a pair is checked in Update, so both must be set and stay alive as long
    // as this component runs.
    std::vector<std::pair<ObjectiveCompleted*, UIRect*>> marks;

  protected:
    void Update(float) override {
        for (auto& [slot, mark] : marks) {
            const Vec2 c = mark->CanvasRect().Center();
            slot->gameObject()->SetPosition({c.x, c.y, 0});
        }
    }
};

}  // namespace

Dialog* BuildLevelCompletedDialog(Engine& e) {
    GameObject* canvas = ui::MakeCanvas(e, "LevelCompleted", kCanvasOrder);
    Dialog* d = ui::MakeForm(e, canvas, "formLevelCompleted", kPanel, "");
    GameObject* root = d->gameObject();
    auto* form = root->AddComponent<formLevelCompleted>();
    form->labelTitle =
        ui::MakeLabel(e, root, "labelTitle", "", {0, kPanel.y / 2 - 70}, {620, 70}, 42, kRowInk);
    ui::MakeImage(e, root, "ScoreIcon", "icon_score", {-150, 190}, {56, 56});
    form->labelScore = ui::MakeLabel(e, root, "labelScore", "", {30, 190}, {300, 70}, 52, kResultValueInk);
    form->lbTime = MakeRow(e, root, "TimeRow", "results_time", 120);
    form->lbMovements = MakeRow(e, root, "MovesRow", "results_moves", 76);
    // This row and the next share one height. They don't overlap because DoTheMagic shows at most
    // one of them, depending on the game mode.
    form->lbRemainingMovements = MakeRow(e, root, "MovesLeftRow", "results_moves_left", 32);
    form->lbRemainingTime = MakeRow(e, root, "TimeLeftRow", "results_time_left", 32);
    auto* marks = root->AddComponent<SlotMarks>();
    // The centres fall at -225, -75, 75 and 225, which leaves gaps of 30 between marks 120 wide. A
    // fifth would be centred at 375, beyond the panel's edge at 360, so raising kSlots needs a new
    // layout.
    for (int i = 0; i < formLevelCompleted::kSlots; ++i) {
        GameObject* mark = ui::MakeRect(e, root, "Slot" + std::to_string(i),
                                        {-225.f + 150.f * static_cast<float>(i), -60}, {120, 90});
        ObjectiveCompleted* slot = ObjectiveCompleted::Create(e, mark);
        slot->gameObject()->localPosition = {-20, 0, 0};
        if (slot->spriteObjective) slot->spriteObjective->size = Vec2{64, 64};
        form->Objectives.push_back(slot);
        marks->marks.emplace_back(slot, mark->GetComponent<UIRect>());
    }
    Button* next = ui::MakeButton(e, root, "Continue", "continue", "button_gold", {120, -230}, {260, 68},
                                  [form] { form->Continue(); });
    form->btContinueButton = next;
    form->btContinue = next->gameObject()->AddComponent<CanvasGroup>();
    ui::MakeButton(e, root, "RestartLevel", "results_replay", "button_violet", {-160, -230}, {240, 68},
                   [form] { form->Replay(); });
    // Both default buttons lead to Continue, so dismissing the dialog through either of them still
    // books the win.
    d->OkButton = next;
    d->EscapeButton = next;
    return d;
}

}  // namespace mw
