// A label that shows one piece of the active profile's progress, kept current every frame.
#pragma once

#include <string>

#include "platform/Component.h"
#include "ui/PlayerLabelInfo.h"

namespace mw {

class Label;
struct PlayerSaveData;

class PlayerLabel : public Component {
  public:
    PlayerLabelInfo Info = PlayerLabelInfo::Level;
    std::string LevelText;  // the term "level" ("Level {0}"), read at the start

    // The text for a profile's record; empty without one (a fresh install has no profile yet).
    std::string TextFor(const PlayerSaveData* data) const;

  protected:
    void Start() override;
    void Update(float dt) override;

  private:
    Label* label = nullptr;
};

}  // namespace mw
