// The SDL window backend and the desktop frame loop.
#include "platform/sdl/SdlWindow.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/StartupTime.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SvgImage.h"

namespace mw {
namespace {

Key ToKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_LSHIFT:
            return Key::LeftShift;
        case SDLK_LCTRL:
            return Key::LeftControl;
        case SDLK_LALT:
            return Key::LeftAlt;
        case SDLK_PLUS:
        case SDLK_EQUALS:
        case SDLK_KP_PLUS:
            return Key::Plus;
        case SDLK_MINUS:
        case SDLK_KP_MINUS:
            return Key::Minus;
        default:
            return Key::None;
    }
}

int ToButton(Uint8 b) {
    return b == SDL_BUTTON_LEFT ? 0 : b == SDL_BUTTON_RIGHT ? 1 : b == SDL_BUTTON_MIDDLE ? 2 : -1;
}

// Whether a window manager would answer a request for full screen. On X11 one that follows the desktop
// conventions names its own window on the root window; without one, SDL's request goes unanswered: it
// waits a tenth of a second for nothing, the window keeps its size and SDL believes it the display's.
// Elsewhere there is always one. (Xlib is SDL's, looked up: the game is not linked with it, and its
// headers' macros would clash with the game's names.)
bool WindowManagerAnswers() {
#ifndef __EMSCRIPTEN__
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::string(driver) != "x11") return true;
    static void* const xlib = SDL_LoadObject("libX11.so.6");
    if (!xlib) return true;
    using XID = unsigned long;
    using Open = void* (*)(const char*);
    using Close = int (*)(void*);
    using Root = XID (*)(void*);
    using InternAtom = XID (*)(void*, const char*, int);
    using GetProperty = int (*)(void*, XID, XID, long, long, int, XID, XID*, int*, unsigned long*,
                                unsigned long*, unsigned char**);
    using Release = int (*)(void*);
    const auto open = reinterpret_cast<Open>(SDL_LoadFunction(xlib, "XOpenDisplay"));
    const auto close = reinterpret_cast<Close>(SDL_LoadFunction(xlib, "XCloseDisplay"));
    const auto root = reinterpret_cast<Root>(SDL_LoadFunction(xlib, "XDefaultRootWindow"));
    const auto intern = reinterpret_cast<InternAtom>(SDL_LoadFunction(xlib, "XInternAtom"));
    const auto get = reinterpret_cast<GetProperty>(SDL_LoadFunction(xlib, "XGetWindowProperty"));
    const auto release = reinterpret_cast<Release>(SDL_LoadFunction(xlib, "XFree"));
    if (!open || !close || !root || !intern || !get || !release) return true;
    void* display = open(nullptr);
    if (!display) return true;
    constexpr XID kWindowType = 33;  // XA_WINDOW
    const XID check = intern(display, "_NET_SUPPORTING_WM_CHECK", /*only_if_exists=*/1);
    // The manager's window names itself too; a property left behind by one that quit does not.
    const auto named = [&](XID on, XID* out) {
        XID type = 0;
        int format = 0;
        unsigned long count = 0, left = 0;
        unsigned char* data = nullptr;
        const bool ok =
            get(display, on, check, 0, 1, 0, kWindowType, &type, &format, &count, &left, &data) == 0 &&
            type == kWindowType && format == 32 && count == 1 && data;
        if (ok) *out = static_cast<XID>(*reinterpret_cast<unsigned long*>(data));
        if (data) release(data);
        return ok;
    };
    XID manager = 0, itself = 0;
    const bool answers =
        check != 0 && named(root(display), &manager) && named(manager, &itself) && itself == manager;
    close(display);
    return answers;
#else
    return true;
#endif
}

}  // namespace

