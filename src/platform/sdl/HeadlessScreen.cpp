// Software rendering to a surface for headless screenshots and the headless frame loop.
#include "platform/sdl/HeadlessScreen.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/sdl/SdlRenderer.h"

namespace mw {

HeadlessScreen::HeadlessScreen(const std::string& assetsFolder, int width, int height,
                               const std::string& atlasCache) {
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    if (!surface_) {
        Log::Error(std::string("Headless: no surface: ") + SDL_GetError());
        return;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        Log::Error(std::string("Headless: no software renderer: ") + SDL_GetError());
        return;
    }
    drawing_ = std::make_unique<SdlRenderer>(renderer_, assetsFolder, atlasCache, surface_);
}

HeadlessScreen::~HeadlessScreen() {
    drawing_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void HeadlessScreen::Render(Engine& engine) {
    if (!drawing_) return;
    drawing_->Draw(engine);
    SDL_RenderPresent(renderer_);
}

bool HeadlessScreen::SavePng(const std::string& path, std::string* error) const {
    if (!surface_ || IMG_SavePNG(surface_, path.c_str()) != 0) {
        if (error)
            *error = path + ": the PNG was not written (" + (surface_ ? IMG_GetError() : "no surface") + ")";
        return false;
    }
    return true;
}

Color HeadlessScreen::Pixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return Color::Clear();
    const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
    Uint32 value = 0;
    SDL_memcpy(&value, row + x * 4, sizeof value);
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRGBA(value, surface_->format, &r, &g, &b, &a);
    return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
}

namespace {
bool keepAtlasCache = true;
}

void KeepHeadlessAtlasCache(bool keep) {
    keepAtlasCache = keep;
}

std::string HeadlessAtlasCache(Platform& platform) {
    // Written into a folder removed at the end of the run, the cache would only cost the run its time.
    return keepAtlasCache ? platform.GetFiles().SavePath("cache") : std::string();
}

int RunHeadless(Platform& platform, int frames, const std::string& screenshot, int width, int height) {
    // Headless frames are exact sixtieths: a run is the same on every machine at any speed.
    constexpr double kFrame = 1.0 / 60.0;
    // The atlas and fonts are loaded even without a screenshot, so sprites know their sizes.
    HeadlessScreen screen(platform.GetFiles().AssetsFolder(), width, height, HeadlessAtlasCache(platform));
    platform.GetEngine().SetScreenSize(width, height);
    for (int i = 0; i < frames && !platform.QuitRequested(); ++i)
        platform.Step(kFrame);
    if (screenshot.empty()) return 0;
    if (!screen.Ok()) return 1;
    screen.Render(platform.GetEngine());
    std::string error;
    if (!screen.SavePng(screenshot, &error)) {
        Log::Error("Headless: " + error);
        return 1;
    }
    return 0;
}

}  // namespace mw
