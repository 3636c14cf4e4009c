// The small shared forms.
#include "menus/SmallForms.h"

#include "app/Dialog.h"
#include "app/Dialogs.h"
#include "app/GameLinks.h"
#include "app/LoadingScreen.h"
#include "app/Main.h"
#include "app/Prefabs.h"
#include "app/UiBuild.h"
#include "menus/RateControl.h"
#include "menus/formError.h"
#include "menus/formTermsPrivacy.h"
#include "menus/interfaceOptions.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/Platform.h"
#include "platform/ui/Button.h"

namespace mw {

namespace {

// A column of buttons from `top` down, the first in gold.
struct ButtonRow {
    const char* operation;
    const char* term;
    // May be empty at first: BuildExtras lists its rows before the form their actions need exists.
    std::function<void()> action;
};

// Returns the buttons in row order, and callers pick the ok and escape buttons by position. Rows
// are 80 apart and 68 high, leaving a gap of 12: from a top of -10 the second sits at -90.
std::vector<Button*> Column(Engine& e, GameObject* root, float top, const std::vector<ButtonRow>& rows) {
    std::vector<Button*> buttons;
    float y = top;
    for (const ButtonRow& r : rows) {
        buttons.push_back(ui::MakeButton(e, root, r.operation, r.term,
                                         buttons.empty() ? "button_gold" : "button_violet", {0, y}, {300, 68},
                                         r.action));
        y -= 80.f;
    }
    return buttons;
}

GameObject* BuildQuit(Engine& e, GameObject* parent) {
    Dialog* d = ui::MakeForm(e, parent, "formQuitGame", {560, 360}, "quit_question");
    auto* form = d->gameObject()->AddComponent<formQuitGame>();
    const auto b = Column(e, d->gameObject(), -10,
                          {{"QuitGame", "quit_yes", [form] { form->QuitGame(); }},
                           {"CloseQuitGame", "quit_stay", [form] { form->CloseQuitGame(); }}});
    // Tied to the row order above: swapping the rows would make escape quit the game.
    d->OkButton = b[0];
    d->EscapeButton = b[1];
    return d->gameObject();
}

GameObject* BuildExtras(Engine& e, GameObject* parent) {
    Main* m = Main::main();
    std::vector<ButtonRow> rows;
    // The rows first, so the panel is as tall as this build's buttons need.
    rows.push_back({"Privacy", "terms_privacy", {}});
    rows.push_back({"Terms", "terms_terms", {}});
    // The social page and the store's pages are there only in builds that name them.
    const bool social = m && !m->Config.SocialUrl.empty();
    const bool rate = m && !RatePageUrl(m->Config, RateControl::iOSVersion()).empty();
    const bool more = m && !MoreGamesUrl(m->Config).empty();
    if (social) rows.push_back({"Facebook", "social_page", {}});
    if (more) rows.push_back({"MoreGames", "more_games", {}});
    if (rate) rows.push_back({"Rate", "rate_now", {}});
    rows.push_back({"Credits", "scene_credits", {}});
    rows.push_back({"Close", "close", {}});
    // Four rows are always there, giving a height of 520; with all three optional ones it is 760.
    const float height = 200.f + 80.f * static_cast<float>(rows.size());
    Dialog* d = ui::MakeForm(e, parent, "formExtras", {560, height}, "extras");
    auto* form = d->gameObject()->AddComponent<formExtras>();
    form->privacyReader = BuildPageReader(e, parent, "privacy");
    form->termsReader = BuildPageReader(e, parent, "terms");
    // The form exists only now that the height is known, so the actions are filled in here. Rows
    // are taken by reference so the change reaches the vector, and this must happen before Column
    // copies the actions into buttons.
    for (ButtonRow& r : rows) {
        const std::string op = r.operation;
        if (op == "Privacy") r.action = [form] { form->Privacy(); };
        if (op == "Terms") r.action = [form] { form->Terms(); };
        if (op == "Facebook") r.action = [form] { form->Facebook(); };
        if (op == "MoreGames") r.action = [form] { form->MoreGames(); };
        if (op == "Rate") r.action = [form] { form->Rate(); };
        if (op == "Credits") r.action = [form] { form->Credits(); };
        if (op == "Close") r.action = [d] { d->CloseDialog(); };
    }
    // Close was pushed last, so the last button is the escape. With four rows the column starts at
    // 100 and ends at -140.
    d->EscapeButton = Column(e, d->gameObject(), height / 2 - 160.f, rows).back();
    return d->gameObject();
}

// Gives the message form the same builder shape as the others, so that it can be registered beside
// them.
GameObject* BuildError(Engine& e, GameObject* parent) {
    return formError::Build(e, parent)->gameObject();
}

}  // namespace

void formQuitGame::QuitGame() {
    // Saving and flushing come before the quit request, so progress is handed over while the game
    // is still running.
    if (Main* m = Main::main()) {
        m->Save();
        m->Flush();
    }
    if (Platform* p = Platform::Get()) p->RequestQuit();
}

void formQuitGame::CloseQuitGame() {
    Dialogs::CloseDialog(gameObject());
}

// The reader is used only when the build names no page for this text.
void formExtras::Privacy() {
    OpenGamePage("privacy", privacyReader);
}

void formExtras::Terms() {
    OpenGamePage("terms", termsReader);
}

void formExtras::Facebook() {
    // The address is checked again, although the button is built only when there is one.
    if (Main* m = Main::main(); m && !m->Config.SocialUrl.empty()) OpenGameLink(m->Config.SocialUrl);
}

void formExtras::MoreGames() {
    RateControl::ShowMoreGames();
}

// Calls the controller's static method, not the rating form's, so the page opens directly and no
// prompt is shown.
void formExtras::Rate() {
    RateControl::RateNow();
}

void formExtras::Credits() {
    // Progress is saved and the form closed before the credits scene starts to load.
    if (Main* m = Main::main()) m->Save();
    Dialogs::CloseDialog(gameObject());
    LoadingScreen::LoadLevel("credits", true);
}

// Opens the options over this menu, which is not closed first.
void formMenu::Options() {
    if (Main* m = Main::main()) Dialogs::ShowDialog(m->formOptions, 0.f, ShowDialogEffect::Fade);
}

// The paths are lookup keys, so they must match what the callers ask for exactly; the extras are
// registered as "formExtrasComplete" although their dialog is named "formExtras".
void RegisterSmallFormTemplates() {
    Prefabs::Register("Prefabs/formQuitGame", BuildQuit);
    Prefabs::Register("Prefabs/formExtrasComplete", BuildExtras);
    interfaceOptions::RegisterTemplate();
    Prefabs::Register("Prefabs/formError", BuildError);
}

Dialog* BuildFormMenu(Engine& e, GameObject* parent, const std::vector<FormButton>& extra) {
    // Grows by one row for each extra button: 380 with none, 540 with two. The column then starts
    // at 10 or at 90.
    const float height = 380.f + 80.f * static_cast<float>(extra.size());
    Dialog* d = ui::MakeForm(e, parent, "formMenu", {520, height}, "menu_paused");
    auto* form = d->gameObject()->AddComponent<formMenu>();
    // Back to play first, in gold; the screen's own ways out; the options last.
    std::vector<ButtonRow> rows{{"Close", "menu_resume", [d] { d->CloseDialog(); }}};
    for (const FormButton& b : extra)
        rows.push_back({b.operation, b.term, b.action});
    rows.push_back({"Options", "options", [form] { form->Options(); }});
    const std::vector<Button*> buttons = Column(e, d->gameObject(), height / 2 - 180.f, rows);
    // Escape goes to the first row, so backing out resumes play.
    d->EscapeButton = buttons.front();
    return d;
}

}  // namespace mw
