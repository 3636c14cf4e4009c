// The main menu: the greeting, the way to the school map, the options, extras, quit or more games, the
// level editor in builds that carry it, and the player profiles (list, new, delete).
#pragma once

#include <string>

#include "platform/Component.h"

namespace mw {

class Button;
class Dialog;
class Engine;
class GameObject;
class Image;
class Label;
class TextInput;
struct SaveData;

// Up to five profiles share a device.
constexpr int kMaxProfiles = 5;

class MainMenu : public Component {
  public:
    static inline MainMenu* instance = nullptr;

    Image* edWelcomeBack = nullptr;
    Label* edWelcome = nullptr;
    Label* BuildVersion = nullptr;
    Dialog* formCreatePlayer = nullptr;
    Dialog* formPlayers = nullptr;
    Button* btExtras = nullptr;
    Button* btLevelEditor = nullptr;
    GameObject* BottomBar = nullptr;
    Button* btQuit = nullptr;
    Button* btMoreGames = nullptr;

    static constexpr float kBottomBarHeight = 75.f;  // where the bar stands once it slid in
    static constexpr float kEntranceDelay = 1.5f;
    static constexpr float kEntranceBlock = 2.f;  // input held at least this long while the menu comes in

    // The work of its creation, once its pieces are in place: the version text, the bar below.
    void Setup();

    void Play();
    void Options();
    void Extras();
    void Quit();
    void ChangePlayer();
    void LevelEditor();
    void MoreGames();
    // The menu's error form with this text (rich text: callers escape what came from the player).
    void ShowError(const std::string& text);
    void CloseError();
    // The text of the message form (the controller's, shared with every screen).
    Label* ErrorMessage() const;
    // The greeting's text now: "welcome" with the active name, or "player" without a profile.
    std::string Greeting() const;

  protected:
    void Start() override;
    void FixedUpdate(float dt) override;
    void OnDestroy() override;
};

class MainMenu_Players : public Component {
  public:
    static inline MainMenu_Players* instance = nullptr;

    Button* btDelete = nullptr;
    Button* btNew = nullptr;
    Button* btOk = nullptr;
    Label* deleteplayertext = nullptr;
    Dialog* dialogDeletePlayer = nullptr;
    // The five slots "Player1" … "Player5", each with its "ButtonLabel" and its "Check".
    GameObject* Background = nullptr;
    int SelectedIndex = -1;

    void New();
    void Ok();
    void Delete();
    void SetSelectedIndex(int index);
    void UpdatePlayerList();
    void UpdateButtonStates();
    // The slot `n` (1 … 5), or nullptr.
    GameObject* Slot(int n) const;

  protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;

  private:
    void ShowSelection();
};

class formDeletePlayer : public Component {
  public:
    void DeletePlayerOk();
    void DeletePlayerCancel();
};

class interfaceCreatePlayer : public Component {
  public:
    static constexpr int kNameLimit = 16;  // characters: the slots and the greeting have room for this
    static constexpr float kRaiseSeconds = 0.5f;
    static constexpr float kRefocusSeconds = 0.2f;

    Button* btCancel = nullptr;
    TextInput* edName = nullptr;
    int PosYMobile = 180;
    bool PosicaoMobile = false;

    void NewPlayerOk();
    void CloseNewPlayer();
    void ShowKeyboard();

  protected:
    void OnEnable() override;
    void Update(float dt) override;

  private:
    float refocusIn_ = -1.f;
};

// `format` with its "{0}" replaced by a player's name, escaped so that it shows exactly as typed.
std::string FormatName(const std::string& format, const std::string& name);

// The outcome of a new name against the profiles there are: "" when it may be added, else the term
// of the message ("playernameblank", "alreadyexists").
std::string CheckNewPlayerName(const SaveData& save, const std::string& name);

void BuildMainMenuScene(Engine& engine);

}  // namespace mw
