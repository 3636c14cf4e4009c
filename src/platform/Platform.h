// One run's services: the engine, sound, texts, preferences and files; Platform::Get() is the live one.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Ads.h"
#include "Analytics.h"
#include "Audio.h"
#include "Engine.h"
#include "FileWriter.h"
#include "Files.h"
#include "Localization.h"
#include "Prefs.h"
#include "Purchases.h"

namespace mw {

class TextMetrics;

// How a run is set up (main fills it from the command line).
struct PlatformSettings {
    bool headless = true;          // the recorder instead of a sound device
    std::optional<uint64_t> seed;  // unset: from the clock
    std::string saveDir;           // empty: Files::DefaultSaveFolder()
    std::string assetsDir;         // empty: Platform::AssetsSearchPath's first with assets in it
    std::string executablePath;    // argv[0], for the folders relative to the program; empty: the running one
};

class Platform {
  public:
    explicit Platform(const PlatformSettings& settings);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // The platform made last and still alive; nullptr when there is none.
    static Platform* Get() { return current_; }

    Engine& GetEngine() { return *engine_; }
    Audio& GetAudio() { return *audio_; }
    Localization& GetLocalization() { return *localization_; }
    Prefs& GetPrefs() { return *prefs_; }
    Files& GetFiles() { return files_; }
    // Saves are written here, off the game thread; the platform's end waits for them.
    FileWriter& GetWriter() { return *writer_; }
    bool Headless() const { return headless_; }
    uint64_t Seed() const { return seed_; }

    // One frame: the engine's step, then the sound manager with unscaled time.
    void Step(double dt);

    // The game asks; the frame loop obeys after the current frame.
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    // The wished window mode; the window applies it (F11 flips it). Headless it is only remembered.
    void SetFullScreen(bool fullScreen) { fullScreen_ = fullScreen; }
    bool FullScreen() const { return fullScreen_; }

    // The display's size in pixels: the window backend tells it; headless it is the reference canvas.
    Vec2 ScreenResolution() const { return screen_; }
    void SetScreenResolution(Vec2 size) { screen_ = size; }
    // The window's size in windowed mode as the game last asked for it (0 x 0: never asked).
    void SetWindowedSize(Vec2 size) { windowedSize_ = size; }
    Vec2 WindowedSize() const { return windowedSize_; }

    // While the window is away the game does not run: Step does nothing. Listeners hear each change.
    void SetFocused(bool focused);
    bool Focused() const { return focused_; }
    int AddFocusListener(std::function<void(bool)> listener);
    void RemoveFocusListener(int id) { focusListeners_.erase(id); }

    // A web address or a file:// folder in the desktop's own handler, as data (never through a
    // shell). Headless runs only log it. False when nothing could take it.
    bool OpenUrl(const std::string& url);
    const std::string& LastOpenedUrl() const { return lastUrl_; }

    Analytics& GetAnalytics() { return *analytics_; }
    // The local stand-ins for the ad and purchase services (no network behind either).
    Ads& GetAds() { return ads_; }
    Purchases& GetPurchases() { return *purchases_; }

    // Whether the game wants typed text (a text field has the focus): the window turns its text input
    // on, which opens the on-screen keyboard where there is one. The window tells whether that keyboard
    // shows.
    void SetTextInputWanted(bool wanted) { textInput_ = wanted; }
    bool TextInputWanted() const { return textInput_; }
    void SetScreenKeyboardShown(bool shown) { screenKeyboard_ = shown; }
    bool ScreenKeyboardShown() const { return screenKeyboard_; }

    // Whether the system's own mouse cursor shows (off while the game draws its own); the window applies it.
    void SetSystemCursorVisible(bool visible) { systemCursor_ = visible; }
    bool SystemCursorVisible() const { return systemCursor_; }

    // The assets folder for the settings: the given one, else the first of AssetsSearchPath that holds
    // a sprites/ or i18n/ folder.
    static std::string ResolveAssets(const PlatformSettings& settings);
    // Where a program at `executablePath` (empty or a bare name: the running one) looks for its assets,
    // best first: the source tree's when the program is in its build tree, then ./assets beside the
    // program, then the installed data folder relative to it.
    static std::vector<std::string> AssetsSearchPath(const std::string& executablePath);

  private:
    static inline Platform* current_ = nullptr;
    Platform* previous_ = nullptr;
    bool headless_;
    bool quitRequested_ = false;
    bool fullScreen_ = false;
    bool focused_ = true;
    bool systemCursor_ = true;
    bool textInput_ = false;
    bool screenKeyboard_ = false;
    Vec2 screen_{1024.f, 768.f};
    Vec2 windowedSize_;
    std::map<int, std::function<void(bool)>> focusListeners_;
    int nextFocusListener_ = 1;
    std::string lastUrl_;
    uint64_t seed_;
    Files files_;
    // Outlives the engine, whose objects post their last saves as they go.
    std::unique_ptr<FileWriter> writer_ = std::make_unique<FileWriter>();
    // Declared in teardown order reversed: the engine goes first, so labels leave the localization's
    // listeners while it still exists.
    // Measures texts for layout when no window's renderer does (see TextMetrics).
    std::unique_ptr<TextMetrics> metrics_;
    TextMetrics* previousMetrics_ = nullptr;
    std::unique_ptr<Prefs> prefs_;
    std::unique_ptr<Analytics> analytics_;
    Ads ads_;
    std::unique_ptr<Purchases> purchases_;
    std::unique_ptr<Localization> localization_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace mw
