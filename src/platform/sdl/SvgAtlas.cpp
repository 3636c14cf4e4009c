// Rasterises the SVG sprites with SDL2_image.
#include "platform/sdl/SvgAtlas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "platform/Files.h"
#include "platform/Log.h"

namespace mw {

SvgAtlas::SvgAtlas(SDL_Renderer* renderer, const std::string& folder) : renderer_(renderer) {
    std::string error;
    auto names = Files::List(folder, &error);
    if (!names) {
        Log::Error("Sprites: " + error + "; every sprite draws nothing");
        return;
    }
    for (const std::string& file : *names) {
        if (file.size() < 5 || file.compare(file.size() - 4, 4, ".svg") != 0) continue;
        const std::string name = file.substr(0, file.size() - 4);
        const std::string path = Files::Join(folder, file);
        auto text = Files::Read(path, &error);
        if (!text) {
            Log::Error("Sprites: " + error + "; sprite skipped");
            continue;
        }
        // First at the SVG's own size, which gives the sprite's size in world units ...
        SDL_Surface* natural =
            IMG_Load_RW(SDL_RWFromConstMem(text->data(), static_cast<int>(text->size())), 1);
        if (!natural) {
            Log::Error("Sprites: " + path + " did not load (" + IMG_GetError() + "); sprite skipped");
            continue;
        }
        const int w = natural->w, h = natural->h;
        const Vec2 size{static_cast<float>(w), static_cast<float>(h)};
        // Pictures as large as the screen gain nothing from the finer raster but cost four times
        // the memory and start-up time, so they keep the natural one.
        const int scale = std::max(w, h) > kFullScaleLimit ? 1 : kRasterScale;
        SDL_Surface* surface = natural;
        if (scale != 1) {
            SDL_FreeSurface(natural);
            // (This loader does not close its source, unlike IMG_Load_RW with freesrc.)
            SDL_RWops* source = SDL_RWFromConstMem(text->data(), static_cast<int>(text->size()));
            surface = IMG_LoadSizedSVG_RW(source, w * scale, h * scale);
            SDL_RWclose(source);
        }
        if (!surface) {
            Log::Error("Sprites: " + path + " did not rasterise (" + IMG_GetError() + "); sprite skipped");
            continue;
        }
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
        SDL_FreeSurface(surface);
        if (!texture) {
            Log::Error("Sprites: no texture for " + path + " (" + SDL_GetError() + "); sprite skipped");
            continue;
        }
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        sprites_[name] = {texture, size};
    }
}

SvgAtlas::~SvgAtlas() {
    if (SpriteAtlas::Current() == this) SpriteAtlas::SetCurrent(nullptr);
    for (auto& [name, entry] : sprites_)
        SDL_DestroyTexture(entry.texture);
}

const SvgAtlas::Entry* SvgAtlas::Picture(const std::string& name) const {
    if (name.rfind(kFilePrefix, 0) != 0) return nullptr;
    auto it = sprites_.find(name);
    if (it != sprites_.end()) return &it->second;
    if (reported_.count(name)) return nullptr;
    // A picture file of the player's or the publisher's (a JPEG or PNG), read once and kept.
    const std::string path = name.substr(std::char_traits<char>::length(kFilePrefix));
    std::string error;
    std::optional<std::string> bytes = Files::Read(path, &error, kMaxPictureBytes);
    SDL_Surface* surface =
        bytes ? IMG_Load_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1) : nullptr;
    if (!surface) {
        reported_.insert(name);
        Log::Error("Sprites: the picture " + path + " did not load (" + (bytes ? IMG_GetError() : error) +
                   ")");
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    const Vec2 size{static_cast<float>(surface->w), static_cast<float>(surface->h)};
    SDL_FreeSurface(surface);
    if (!texture) {
        reported_.insert(name);
        Log::Error("Sprites: no texture for the picture " + path + " (" + SDL_GetError() + ")");
        return nullptr;
    }
    return &(sprites_[name] = {texture, size});
}

std::optional<Vec2> SvgAtlas::NaturalSize(const std::string& name) const {
    if (const Entry* picture = Picture(name)) return picture->size;
    auto it = sprites_.find(name);
    if (it == sprites_.end()) return std::nullopt;
    return it->second.size;
}

SDL_Texture* SvgAtlas::Texture(const std::string& name) const {
    if (const Entry* picture = Picture(name)) return picture->texture;
    auto it = sprites_.find(name);
    if (it != sprites_.end()) return it->second.texture;
    if (!name.empty() && reported_.insert(name).second) {
        Log::Warning("Sprites: no sprite named '" + name + "' in the atlas; it draws nothing");
    }
    return nullptr;
}

}  // namespace mw
