// The drawing of one frame with SDL_Renderer: world sprites and labels through cameras, then canvases.
#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "platform/Sprite.h"
#include "platform/TextMetrics.h"
#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/SpanImage.h"
#include "platform/sdl/SvgAtlas.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIRect.h"

namespace mw {
namespace {

// Clamps first, then rounds to nearest: 0.5 gives 127.5 and so 128, and 1.7 gives 255 instead of
// wrapping around.
Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(Clamp01(v) * 255.f));
}

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// A canvas rectangle (bottom-left origin) as an output rectangle (top-left origin).
SDL_FRect ToOutput(const Letterbox& box, Rect r) {
    // Canvas y grows upwards, so the top edge is y + h: a rectangle at y 100 and 50 high has its
    // output origin at canvas y 150.
    const Vec2 topLeft = box.CanvasToWindow({r.x, r.y + r.h});
    return {topLeft.x, topLeft.y, r.w * box.scale, r.h * box.scale};
}

// A rectangle on whole output pixels: each edge rounded on its own, so rectangles that touch still do.
SDL_Rect Snap(float x, float y, float w, float h) {
    // With x 10.4 and w 5.2 the edges round to 10 and 16, so the width is 6, and a neighbour
    // starting at 15.6 begins at 16 as well. Rounding the width by itself would give 5 and leave a
    // gap of one pixel.
    const int left = static_cast<int>(std::lround(x)), top = static_cast<int>(std::lround(y));
    return {left, top, static_cast<int>(std::lround(x + w)) - left,
            static_cast<int>(std::lround(y + h)) - top};
}

// Whole turns count as upright too: 360 and -720 both leave a remainder of zero. The comparison is
// exact, so a turn of 0.01 degrees is not upright.
bool Upright(float angle) {
    return std::fmod(angle, 360.f) == 0.f;
}

}  // namespace

// A sprite ready to draw: x, y, w and h are output pixels from the top left, the angle runs
// clockwise as SDL wants it, and the colour already has tint and group alpha in it. The pivot
// stays a fraction measured from the bottom left.
struct SdlRenderer::Placement {
    float x, y, w, h, angle;
    Vec2 pivot;
    bool flipX, flipY;
    Color color;
};

// One graphic as one camera sees it. `placed` tells "not worked out yet" from "worked out, and
// there is nothing to draw", which leaves `placement` empty as well.
struct SdlRenderer::WorldItem {
    const Graphic* graphic = nullptr;
    const Sprite* sprite = nullptr;  // a sprite, or
    const Label* label = nullptr;    // a label, or neither (drawn by nothing here)
    bool placed = false;
    std::optional<Placement> placement;
};

// What turns a graphic's own coordinates and colour into output pixels and a final colour. World
// drawing sets the camera and keeps the default alpha and tint; canvas drawing leaves the camera
// null and fills in the other two.
struct SdlRenderer::Space {
    const Camera* camera = nullptr;  // nullptr: canvas pixels
    const Letterbox* box = nullptr;
    float alpha = 1.f;
    Color tint = Color::White();

    Vec2 ToOutput(Vec3 p) const {
        return box->CanvasToWindow(camera ? camera->WorldToScreen(p).XY() : p.XY());
    }
    // Output pixels per world unit (or per canvas pixel).
    float UnitPixels() const {
        // The canvas height shows 2 * orthographicSize world units. With a canvas 1080 high, a
        // size of 5 and a box scale of 0.5, one unit is 108 canvas pixels and 54 output pixels.
        return (camera ? box->canvasHeight / (2.f * camera->orthographicSize) : 1.f) * box->scale;
    }
    // The tint's alpha counts as well as the group's: a colour alpha of 0.8 under a tint alpha of
    // 0.5 and a group alpha of 0.5 ends at 0.2.
    Color Final(Color c) const {
        Color out = Multiply(c, tint);
        out.a *= alpha;
        return out;
    }
};

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, const std::string& assetsFolder,
                         const std::string& atlasCache, SDL_Surface* softwareTarget)
    : renderer_(renderer),
      atlas_(std::make_unique<SvgAtlas>(renderer, Files::Join(assetsFolder, "sprites"), atlasCache)),
      fonts_(std::make_unique<SdlFonts>(renderer, assetsFolder)) {
    SDL_RendererInfo info{};
    // This flag switches on the shortcuts for the software renderer: the search for a covering
    // picture, plain fills and pictures snapped to whole pixels. If the query fails, the renderer
    // is treated as not software and the general paths are used.
    software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // target_ stays unset unless the renderer is software and the surface passes the check, and
    // DrawTexture asks for pixel runs only when it is set. The surface is borrowed and has to
    // outlive the drawing.
    if (software_ && softwareTarget && SpanImage::Fits(*softwareTarget)) target_ = softwareTarget;
    SpriteAtlas::SetCurrent(atlas_.get());
    // The metrics that were current before are kept so that the destructor can put them back.
    previousMetrics_ = TextMetrics::SetCurrent(fonts_.get());
}

