// The generic half of the application controller: start-up order, input block, fades, screen and volumes.
#pragma once

#include <functional>
#include <string>

#include "app/GameConfig.h"
#include "app/Player.h"
#include "platform/Component.h"
#include "platform/Ease.h"
#include "platform/Math.h"

namespace mw {

class Canvas;
class Image;
class Label;

// Lives on the root object "Main", kept across scene loads. Its canvas (sorting order kControllerCanvas)
// holds the shared forms above every scene's interface; a front canvas (kFrontCanvas) holds the black
// fade layer, the input-blocking layer and the build panel, in that order from back to front.
class MainBase : public Component {
  public:
    static constexpr int kControllerCanvas = 1000;
    static constexpr int kFrontCanvas = 3000;

    mw::Player EditorPlayer;
    GameConfig Config;
    mw::Canvas* Canvas = nullptr;
    Image* BlackFront = nullptr;
    GameObject* BlockUI = nullptr;  // a transparent picture over the whole canvas that takes the pointer
    Label* BuildVersion = nullptr;
    Label* BuildFPS = nullptr;
    std::string SaveFolder;
    std::string BuildVersionText;
    bool ShowBuildVersion = false;
    bool GameStarted = false;
    bool LoadingFinished = false;
    bool NeedChangeResolution = false;
    Vec2 RunningResolution;
    float BlockedUITickCount = 0.f;  // seconds of input block left

    // Marks the game started and loads the save once; a scene that needs the save while it is built
    // calls it (the controller's own start does too).
    void StartGame();
    void FinishLoading();
    // Raises the block to `seconds` when it is lower; never lowers it (assign the field to end it).
    void SetBlockedUITickCount(float seconds);
    bool IsUiBlocked() const { return BlockedUITickCount > 0.f; }
    bool IsCheatEnabled() const;

    void SetFullScreen(bool fullScreen);
    void SetMusicVolume(float volume);
    void SetSFXVolume(float volume);
    void ChangeGameRosolution();

    // The black layer from clear to `endValue` over 0.5 s (OutSine), then `onComplete`.
    void FadeInBlack(std::function<void()> onComplete, float endValue = 1.f);
    // The black layer from opaque to clear over 0.3 s (InSine), then hidden and `onComplete`.
    void FadeOutBlack(std::function<void()> onComplete);

    // The save folder of this run (the platform's), logged.
    std::string GetSaveFolder();

    // The smoothed frame time in seconds.
    float SmoothedFrameTime() const { return _deltaTime; }

    virtual void LoadPrefabs() {}
    virtual void Load() {}
    virtual bool Save() { return false; }

  protected:
    // The creation handler; false when this controller is a second one and destroys itself.
    virtual bool Create();
    void OnCreate() override;
    void Start() override;
    void Update(float dt) override;
    void FixedUpdate(float dt) override;

    // The save folder in the desktop's file browser (Left Control + Left Alt + S).
    virtual void OpenSaveFolder();
    // What the volumes are stored in; the controller's save record.
    virtual float StoredMusicVolume() const = 0;
    virtual float StoredSfxVolume() const = 0;
    virtual void StoreMusicVolume(float v) = 0;
    virtual void StoreSfxVolume(float v) = 0;
    virtual void StoreFullScreen(bool f) = 0;
    virtual bool StoredFullScreen() const = 0;
    // The developer keys that touch the profile (F1, G); nothing without one.
    // The player switched the screen mode (F11): the choice is kept.
    virtual void ScreenModeChanged() {}
    virtual void CheatUnlockAll() {}
    virtual void CheatRiches() {}

    void BuildLayers();
    // The black layer on top, from alpha `from` to `to`, then hidden when asked and `onComplete`.
    void FadeBlack(float from, float to, float seconds, Ease ease, bool hideAtEnd,
                   std::function<void()> onComplete);
    void BringToFront(GameObject* o);

  private:
    float _deltaTime = 1.f / 60.f;
    GameObject* buildPanel_ = nullptr;
    GameObject* frontCanvas_ = nullptr;
};

}  // namespace mw
