// The modal stack. (First cut: the stack and the keys; effects, backdrops and focus follow.)
#include "app/Dialogs.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/ui/Button.h"

namespace mw {

std::vector<Dialog*> Dialogs::Modals;

void Dialogs::ShowDialog(Dialog* dialog, float, ShowDialogEffect, std::function<void()> onShow) {
    if (!dialog || std::find(Modals.begin(), Modals.end(), dialog) != Modals.end()) return;
    Modals.push_back(dialog);
    dialog->gameObject()->SetActive(true);
    dialog->OnShow = std::move(onShow);
}

void Dialogs::ShowDialog(GameObject* object) {
    if (object) ShowDialog(object->GetComponent<Dialog>());
}

void Dialogs::ShowDialog(UIRect*) {}

void Dialogs::CloseDialog(Dialog* dialog) {
    if (!dialog) return;
    Modals.erase(std::remove(Modals.begin(), Modals.end(), dialog), Modals.end());
    dialog->gameObject()->SetActive(false);
}

void Dialogs::CloseDialog(GameObject* object) {
    if (object) CloseDialog(object->GetComponent<Dialog>());
}

void Dialogs::CloseModals() {
    for (Dialog* d : Modals)
        d->gameObject()->SetActive(false);
    Modals.clear();
}

bool Dialogs::CanShowDialog() {
    return Modals.empty();
}

Dialog* Dialogs::Top() {
    return Modals.empty() ? nullptr : Modals.back();
}

void Dialogs::RouteKeys(bool, bool) {}

}  // namespace mw
