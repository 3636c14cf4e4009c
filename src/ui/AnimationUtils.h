// A sound hook for animations: keyframed events call PlaySound with a sound's name.
#pragma once

#include <string>

#include "platform/Component.h"

namespace mw {

class AnimationUtils : public Component {
  public:
    // An unknown name is logged once by the sound manager and stays silent.
    void PlaySound(std::string Sound);
};

}  // namespace mw
