// The whole game headless on a save folder of its own: every scene registered, the virtual clock
// driven frame by frame.
#pragma once

#include <string>

#include "app/Dialogs.h"
#include "app/GameScenes.h"
#include "app/LoadingScreen.h"
#include "app/Main.h"
#include "app/ReturnEscapeEvent.h"
#include "app/UIDisableInput.h"
#include "platform/Platform.h"

namespace mw::test {

class GameWorld {
  public:
    static constexpr double kFrame = 1.0 / 60.0;

    explicit GameWorld(const std::string& saveDir, const std::string& assetsDir = MOONWICK_SOURCE_ASSETS)
        : platform_(Settings(saveDir, assetsDir)) {
        ResetStatics();
        RegisterGameScenes(platform_.GetEngine());
    }
    ~GameWorld() { ResetStatics(); }

    static void ResetStatics() {
        Dialogs::Modals.clear();
        ReturnEscapeEvent::EscapePressed = ReturnEscapeEvent::OkPressed = false;
        UIDisableInput::Reset();
        LoadingScreen::LoadingNow = false;
        LoadingScreen::LevelToLoad = "mainmenu";
        LoadingScreen::NeedBackTo.clear();
    }
    static PlatformSettings Settings(const std::string& saveDir,
                                     const std::string& assetsDir = MOONWICK_SOURCE_ASSETS) {
        PlatformSettings s;
        s.headless = true;
        s.seed = 3;
        s.saveDir = saveDir;
        s.assetsDir = assetsDir;
        return s;
    }

    Platform& GetPlatform() { return platform_; }
    Engine& GetEngine() { return platform_.GetEngine(); }
    // Builds the scene before the first frame, as a run's first scene is.
    void Start(const std::string& scene) {
        GetEngine().Scenes().Load(scene);
        GetEngine().Scenes().ApplyPending();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            platform_.Step(kFrame);
    }
    void Seconds(double s) { Frames(static_cast<int>(s / kFrame + 0.5)); }
    // Frames until the scene is `scene` and no change runs (at most `seconds`); true when it got there.
    bool RunUntilScene(const std::string& scene, double seconds = 30) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            if (!LoadingScreen::LoadingNow && GetEngine().Scenes().Current() == scene &&
                !GetEngine().Scenes().IsLoading())
                return true;
            platform_.Step(kFrame);
        }
        return false;
    }
    std::string Scene() { return GetEngine().Scenes().Current(); }

  private:
    Platform platform_;
};

}  // namespace mw::test
