// A one-shot flash for the power-up effects: the picture swells and fades while its particles fly.
#pragma once

#include "platform/Component.h"

namespace mw {

class BlastEffect : public Component {
  public:
    float startScale = 0.4f;
    float endScale = 1.3f;
    float seconds = 0.5f;
    float removeAfter = 0;  // > 0: the effect returns itself to its pool after this many seconds

  protected:
    void OnSpawned() override;
};

}  // namespace mw
