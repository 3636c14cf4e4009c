// The rating prompt: counts the game's starts, asks once per version after the third start and every
// eighth after that, at a calm moment; also opens the store pages (the game's own, the maker's list).
#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Tween.h"

namespace mw {

class Button;
class Dialog;
class Engine;
class Label;
class formRate;

class RateControl : public Component {
  public:
    static inline RateControl* instance = nullptr;

    int EventsToShow = 10;
    int StartsToShowFirstTime = 3;
    int StartsToShowSecondTimeTime = 8;
    // Scenes the prompt never interrupts: the way in, a level being played, the editor, the credits.
    std::vector<std::string> LevelsToIgnore{"splash", "publishersplash", "preloading", "loading",
                                            "level",  "editor",          "credits"};
    int EventCount = 0;
    int StartCount = 0;
    bool DontAsk = false;
    int ShowCount = 0;
    std::string LastVersionRated;
    mw::formRate* formRate = nullptr;
    bool UseIgnoreLevelsList = true;
    bool NeedShowRateScreen = false;

    // The controller and its form under `canvas` (the form inactive); a second one does nothing.
    static RateControl* Create(Engine& engine, GameObject* owner, GameObject* canvas);

    static void LogStart();
    static void LogEvent();
    void Save();
    // The game's own store page for rating, then no more asking.
    static void RateNow();
    static void ShowMoreGames();
    // The running system's major version; -1 when it is not a number.
    static float iOSVersion();

  protected:
    void OnCreate() override;
    void Update(float dt) override;
    void OnDestroy() override;

  private:
    void CheckRateScreen();
    float checkIn_ = 1.f;
};

class formRate : public Component {
  public:
    Button* btRateNow = nullptr;
    Label* labelRate = nullptr;

    static mw::formRate* Build(Engine& engine, GameObject* parent);

    void Show();
    void RateNow();
    void RemindLater();
    void NoThanks();
    void Close();

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void RefreshText();
    int listener_ = 0;
    TweenHandle pulse_;
};

}  // namespace mw
