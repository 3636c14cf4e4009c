// The message form of the profile forms: one text and a close button.
#pragma once

#include <string>

#include "platform/Component.h"

namespace mw {

class Engine;
class Label;

class formError : public Component {
  public:
    static inline formError* instance = nullptr;
    Label* message = nullptr;

    // The form under `parent`, inactive.
    static formError* Build(Engine& engine, GameObject* parent);

    // `text` is a term ("playernameblank") or, when no table has it, the text itself. A second show
    // while the form is open changes the text only: the form is on the stack once.
    void Show(const std::string& text);
    void CloseError();

  protected:
    void OnCreate() override { instance = this; }
    void OnDestroy() override;
};

}  // namespace mw
