// The dialog of a level out of moves: five more moves for diamonds or for a rewarded video.
#pragma once

#include "level/formBuyExtra.h"

namespace mw {

class Dialog;
class Engine;
class GameObject;
class LevelInterface;

class formOutOfMoves : public formBuyExtra {
  public:
    static constexpr int kExtraMoves = 5;
    static constexpr float kResumeDelay = 0.5f;  // seconds from closing to play again
    static constexpr float kMoveGap = 0.1f;      // seconds between two of the moves added

    // Closes the dialog and adds the moves one at a time; play resumes before the first is added.
    void Plus5Moves();

  protected:
    void Give() override { Plus5Moves(); }
};

// Builds "formOutOfMoves" (inactive) under the level screen's canvas: "Buy", "Free", "RestartLevel",
// "BackToMap".
Dialog* BuildFormOutOfMoves(Engine& engine, GameObject* canvas, LevelInterface& screen);

}  // namespace mw
