// The dialog of a level out of time: thirty more seconds for diamonds or for a rewarded video.
#pragma once

#include "level/formBuyExtra.h"

namespace mw {

class Dialog;
class Engine;
class GameObject;
class LevelInterface;

class formOutOfTime : public formBuyExtra {
  public:
    static constexpr int kExtraSeconds = 30;
    static constexpr float kResumeDelay = 0.5f;
    static constexpr float kSecondGap = 0.025f;

    // Closes the dialog and adds the seconds one at a time; the loss check waits until the last is in.
    void Plus30Seconds();

  protected:
    void Give() override { Plus30Seconds(); }
};

// Builds "formOutOfTime" (inactive) under the level screen's canvas: "Buy", "Free", "RestartLevel",
// "BackToMap".
Dialog* BuildFormOutOfTime(Engine& engine, GameObject* canvas, LevelInterface& screen);

}  // namespace mw
