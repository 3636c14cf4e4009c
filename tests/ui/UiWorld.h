// A headless platform with the application controller, for the widgets that reach it.
#pragma once

#include <memory>

#include "app/Main.h"
#include "platform/Platform.h"
#include "platform/TempFolder.h"

namespace mw::test {

class UiWorld {
  public:
    static constexpr double kFrame = 1.0 / 60.0;

    explicit UiWorld(bool withMain = true) {
        PlatformSettings settings;
        settings.headless = true;
        settings.seed = 3;
        settings.saveDir = folder_.Path();
        platform_ = std::make_unique<Platform>(settings);
        if (withMain) {
            main_ = Main::Create(engine());
            Frames(1);  // the controller's start: the save loaded, the forms made
        }
    }

    Engine& engine() { return platform_->GetEngine(); }
    Main* main() { return main_; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            platform_->Step(kFrame);
    }
    void Seconds(double s) { Frames(static_cast<int>(s / kFrame + 0.5)); }

  private:
    testing_support::TempFolder folder_;
    std::unique_ptr<Platform> platform_;
    Main* main_ = nullptr;
};

}  // namespace mw::test
