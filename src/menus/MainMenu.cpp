// The main menu scene and its controller.
#include "menus/MainMenu.h"

#include "app/Dialog.h"
#include "app/Dialogs.h"
#include "app/LoadingScreen.h"
#include "app/Main.h"
#include "app/ReturnEscapeEvent.h"
#include "app/UiBuild.h"
#include "menus/formError.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Label.h"
#include "platform/Localization.h"
#include "platform/Platform.h"
#include "platform/RichText.h"
#include "platform/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"

namespace mw {

namespace {

// Without a Platform the term itself is returned, so a label still shows something.
std::string MenuText(const std::string& term) {
    Platform* p = Platform::Get();
    return p ? p->GetLocalization().Text(term) : term;
}

// A form that was not built is passed over silently, so the menu's handlers need no null checks of
// their own.
void ShowForm(Dialog* form) {
    if (form) Dialogs::ShowDialog(form, 0.f, ShowDialogEffect::Fade);
}

}  // namespace

// The name is escaped before it goes in, so markup typed by a player shows as text and the
// format's own markup still works. Only the first "{0}" is replaced: "Hi {0}!" with Ann gives "Hi
// Ann!". A format without the placeholder comes back without the name.
std::string FormatName(const std::string& format, const std::string& name) {
    const std::string shown = RichText::Escape(name);
    std::string out = format;
    const size_t at = out.find("{0}");
    if (at != std::string::npos) out.replace(at, 3, shown);
    return out;
}

// Called by BuildMainMenuScene once the fields are assigned, and it puts the pieces where the
// entrance in Start expects them.
void MainMenu::Setup() {
    instance = this;
    Main* m = Main::main();
    if (BuildVersion) {
        BuildVersion->SetText("<color=white>Version</color> " + Main::Version() +
                              " <color=white>- Build</color> " + Main::VersionDate());
        // Only builds with cheats enabled show the version line; without a Main it is hidden too.
        BuildVersion->gameObject()->SetActive(m && m->IsCheatEnabled());
    }
    // The bar waits below the screen and slides in with the entrance.
    if (BottomBar) BottomBar->GetComponent<UIRect>()->anchoredPosition.y = kBottomBarHeight - 200.f;
    if (m) m->FadeOutBlack({});
}

// Settles which profile is active, then plays the entrance. Each animated piece is set to its
// hidden state at once and its tween waits kEntranceDelay; without that first step the piece would
// be visible during the wait and then jump.
void MainMenu::Start() {
    LoadingScreen::LasttLevelLoaded = "mainmenu";
    Main* m = Main::main();
    if (m) {
        mw::SaveData& save = m->SaveData;
        // This placeholder name counts as no name, so clearing it sends the player through the
        // check below.
        if (mw::Player* p = m->Player(); p && p->SaveData.Name == "Player(Editor)") p->SaveData.Name.clear();
        const mw::Player* active = m->Player();
        if (!active || active->SaveData.Name.empty()) {
            // With profiles on the device the first one becomes active; the form for a new player
            // opens only when the list is empty.
            if (!save.playerList.empty())
                save.ActivePlayerIndex = 0;
            else
                Dialogs::ShowDialog(formCreatePlayer, 2.f, ShowDialogEffect::Fade);
        }
    }
    TweenManager& tweens = engine().Tweens();
    if (btExtras) {
        GameObject* extras = btExtras->gameObject();
        CanvasGroup* group = extras->GetComponent<CanvasGroup>();
        // An existing group is reused, so the button never carries two of them.
        if (!group) group = extras->AddComponent<CanvasGroup>();
        group->alpha = 0.f;
        tweens
            .To(
                extras->Id(), [group] { return group->alpha; }, [group](float a) { group->alpha = a; }, 1.f,
                1.f)
            .SetDelay(kEntranceDelay)
            .SetEase(Ease::OutSine);
    }
    if (edWelcomeBack) {
        edWelcomeBack->color = Color{0, 0, 0, 0};
        // Ends at 0.4, the same alpha the band is built with in BuildMainMenuScene; change both
        // together.
        tweens.Fade(edWelcomeBack->gameObject(), 0.4f, 0.2f).SetDelay(kEntranceDelay);
    }
    if (edWelcome) {
        edWelcome->gameObject()->localScale = {0, 0, 1};
        // OutBack overshoots full size a little before settling, which gives the greeting its pop.
        tweens.Scale(edWelcome->gameObject(), 1.f, 0.2f).SetDelay(kEntranceDelay).SetEase(Ease::OutBack);
    }
    // Setup left the bar at 75 - 200 = -125, so it rises 200 units in one second and stands at
    // kBottomBarHeight 2.5 seconds after the start.
    if (BottomBar) {
        UIRect* bar = BottomBar->GetComponent<UIRect>();
        tweens
            .To(
                BottomBar->Id(), [bar] { return bar->anchoredPosition.y; },
                [bar](float y) { bar->anchoredPosition.y = y; }, kBottomBarHeight, 1.f)
            .SetDelay(kEntranceDelay)
            .SetEase(Ease::OutSine);
    }
    if (Platform* p = Platform::Get()) p->GetAudio().Play("sfx_menu_in", 1.f, 1.f, kEntranceDelay);
    // The block is only ever raised: a remaining 0.5 becomes 2, while a longer one set elsewhere
    // stays as it is.
    if (m && m->BlockedUITickCount < kEntranceBlock) m->SetBlockedUITickCount(kEntranceBlock);
    if (btLevelEditor) btLevelEditor->gameObject()->SetActive(m && m->Config.LevelEditor);
    const bool mobile = m && m->IsMobile();
    // Quit and MoreGames are built at the same spot in the bar, so exactly one of them may be
    // active. Without a Main the device counts as not mobile and Quit is shown.
    if (btQuit) btQuit->gameObject()->SetActive(!mobile);
    if (btMoreGames) btMoreGames->gameObject()->SetActive(mobile);
}

// The profile is read afresh on each call and nothing is cached, so the result follows a change of
// player or language.
std::string MainMenu::Greeting() const {
    Main* m = Main::main();
    const mw::Player* p = m ? m->Player() : nullptr;
    return p ? FormatName(MenuText("welcome"), p->SaveData.Name) : MenuText("player");
}

// Polling spares the profile forms from having to notify the menu when the active player changes.
// The comparison keeps SetText from running on every step when the text is the same.
void MainMenu::FixedUpdate(float) {
    if (edWelcome) {
        const std::string text = Greeting();
        if (text != edWelcome->Text()) edWelcome->SetText(text);
    }
}

void MainMenu::OnDestroy() {
    // A menu built later may already have taken instance in Setup, and its pointer must survive
    // this one's end.
    if (instance == this) instance = nullptr;
}

// The save comes before the scene change, so profile changes made on the menu are written before
// it is left.
void MainMenu::Play() {
    if (Main* m = Main::main()) m->Save();
    LoadingScreen::LoadLevel("school", true);
}

void MainMenu::LevelEditor() {
    if (Main* m = Main::main()) m->Save();
    LoadingScreen::LoadLevel("editor", true);
}

// The options, extras and quit forms belong to Main and not to this scene, so without a Main these
// buttons do nothing.
void MainMenu::Options() {
    if (Main* m = Main::main()) ShowForm(m->formOptions);
}

void MainMenu::Extras() {
    if (Main* m = Main::main()) ShowForm(m->formExtras);
}

void MainMenu::Quit() {
    if (Main* m = Main::main()) ShowForm(m->formQuitGame);
}

void MainMenu::ChangePlayer() {
    // Unlike the forms above, this one is built with the menu scene and held by the menu itself.
    ShowForm(formPlayers);
}

void MainMenu::MoreGames() {
    // The maker's other games: the cross-promotion screen until the store page opener is in.
    if (Main* m = Main::main()) m->Save();
    LoadingScreen::LoadLevel("crosspromotion", true);
}

// The controller's message form, shared with every screen.
void MainMenu::ShowError(const std::string& text) {
    // With no shared form present the message is dropped without a trace, so callers cannot count
    // on the player having seen it.
    if (mw::formError* shared = mw::formError::instance) shared->Show(text);
}

void MainMenu::CloseError() {
    if (mw::formError* shared = mw::formError::instance) shared->CloseError();
}

// Returns nullptr when there is no shared form; check before use.
Label* MainMenu::ErrorMessage() const {
    return mw::formError::instance ? mw::formError::instance->message : nullptr;
}

namespace {

// operation becomes the button's object name and term its label. The buttons are 72 high and the
// column sets them 90 apart, which leaves 18 between them; a taller button needs wider steps.
Button* WideButton(Engine& e, GameObject* parent, const char* operation, const char* term, bool primary,
                   Vec2 at, std::function<void()> action) {
    return ui::MakeButton(e, parent, operation, term, primary ? "button_gold" : "button_violet", at,
                          {320, 72}, std::move(action));
}

}  // namespace

// These builders are not declared in MainMenu.h, so a change to one of their signatures has to be
// repeated here.
Dialog* BuildPlayersForm(Engine& e, GameObject* canvas);
Dialog* BuildDeletePlayerForm(Engine& e, GameObject* canvas);
Dialog* BuildCreatePlayerForm(Engine& e, GameObject* canvas);

// Creates the pieces, hands them to the MainMenu component, and calls Setup last. The handlers
// capture the raw menu pointer, which works because the menu sits under the same canvas as the
// buttons.
void BuildMainMenuScene(Engine& e) {
    // The night fills any window; the menu itself stays in the middle.
    e.SetCanvasFit(CanvasFit::Expand);
    GameObject* canvas = ui::MakeCanvas(e, "MainMenuCanvas", 0);
    Image* bg = ui::MakeImage(e, canvas, "Background", "menu_bg", {}, {1024, 768});
    bg->gameObject()->GetComponent<UIRect>()->Stretch();
    bg->coverAspect = true;

    // The greeting on its dark band at the top.
    // Room for the widest sixteen-letter name after the longest greeting.
    Image* back = ui::MakeImage(e, canvas, "edWelcomeBack", "", {0, 318}, {920, 78}, Color{0, 0, 0, 0.4f});
    Label* welcome = ui::MakeLabel(e, canvas, "edWelcome", "", {0, 318}, {880, 64}, 30, Color::Hex(0xFFF2C4));

    GameObject* column = ui::MakeRect(e, canvas, "Buttons", {0, -20}, {340, 260});
    Label* version = ui::MakeLabel(e, canvas, "BuildVersion", "", {-300, -360}, {400, 30}, 16);
    version->alignment = TextAlign::Left;

    // Created at its resting height; Setup then drops it out of sight. The anchors below tie it to
    // the canvas's bottom edge, so the 75 is counted from there however tall the window is.
    GameObject* bar = ui::MakeRect(e, canvas, "BottomBar", {0, MainMenu::kBottomBarHeight}, {1024, 100});
    UIRect* barRect = bar->GetComponent<UIRect>();
    barRect->anchorMin = {0.5f, 0.f};
    barRect->anchorMax = {0.5f, 0.f};

    GameObject* holder = e.CreateObject("MainMenu", canvas);
    auto* menu = holder->AddComponent<MainMenu>();
    menu->edWelcomeBack = back;
    menu->edWelcome = welcome;
    menu->BuildVersion = version;
    menu->BottomBar = bar;

    WideButton(e, column, "Play", "play", true, {0, 90}, [menu] { menu->Play(); });
    WideButton(e, column, "ChangePlayer", "changeplayer", false, {0, 0}, [menu] { menu->ChangePlayer(); });
    WideButton(e, column, "Options", "options", false, {0, -90}, [menu] { menu->Options(); });

    menu->btExtras = ui::MakeButton(e, bar, "Extras", "extras", "button_violet", {-330, 0}, {280, 68},
                                    [menu] { menu->Extras(); });
    menu->btLevelEditor = ui::MakeButton(e, bar, "LevelEditor", "scene_editor", "button_violet", {0, 0},
                                         {280, 68}, [menu] { menu->LevelEditor(); });
    menu->btQuit = ui::MakeButton(e, bar, "Quit", "placeholder_quit", "button_violet", {330, 0}, {280, 68},
                                  [menu] { menu->Quit(); });
    menu->btMoreGames = ui::MakeButton(e, bar, "MoreGames", "moregames", "button_violet", {330, 0}, {280, 68},
                                       [menu] { menu->MoreGames(); });

    menu->formPlayers = BuildPlayersForm(e, canvas);
    // The menu keeps no pointer to this dialog, since it never opens it itself.
    BuildDeletePlayerForm(e, canvas);
    menu->formCreatePlayer = BuildCreatePlayerForm(e, canvas);
    // Has to follow the assignments above: Setup skips any piece that is still null, so the
    // version text or the bar's starting place would be missed.
    menu->Setup();

    // Escape on the menu asks to quit (phones leave through the system instead).
    canvas->AddComponent<ReturnEscapeEvent>()->EscapeEvent.push_back([menu] {
        Main* m = Main::main();
        if (m && !m->IsMobile()) menu->Quit();
    });
}

}  // namespace mw
