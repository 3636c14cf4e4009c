// The results dialog of a won level: score, play time, moves and what was left count up, then the goals
// met and the items found, then the way on.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Routine.h"

namespace mw {

class Button;
class CanvasGroup;
class Dialog;
class Engine;
class Label;
class ObjectiveCompleted;
struct BoardLevelItem;
struct BoardObjective;

class formLevelCompleted : public Component {
  public:
    static constexpr float kTurbo = 1.4f;
    static constexpr float kHeldTurbo = 5.f;  // any key or button held: the counts run faster for good
    static constexpr int kSlots = 4;

    CanvasGroup* btContinue = nullptr;  // its object carries the button too
    Button* btContinueButton = nullptr;
    Label* labelScore = nullptr;
    Label* labelTitle = nullptr;
    Label* lbMovements = nullptr;
    Label* lbRemainingMovements = nullptr;  // its parent is the moves-left row
    Label* lbRemainingTime = nullptr;       // its parent is the time-left row
    Label* lbTime = nullptr;
    std::vector<ObjectiveCompleted*> Objectives;  // the goal and item slots
    float Turbo = kTurbo;
    // The count-up's fractions, each 0..1.
    float ScoreAnim = 0;
    float LevelTime = 0;
    float Movements = 0;
    // The level had been won before this play (read when the dialog opens, before anything is booked).
    bool LevelWonBefore = false;
    bool Finished() const { return finished_; }

    // Fill slot `objectiveIndex` with a goal or an item and move both the index and the delay on. Past the
    // last slot nothing is shown and nothing moves.
    void CheckObjective(int& objectiveIndex, float& delay, const BoardObjective& objective);
    void CheckObjective(int& objectiveIndex, float& delay, const BoardLevelItem& item);

    // The way on after a won level: the level marked completed, the next one reached and unlocked, the
    // profile saved, then the school map.
    void Continue();
    // The same level again.
    void Replay();

  protected:
    void OnCreate() override;
    void OnEnable() override;
    void Update(float dt) override;

  private:
    Routine DoTheMagic();
    // One count: the fraction grows each frame by the frame time (times Turbo when `sped`) up to 1.
    Routine Count(float& fraction, bool sped, std::function<void()> write);
    void BookBestResult();
    int ShownLevel() const;
    RoutineHandle magic_;
    bool firstFrame_ = true;
    bool finished_ = false;
};

// Builds "formLevelCompleted" (inactive) on a canvas of its own, above the level screen, with its slots and
// the buttons "Continue" and "RestartLevel".
Dialog* BuildLevelCompletedDialog(Engine& engine);

}  // namespace mw