SdlRenderer::~SdlRenderer() {
    // The old metrics come back only if ours are still the current ones. If another renderer has
    // installed its own since, those stay in place.
    if (TextMetrics::Current() == fonts_.get()) TextMetrics::SetCurrent(previousMetrics_);
}

void SdlRenderer::Draw(Engine& engine) {
    engine.PrepareDraw();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // Worked out anew for each frame, so a changed output size is picked up. Placements, canvas
    // rectangles and label sizes all read box_, so this must come before any of them.
    box_ = Letterbox::Fit(w, h, engine.CanvasSize());
    const Rect view = box_.Viewport();
    const SDL_Rect clip{static_cast<int>(std::lround(view.x)), static_cast<int>(std::lround(view.y)),
                        static_cast<int>(std::lround(view.w)), static_cast<int>(std::lround(view.h))};
    const std::vector<Camera*> cameras = engine.Cameras();
    std::vector<std::vector<WorldItem>> worlds = WorldGraphics(engine, cameras);

    // What an opaque picture over the whole view hides is not drawn at all: the software renderer
    // would spend most of a frame filling pixels that are painted over (a level's background).
    size_t firstCamera = 0, firstGraphic = 0;
    bool covered = false;
    if (software_) {
        // The search goes from front to back, last camera and last graphic first, so the first hit
        // hides the most. If graphic 4 of camera 1 covers the view, camera 0 is skipped entirely
        // and camera 1 starts at graphic 4.
        for (size_t c = cameras.size(); c-- > 0 && !covered;) {
            Space space;
            space.camera = cameras[c];
            space.box = &box_;
            for (size_t i = worlds[c].size(); i-- > 0;) {
                WorldItem& item = worlds[c][i];
                if (!item.sprite) continue;
                // The placement worked out here stays in the item, so DrawWorld does not compute
                // it a second time.
                const std::optional<Placement>& p = Placed(item, space);
                if (p && Covers(*item.sprite, *p, clip)) {
                    firstCamera = c;
                    firstGraphic = i;
                    covered = true;
                    break;
                }
            }
        }
    }
    // True when there are no bars: a view of 800 x 450 at y 75 in an output of 800 x 600 gives
    // false. Then the clear below has to run, or the bars would keep whatever the target held
    // before.
    const bool wholeOutput = clip.x <= 0 && clip.y <= 0 && clip.x + clip.w >= w && clip.y + clip.h >= h;
    // Only the first camera counts, since its colour goes down before any graphic. A later
    // camera's colour comes too late to stand in for the clear.
    const bool cameraClears = !cameras.empty() && cameras.front()->clearBackground;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SetClip(nullptr);
    // The letterbox's bars are black; the view itself is painted by a camera's colour or a picture.
    if (!software_ || !wholeOutput || !(covered || cameraClears)) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    SetClip(&clip);
    for (size_t c = firstCamera; c < cameras.size(); ++c) {
        // The covering picture's own camera does not paint its background, which would lie wholly
        // under the picture. Cameras after it still paint theirs.
        if (cameras[c]->clearBackground && !(covered && c == firstCamera)) {
            const Color color = cameras[c]->backgroundColor;
            const SDL_FRect whole{static_cast<float>(clip.x), static_cast<float>(clip.y),
                                  static_cast<float>(clip.w), static_cast<float>(clip.h)};
            // Alpha is fixed at 255, so the background replaces what is there whatever alpha the
            // camera's colour has, and Fill can take its plain path on the software renderer.
            Fill(whole, {ToByte(color.r), ToByte(color.g), ToByte(color.b), 255});
        }
        // Graphics under the covering one are left out for its own camera alone; the cameras after
        // it start from their first graphic.
        DrawWorld(worlds[c], *cameras[c], c == firstCamera ? firstGraphic : 0);
    }
    DrawCanvases(engine);
    SetClip(nullptr);
}

