// A plain score, moves and coins read-out over the board until the level screen exists.
#pragma once

#include "platform/Component.h"

namespace mw {

class Label;

class LevelReadout : public Component {
  protected:
    void OnCreate() override;
    void BeforeDraw() override;

  private:
    Label* label_ = nullptr;
};

}  // namespace mw
