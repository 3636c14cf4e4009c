// The small shared forms: the quit confirmation, the extras, the in-level menu, the error message.
// Each registers its template (with the options form's), so the controller makes it at start-up.
#pragma once

#include <functional>
#include <vector>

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
    void MoreGames();
    void Credits();
    void Rate();

    // The readers of the game's two texts, for builds that name no page of their own.
    Dialog* privacyReader = nullptr;
    Dialog* termsReader = nullptr;
};

class formMenu : public Component {
  public:
    void Options();
};

// "Prefabs/formQuitGame", "Prefabs/formExtrasComplete", "Prefabs/formOptions", "Prefabs/formError".
void RegisterSmallFormTemplates();
// A button of a form built in code: its operation (the object's name), its term, what it does.
struct FormButton {
    const char* operation;
    const char* term;
    std::function<void()> action;
};

// The in-level menu under `parent`: back to play, the screen's `extra` buttons, the options.
Dialog* BuildFormMenu(Engine& engine, GameObject* parent, const std::vector<FormButton>& extra = {});

}  // namespace mw