std::vector<std::vector<SdlRenderer::WorldItem>> SdlRenderer::WorldGraphics(
    Engine& engine, const std::vector<Camera*>& cameras) const {
    // One walk over the graphics for every camera; each one's layer is looked up once.
    struct Item {
        int layer;
        int order;
        uint64_t created;
        const Graphic* graphic;
        uint64_t cameras;  // bit c: camera c sees it (more cameras than bits see nothing extra)
    };
    std::vector<Item> items;
    // One bit per camera in a 64-bit mask sets this limit. Cameras past it still get a list in the
    // result, but an empty one.
    const size_t count = std::min<size_t>(cameras.size(), 64);
    // A walk down from the roots: what lies under a canvas is the canvases' to draw, so the walk stops
    // there instead of asking every graphic for a canvas among its ancestors. Neighbours mostly share
    // a layer, whose index and cameras are looked up by name.
    const std::string* lastLayer = nullptr;
    int layerIndex = 0;
    uint64_t layerSeen = 0;
    // A lambda cannot call itself by name, so it is handed itself as `self` for the recursion.
    const auto visit = [&](const auto& self, const GameObject* o) -> void {
        // An inactive object ends the walk for its whole subtree, not just for itself.
        if (!o->ActiveInHierarchy()) return;
        bool graphics = false;
        for (const auto& c : o->Components()) {
            if (c->AsGraphic())
                graphics = true;
            else if (c->AsCanvas())
                return;
        }
        // This is a second pass on purpose: the loop above has to see all components first,
        // because a canvas may come after a graphic in the list, and then neither the object's
        // graphics nor its children belong to the world.
        for (size_t i = 0; graphics && i < o->Components().size(); ++i) {
            const Graphic* g = o->Components()[i]->AsGraphic();
            if (!g || !g->IsActiveAndEnabled()) continue;
            // The name is compared by value, so two objects that each hold an equal string share
            // one lookup. The pointer refers to a string inside a scene object, which must stay
            // alive and unchanged during the walk.
            if (!lastLayer || *lastLayer != o->layer) {
                lastLayer = &o->layer;
                layerIndex = engine.SortingLayerIndex(o->layer);
                layerSeen = 0;
                for (size_t k = 0; k < count; ++k)
                    if (cameras[k]->SeesLayer(o->layer)) layerSeen |= uint64_t{1} << k;
            }
            // A graphic whose layer no camera sees is dropped here, before the sort has to handle
            // it.
            if (layerSeen) items.push_back({layerIndex, g->sortingOrder, o->CreationOrder(), g, layerSeen});
        }
        for (const GameObject* child : o->Children())
            self(self, child);
    };
    for (const GameObject* root : engine.Roots())
        visit(visit, root);
    // Layer, then sorting order, then the later-created object on top; components of one object keep
    // the order they were added in.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.created < b.created;
    });
    std::vector<std::vector<WorldItem>> worlds(cameras.size());
    for (const Item& item : items) {
        WorldItem w;
        w.graphic = item.graphic;
        // The casts are done once per graphic, and the result is then copied for each camera that
        // sees it.
        w.sprite = dynamic_cast<const Sprite*>(item.graphic);
        if (!w.sprite) w.label = dynamic_cast<const Label*>(item.graphic);
        // A mask of 5, binary 101, puts the graphic into the lists of cameras 0 and 2. Each gets
        // its own copy, because the placement kept in an item depends on the camera. The sorted
        // order carries over into every list.
        for (size_t c = 0; c < count; ++c)
            if (item.cameras >> c & 1) worlds[c].push_back(w);
    }
    return worlds;
}

// The item must hold a sprite, and all calls for one item must pass the same camera and box: after
// the first call `space` is no longer looked at.
const std::optional<SdlRenderer::Placement>& SdlRenderer::Placed(WorldItem& item, const Space& space) const {
    if (!item.placed) {
        item.placement = Place(*item.sprite, space);
        item.placed = true;
    }
    return item.placement;
}

// `from` is the index of the covering picture, or 0 when there is none. Items run from back to
// front, so later ones are painted over earlier ones.
void SdlRenderer::DrawWorld(std::vector<WorldItem>& items, const Camera& camera, size_t from) {
    Space space;
    space.camera = &camera;
    space.box = &box_;
    for (size_t i = from; i < items.size(); ++i) {
        WorldItem& item = items[i];
        if (item.sprite) {
            if (const std::optional<Placement>& p = Placed(item, space)) DrawPlaced(*item.sprite, *p);
        } else if (item.label) {
            DrawLabel(*item.label, space);
        }
    }
}

