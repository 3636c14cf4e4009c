// A picture (1024 x 768 unless told) drawn without a display: SDL's software renderer on a surface, saved as
// PNG.
#pragma once

#include <memory>
#include <string>

#include "platform/Math.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace mw {

class Engine;
class Platform;
class SdlRenderer;

class HeadlessScreen {
  public:
    // The very drawing code of the window, on a surface; works with SDL_VIDEODRIVER=dummy and no display.
    // Another size draws the engine's canvas fitted into it, as a window of that size shows it; the
    // engine is told that size by the run (Engine::SetScreenSize), as a window tells its own.
    // `atlasCache`: the sprite cache folder (see SvgAtlas); empty, none.
    explicit HeadlessScreen(const std::string& assetsFolder, int width = 1024, int height = 768,
                            const std::string& atlasCache = {});
    ~HeadlessScreen();
    HeadlessScreen(const HeadlessScreen&) = delete;
    HeadlessScreen& operator=(const HeadlessScreen&) = delete;

    bool Ok() const { return renderer_ != nullptr; }
    void Render(Engine& engine);
    // False with a message naming the path and the cause.
    bool SavePng(const std::string& path, std::string* error) const;
    // A pixel of the last render, (0, 0) at the top left as in the PNG.
    Color Pixel(int x, int y) const;

  private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderer> drawing_;
};

// Runs `frames` frames of 1/60 s without a window on a screen of width x height, then writes the
// screenshot when a path is given.
// Returns the program's exit status.
// The folder where a headless run keeps the sprite cache: in its own save folder, never the player's cache
// folder; empty (no cache) once `KeepHeadlessAtlasCache(false)` said the folder is thrown away at the end.
std::string HeadlessAtlasCache(Platform& platform);
void KeepHeadlessAtlasCache(bool keep);

int RunHeadless(Platform& platform, int frames, const std::string& screenshot, int width = 1024,
                int height = 768);

}  // namespace mw
