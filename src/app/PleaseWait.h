// The shared please-wait panel: a centred panel whose label's three dots come and go while it waits.
#pragma once

#include <functional>

#include "platform/Component.h"
#include "platform/Routine.h"
#include "platform/Tween.h"

namespace mw {

class CanvasGroup;
class Engine;
class GameObject;
class Label;

class PleaseWait : public Component {
  public:
    static constexpr float kDotSeconds = 0.3f;
    static constexpr float kHideSeconds = 0.5f;

    mw::CanvasGroup* CanvasGroup = nullptr;
    Label* labelPleaseWait = nullptr;  // its text ends with three dots

    // The panel at once, fully opaque; onCompleted runs at once; the dots start from the whole text.
    void ShowPleaseWait(std::function<void()> onCompleted = {});
    // Fades out over 0.5 s, then hides the panel, runs onCompleted and stops the dots.
    void HidePleaseWait(std::function<void()> onCompleted = {});
    // The dots stop now; the panel fades out as with HidePleaseWait.
    void AbortPleaseWait();
    bool DotsRunning() const;

    // The panel under `parent` (a canvas or one of its elements), inactive: the picture
    // "panel_pleasewait" with the term "please_wait" on it.
    static PleaseWait* Create(Engine& engine, GameObject* parent);

  private:
    void StopDots();
    // The dots run on the controller (the panel's own object when there is none).
    Component& Host();
    RoutineHandle dots_;
    TweenHandle fade_;
    TweenHandle hide_;
};

}  // namespace mw
