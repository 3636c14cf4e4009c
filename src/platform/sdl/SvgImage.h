// One SVG file rasterised on its own, for pictures outside the sprite atlas (the window icon).
#pragma once

#include <string>

struct SDL_Surface;

namespace mw {

// The SVG at `path` rasterised to a width x height RGBA surface, the picture scaled to fill it
// (keep the aspect of the viewBox). nullptr, with `error` saying which file and why, when the file
// does not read, does not parse or does not come out at the asked size. The caller frees the surface.
SDL_Surface* RasteriseSvg(const std::string& path, int width, int height, std::string* error);

}  // namespace mw
