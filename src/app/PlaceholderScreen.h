// The screens still being built: each names itself and offers the ways on, so every path of the
// scene flow can be walked.
#pragma once

#include <string>

#include "platform/Component.h"

namespace mw {

class Engine;

class PlaceholderScreen : public Component {
  public:
    std::string Scene;
    // Escape's way out of this screen.
    std::string BackTo = "mainmenu";

    void Back();
};

// Builds the stand-in for `scene` ("editor", "crosspromotion").
void BuildPlaceholderScene(Engine& engine, const std::string& scene);

}  // namespace mw
