// A number label that eases to each new target; the level screen's score counts with it.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Ease.h"
#include "platform/Tween.h"

namespace mw {

class Label;

class AnimatedValue : public Component {
  public:
    float AnimTime = 1.f;
    mw::Ease Easing = mw::Ease::OutSine;
    Label* label = nullptr;    // unset: the Label on this object
    float Value = 0.f;         // the target
    float CurrentValue = 0.f;  // what is shown
    TweenHandle AnimationTweener;
    bool Started = false;

    // A new target: counts from the number shown now to it over AnimTime.
    void SetValue(float _Value);

  protected:
    void OnCreate() override;
    void FixedUpdate(float dt) override;

  private:
    void ShowCurrent();
    std::string shownText_;  // the text of shownNumber_
    long shownNumber_ = 0;
    bool shownKnown_ = false;
};

}  // namespace mw