SdlWindow::SdlWindow(Platform& platform, const std::string& title, int width, int height)
    : platform_(platform) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("Window: SDL video did not start: ") + SDL_GetError() + "; try --headless");
        return;
    }
    // Touch and mouse arrive separately; the game wants each once.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        Log::Error(std::string("Window: none was made: ") + SDL_GetError() + "; try --headless");
        return;
    }
    SDL_SetWindowMinimumSize(window_, 320, 240);
    TellScreenSize();
    // The game's windowed size is a share of the display's, so it tells the controller that size.
    SDL_DisplayMode display;
    if (SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(window_), &display) == 0)
        platform_.SetScreenResolution({static_cast<float>(display.w), static_cast<float>(display.h)});
    windowedSize_ = platform_.WindowedSize();
    // Desktops start with text input on; it waits until a text field takes the focus.
    SDL_StopTextInput();
    SetIcon();
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        Log::Error(std::string("Window: no renderer: ") + SDL_GetError());
        return;
    }
#ifdef __EMSCRIPTEN__
    const std::string atlasCache;  // the page's files do not outlive it
#else
    const std::string atlasCache = Files::DefaultCacheFolder();
#endif
    drawing_ = std::make_unique<SdlRenderer>(renderer_, platform_.GetFiles().AssetsFolder(), atlasCache);
    fullScreen_ = false;
    ApplyFullScreen();
}

SdlWindow::~SdlWindow() {
    drawing_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlWindow::SetIcon() {
#ifndef __EMSCRIPTEN__  // the page's favicon is the browser's business
    std::string error;
    SDL_Surface* icon =
        RasteriseSvg(platform_.GetFiles().AssetPath(kIconFile), kIconPixels, kIconPixels, &error);
    if (!icon) {
        Log::Warning("Window: no window icon: " + error);
        return;
    }
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
    hasIcon_ = true;
#endif
}

void SdlWindow::ApplyFullScreen() {
#ifdef __EMSCRIPTEN__
    // The page owns the canvas's size and the browser its full screen (which needs a gesture).
    return;
#endif
    if (!window_ || platform_.FullScreen() == fullScreen_) return;
    fullScreen_ = platform_.FullScreen();
    if (!windowManager_) windowManager_ = WindowManagerAnswers();
    if (*windowManager_) {
        SDL_SetWindowFullscreen(window_, fullScreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        return;
    }
    // No one to ask: the window itself covers the display, without a border, and is put back after.
    SDL_Rect display{};
    if (fullScreen_) {
        SDL_GetWindowPosition(window_, &windowedAt_.x, &windowedAt_.y);
        SDL_GetWindowSize(window_, &windowedAt_.w, &windowedAt_.h);
        if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &display) != 0) return;
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowPosition(window_, display.x, display.y);
        SDL_SetWindowSize(window_, display.w, display.h);
    } else {
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, windowedAt_.w, windowedAt_.h);
        SDL_SetWindowPosition(window_, windowedAt_.x, windowedAt_.y);
    }
}

void SdlWindow::ApplyWindowedSize() {
#ifdef __EMSCRIPTEN__
    return;
#endif
    const Vec2 wanted = platform_.WindowedSize();
    if (!window_ || (wanted.x == windowedSize_.x && wanted.y == windowedSize_.y)) return;
    windowedSize_ = wanted;
    if (fullScreen_ || wanted.x < 1 || wanted.y < 1) return;
    SDL_SetWindowSize(window_, static_cast<int>(wanted.x), static_cast<int>(wanted.y));
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

void SdlWindow::TellScreenSize() {
    int w = 1, h = 1;
    SDL_GetWindowSize(window_, &w, &h);
    platform_.GetEngine().SetScreenSize(w, h);
}

void SdlWindow::Handle(const SDL_Event& e) {
    Input& input = platform_.GetEngine().GetInput();
    int w = 1, h = 1;
    SDL_GetWindowSize(window_, &w, &h);
    // The canvas the frame lays out on, even when the window changed shape since it was told.
    const Letterbox box = Letterbox::Fit(w, h, platform_.GetEngine().CanvasSize());
    switch (e.type) {
        case SDL_QUIT:
            closed_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                input.Reset();
                platform_.SetFocused(false);
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                platform_.SetFocused(true);
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) {
                input.MouseMove(
                    box.WindowToCanvas(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int button = ToButton(e.button.button);
            if (e.button.which == SDL_TOUCH_MOUSEID || button < 0) break;
            const Vec2 p = box.WindowToCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                input.MouseDown(button, p);
            } else {
                input.MouseUp(button, p);
            }
            break;
        }
        case SDL_MOUSEWHEEL:
            input.MouseWheel({e.wheel.preciseX, e.wheel.preciseY});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are fractions of the window.
            const Vec2 p =
                box.WindowToCanvas(e.tfinger.x * static_cast<float>(w), e.tfinger.y * static_cast<float>(h));
            auto it = fingers_.find(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) {
                if (it == fingers_.end()) it = fingers_.emplace(e.tfinger.fingerId, nextFinger_++).first;
                input.TouchBegin(it->second, p);
            } else if (it != fingers_.end()) {
                if (e.type == SDL_FINGERMOTION) {
                    input.TouchMove(it->second, p);
                } else {
                    input.TouchEnd(it->second, p);
                    fingers_.erase(it);
                }
            }
            if (fingers_.empty()) nextFinger_ = 0;
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) break;
            const Key key = ToKey(e.key.keysym.sym);
            if (key == Key::None) break;
            if (e.type == SDL_KEYDOWN) {
                input.KeyDown(key);
            } else {
                input.KeyUp(key);
            }
            break;
        }
        case SDL_TEXTINPUT:
            input.TextTyped(e.text.text);
            break;
        default:
            break;
    }
}

