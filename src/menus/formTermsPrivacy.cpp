// The terms-and-privacy form.
#include "menus/formTermsPrivacy.h"

#include "app/Dialog.h"
#include "app/Dialogs.h"
#include "app/Main.h"
#include "app/UiBuild.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"

namespace mw {

std::string GamePageUrl(const std::string& page) {
    Main* m = Main::main();
    if (m) {
        const std::string& set = page == "privacy" ? m->Config.PrivacyUrl : m->Config.TermsUrl;
        if (!set.empty()) return set;
    }
    Platform* p = Platform::Get();
    return p ? "file://" + p->GetFiles().AssetPath("docs/" + page + ".html") : std::string();
}

GameObject* formTermsPrivacy::Build(Engine& e, GameObject* parent) {
    Dialog* dialog = ui::MakeForm(e, parent, "formTermsPrivacy", {760, 560}, "terms_title");
    GameObject* root = dialog->gameObject();
    auto* form = root->AddComponent<formTermsPrivacy>();
    Label* text = ui::MakeLabel(e, root, "Text", "terms_text", {0, 70}, {660, 200}, 22);
    text->lineSpacing = 1.25f;
    text->wordWrap = true;
    ui::MakeButton(e, root, "Privacy", "terms_privacy", "button_violet", {-160, -90}, {280, 68},
                   [form] { form->Privacy(); });
    ui::MakeButton(e, root, "Terms", "terms_terms", "button_violet", {160, -90}, {280, 68},
                   [form] { form->Terms(); });
    dialog->OkButton = ui::MakeButton(e, root, "Close", "terms_accept", "button_gold", {0, -200}, {320, 76},
                                      [form] { form->Close(); });
    return root;
}

void formTermsPrivacy::Privacy() {
    if (Platform* p = Platform::Get()) p->OpenUrl(GamePageUrl("privacy"));
}

void formTermsPrivacy::Terms() {
    if (Platform* p = Platform::Get()) p->OpenUrl(GamePageUrl("terms"));
}

void formTermsPrivacy::Close() {
    if (Platform* p = Platform::Get()) {
        p->GetPrefs().SetInt(kAcceptedPref, 1);
        p->GetPrefs().Save();
    }
    if (Main* m = Main::main()) m->Save();
    Dialogs::CloseDialog(gameObject());
}

void formTermsPrivacy::OnDisable() {
    Log::Info("Privacy Ready");
}

}  // namespace mw
