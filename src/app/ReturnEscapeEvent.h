// A screen's own answer to Return and Escape when no form is open (menus, the map).
#pragma once

#include <functional>
#include <vector>

#include "platform/Component.h"

namespace mw {

class ReturnEscapeEvent : public Component {
  public:
    using Action = std::function<void()>;

    std::vector<Action> ReturnEvent;
    std::vector<Action> EscapeEvent;

    // Set by the controller's key routing (Dialogs::RouteKeys); the first enabled component to update
    // takes them and runs the actions of every registered one.
    static inline bool EscapePressed = false;
    static inline bool OkPressed = false;
    // The enabled components, in the order they were enabled.
    static inline std::vector<ReturnEscapeEvent*> ReturnEscapeEventList;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update(float dt) override;

  private:
    // The actions of every component registered now; a key while a form is open or the input is
    // blocked is dropped.
    static void Fire(std::vector<Action> ReturnEscapeEvent::*actions);
};

}  // namespace mw
