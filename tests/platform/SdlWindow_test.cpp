// The window backend on SDL's dummy video driver: SDL events become the engine's input on the canvas.
#include "platform/sdl/SdlWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/TempFolder.h"

namespace mw {
namespace {

class SdlWindowTest : public testing::Test {
  protected:
    static PlatformSettings Settings(const std::string& saveDir) {
        PlatformSettings s;
        s.headless = true;  // the recorder: no sound device here
        s.seed = 1;
        s.saveDir = saveDir;
        s.assetsDir = MOONWICK_SOURCE_ASSETS;
        return s;
    }
    SdlWindowTest() : platform(Settings(folder.Path())) { SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy"); }

    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static SDL_Event Button(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        return e;
    }

    testing_support::TempFolder folder;
    Platform platform;
};

TEST_F(SdlWindowTest, MouseFingersAndKeysReachTheEngineInCanvasCoordinates) {
    SdlWindow window(platform, "test");
    ASSERT_TRUE(window.Ok());
    Input& input = platform.GetEngine().GetInput();

    // The dummy window is 1024 x 768: window (100, 68) is canvas (100, 700), y flipped.
    Push(Button(SDL_MOUSEBUTTONDOWN, 100, 68));
    ASSERT_TRUE(window.Frame(1.0 / 60.0));
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_NEAR(input.MousePosition().x, 100, 1e-3);
    EXPECT_NEAR(input.MousePosition().y, 700, 1e-3);

    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 9001;
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 0.75f;
    Push(finger);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F11;
    Push(key);
    ASSERT_TRUE(window.Frame(1.0 / 60.0));
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.Touches()[0].fingerId, 0);  // SDL's large finger ids become small ones
    EXPECT_NEAR(input.Touches()[0].position.x, 256, 1e-3);
    EXPECT_NEAR(input.Touches()[0].position.y, 192, 1e-3);
    EXPECT_TRUE(input.GetKeyDown(Key::F11));
    EXPECT_FALSE(platform.FullScreen());  // F11 is the game's: the controller flips and saves the mode

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    EXPECT_FALSE(window.Frame(1.0 / 60.0));
}

TEST_F(SdlWindowTest, CarriesTheGamesIcon) {
    SdlWindow window(platform, "test");
    ASSERT_TRUE(window.Ok());
    EXPECT_TRUE(window.HasIcon());
}

// Full screen and back, with a window manager to ask and without one (a bare X server, where SDL's
// request waits for an answer that never comes and the window keeps its size): there the window
// covers the display itself, as a plain window, and gets its place back after.
TEST_F(SdlWindowTest, FullScreenCoversTheDisplayWithOrWithoutAWindowManager) {
    for (const bool manager : {true, false}) {
        SCOPED_TRACE(manager ? "with a window manager" : "without one");
        SdlWindow window(platform, "test", 640, 480);
        ASSERT_TRUE(window.Ok());
        window.AssumeWindowManager(manager);
        SDL_Window* w = window.Window();
        SDL_SetWindowPosition(w, 30, 20);
        SDL_Rect display{};
        ASSERT_EQ(SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(w), &display), 0) << SDL_GetError();
        ASSERT_NE(display.w, 640);

        platform.SetFullScreen(true);
        ASSERT_TRUE(window.Frame(1.0 / 60.0));
        int x = -1, y = -1, width = 0, height = 0;
        SDL_GetWindowPosition(w, &x, &y);
        SDL_GetWindowSize(w, &width, &height);
        EXPECT_EQ(width, display.w);
        EXPECT_EQ(height, display.h);
        EXPECT_EQ((SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP,
                  manager);
        if (!manager) {
            EXPECT_EQ(x, display.x);
            EXPECT_EQ(y, display.y);
        }

        platform.SetFullScreen(false);
        ASSERT_TRUE(window.Frame(1.0 / 60.0));
        SDL_GetWindowPosition(w, &x, &y);
        SDL_GetWindowSize(w, &width, &height);
        EXPECT_EQ(SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN, 0u);
        if (manager) continue;  // the rest is SDL's (and its dummy driver's)
        EXPECT_EQ(width, 640);
        EXPECT_EQ(height, 480);
        EXPECT_EQ(x, 30);
        EXPECT_EQ(y, 20);
    }
}

TEST(SdlWindowIcon, AMissingIconIsLoggedAndTheWindowStillOpens) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    testing_support::TempFolder folder;
    std::filesystem::create_directories(folder / "assets/i18n");
    PlatformSettings s;
    s.headless = true;
    s.seed = 1;
    s.saveDir = folder / "save";
    s.assetsDir = folder / "assets";
    LogCapture log;
    Platform platform(s);
    SdlWindow window(platform, "test");
    EXPECT_TRUE(window.Ok());
    EXPECT_FALSE(window.HasIcon());
    EXPECT_TRUE(log.Contains("no window icon")) << ::testing::PrintToString(log.Lines());
    EXPECT_TRUE(log.Contains(folder / "assets/icons/moonwick.svg")) << ::testing::PrintToString(log.Lines());
}

}  // namespace
}  // namespace mw
