// A picture whose alpha pulses between Min and Max (0..255), forever or for a while.
#pragma once

#include "platform/Component.h"
#include "ui/GlowStatus.h"

namespace mw {

class Image;
class Sprite;

class Glow : public Component {
  public:
    float Min = 0.f;
    float Max = 255.f;
    float GlowTime = 1.f;  // seconds for a full sweep of 255; 0 (or less) jumps to each end at once
    float Value = 0.f;
    GlowStatus Status = GlowStatus::Indo;
    float Duration = -1.f;  // seconds left; -1 forever; 0 hidden

    // Pulses from Min for `_duration` seconds (-1 forever).
    void Play(float _duration);
    // Hides the picture.
    void Stop() { Duration = 0.f; }

  protected:
    void Start() override;
    void Update(float dt) override;

  private:
    void Show(bool on);
    Sprite* _sprite = nullptr;
    Image* _Image = nullptr;
};

}  // namespace mw
