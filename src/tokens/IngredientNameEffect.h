// A typewriter reveal of an ingredient's name each time its label is shown.
#pragma once

#include "platform/Component.h"

namespace mw {

class Label;

class IngredientNameEffect : public Component {
  public:
    Label* label = nullptr;  // found on the same object when not set

  protected:
    void OnEnable() override;
};

}  // namespace mw
