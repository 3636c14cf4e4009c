// The message form.
#include "menus/formError.h"

#include "app/Dialog.h"
#include "app/Dialogs.h"
#include "app/UiBuild.h"
#include "platform/Label.h"
#include "platform/Localization.h"
#include "platform/Platform.h"

namespace mw {

formError* formError::Build(Engine& e, GameObject* parent) {
    Dialog* d = ui::MakeForm(e, parent, "formError", {560, 340}, "error_title");
    GameObject* root = d->gameObject();
    auto* form = root->AddComponent<formError>();
    form->message = ui::MakeLabel(e, root, "Message", "", {0, 20}, {480, 120}, 24);
    form->message->wordWrap = true;
    form->message->lineSpacing = 1.2f;
    d->OkButton = d->EscapeButton = ui::MakeButton(e, root, "CloseError", "close", "button_gold", {0, -105},
                                                   {280, 68}, [form] { form->CloseError(); });
    return form;
}

void formError::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void formError::Show(const std::string& text) {
    if (message) {
        Platform* p = Platform::Get();
        // A term follows the language; anything else is shown as given.
        if (p && p->GetLocalization().HasTerm(text))
            message->SetTerm(text);
        else
            message->SetText(text);
    }
    // Already open: ShowDialog leaves it where it is on the stack.
    Dialogs::ShowDialog(gameObject()->GetComponent<Dialog>(), 0.f, ShowDialogEffect::Fade);
}

void formError::CloseError() {
    Dialogs::CloseDialog(gameObject());
}

}  // namespace mw
