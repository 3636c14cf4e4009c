// The options form and its language panel, built in code.
#include "menus/interfaceOptions.h"

#include <array>

#include "app/Dialog.h"
#include "app/Dialogs.h"
#include "app/GameUtils.h"
#include "app/Main.h"
#include "app/Prefabs.h"
#include "app/UiBuild.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Label.h"
#include "platform/Platform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIRect.h"
#include "ui/Motion.h"

namespace mw {

namespace {

// Builds the options form in code and keeps it in step with the settings. BuildOptions makes the
// controls and wires each one to a method of interfaceOptions, which passes the value straight on
// to Main, the player's profile or Motion. OnEnable fills the controls from the current state and
// then takes the backup that Cancel restores, so Ok only has to save. The language panel belongs
// to the same form: a flag's Press switches the language, ticks the right flag and has the form
// redraw its language button.
struct FlagRow {
    mw::GameLanguage language;
    const char* flag;
};
// The panel's order: one flag per language of the build.
constexpr std::array<FlagRow, 11> kFlags = {{
    {GameLanguage::English, "Usa"},
    {GameLanguage::French, "France"},
    {GameLanguage::German, "Germany"},
    {GameLanguage::Portuguese, "Brazil"},
    {GameLanguage::Spanish, "Spain"},
    {GameLanguage::Italian, "Italy"},
    {GameLanguage::Dutch, "Netherlands"},
    {GameLanguage::Polish, "Poland"},
    {GameLanguage::Czech, "Czech-Republic"},
    {GameLanguage::Russian, "Russia"},
    {GameLanguage::Japanese, "Japan"},
}};

void PlayOptionsSound(const char* name) {
    if (Platform* p = Platform::Get()) p->GetAudio().Play(name, 1.f, 1.f, 0.f);
}

const Color kCream = Color::Hex(0xFFF2C4);

// A track the pointer sets by pressing or dragging, with a gold fill and a round handle.
Slider* MakeSlider(Engine& e, GameObject* parent, const std::string& name, Vec2 center, Vec2 size) {
    GameObject* o = ui::MakeRect(e, parent, name, center, size);
    auto* track = o->AddComponent<Image>("slider_track");
    // Only the track takes the pointer; fill and handle refuse it, so a press on either still
    // reaches the slider.
    track->raycastTarget = true;
    auto* slider = o->AddComponent<Slider>();
    GameObject* fill = ui::MakeRect(e, o, "Fill", {}, {});
    fill->AddComponent<Image>("slider_fill")->raycastTarget = false;
    slider->fillRect = fill->GetComponent<UIRect>();
    slider->fillRect->sizeDelta = {};
    // The handle is a square 12 units larger than the track is high: 40 by 40 on a track of 28.
    GameObject* handle = ui::MakeRect(e, o, "Handle", {}, {size.y + 12, size.y + 12});
    handle->AddComponent<Image>("slider_handle")->raycastTarget = false;
    slider->handleRect = handle->GetComponent<UIRect>();
    return slider;
}

// A box with a gold check while on.
Toggle* MakeSwitch(Engine& e, GameObject* parent, const std::string& name, Vec2 center) {
    GameObject* o = ui::MakeRect(e, parent, name, center, {56, 56});
    o->AddComponent<Image>("check_box")->raycastTarget = true;
    auto* toggle = o->AddComponent<Toggle>();
    Image* mark = ui::MakeImage(e, o, "Checkmark", "check_mark", {}, {56, 56});
    toggle->checkmark = mark;
    return toggle;
}

Label* RowLabel(Engine& e, GameObject* parent, const std::string& name, const std::string& term, Vec2 center,
                Vec2 size) {
    Label* l = ui::MakeLabel(e, parent, name, term, center, size, 24, kCream);
    l->alignment = TextAlign::Left;
    l->raycastTarget = false;
    return l;
}

// Makes the whole form under `parent` and returns its root. Controls are created first, because
// the listeners and the form's pointers refer to them.
GameObject* BuildOptions(Engine& e, GameObject* parent) {
    Dialog* d = ui::MakeForm(e, parent, "formOptions", {700, 640}, "options");
    GameObject* root = d->gameObject();
    auto* form = root->AddComponent<interfaceOptions>();

    // Labels on the left, controls on the right.
    constexpr float kLabelX = -100.f, kLabelW = 440.f;
    // Centre -185 with width 270 puts the label's left edge at -320, the same edge the switch
    // labels get from -100 and 440. The slider spans 0 to 300, leaving a gap of 50 after the
    // label.
    RowLabel(e, root, "labelMusic", "options_music", {-185, 160}, {270, 44});
    form->MusicVolume = MakeSlider(e, root, "MusicVolume", {150, 160}, {300, 28});
    RowLabel(e, root, "labelSfx", "options_sfx", {-185, 100}, {270, 44});
    form->SFXVolume = MakeSlider(e, root, "SFXVolume", {150, 100}, {300, 28});
    // One switch of the form; `slot` is a pointer to member, so the loop below can store each new
    // toggle in its own field.
    struct SwitchRow {
        const char* field;
        const char* label;
        const char* term;
        Toggle* interfaceOptions::*slot;
    };
    const SwitchRow switches[] = {
        {"cbFullScreen", "labelFullScreen", "options_fullscreen", &interfaceOptions::cbFullScreen},
        {"cbShowHelp", "labelShowHelp", "options_help", &interfaceOptions::cbShowHelp},
        {"cbShowHint", "labelShowHint", "options_hint", &interfaceOptions::cbShowHint},
        {"cbReducedMotion", "labelReducedMotion", "options_reducedmotion",
         &interfaceOptions::cbReducedMotion},
    };
    // Rows go down by 62 from here: 35, -27, -89, -151. The last box ends at -179, above the
    // buttons, whose top is at -216; a fifth row would run into them.
    float y = 35.f;
    for (const SwitchRow& s : switches) {
        RowLabel(e, root, s.label, s.term, {kLabelX, y}, {kLabelW, 44});
        form->*s.slot = MakeSwitch(e, root, s.field, {230, y});
        y -= 62.f;
    }
    // The listeners apply a change the moment it is made. They hold the form by raw pointer, and
    // the controls sit below the form's own object.
    form->MusicVolume->AddListener([form](float v) { form->SetMusicVolume(v); });
    form->SFXVolume->AddListener([form](float v) { form->SetSFXVolume(v); });
    form->cbFullScreen->AddListener([form](bool v) { form->FullScreen(v); });
    form->cbShowHelp->AddListener([form](bool v) { form->ShowHelp(v); });
    form->cbShowHint->AddListener([form](bool v) { form->ShowHint(v); });
    form->cbReducedMotion->AddListener([form](bool v) { form->ReducedMotion(v); });

    Button* ok = ui::MakeButton(e, root, "Ok", "options_ok", "button_gold", {-215, -250}, {190, 68},
                                [form] { form->Ok(); });
    Button* cancel = ui::MakeButton(e, root, "Cancel", "options_cancel", "button_violet", {215, -250},
                                    {190, 68}, [form] { form->Cancel(); });
    // The button has no text of its own; the flag image made below as its child stands there
    // instead. UpdateFlagSprite relies on that parentage to hide the button.
    Button* language = ui::MakeButton(e, root, "Language", "", "button_violet", {0, -250}, {190, 68},
                                      [form] { form->Language(); });
    // The rects are kept so that UpdateFlagSprite can move the two buttons when there is no
    // language button between them.
    form->btOk = ok->gameObject()->GetComponent<UIRect>();
    form->btCancel = cancel->gameObject()->GetComponent<UIRect>();
    form->btFlag = ui::MakeImage(e, language->gameObject(), "btFlag", "", {0, 0}, {96, 56});
    form->btFlag->preserveAspect = true;
    d->OkButton = ok;
    d->EscapeButton = cancel;

    // The language panel, over the rest of the form while open.
    GameObject* panel = ui::MakeRect(e, root, "LanguagePanel", {0, 0}, {660, 480});
    panel->AddComponent<Image>("panel_form")->raycastTarget = true;
    Label* title = ui::MakeLabel(e, panel, "labelLanguage", "options_language", {0, 190}, {560, 56}, 34,
                                 Color::Hex(0xF2C14E));
    title->raycastTarget = false;
    for (std::size_t i = 0; i < kFlags.size(); ++i) {
        const FlagRow& row = kFlags[i];
        // The same names later decide in getFlagSprite which flags the language button may show.
        form->SpriteFlags.push_back(row.flag);
        // Four flags to a row, filled from the left; the integer division picks the row. Flag 5
        // (Italy) has column 1 and row 1, so it stands at -75, 0; the last, flag 10, stands at 75,
        // -100.
        const float x = -225.f + 150.f * static_cast<float>(i % 4);
        const float yy = 100.f - 100.f * static_cast<float>(i / 4);
        GameObject* holder = ui::MakeRect(e, panel, std::string("Flag") + row.flag, {x, yy}, {130, 88});
        Image* mark = ui::MakeImage(e, holder, "Checkmark", "flag_chosen", {}, {130, 88});
        holder->AddComponent<Toggle>()->checkmark = mark;
        holder->GetComponent<Toggle>()->interactable = false;  // the button chooses, the toggle shows it
        auto* choice = holder->AddComponent<GameLanguageToggle>();
        choice->GameLanguage = row.language;
        ui::MakeButton(e, holder, row.flag, "", row.flag, {}, {110, 74}, [choice] { choice->Press(); });
    }
    ui::MakeButton(e, panel, "LanguageClose", "close", "button_violet", {0, -185}, {220, 64},
                   [form] { form->LanguageClose(); });
    // The panel starts closed. Opening it enables the flags, and each then brings itself up to
    // date in its OnEnable.
    panel->SetActive(false);
    form->LanguagePanel = panel;
    return root;
}

// Can be null, so each caller checks the result before using it.
Main* OptionsController() {
    return Main::main();
}

}  // namespace

void interfaceOptions::RegisterTemplate() {
    Prefabs::Register("Prefabs/formOptions", BuildOptions);
}

// Runs at each opening, so the controls show the settings as they are now and not as they were
// when the form was built.
void interfaceOptions::OnEnable() {
    Main* m = OptionsController();
    if (!m) return;
    if (const PlayerSaveData* p = m->PlayerData()) {
        if (cbShowHelp) cbShowHelp->SetIsOn(p->ShowHelp, false);
        if (cbShowHint) cbShowHint->SetIsOn(p->ShowHint, false);
    }
    // Without a profile the two switches change nothing, so they are not offered.
    for (Toggle* t : {cbShowHelp, cbShowHint})
        if (t) t->interactable = m->PlayerData() != nullptr;
    if (SFXVolume) SFXVolume->SetValue(m->SaveData.SfxVolume, false);
    if (MusicVolume) MusicVolume->SetValue(m->SaveData.MusicVolume, false);
    if (cbFullScreen) cbFullScreen->SetIsOn(m->SaveData.FullScreen, false);
    if (cbReducedMotion) cbReducedMotion->SetIsOn(Motion::Reduced(), false);
    // A form that was closed with its language panel open comes back without it.
    if (LanguagePanel) LanguagePanel->SetActive(false);
    UpdateFlagSprite();
    // The snapshot for Cancel has to be taken here, before the player can move a control: volumes
    // and screen mode change the live data at once.
    m->SaveData.Backup();
}

// Writes to the live profile at once; without a profile the call does nothing.
void interfaceOptions::ShowHelp(bool v) {
    if (Main* m = OptionsController(); m && m->PlayerData()) m->PlayerData()->ShowHelp = v;
}

void interfaceOptions::ShowHint(bool v) {
    if (Main* m = OptionsController(); m && m->PlayerData()) m->PlayerData()->ShowHint = v;
}

void interfaceOptions::FullScreen(bool v) {
    if (Main* m = OptionsController()) m->SetFullScreen(v);
}

// Goes to Motion directly, so it works without Main too.
void interfaceOptions::ReducedMotion(bool v) {
    Motion::SetReduced(v);
}

void interfaceOptions::SetSFXVolume(float v) {
    if (Main* m = OptionsController()) m->SetSFXVolume(v);
}

void interfaceOptions::SetMusicVolume(float v) {
    if (Main* m = OptionsController()) m->SetMusicVolume(v);
}

// Nothing is read from the controls here, as their listeners have already applied each change.
// What is left is to save and close.
void interfaceOptions::Ok() {
    if (Main* m = OptionsController()) m->Save();
    Dialogs::CloseDialog(gameObject());
}

// Restores the snapshot from OnEnable. The hooks give Restore the setters of Main, so the old
// volumes and screen mode can be put into effect and not just written back to the data. Without
// Main the form just closes.
void interfaceOptions::Cancel() {
    if (Main* m = OptionsController()) {
        SaveHooks hooks;
        hooks.SetFullScreen = [m](bool f) { m->SetFullScreen(f); };
        hooks.SetMusicVolume = [m](float v) { m->SetMusicVolume(v); };
        hooks.SetSFXVolume = [m](float v) { m->SetSFXVolume(v); };
        m->SaveData.Restore(hooks);
    }
    Dialogs::CloseDialog(gameObject());
}

// Opens the panel by growing it from nothing to full size in half a second. Its background image
// is off while it grows and comes back once the tween completes.
void interfaceOptions::Language() {
    if (!LanguagePanel) return;
    Image* back = LanguagePanel->GetComponent<Image>();
    if (back) back->SetEnabled(false);
    LanguagePanel->localScale = {0, 0, 1};
    LanguagePanel->SetActive(true);
    // A closing tween may still be running; left alive, it would shrink the panel and deactivate
    // it on completion.
    engine().Tweens().Kill(LanguagePanel);
    engine().Tweens().Scale(LanguagePanel, {1, 1, 1}, 0.5f).SetEase(Ease::OutBack).OnComplete([back] {
        if (back) back->SetEnabled(true);
    });
    PlayOptionsSound("sfx_menu_in");
}

// Shrinks the panel and deactivates it only when the tween completes, as an inactive panel would
// vanish at once. The language needs no confirming here: Press has already applied it.
void interfaceOptions::LanguageClose() {
    if (!LanguagePanel) return;
    GameObject* panel = LanguagePanel;
    // Stops an opening tween still under way, whose completion would switch the background back on
    // during the shrinking.
    engine().Tweens().Kill(panel);
    engine().Tweens().Scale(panel, {0, 0, 1}, 0.5f).SetEase(Ease::InSine).OnComplete([panel] {
        panel->SetActive(false);
    });
    if (Image* back = panel->GetComponent<Image>()) back->SetEnabled(false);
    PlayOptionsSound("sfx_menu_out");
}

// Shows the current language's flag, or hides the language button when the configuration fixes a
// language instead of AutoDetect. Without Main the button stays.
void interfaceOptions::UpdateFlagSprite() {
    Main* m = OptionsController();
    const bool choosable = !m || m->Config.GameLanguage == GameLanguage::AutoDetect;
    if (btFlag && btFlag->gameObject()->Parent()) btFlag->gameObject()->Parent()->SetActive(choosable);
    if (!choosable) {
        // At 105 either side of the middle, the two buttons of width 190 cover -200 to -10 and 10
        // to 200, a gap of 20 where the language button was.
        if (btOk) btOk->anchoredPosition.x = -kCentredButtonX;
        if (btCancel) btCancel->anchoredPosition.x = kCentredButtonX;
    }
    if (btFlag) btFlag->sprite = getFlagSprite(GameUtils::AsFlagSprite(m ? m->SaveData.GameLanguage : ""));
}

std::string interfaceOptions::getFlagSprite(const std::string& name) const {
    for (const std::string& flag : SpriteFlags)
        if (flag == name) return flag;
    return {};
}

// Finds the toggle on the same object, so the holder must get its Toggle before this component, as
// BuildOptions does. The type is written mw::Toggle because the member of that name hides it.
void GameLanguageToggle::OnCreate() {
    Toggle = gameObject()->GetComponent<mw::Toggle>();
}

// Offers the flag only if the localization has its language, and ticks it if it is also the saved
// one.
void GameLanguageToggle::OnEnable() {
    Platform* p = Platform::Get();
    Main* m = OptionsController();
    // Inside this class GameLanguage is the flag's own field, not the enum type.
    const std::string name = GameUtils::AsLanguageName(GameLanguage);
    const bool offered = p && p->GetLocalization().HasLanguage(name);
    // Hidden through its button, so the holder stays active and hears the next opening.
    for (GameObject* child : gameObject()->Children())
        child->SetActive(offered);
    if (Toggle)
        Toggle->SetIsOn(offered && m && GameUtils::AsGameLanguage(m->SaveData.GameLanguage) == GameLanguage,
                        false);
}

// Switches the language first and goes on only if that succeeds; on failure the saved name and the
// ticks stay as they were.
void GameLanguageToggle::Press() {
    Platform* p = Platform::Get();
    Main* m = OptionsController();
    const std::string name = GameUtils::AsLanguageName(GameLanguage);
    if (!p || !m || !p->GetLocalization().SetCurrentLanguage(name)) return;
    m->SaveData.GameLanguage = name;
    // Every flag shows the new choice at once.
    if (GameObject* panel = gameObject()->Parent())
        for (GameObject* sibling : panel->Children())
            if (auto* other = sibling->GetComponent<GameLanguageToggle>(); other && other->Toggle)
                other->Toggle->SetIsOn(other == this, false);
    // The form is reached through Main, since a flag holds no pointer to it; its language button
    // then takes the new flag.
    if (m->formOptions)
        if (auto* form = m->formOptions->gameObject()->GetComponent<interfaceOptions>())
            form->UpdateFlagSprite();
}

}  // namespace mw