void SdlRenderer::DrawCanvases(Engine& engine) {
    std::vector<Canvas*> canvases = engine.FindComponents<Canvas>();
    // The sort is stable, so canvases with equal sortingOrder keep the order in which the engine
    // returned them.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    const Rect view = box_.Viewport();
    const SDL_Rect whole{static_cast<int>(std::lround(view.x)), static_cast<int>(std::lround(view.y)),
                         static_cast<int>(std::lround(view.w)), static_cast<int>(std::lround(view.h))};
    // Tells whether a mask's clip is set instead of the view's. Draw has set the view's clip
    // before calling this, so it starts false, and runs of unmasked graphics need no clip calls.
    bool clipped = false;
    for (const Canvas* canvas : canvases) {
        for (const Graphic* g : canvas->DrawOrder()) {
            if (const std::optional<Rect> mask = Mask::ClipFor(g->gameObject())) {
                const SDL_FRect r = ToOutput(box_, *mask);
                // The mask is cut down to the view, so it cannot open up the bars. With a view
                // from 0 to 800 and a mask from 700 to 900, the clip runs from 700 to 800.
                const int x0 = std::max(whole.x, static_cast<int>(std::lround(r.x)));
                const int y0 = std::max(whole.y, static_cast<int>(std::lround(r.y)));
                const int x1 = std::min(whole.x + whole.w, static_cast<int>(std::lround(r.x + r.w)));
                const int y1 = std::min(whole.y + whole.h, static_cast<int>(std::lround(r.y + r.h)));
                // A graphic whose mask leaves no pixels is skipped before the clip is touched, so
                // `clipped` still matches the clip that is set.
                if (x1 <= x0 || y1 <= y0) continue;
                const SDL_Rect clip{x0, y0, x1 - x0, y1 - y0};
                SetClip(&clip);
                clipped = true;
            } else if (clipped) {
                SetClip(&whole);
                clipped = false;
            }
            Space space;
            space.box = &box_;
            space.alpha = CanvasGroup::AlphaOf(g->gameObject());
            space.tint = Selectable::TintFor(*g);
            if (space.alpha <= 0.f) continue;
            if (auto* image = dynamic_cast<const Image*>(g)) {
                DrawImage(*image, space);
            } else if (auto* label = dynamic_cast<const Label*>(g)) {
                DrawLabel(*label, space);
            } else if (auto* sprite = dynamic_cast<const Sprite*>(g)) {
                DrawSprite(*sprite, space);
            }
        }
    }
    if (clipped) SetClip(&whole);
}

void SdlRenderer::Fill(const SDL_FRect& rect, SDL_Color color) {
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    // The software renderer blends every pixel of a rectangle in blend mode, even an opaque one; a
    // plain fill leaves the same bytes.
    if (software_ && color.a == 255) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_RenderFillRectF(renderer_, &rect);
        // Draw sets blend mode once per frame and the other branch relies on it, so it has to be
        // restored after each plain fill.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    } else {
        SDL_RenderFillRectF(renderer_, &rect);
    }
}

// The clip is kept here as well as in SDL, because the pixel runs in DrawTexture go straight to
// the surface and have to be given the clip. A null clip is noted as the whole output.
void SdlRenderer::SetClip(const SDL_Rect* clip) {
    SDL_RenderSetClipRect(renderer_, clip);
    if (clip) {
        clipX_ = clip->x, clipY_ = clip->y, clipW_ = clip->w, clipH_ = clip->h;
    } else {
        clipX_ = clipY_ = 0;
        SDL_GetRendererOutputSize(renderer_, &clipW_, &clipH_);
    }
}

