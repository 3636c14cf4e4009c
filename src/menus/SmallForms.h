// The small shared forms: the quit confirmation, the extras, the in-level menu, and the options form
// until its settings arrive. Each registers its template, so the controller makes it at start-up.
#pragma once

#include "platform/Component.h"

namespace mw {

class Dialog;
class Engine;

class formQuitGame : public Component {
  public:
    void QuitGame();
    void CloseQuitGame();
};

class formExtras : public Component {
  public:
    void Privacy();
    void Terms();
    void Facebook();
    void Credits();
};

class formMenu : public Component {
  public:
    void Options();
};

// "Prefabs/formQuitGame", "Prefabs/formExtrasComplete", "Prefabs/formOptions".
void RegisterSmallFormTemplates();
// The in-level menu under `parent`.
Dialog* BuildFormMenu(Engine& engine, GameObject* parent);

}  // namespace mw
