// The game's window: SDL events into the engine's input, the frame drawn fitted, the wished window mode.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/Math.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace mw {

class Platform;
class SdlRenderer;

class SdlWindow {
  public:
    SdlWindow(Platform& platform, const std::string& title, int width = 1024, int height = 768);
    // The window icon, in the assets folder; the installed desktop icons are renderings of the same file.
    static constexpr const char* kIconFile = "icons/moonwick.svg";
    // Window managers scale the icon down for title bars and task switchers; this keeps it sharp there.
    static constexpr int kIconPixels = 128;

    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    bool Ok() const { return renderer_ != nullptr; }
    // Whether a window manager makes the window full screen when asked; without one (a bare X server)
    // the window covers the display by itself. Found out at the first switch unless set here first.
    void AssumeWindowManager(bool answers) { windowManager_ = answers; }
    // The SDL window itself, for tests.
    SDL_Window* Window() const { return window_; }
    // Whether the window icon was set; without it the window still works, under the desktop's default icon.
    bool HasIcon() const { return hasIcon_; }
    // One frame: events, Platform::Step(dt), drawing. False once the window was closed or the game quit.
    // The desktop loop calls it until false; the browser calls it from its frame callback.
    bool Frame(double dt);
    // The desktop loop: frames until closed, or `frames` frames when that is not negative; with
    // `screenshot` the last frame drawn is also written there as a PNG (1 when it cannot be).
    int Run(int frames, const std::string& screenshot = "");

  private:
    // The window's size in window pixels to the engine, whose canvas follows its shape.
    void TellScreenSize();
    void Handle(const SDL_Event& e);
    void ApplyFullScreen();
    void ApplyWindowedSize();
    // The frame just drawn, before it is shown.
    bool SaveFrame(const std::string& path);
    void SetIcon();

    Platform& platform_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderer> drawing_;
    std::map<int64_t, int> fingers_;  // SDL finger ids to small ids
    int nextFinger_ = 0;
    bool fullScreen_ = false;
    std::optional<bool> windowManager_;
    struct {
        int x = 0, y = 0, w = 0, h = 0;
    } windowedAt_;  // where the window was before it covered the display
    bool closed_ = false;
    Vec2 windowedSize_;
    std::string saveFrameTo_;  // the next frame drawn is written here
    bool saveFailed_ = false;
    bool systemCursor_ = true;
    bool textInput_ = false;
    bool hasIcon_ = false;
};

}  // namespace mw
