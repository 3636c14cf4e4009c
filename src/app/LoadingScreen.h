// Scene changes: LoadingScreen::LoadLevel is the one way to go from one scene to another.
#pragma once

#include <memory>
#include <string>

#include "platform/Component.h"

namespace mw {

class Loading;
struct AsyncLoad;

// The component of the "loading" scene. LoadLevel fades to black, loads "loading", which shows its bar
// while the target scene loads in the background held back, then reveals the target.
class LoadingScreen : public Component {
  public:
    static inline std::string LevelToLoad = "mainmenu";
    static inline bool LoadingNow = false;
    static inline std::string LasttLevelLoaded;
    static inline std::string NeedBackTo;

    mw::Loading* Loading = nullptr;

    static void LoadLevel(const std::string& level, bool fadeIn = true);
    void ExitNow();

  protected:
    void OnCreate() override;
    void OnEnable() override;
    void Start() override;

  private:
    Routine LoadingRoutine();
    std::shared_ptr<AsyncLoad> load_;
};

}  // namespace mw
