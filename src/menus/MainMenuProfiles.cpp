// The profile forms of the main menu: the list, the delete confirmation, the new profile.
#include <algorithm>

#include "app/Dialog.h"
#include "app/Dialogs.h"
#include "app/Main.h"
#include "app/UiBuild.h"
#include "menus/MainMenu.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Label.h"
#include "platform/Localization.h"
#include "platform/Platform.h"
#include "platform/RichText.h"
#include "platform/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/UIRect.h"

namespace mw {

namespace {

// With no platform running, the term itself is returned, so a caller still has some text to show
// or to hand to FormatName.
std::string ProfilesText(const std::string& term) {
    Platform* p = Platform::Get();
    return p ? p->GetLocalization().Text(term) : term;
}

// Points into Main's own data, not at a copy: an edit through this pointer changes the live
// profiles at once. Null while there is no Main.
mw::SaveData* Save() {
    Main* m = Main::main();
    return m ? &m->SaveData : nullptr;
}

// Counts zero when there is no save, so the index checks below turn down every index in that case,
// just as they do for an empty list.
int ProfileCount() {
    const mw::SaveData* save = Save();
    return save ? static_cast<int>(save->playerList.size()) : 0;
}

// Looks at direct children only and returns the first match. The object is dereferenced without a
// test, so callers must pass a real one.
GameObject* FindChild(const GameObject* o, const std::string& name) {
    for (GameObject* c : o->Children())
        if (c->name == name) return c;
    return nullptr;
}

// Depends on the name "ButtonLabel" that BuildPlayersForm gives the label; renaming it there would
// leave the slots without text here.
Label* SlotLabel(const GameObject* slot) {
    GameObject* o = FindChild(slot, "ButtonLabel");
    return o ? o->GetComponent<Label>() : nullptr;
}

// Dark text for the gold slot, light text for the violet ones; ShowSelection swaps them together
// with the sprite.
const Color kInk = Color::Hex(0x2A1608);
const Color kCandle = Color::Hex(0xFFF2C4);

}  // namespace

// Returns a localization term naming the problem, or an empty string when the name can be used.
// NewPlayerOk translates the term and fills in the name.
std::string CheckNewPlayerName(const SaveData& save, const std::string& name) {
    // Names are kept exactly as typed: " Ana" and "ana" are other names than "Ana".
    if (name.empty()) return "playernameblank";
    if (save.TemPlayer(name)) return "alreadyexists";
    return "";
}

// --- The profile list ---

void MainMenu_Players::OnCreate() {
    instance = this;
}

// Clears the pointer only if it still refers to this form, so the end of an older form cannot drop
// a newer one.
void MainMenu_Players::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// The profiles may have changed while the form was hidden, so the slots are filled again each time
// it is enabled.
void MainMenu_Players::OnEnable() {
    UpdatePlayerList();
}

// Slots count from 1 while profiles count from 0: the profile at index 0 sits in "Player1". Null
// when the background or the slot does not exist.
GameObject* MainMenu_Players::Slot(int n) const {
    if (!Background) return nullptr;
    return FindChild(Background, "Player" + std::to_string(n));
}

// Fills slots from the front of the list, blanks the rest, then refreshes the highlight and the
// buttons. Anything that adds or removes profiles while the form shows must call this, or slots
// and list drift apart.
void MainMenu_Players::UpdatePlayerList() {
    mw::SaveData* save = Save();
    if (!save) return;
    // An empty list leaves the old selection standing; ShowSelection checks the count as well, so
    // no slot lights up for it.
    if (!save->playerList.empty()) SelectedIndex = save->ActivePlayerIndex;
    const mw::Player* active = save->ValidActivePlayerIndex()
                                   ? &save->playerList[static_cast<size_t>(save->ActivePlayerIndex)]
                                   : nullptr;
    int n = 1;
    for (size_t k = 0; k < save->playerList.size(); ++k) {
        GameObject* slot = Slot(n);
        // Profiles beyond the last slot stay in the list but are not shown.
        if (!slot) break;
        const std::string& name = save->playerList[k].SaveData.Name;
        if (Label* label = SlotLabel(slot)) {
            // Escaped so that markup characters in a name show as typed and do not format the
            // label.
            label->SetText(" " + RichText::Escape(name) + " ");
            label->gameObject()->SetActive(true);
        }
        // Matches by name, which CheckNewPlayerName keeps from repeating for new profiles. Were
        // two entries to share the active name, the later one would be selected.
        if (active && name == active->SaveData.Name) SelectedIndex = static_cast<int>(k);
        slot->GetComponent<Button>()->interactable = true;
        ++n;
    }
    // Carries on from where the first loop stopped: with two profiles, n starts at 3. These slots
    // lose their label and cannot be pressed, but stay visible as empty places.
    for (; n <= kMaxProfiles; ++n) {
        GameObject* slot = Slot(n);
        if (!slot) continue;
        if (Label* label = SlotLabel(slot)) label->gameObject()->SetActive(false);
        slot->GetComponent<Button>()->interactable = false;
    }
    // Comes after the loops because the highlight depends on the SelectedIndex they settle.
    ShowSelection();
    UpdateButtonStates();
}

void MainMenu_Players::ShowSelection() {
    // The slot that is on shows in gold; at most one is.
    for (int n = 1; n <= kMaxProfiles; ++n) {
        GameObject* slot = Slot(n);
        if (!slot) continue;
        // With SelectedIndex 0, slot 1 is on. The count test keeps a leftover index from lighting
        // an empty slot: with no profiles, even slot 1 stays violet.
        const bool on = n - 1 == SelectedIndex && n <= ProfileCount();
        slot->GetComponent<Image>()->sprite = on ? "button_gold" : "button_violet";
        if (Label* label = SlotLabel(slot)) label->color = on ? kInk : kCandle;
    }
}

// Deleting needs at least two profiles, so the last one cannot be removed from this form; a new
// one needs a free slot.
void MainMenu_Players::UpdateButtonStates() {
    const int count = ProfileCount();
    if (btNew) btNew->interactable = count < kMaxProfiles;
    if (btDelete) btDelete->interactable = count > 1;
}

// Moves the highlight only. The active profile in the save stays as it was until Ok, and an index
// outside the list is ignored.
void MainMenu_Players::SetSelectedIndex(int index) {
    if (index < 0 || index >= ProfileCount()) return;
    SelectedIndex = index;
    ShowSelection();
}

void MainMenu_Players::New() {
    if (MainMenu* menu = MainMenu::instance)
        Dialogs::ShowDialog(menu->formCreatePlayer, 0.f, ShowDialogEffect::Fade);
}

// Here the highlighted profile becomes the active one. The change is made in memory; this method
// does not save.
void MainMenu_Players::Ok() {
    if (mw::SaveData* save = Save()) save->ActivePlayerIndex = SelectedIndex;
    Dialogs::CloseDialog(gameObject());
}

// Only asks the question. The profile is removed in DeletePlayerOk, which reads SelectedIndex
// again, so the selection must not move while the confirmation is open.
void MainMenu_Players::Delete() {
    mw::SaveData* save = Save();
    if (!save || SelectedIndex < 0 || SelectedIndex >= ProfileCount()) return;
    if (deleteplayertext)
        deleteplayertext->SetText(
            FormatName(ProfilesText("areyousuredeleteplayer"),
                       save->playerList[static_cast<size_t>(SelectedIndex)].SaveData.Name));
    Dialogs::ShowDialog(dialogDeletePlayer, 0.f, ShowDialogEffect::Fade);
}

// --- The delete confirmation ---

void formDeletePlayer::DeletePlayerOk() {
    MainMenu_Players* list = MainMenu_Players::instance;
    mw::SaveData* save = Save();
    // Checked again here because the list belongs to another form; erasing at an index outside the
    // vector would be undefined behaviour.
    if (list && save && list->SelectedIndex >= 0 && list->SelectedIndex < ProfileCount()) {
        // Not saved here: the next save takes the deletion to the file.
        save->playerList.erase(save->playerList.begin() + list->SelectedIndex);
        // The last remaining profile becomes active: deleting index 0 of three leaves two, so the
        // active index is 1. This must precede UpdatePlayerList, which takes its selection from
        // it.
        save->ActivePlayerIndex = static_cast<int>(save->playerList.size()) - 1;
        list->UpdatePlayerList();
    }
    Dialogs::CloseDialog(gameObject());
}

void formDeletePlayer::DeletePlayerCancel() {
    Dialogs::CloseDialog(gameObject());
}

// --- The new profile ---

void interfaceCreatePlayer::OnEnable() {
    // The very first profile cannot be skipped.
    if (btCancel) btCancel->interactable = ProfileCount() > 0;
    if (edName) {
        // The form object is reused, so the name typed last time is cleared on each opening.
        edName->SetText("");
        ShowKeyboard();
    }
    // Starts a countdown in Update that focuses the field a second time, after the first attempt
    // just above.
    refocusIn_ = kRefocusSeconds;
}

void interfaceCreatePlayer::ShowKeyboard() {
    if (edName) edName->ActivateInputField();
}

void interfaceCreatePlayer::Update(float dt) {
    // Fires once: the step that takes the timer below zero focuses the field, and from then on
    // this test fails until OnEnable sets the timer again.
    if (refocusIn_ >= 0.f) {
        refocusIn_ -= dt;
        if (refocusIn_ < 0.f) ShowKeyboard();
    }
    // Up out of the on-screen keyboard's way while it shows, back down when it goes.
    Platform* p = Platform::Get();
    const bool keyboard = p && p->ScreenKeyboardShown();
    // Acts only when the keyboard's state changes; otherwise a new tween would start on every
    // frame.
    if (keyboard == PosicaoMobile) return;
    PosicaoMobile = keyboard;
    UIRect* rect = gameObject()->GetComponent<UIRect>();
    const float to = keyboard ? static_cast<float>(PosYMobile) : 0.f;
    // The tween reads and writes the height through the captured rect, and is filed under this
    // object's id.
    engine().Tweens().To(
        gameObject()->Id(), [rect] { return rect->anchoredPosition.y; },
        [rect](float y) { rect->anchoredPosition.y = y; }, to, kRaiseSeconds);
}

void interfaceCreatePlayer::NewPlayerOk() {
    Main* m = Main::main();
    MainMenu* menu = MainMenu::instance;
    if (!m || !edName) return;
    const std::string name = edName->text();
    const std::string problem = CheckNewPlayerName(m->SaveData, name);
    // On a bad name the form stays open with the typed text intact, so the player can correct it.
    if (!problem.empty()) {
        if (menu) menu->ShowError(FormatName(ProfilesText(problem), name));
        return;
    }
    m->SaveData.playerList.emplace_back(name);
    // The new profile was appended, so it is the last: going from two profiles to three makes
    // index 2 active.
    m->SaveData.ActivePlayerIndex = static_cast<int>(m->SaveData.playerList.size()) - 1;
    // The list it may have come from goes at once, under this form's own close.
    if (menu && menu->formPlayers) {
        auto& modals = Dialogs::Modals;
        // Taken off the modal stack by hand because the list is switched off directly, without
        // CloseDialog; otherwise the stack would still hold a hidden form.
        modals.erase(std::remove(modals.begin(), modals.end(), menu->formPlayers), modals.end());
        menu->formPlayers->gameObject()->SetActive(false);
    }
    edName->DeactivateInputField();
    Dialogs::CloseDialog(gameObject());
    // Saved right away, after the list and the active index agree, so the new profile does not
    // wait for a later save.
    m->Save();
}

void interfaceCreatePlayer::CloseNewPlayer() {
    if (edName) edName->DeactivateInputField();
    Dialogs::CloseDialog(gameObject());
}

// --- Building ---

namespace {

// Fixes the height at 68 and turns the primary flag into gold or violet, so the three forms'
// buttons match.
Button* Small(Engine& e, GameObject* parent, const char* operation, const char* term, bool primary, Vec2 at,
              float width, std::function<void()> action) {
    return ui::MakeButton(e, parent, operation, term, primary ? "button_gold" : "button_violet", at,
                          {width, 68}, std::move(action));
}

}  // namespace

// Must run before BuildDeletePlayerForm, which finds this list through its instance to hand over
// the confirmation dialog and its text.
Dialog* BuildPlayersForm(Engine& e, GameObject* canvas) {
    Dialog* d = ui::MakeForm(e, canvas, "formPlayers", {620, 660}, "players_title");
    GameObject* root = d->gameObject();
    auto* list = root->AddComponent<MainMenu_Players>();
    list->Background = ui::MakeRect(e, root, "Background", {0, 10}, {520, 380});
    for (int n = 1; n <= kMaxProfiles; ++n) {
        // A fresh constant for each pass, so every button's action keeps its own index.
        const int index = n - 1;
        // Slots step down by 76 from 160: the first is at 160, the second at 84. At 64 high, that
        // leaves a gap of 12.
        Button* slot = ui::MakeButton(e, list->Background, "SetSelectedIndex", "", "button_violet",
                                      {0, 160.f - 76.f * static_cast<float>(index)}, {500, 64},
                                      [list, index] { list->SetSelectedIndex(index); });
        // Replaces the operation name given to MakeButton, because Slot looks the buttons up as
        // "Player1", "Player2" and so on.
        slot->gameObject()->name = "Player" + std::to_string(n);
        Label* label =
            ui::MakeLabel(e, slot->gameObject(), "ButtonLabel", "", {0, 2}, {476, 52}, 24, kCandle);
        // Lets a press on the text reach the button beneath it.
        label->raycastTarget = false;
    }
    list->btNew = Small(e, root, "New", "player_new", false, {-200, -250}, 180, [list] { list->New(); });
    list->btDelete =
        Small(e, root, "Delete", "player_delete", false, {0, -250}, 180, [list] { list->Delete(); });
    list->btOk = Small(e, root, "Ok", "players_ok", true, {200, -250}, 180, [list] { list->Ok(); });
    d->OkButton = list->btOk;
    // Both dialog roles go to Ok, so leaving by the escape button also applies the highlighted
    // profile.
    d->EscapeButton = list->btOk;
    return d;
}

Dialog* BuildDeletePlayerForm(Engine& e, GameObject* canvas) {
    Dialog* d = ui::MakeForm(e, canvas, "formDeletePlayer", {600, 380}, "deleteplayer_title");
    GameObject* root = d->gameObject();
    auto* form = root->AddComponent<formDeletePlayer>();
    Label* text = ui::MakeLabel(e, root, "deleteplayertext", "", {0, 10}, {520, 110}, 26);
    text->wordWrap = true;
    Button* ok = Small(e, root, "DeletePlayerOk", "deleteplayer_yes", true, {-140, -120}, 250,
                       [form] { form->DeletePlayerOk(); });
    Button* cancel = Small(e, root, "DeletePlayerCancel", "deleteplayer_no", false, {140, -120}, 250,
                           [form] { form->DeletePlayerCancel(); });
    d->OkButton = ok;
    // Escape answers no, so backing out keeps the profile.
    d->EscapeButton = cancel;
    // The list owns the question's wording, so it needs both pointers; without a list they are
    // simply not linked.
    if (MainMenu_Players* list = MainMenu_Players::instance) {
        list->dialogDeletePlayer = d;
        list->deleteplayertext = text;
    }
    return d;
}

Dialog* BuildCreatePlayerForm(Engine& e, GameObject* canvas) {
    Dialog* d = ui::MakeForm(e, canvas, "interfaceCreatePlayer", {600, 400}, "createplayer_title");
    GameObject* root = d->gameObject();
    auto* form = root->AddComponent<interfaceCreatePlayer>();

    Image* field = ui::MakeImage(e, root, "edName", "", {0, 10}, {520, 72}, Color::Hex(0x0D1030));
    // The image is the area that takes the press for the input field on the same object.
    field->raycastTarget = true;
    auto* input = field->gameObject()->AddComponent<TextInput>();
    input->characterLimit = interfaceCreatePlayer::kNameLimit;
    input->textComponent = ui::MakeLabel(e, field->gameObject(), "Text", "", {0, 0}, {490, 60}, 28, kCandle);
    input->textComponent->alignment = TextAlign::Left;
    input->placeholder = ui::MakeLabel(e, field->gameObject(), "Placeholder", "createplayer_hint", {6, 0},
                                       {478, 60}, 26, Color::Hex(0x7B80A6));
    input->placeholder->alignment = TextAlign::Left;
    form->edName = input;

    Button* ok =
        Small(e, root, "NewPlayerOk", "players_ok", true, {-140, -120}, 250, [form] { form->NewPlayerOk(); });
    // Kept on the form because OnEnable disables it while there are no profiles.
    form->btCancel = Small(e, root, "CloseNewPlayer", "createplayer_cancel", false, {140, -120}, 250,
                           [form] { form->CloseNewPlayer(); });
    d->OkButton = ok;
    d->EscapeButton = form->btCancel;
    return d;
}

}  // namespace mw
