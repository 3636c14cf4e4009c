// The stack of open modal forms: show and close effects, backdrops, focus, and the keys' routing.
#pragma once

#include <functional>
#include <vector>

#include "app/Dialog.h"

namespace mw {

class GameObject;
class UIRect;

class Dialogs {
  public:
    // Open modal forms, bottom first, top last.
    static std::vector<Dialog*> Modals;

    static void ShowDialog(Dialog* dialog, float Delay = 0.f, ShowDialogEffect Effect = ShowDialogEffect::Fade,
                           std::function<void()> onShow = {});
    static void ShowDialog(GameObject* object);
    static void ShowDialog(UIRect* rect);
    static void CloseDialog(Dialog* dialog);
    static void CloseDialog(GameObject* object);
    // Every form on the stack deactivated at once, no effect, no sound; the stack emptied.
    static void CloseModals();
    // No form open and no scene change running.
    static bool CanShowDialog();
    // The top modal form, or nullptr.
    static Dialog* Top();

    // The controller's frame step: Escape and Return to the top form's cancel and OK buttons, or
    // recorded for the screens' ReturnEscapeEvent.
    static void RouteKeys(bool escapePressed, bool returnPressed);
};

}  // namespace mw
