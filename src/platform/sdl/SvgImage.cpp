// Rasterises one SVG file with SDL2_image, the loader the sprite atlas uses.
#include "platform/sdl/SvgImage.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/Files.h"

namespace mw {
namespace {

// Icons and pictures of this kind are a few KB; anything far larger is not one of ours.
constexpr std::size_t kMaxSvgBytes = 1 << 20;

SDL_Surface* SvgFailure(std::string* error, const std::string& message) {
    if (error) *error = message;
    return nullptr;
}

}  // namespace

SDL_Surface* RasteriseSvg(const std::string& path, int width, int height, std::string* error) {
    if (width <= 0 || height <= 0)
        return SvgFailure(
            error, path + ": cannot rasterise at " + std::to_string(width) + "x" + std::to_string(height));
    std::string readError;
    const auto text = Files::Read(path, &readError, kMaxSvgBytes);
    if (!text) return SvgFailure(error, readError);
    // Refused here: SDL_image leaks the parser's picture when it finds nothing to draw.
    if (text->find("<svg") == std::string::npos)
        return SvgFailure(error, path + ": not an SVG picture (no <svg>)");
    SDL_RWops* source = SDL_RWFromConstMem(text->data(), static_cast<int>(text->size()));
    // (This loader does not close its source.)
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(source, width, height);
    SDL_RWclose(source);
    if (!surface) return SvgFailure(error, path + ": not a picture (" + IMG_GetError() + ")");
    if (surface->w != width || surface->h != height) {
        const std::string size = std::to_string(surface->w) + "x" + std::to_string(surface->h);
        SDL_FreeSurface(surface);
        return SvgFailure(error, path + ": came out " + size + ", not " + std::to_string(width) + "x" +
                                     std::to_string(height) + " (is its viewBox that shape?)");
    }
    return surface;
}

}  // namespace mw