bool SdlWindow::Frame(double dt) {
    if (!Ok()) return false;
    TellScreenSize();
    SDL_Event e;
    while (SDL_PollEvent(&e))
        Handle(e);
    if (closed_) return false;
    platform_.Step(dt);
    ApplyFullScreen();
    ApplyWindowedSize();
    if (platform_.SystemCursorVisible() != systemCursor_) {
        systemCursor_ = platform_.SystemCursorVisible();
        SDL_ShowCursor(systemCursor_ ? SDL_ENABLE : SDL_DISABLE);
    }
    // Text input only while a field has the focus: it opens the on-screen keyboard where there is one.
    if (platform_.TextInputWanted() != textInput_) {
        textInput_ = platform_.TextInputWanted();
        if (textInput_)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
    platform_.SetScreenKeyboardShown(textInput_ && SDL_IsScreenKeyboardShown(window_) == SDL_TRUE);
    drawing_->Draw(platform_.GetEngine());
    if (!saveFrameTo_.empty()) {
        if (!SaveFrame(saveFrameTo_)) saveFailed_ = true;
        saveFrameTo_.clear();
    }
    SDL_RenderPresent(renderer_);
    StartupTime::FrameShown();
    return !closed_ && !platform_.QuitRequested();
}

bool SdlWindow::SaveFrame(const std::string& path) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    const bool ok =
        shot &&
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0 &&
        IMG_SavePNG(shot, path.c_str()) == 0;
    if (!ok) Log::Error("Window: the screenshot " + path + " was not written (" + SDL_GetError() + ")");
    if (shot) SDL_FreeSurface(shot);
    return ok;
}

int SdlWindow::Run(int frames, const std::string& screenshot) {
    if (!Ok()) return 1;
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    double dt = 1.0 / 60.0;
    for (int i = 0; frames < 0 || i < frames; ++i) {
        if (i == frames - 1 && !screenshot.empty()) saveFrameTo_ = screenshot;
        if (!Frame(dt)) break;
        const Uint64 now = SDL_GetPerformanceCounter();
        double elapsed = static_cast<double>(now - last) / frequency;
        // Without vsync the loop would spin; hold it near 60 frames a second.
        if (elapsed < 1.0 / 60.0) {
            SDL_Delay(static_cast<Uint32>((1.0 / 60.0 - elapsed) * 1000.0));
            elapsed = static_cast<double>(SDL_GetPerformanceCounter() - last) / frequency;
        }
        last = SDL_GetPerformanceCounter();
        // A hitch (a dragged window, a breakpoint) must not arrive as one huge step.
        dt = std::min(elapsed, 0.1);
    }
    return saveFailed_ ? 1 : 0;
}

}  // namespace mw
