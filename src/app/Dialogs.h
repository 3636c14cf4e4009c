// The stack of open modal forms: show and close effects, backdrops, focus, and the keys' routing.
#pragma once

#include <functional>
#include <vector>

#include "app/Dialog.h"

namespace mw {

class EventSystem;
class GameObject;
class Selectable;
class UIRect;

// A form is open from the moment Show pushes it until Close takes it off, whatever its effect is doing.
// Every transition blocks the pointer through the controller (delay + 0.7 s on show, 0.7 s on close),
// which covers the effects: a second click on a form in transition reaches nothing.
class Dialogs {
  public:
    static constexpr float kEffectSeconds = 0.25f;
    static constexpr float kMoveDistance = 1000.f;  // canvas units below its place a Move form starts

    // Open modal forms, bottom first, top last.
    static std::vector<Dialog*> Modals;

    // Nothing when the form is already open. A form whose close effect still runs is first put at the
    // end of it, so the new effect starts from the form's place.
    static void ShowDialog(Dialog* dialog, float Delay = 0.f,
                           ShowDialogEffect Effect = ShowDialogEffect::Fade,
                           std::function<void()> onShow = {});
    static void ShowDialog(GameObject* object);
    static void ShowDialog(UIRect* rect);
    // Takes the form off the stack (wherever it is), plays its close effect and deactivates it at the
    // end; also for a form that is not open. A form closed before its show effect ended never runs
    // its OnShow.
    static void CloseDialog(Dialog* dialog);
    static void CloseDialog(GameObject* object);
    // Every form on the stack deactivated at once, no effect, no sound; the stack emptied.
    static void CloseModals();
    // No form open and no scene change running.
    static bool CanShowDialog();
    // How many open forms are active.
    static int VisibleDialogs();
    // The top modal form, or nullptr.
    static Dialog* Top();

    // The controller's frame step: Escape and Return to the top form's cancel and OK buttons, or
    // recorded for the screens' ReturnEscapeEvent. A key recorded and not read by the next frame's
    // routing is dropped, never kept for a later screen.
    static void RouteKeys(bool escapePressed, bool returnPressed);

    // The current event system; one is added to the controller's object when there is none yet.
    // nullptr without a controller.
    static EventSystem* CurrentEventSystem();
    // Keyboard focus to `control` (nothing when it is null or there is no event system).
    static void Focus(Selectable* control);
};

}  // namespace mw
