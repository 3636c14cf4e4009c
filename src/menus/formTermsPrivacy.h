// The terms-and-privacy form of the first start: read the two pages, accept to go on.
#pragma once

#include <string>

#include "platform/Component.h"

namespace mw {

class Dialog;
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

    // The readers of the two texts, shown when the build names no page of its own.
    Dialog* privacyReader = nullptr;
    Dialog* termsReader = nullptr;

  protected:
    void OnDisable() override;
};

// The build's address of one of the game's own pages ("privacy", "terms"); "" when it names none.
std::string GamePageUrl(const std::string& page);
// The two readers ("formPrivacy", "formTermsOfUse") under `parent`, inactive: a title, the text of the
// game's policy in the current language, a close button.
Dialog* BuildPageReader(Engine& engine, GameObject* parent, const std::string& page);
// The page in the browser when the build names one; else its reader.
void OpenGamePage(const std::string& page, Dialog* reader);

}  // namespace mw
