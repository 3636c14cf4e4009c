// A board piece of the demo that answers a click or touch with a bounce and a sound.
#pragma once

#include <string>

#include "platform/Component.h"

namespace mw {

class DemoPiece : public Component {
  public:
    std::string sound;
    float punch = 1.25f;  // scale at the top of the bounce

    explicit DemoPiece(std::string soundName, float punchScale = 1.25f)
        : sound(std::move(soundName)), punch(punchScale) {}

    // The bounce and the sound; also what a click does.
    void Bounce();
    int Bounces() const { return bounces_; }

  protected:
    void OnPointerClick(const PointerEvent& e) override;

  private:
    int bounces_ = 0;
};

}  // namespace mw
