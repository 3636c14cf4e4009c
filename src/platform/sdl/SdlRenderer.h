// Draws every active Graphic of an engine: the world through its cameras, then the canvases on top.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/Letterbox.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace mw {

class Engine;
class Graphic;
class Camera;
class Image;
class Label;
class Sprite;
class SdlFonts;
class SvgAtlas;
class TextMetrics;

class SdlRenderer {
  public:
    // Loads the sprite atlas (assets/sprites) and the fonts for this SDL renderer, and makes the atlas
    // the current one for sprite sizes, and its fonts the current text measure.
    SdlRenderer(SDL_Renderer* renderer, const std::string& assetsFolder);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // One frame into the renderer's target: the engine's canvas, as large as fits its output, centred.
    void Draw(Engine& engine);
    const Letterbox& Box() const { return box_; }
    SvgAtlas& Atlas() { return *atlas_; }

  private:
    struct Space;  // how one graphic maps to output pixels: through a camera or on a canvas
    void DrawWorld(Engine& engine, const Camera& camera);
    void DrawCanvases(Engine& engine);
    void DrawSprite(const Sprite& sprite, const Space& space);
    void DrawImage(const Image& image, const Space& space);
    void DrawLabel(const Label& label, const Space& space);
    void DrawTexture(SDL_Texture* texture, float x, float y, float w, float h, float angle, Vec2 pivot,
                     bool flipX, bool flipY, Color color);

    SDL_Renderer* renderer_;
    std::unique_ptr<SvgAtlas> atlas_;
    std::unique_ptr<SdlFonts> fonts_;
    Letterbox box_;
    TextMetrics* previousMetrics_ = nullptr;
};

}  // namespace mw
