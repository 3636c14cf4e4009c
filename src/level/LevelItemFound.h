// The marker on an effect announcing a found ingredient; the level screen waits while any is shown.
#pragma once

#include "platform/Component.h"

namespace mw {

class LevelItemFound : public Component {
  public:
    static int TotalVisible;

  protected:
    void OnEnable() override { ++TotalVisible; }
    void OnDisable() override { --TotalVisible; }
};

}  // namespace mw
