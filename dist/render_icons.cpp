// Build-time tool: renders the application icon to the PNG sizes desktops ask for, with the game's
// own SVG loader, so the PNGs look exactly like the window icon.
//   render_icons ICON.svg OUT.png SIZE
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/Files.h"
#include "platform/sdl/SvgImage.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: render_icons ICON.svg OUT.png SIZE\n");
        return 2;
    }
    const std::string svg = argv[1], png = argv[2];
    const int size = std::atoi(argv[3]);
    std::string error;
    SDL_Surface* surface = mw::RasteriseSvg(svg, size, size, &error);
    if (!surface) {
        std::fprintf(stderr, "render_icons: %s\n", error.c_str());
        return 1;
    }
    // Written beside and renamed, so a failed run never leaves a half PNG that looks up to date.
    const std::string temporary = png + ".tmp";
    const bool saved = IMG_SavePNG(surface, temporary.c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!saved) {
        std::fprintf(stderr, "render_icons: cannot write %s: %s\n", temporary.c_str(), IMG_GetError());
        mw::Files::Remove(temporary);
        return 1;
    }
    if (!mw::Files::Rename(temporary, png, &error)) {
        std::fprintf(stderr, "render_icons: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