// Takes either a finished texture or a sprite name, which is then looked up in the atlas. Upright,
// unflipped pictures on the software renderer are snapped to whole pixels and fetched at exactly
// that size; all others keep fractional positions and are scaled, turned and flipped by SDL.
void SdlRenderer::DrawTexture(SDL_Texture* texture, const std::string* sprite, float x, float y, float w,
                              float h, float angle, Vec2 pivot, bool flipX, bool flipY, Color color) {
    if (software_ && Upright(angle) && !flipX && !flipY) {
        const SDL_Rect whole = Snap(x, y, w, h);
        // Snapping can leave nothing: a picture 0.3 wide at 10.1 has both edges at 10.
        if (whole.w <= 0 || whole.h <= 0) return;
        bool opaque = false;
        SDL_Rect dst = whole;
        const Uint8 alpha = ToByte(color.a);
        if (sprite) {
            SDL_Rect part{};
            const SpanImage* spans = nullptr;
            texture =
                atlas_->TextureAt(*sprite, whole.w, whole.h, &opaque, &part, target_ ? &spans : nullptr);
            // The atlas may return just a part of the picture, placed relative to its top left.
            // With the whole at (100, 50) and a part of {8, 4, 40, 30}, the target is {108, 54,
            // 40, 30}.
            dst = {whole.x + part.x, whole.y + part.y, part.w, part.h};
            // The runs leave the bytes SDL's blit would, faster: they skip what is transparent, copy
            // what is opaque and blend the rest.
            if (spans) {
                // SDL queues its drawing while the runs are written to the surface at once.
                // Without the flush, things drawn earlier could land on top of this sprite later.
                SDL_RenderFlush(renderer_);
                const SpanImage::Tint tint{ToByte(color.r), ToByte(color.g), ToByte(color.b), alpha};
                spans->Draw(*target_, dst.x, dst.y, SDL_Rect{clipX_, clipY_, clipW_, clipH_},
                            !(opaque && alpha == 255), tint);
                return;
            }
        }
        if (!texture) return;
        // Colour, alpha and blend mode stay with a texture between draws, and textures are shared
        // through the caches, so all three are set again each time.
        SDL_SetTextureColorMod(texture, ToByte(color.r), ToByte(color.g), ToByte(color.b));
        SDL_SetTextureAlphaMod(texture, alpha);
        // Copying without blending is right only when both the picture and the tint are opaque.
        // Text never gets here as opaque, since the flag is set by the atlas alone.
        SDL_SetTextureBlendMode(texture, opaque && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderCopy(renderer_, texture, nullptr, &dst);
        return;
    }
    if (sprite) texture = atlas_->Texture(*sprite);
    if (!texture) return;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(texture, ToByte(color.r), ToByte(color.g), ToByte(color.b));
    SDL_SetTextureAlphaMod(texture, ToByte(color.a));
    const SDL_FRect dst{x, y, w, h};
    // SDL measures the centre of rotation from the top left of the target, while the pivot's y
    // counts from the bottom: at a height of 100, a pivot y of 0.25 is 75 pixels down.
    const SDL_FPoint center{w * pivot.x, h * (1.f - pivot.y)};
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, angle, &center, static_cast<SDL_RendererFlip>(flip));
}

// Works out where and how a sprite is drawn without drawing it, so the search for a covering
// picture can use it too. The result is empty for an unknown name, a fully transparent colour or a
// size of zero.
std::optional<SdlRenderer::Placement> SdlRenderer::Place(const Sprite& sprite, const Space& space) const {
    if (!atlas_->NaturalSize(sprite.sprite)) {
        atlas_->Texture(sprite.sprite);  // logs an unknown name, once
        return std::nullopt;
    }
    const Color color = space.Final(sprite.color);
    if (color.a <= 0.f) return std::nullopt;
    const GameObject* o = sprite.gameObject();
    if (!space.camera) {
        // On a canvas a UIRect decides position and size by itself: the object's scale and
        // rotation are not applied to the sprite here. Without a UIRect, the sprite is placed by
        // its object as in the world, with canvas pixels as units.
        if (const UIRect* rect = o->GetComponent<UIRect>()) {
            const SDL_FRect r = ToOutput(box_, rect->CanvasRect());
            return Placement{r.x, r.y, r.w, r.h, 0.f, {0.5f, 0.5f}, sprite.flipX, sprite.flipY, color};
        }
    }
    const Vec2 size = sprite.Size();
    const Vec3 scale = o->LossyScale();
    const float unit = space.UnitPixels();
    // The size uses the scale without its sign, and the sign goes into the flips below: 2 units at
    // a scale of -1.5 and 54 pixels per unit are 162 pixels, mirrored. A sprite that is already
    // flipped and has a negative scale comes out unmirrored.
    const float w = size.x * std::fabs(scale.x) * unit, h = size.y * std::fabs(scale.y) * unit;
    if (w <= 0.f || h <= 0.f) return std::nullopt;
    // This is where the pivot lands, and the rectangle is shifted so that its pivot meets it: at a
    // width of 162 and a pivot x of 0.5, the left edge lies 81 pixels to the left.
    const Vec2 p = space.ToOutput(o->Position());
    // The world turns counter-clockwise with y up; SDL turns clockwise with y down.
    return Placement{p.x - w * sprite.pivot.x,
                     p.y - h * (1.f - sprite.pivot.y),
                     w,
                     h,
                     -o->Rotation(),
                     sprite.pivot,
                     sprite.flipX != (scale.x < 0),
                     sprite.flipY != (scale.y < 0),
                     color};
}

// The cheap tests of angle, alpha and rectangle come first, so the atlas is asked only about
// sprites that really span the area.
bool SdlRenderer::Covers(const Sprite& sprite, const Placement& p, const SDL_Rect& area) const {
    if (!Upright(p.angle) || ToByte(p.color.a) != 255) return false;
    const SDL_Rect r = Snap(p.x, p.y, p.w, p.h);
    // For an area of 800 x 600 at the origin, a picture at (-10, -5) sized 820 x 610 passes: it
    // reaches 810 on the right and 605 at the bottom.
    if (r.x > area.x || r.y > area.y || r.x + r.w < area.x + area.w || r.y + r.h < area.y + area.h)
        return false;
    // The picture is requested at its drawn size, and the answer about opacity is for that size.
    // If there is no texture, the sprite does not count as covering.
    bool opaque = false;
    SDL_Rect part{};
    return atlas_->TextureAt(sprite.sprite, r.w, r.h, &opaque, &part) && opaque;
}

