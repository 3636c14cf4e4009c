// The terms-and-privacy form.
#include "menus/formTermsPrivacy.h"

#include "app/Dialog.h"
#include "app/Dialogs.h"
#include "app/GameLinks.h"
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

// Any page other than "privacy" yields the terms address. An empty result, also given without
// Main, tells OpenGamePage to use the reader inside the game.
std::string GamePageUrl(const std::string& page) {
    Main* m = Main::main();
    if (!m) return {};
    return page == "privacy" ? m->Config.PrivacyUrl : m->Config.TermsUrl;
}

// Follows the same rule as GamePageUrl: whatever is not "privacy" becomes the terms reader, with
// its own object name, title and body.
Dialog* BuildPageReader(Engine& e, GameObject* parent, const std::string& page) {
    const bool privacy = page == "privacy";
    Dialog* d = ui::MakeForm(e, parent, privacy ? "formPrivacy" : "formTermsOfUse", {800, 620},
                             privacy ? "terms_privacy" : "terms_terms");
    Label* text = ui::MakeLabel(e, d->gameObject(), "Text", privacy ? "privacy_body" : "terms_body", {0, 20},
                                {700, 420}, 20);
    text->wordWrap = true;
    text->lineSpacing = 1.2f;
    text->alignment = TextAlign::Left;
    // One button fills both dialog roles, as closing is all a reader can do.
    d->OkButton = d->EscapeButton = ui::MakeButton(e, d->gameObject(), "Close", "close", "button_gold",
                                                   {0, -245}, {280, 68}, [d] { d->CloseDialog(); });
    return d;
}

// The build's own page takes precedence; the reader is touched only when there is no address, so
// it must be a built dialog in such builds.
void OpenGamePage(const std::string& page, Dialog* reader) {
    const std::string url = GamePageUrl(page);
    if (!url.empty()) {
        OpenGameLink(url);
        return;
    }
    Dialogs::ShowDialog(reader, 0.f, ShowDialogEffect::Fade);
}

// Returns the root object, and the form keeps the two readers it opens. They are built here
// together with it, whether or not this build has addresses for the pages.
GameObject* formTermsPrivacy::Build(Engine& e, GameObject* parent) {
    Dialog* dialog = ui::MakeForm(e, parent, "formTermsPrivacy", {760, 560}, "terms_title");
    GameObject* root = dialog->gameObject();
    auto* form = root->AddComponent<formTermsPrivacy>();
    // Beside the form, not in it: a reader over the form keeps its own alpha.
    form->privacyReader = BuildPageReader(e, parent, "privacy");
    form->termsReader = BuildPageReader(e, parent, "terms");
    Label* text = ui::MakeLabel(e, root, "Text", "terms_text", {0, 70}, {660, 200}, 22);
    text->lineSpacing = 1.25f;
    text->wordWrap = true;
    ui::MakeButton(e, root, "Privacy", "terms_privacy", "button_violet", {-160, -90}, {280, 68},
                   [form] { form->Privacy(); });
    ui::MakeButton(e, root, "Terms", "terms_terms", "button_violet", {160, -90}, {280, 68},
                   [form] { form->Terms(); });
    // The only button that closes the form, and its action records the acceptance. No escape
    // button is set, unlike in the readers.
    dialog->OkButton = ui::MakeButton(e, root, "Close", "terms_accept", "button_gold", {0, -200}, {320, 76},
                                      [form] { form->Close(); });
    return root;
}

void formTermsPrivacy::Privacy() {
    OpenGamePage("privacy", privacyReader);
}

void formTermsPrivacy::Terms() {
    OpenGamePage("terms", termsReader);
}

// The acceptance is written to the preferences before the form closes. Without a platform nothing
// is recorded, but the form still closes.
void formTermsPrivacy::Close() {
    if (Platform* p = Platform::Get()) {
        p->GetPrefs().SetInt(kAcceptedPref, 1);
        p->GetPrefs().Save();
    }
    if (Main* m = Main::main()) m->Save();
    Dialogs::CloseDialog(gameObject());
}

// Runs whenever the form is disabled and only leaves a line in the log; the acceptance itself is
// stored in Close.
void formTermsPrivacy::OnDisable() {
    Log::Info("Privacy Ready");
}

}  // namespace mw
