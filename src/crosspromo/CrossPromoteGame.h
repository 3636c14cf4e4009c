// The one-game pop-up "formCrossGame": one of the studio's games, shown now and then over a screen.
#pragma once

#include <string>

#include "platform/Component.h"

namespace mw {

class CrossPromoteGame : public Component {
  public:
    static constexpr const char* kCountKey = "CrossGame";
    static constexpr const char* kTemplate = "Prefabs/formCrossGame";

    std::string DefaultLink;
    std::string iOSLink;
    std::string androidLink;

    // With an active profile: shows the pop-up at the first call and every fifth one after. True when
    // it was shown.
    static bool CheckCrossGame();
    static void RegisterTemplate();

    // The build's channel picks the link; it is opened only when it is an allowed https link.
    void OpenGame();
};

}  // namespace mw