// Used for sprites on canvases, which are placed and drawn in one go; world sprites come through
// DrawWorld with a placement that may already be known.
void SdlRenderer::DrawSprite(const Sprite& sprite, const Space& space) {
    if (const std::optional<Placement> p = Place(sprite, space)) DrawPlaced(sprite, *p);
}

void SdlRenderer::DrawPlaced(const Sprite& sprite, const Placement& p) {
    DrawTexture(nullptr, &sprite.sprite, p.x, p.y, p.w, p.h, p.angle, p.pivot, p.flipX, p.flipY, p.color);
}

// First the target is fitted to the picture's aspect, then the fill cuts target and source alike,
// and last the result is drawn as a fan, a plain colour or a picture.
void SdlRenderer::DrawImage(const Image& image, const Space& space) {
    const UIRect* rect = image.gameObject()->GetComponent<UIRect>();
    if (!rect) return;
    const Color color = space.Final(image.color);
    if (color.a <= 0.f) return;
    SDL_FRect dst = ToOutput(box_, rect->CanvasRect());
    SDL_Texture* texture = image.sprite.empty() ? nullptr : atlas_->Texture(image.sprite);
    // An empty name means a plain rectangle in the image's colour, but a name the atlas does not
    // know draws nothing.
    if (!image.sprite.empty() && !texture) return;

    int tw = 1, th = 1;
    if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    if (texture && image.coverAspect && !image.preserveAspect && th > 0 && dst.h > 0) {
        // What passes the rectangle is cut by the canvas's clip, as a full-screen picture needs.
        const float aspect = static_cast<float>(tw) / static_cast<float>(th);
        // Scales the picture up until it fills the rectangle. A 1600 x 900 picture in 800 x 600
        // keeps the height and becomes about 1067 wide, standing out by 133 on each side.
        if (dst.w / dst.h > aspect) {
            const float h = dst.w / aspect;
            dst = {dst.x, dst.y + (dst.h - h) / 2, dst.w, h};
        } else {
            const float w = dst.h * aspect;
            dst = {dst.x + (dst.w - w) / 2, dst.y, w, dst.h};
        }
    }
    if (texture && image.preserveAspect && th > 0 && dst.h > 0) {
        const float aspect = static_cast<float>(tw) / static_cast<float>(th);
        // The opposite choice, so that the whole picture fits inside: 1600 x 900 in 800 x 600
        // keeps the width, becomes 450 high and moves down by 75.
        if (dst.w / dst.h > aspect) {
            const float w = dst.h * aspect;
            dst = {dst.x + (dst.w - w) / 2, dst.y, w, dst.h};
        } else {
            const float h = dst.w / aspect;
            dst = {dst.x, dst.y + (dst.h - h) / 2, dst.w, h};
        }
    }

    // Without a fill method the amount is ignored, so an image left at amount 0 still shows in
    // full.
    const float fill = image.fillMethod == FillMethod::None ? 1.f : Clamp01(image.fillAmount);
    if (fill <= 0.f) return;
    const SDL_Color vc{ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};

    if (image.fillMethod == FillMethod::Radial360 && fill < 1.f) {
        // A fan from the centre, starting at twelve o'clock, counter-clockwise unless fillFromEnd.
        const float cx = dst.x + dst.w / 2, cy = dst.y + dst.h / 2;
        const float hw = dst.w / 2, hh = dst.h / 2;
        // A full circle takes 72 steps of 5 degrees, and a quarter takes 18. Small fills get at
        // least two.
        const int steps = std::max(2, static_cast<int>(std::ceil(fill * 72.f)));
        // Angle 0 points up, and a positive angle turns clockwise on the screen because y grows
        // downwards. By default a quarter fill sweeps from twelve to nine o'clock; with
        // fillFromEnd it goes to three.
        const float sweep = fill * 2.f * kPi * (image.fillFromEnd ? 1.f : -1.f);
        std::vector<SDL_Vertex> vertices;
        auto vertex = [&](float x, float y) {
            // Each corner carries the image's colour and its position within the target as 0 to 1,
            // so the picture stays in place as the fan grows.
            vertices.push_back({{x, y}, vc, {(x - dst.x) / dst.w, (y - dst.y) / dst.h}});
        };
        vertex(cx, cy);
        for (int k = 0; k <= steps; ++k) {
            const float a = sweep * static_cast<float>(k) / static_cast<float>(steps);
            // The nearer edge along the ray wins. With half sizes 50 and 30 at 45 degrees the
            // distances are about 70.7 and 42.4, so the corner lies 30 right and 30 up, on the top
            // edge. The huge value stands for an edge the ray runs parallel to.
            const float dx = std::sin(a), dy = -std::cos(a);
            // Out from the centre to the rectangle's edge.
            const float t = std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e9f,
                                     std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e9f);
            vertex(cx + dx * t, cy + dy * t);
        }
        // Vertex 0 is the centre and 1 to steps + 1 are the rim, so the last triangle ends exactly
        // on the last vertex: 18 steps make 20 vertices and 54 indices.
        std::vector<int> indices;
        for (int k = 1; k <= steps; ++k)
            indices.insert(indices.end(), {0, k, k + 1});
        if (texture) {
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureColorMod(texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(texture, 255);
        }
        SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()),
                           indices.data(), static_cast<int>(indices.size()));
        return;
    }

    SDL_Rect src{0, 0, tw, th};
    if (image.fillMethod == FillMethod::Horizontal && fill < 1.f) {
        // Target and source are cut by the same share, so the picture is uncovered and not
        // squeezed. At a fill of 0.25, a target 200 wide keeps 50 and a texture 64 wide keeps 16;
        // fillFromEnd moves their starts by 150 and 48.
        const float cut = dst.w * (1.f - fill);
        if (image.fillFromEnd) dst.x += cut;
        dst.w -= cut;
        const int keep = static_cast<int>(std::lround(static_cast<float>(tw) * fill));
        if (image.fillFromEnd) src.x = tw - keep;
        src.w = keep;
    } else if (image.fillMethod == FillMethod::Vertical && fill < 1.f) {
        const float cut = dst.h * (1.f - fill);
        if (!image.fillFromEnd) dst.y += cut;  // from the bottom: the top is cut away
        dst.h -= cut;
        const int keep = static_cast<int>(std::lround(static_cast<float>(th) * fill));
        // Texture rows count from the top, so keeping the bottom means starting lower: at a height
        // of 64 and a fill of 0.25, the source begins at row 48.
        if (!image.fillFromEnd) src.y = th - keep;
        src.h = keep;
    }
    // This comes after the cut, so a plain bar without a picture follows horizontal and vertical
    // fills too.
    if (!texture) {
        Fill(dst, vc);
        return;
    }
    if (src.w == tw && src.h == th) {
        DrawTexture(nullptr, &image.sprite, dst.x, dst.y, dst.w, dst.h, 0.f, {0.5f, 0.5f}, false, false,
                    color);
        return;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(texture, vc.r, vc.g, vc.b);
    SDL_SetTextureAlphaMod(texture, vc.a);
    // A turned picture (a help arrow) turns about its middle; the output's angle runs clockwise.
    if (const float angle = image.gameObject()->Rotation(); angle != 0.f)
        SDL_RenderCopyExF(renderer_, texture, &src, &dst, -angle, nullptr, SDL_FLIP_NONE);
    else
        SDL_RenderCopyF(renderer_, texture, &src, &dst);
}

