// SDL_ttf fonts and text textures. TTF_Init and TTF_Quit are counted, so each instance pairs them.
#include "platform/sdl/SdlFonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/Files.h"
#include "platform/Log.h"

namespace mw {
namespace {

// Enough for every label of a busy screen at two sizes; past it the cache starts over.
constexpr size_t kMaxCachedTexts = 1024;

}  // namespace

SdlFonts::SdlFonts(SDL_Renderer* renderer, const std::string& assetsFolder) : renderer_(renderer) {
    if (TTF_Init() != 0) Log::Error(std::string("Fonts: SDL_ttf did not start: ") + TTF_GetError());
    const std::pair<FontScript, std::vector<std::string>> candidates[] = {
        {FontScript::Latin,
         {Files::Join(assetsFolder, "fonts/DejaVuSans.ttf"),
          "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}},
        {FontScript::Japanese,
         {Files::Join(assetsFolder, "fonts/ipag.ttf"), "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"}},
    };
    // The first path that exists wins, so the order in the table is the order of preference.
    // Nothing is opened here: the path is only noted, and Font opens it once per size on first
    // request.
    for (const auto& [script, paths] : candidates) {
        for (const std::string& path : paths) {
            if (Files::Exists(path)) {
                files_[script] = path;
                break;
            }
        }
        if (!files_.count(script)) {
            Log::Error("Fonts: none of " + paths.front() + ", " + paths.back() +
                       " exists; its texts draw nothing (tools/deps.sh installs the fonts)");
        }
    }
}

// Textures and fonts go before TTF_Quit, because closing a font needs the library still up. The
// textures belong to renderer_, so this object has to be destroyed before that renderer is.
SdlFonts::~SdlFonts() {
    ClearTexts();
    for (auto& [key, font] : fonts_)
        TTF_CloseFont(font);
    TTF_Quit();
}

void SdlFonts::ClearTexts() {
    for (auto& [key, cached] : texts_)
        SDL_DestroyTexture(cached.texture);
    texts_.clear();
}

// Opened fonts stay in fonts_ until the destructor, one per script and size. A failed open is not
// remembered, so the next call tries again, while reported_ keeps the log to a single message for
// the whole instance.
TTF_Font* SdlFonts::Font(FontScript script, int pixelSize) {
    const auto key = std::make_pair(script, pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    auto file = files_.find(script);
    if (file == files_.end()) return nullptr;
    TTF_Font* font = TTF_OpenFont(file->second.c_str(), pixelSize);
    if (!font) {
        if (!reported_) Log::Error("Fonts: " + file->second + " did not open: " + TTF_GetError());
        reported_ = true;
        return nullptr;
    }
    fonts_[key] = font;
    return font;
}

int SdlFonts::Measure(FontScript script, int pixelSize, const std::string& text) {
    TTF_Font* font = Font(script, pixelSize);
    int w = 0, h = 0;
    if (font && !text.empty()) TTF_SizeUTF8(font, text.c_str(), &w, &h);
    return w;
}

float SdlFonts::Width(FontScript script, int pixelSize, const std::string& text) {
    if (text.empty()) return 0.f;
    if (!Font(script, pixelSize)) return Estimate(pixelSize, text);
    return static_cast<float>(Measure(script, pixelSize, text));
}

// The cache keeps ownership of the returned texture. On a nullptr for empty text, no renderer or
// no font, *w and *h are left as the caller set them.
SDL_Texture* SdlFonts::Text(FontScript script, int pixelSize, const std::string& text, int* w, int* h) {
    if (text.empty() || !renderer_) return nullptr;
    auto key = std::make_tuple(script, pixelSize, text);
    if (auto it = texts_.find(key); it != texts_.end()) {
        *w = it->second.w;
        *h = it->second.h;
        return it->second.texture;
    }
    TTF_Font* font = Font(script, pixelSize);
    if (!font) return nullptr;
    // SDL's colour modulation multiplies, so white pixels can take on the colour asked for and one
    // cached texture serves a text in whatever colour it is drawn.
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    *w = surface->w;
    *h = surface->h;
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // Clearing comes before the insertion, so the new texture survives it, but those handed out
    // earlier are destroyed. A caller must therefore draw a texture before it asks for the next
    // one.
    if (texts_.size() >= kMaxCachedTexts) ClearTexts();
    texts_[std::move(key)] = {texture, *w, *h};
    return texture;
}

}  // namespace mw
