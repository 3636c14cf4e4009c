// Draws every active Graphic of an engine: the world through its cameras, then the canvases on top.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Letterbox.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Rect;
struct SDL_FRect;
struct SDL_Color;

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
    // Loads the sprite atlas (assets/sprites, through the cache folder `atlasCache` when given: see SvgAtlas)
    // and the fonts for this SDL renderer, and makes the atlas the current one for sprite sizes, and its
    // fonts the current text measure. `softwareTarget`: the surface a software renderer draws on, given
    // so that sprites can be drawn onto it by hand (SpanImage) instead of through SDL's blits.
    SdlRenderer(SDL_Renderer* renderer, const std::string& assetsFolder, const std::string& atlasCache = {},
                SDL_Surface* softwareTarget = nullptr);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // One frame into the renderer's target: the engine's canvas, as large as fits its output, centred.
    void Draw(Engine& engine);
    const Letterbox& Box() const { return box_; }
    SvgAtlas& Atlas() { return *atlas_; }

  private:
    struct Space;      // how one graphic maps to output pixels: through a camera or on a canvas
    struct Placement;  // where a sprite lands in output pixels
    struct WorldItem;  // a world graphic of one camera, its kind and placement worked out once a frame
    // The world's graphics each camera draws, in drawing order.
    std::vector<std::vector<WorldItem>> WorldGraphics(Engine& engine,
                                                      const std::vector<Camera*>& cameras) const;
    std::optional<Placement> Place(const Sprite& sprite, const Space& space) const;
    // The item's placement, worked out at the first ask of the frame.
    const std::optional<Placement>& Placed(WorldItem& item, const Space& space) const;
    // Whether the sprite placed so is drawn as an opaque, upright picture over all of `area`.
    bool Covers(const Sprite& sprite, const Placement& p, const SDL_Rect& area) const;
    void DrawWorld(std::vector<WorldItem>& items, const Camera& camera, size_t from);
    void DrawCanvases(Engine& engine);
    void DrawSprite(const Sprite& sprite, const Space& space);
    void DrawPlaced(const Sprite& sprite, const Placement& p);
    void DrawImage(const Image& image, const Space& space);
    void DrawLabel(const Label& label, const Space& space);
    // The named sprite (or, without a name, a ready texture such as a text's). The software renderer
    // gets the sprite at the very pixel size of its snapped rectangle, so it copies instead of scaling
    // and cells that touch share their edges exactly.
    void DrawTexture(SDL_Texture* texture, const std::string* sprite, float x, float y, float w, float h,
                     float angle, Vec2 pivot, bool flipX, bool flipY, Color color);
    // A rectangle of one colour, through the current clip.
    void Fill(const SDL_FRect& rect, SDL_Color color);
    // The renderer's clip, kept for the sprites drawn by hand; nullptr: the whole output.
    void SetClip(const SDL_Rect* clip);

    SDL_Renderer* renderer_;
    bool software_ = false;
    SDL_Surface* target_ = nullptr;  // set when sprites are drawn onto it by hand
    int clipX_ = 0, clipY_ = 0, clipW_ = 0, clipH_ = 0;
    std::unique_ptr<SvgAtlas> atlas_;
    std::unique_ptr<SdlFonts> fonts_;
    Letterbox box_;
    TextMetrics* previousMetrics_ = nullptr;
};

}  // namespace mw