void SdlRenderer::DrawLabel(const Label& label, const Space& space) {
    const RichText& text = label.Parsed();
    if (text.Runs().empty() || label.maxVisibleCharacters == 0) return;
    const GameObject* o = label.gameObject();
    const UIRect* rect = space.camera ? nullptr : o->GetComponent<UIRect>();
    const float scale = rect ? rect->CanvasScale().y : std::fabs(o->LossyScale().y);
    // The font size is in canvas pixels on a canvas and in world units under a camera, and
    // UnitPixels covers both: 24 at a scale of 1 and 0.5 output pixels per unit opens a 12 pixel
    // font. Sizes stop at 400, and below 2 nothing is drawn.
    const int px = std::min(400, static_cast<int>(std::lround(label.fontSize * scale * space.UnitPixels())));
    if (px < 2) return;
    const FontScript script = label.Script();

    // The lines break as the label lays them out (on a canvas at canvas size, so they do not change
    // with the window); the pieces are measured again at the drawn size. A typing effect cuts the
    // pieces, never the breaks.
    const TextLayout world = rect ? TextLayout{} : LayoutText(text, script, px, 0.f, fonts_.get());
    // This only refers to a layout, either the label's own or `world`, so `world` has to live
    // until the lines have been collected.
    const TextLayout& layout = rect ? label.Layout() : world;
    // A negative limit shows all characters; zero has already returned above.
    const int visible = label.maxVisibleCharacters < 0 ? text.CharacterCount() : label.maxVisibleCharacters;
    struct Piece {
        std::string text;
        int icon = -1;
        Color color;
        float width = 0;
    };
    std::vector<std::vector<Piece>> lines;
    for (const auto& line : layout.lines) {
        lines.emplace_back();
        for (const TextLayout::Piece& piece : line) {
            // This leaves only the current line. Later lines are still added, though empty, so the
            // block keeps its full height while a text is being typed out and does not move
            // vertically.
            if (piece.firstChar >= visible) break;
            const RichTextRun& run = text.Runs()[static_cast<size_t>(piece.run)];
            // A run's own colour replaces the label's, but the alphas are multiplied, so a fading
            // label takes its coloured words along.
            const Color c = run.hasColor ? run.color.WithAlpha(run.color.a * label.color.a) : label.color;
            if (piece.icon >= 0) {
                lines.back().push_back({"", piece.icon, c, static_cast<float>(px)});
                continue;
            }
            std::string part = piece.text;
            // The cut counts characters, not bytes: a piece of 8 characters starting at 10 with 13
            // visible keeps its first 3, even if each takes several bytes. The shortened piece is
            // then measured anew.
            if (piece.firstChar + piece.chars > visible) {
                const std::vector<char32_t> cps = Utf8Decode(piece.text);
                part.clear();
                for (size_t k = 0; k < static_cast<size_t>(visible - piece.firstChar); ++k)
                    part += Utf8Encode(cps[k]);
            }
            lines.back().push_back({part, -1, c, static_cast<float>(fonts_->Measure(script, px, part))});
        }
    }
    const float lineHeight = static_cast<float>(px) * label.lineSpacing;
    float blockW = 0;
    std::vector<float> widths;
    for (const auto& line : lines) {
        float w = 0;
        for (const Piece& p : line)
            w += p.width;
        widths.push_back(w);
        blockW = std::max(blockW, w);
    }
    const float blockH = lineHeight * static_cast<float>(lines.size());

    float left = 0, top = 0;
    // On a canvas the whole block is aligned inside the rectangle. In the world there is no
    // rectangle, so the pivot says which point of the block sits on the object's position: a pivot
    // y of 0 puts the block's bottom there.
    if (rect) {
        const SDL_FRect area = ToOutput(box_, rect->CanvasRect());
        left = label.alignment == TextAlign::Left     ? area.x
               : label.alignment == TextAlign::Center ? area.x + (area.w - blockW) / 2
                                                      : area.x + area.w - blockW;
        top = label.verticalAlignment == TextVAlign::Top      ? area.y
              : label.verticalAlignment == TextVAlign::Middle ? area.y + (area.h - blockH) / 2
                                                              : area.y + area.h - blockH;
    } else {
        const Vec2 p = space.ToOutput(o->Position());
        left = p.x - blockW * label.pivot.x;
        top = p.y - blockH * (1.f - label.pivot.y);
    }

    for (size_t i = 0; i < lines.size(); ++i) {
        // Shorter lines are aligned within the widest one: in a block 200 wide, a line of 150
        // starts 25 further right when centred and 50 when aligned right.
        const float spare = blockW - widths[i];
        float x = left + (label.alignment == TextAlign::Left     ? 0
                          : label.alignment == TextAlign::Center ? spare / 2
                                                                 : spare);
        const float lineTop = top + lineHeight * static_cast<float>(i);
        for (const Piece& piece : lines[i]) {
            const Color c = space.Final(piece.color);
            if (piece.icon >= 0) {
                const size_t index = static_cast<size_t>(piece.icon);
                // An icon number without a sprite draws nothing, yet x still moves on by its
                // width, so the text after it stays where the layout has it.
                if (index < label.iconSprites.size()) {
                    // Icons keep their own colours; only the alpha follows the text.
                    const float size = static_cast<float>(px);
                    DrawTexture(nullptr, &label.iconSprites[index], x, lineTop + (lineHeight - size) / 2,
                                size, size, 0.f, {0.5f, 0.5f}, false, false, Color::White().WithAlpha(c.a));
                }
            } else {
                int w = 0, h = 0;
                // The texture is drawn at once, before another Text call can empty the cache. It
                // is centred in the line by its real height: 26 in a line of 30 starts 2 pixels
                // down.
                if (SDL_Texture* t = fonts_->Text(script, px, piece.text, &w, &h)) {
                    DrawTexture(t, nullptr, x, lineTop + (lineHeight - static_cast<float>(h)) / 2,
                                static_cast<float>(w), static_cast<float>(h), 0.f, {0.5f, 0.5f}, false, false,
                                c);
                }
            }
            x += piece.width;
        }
    }
}

}  // namespace mw
