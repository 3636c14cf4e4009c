// The terms-and-privacy form of the first start: read the two pages, accept to go on.
#pragma once

#include <string>

#include "platform/Component.h"

namespace mw {

class Engine;

class formTermsPrivacy : public Component {
  public:
    static constexpr const char* kAcceptedPref = "TermsPrivacyAccepted";

    // The form's objects under `parent`, inactive; returns its root (which carries the Dialog).
    static GameObject* Build(Engine& engine, GameObject* parent);

    void Privacy();
    void Terms();
    // The accept button: the preference first, then the save, then the form closes.
    void Close();

  protected:
    void OnDisable() override;
};

// The address of one of the game's own pages ("privacy", "terms"): the build's setting when it has
// one, else the page shipped in the assets.
std::string GamePageUrl(const std::string& page);

}  // namespace mw
