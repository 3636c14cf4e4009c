// Fonts per script and size, and cached textures of text pieces drawn in white (tinted when drawn).
#pragma once

#include <map>
#include <string>
#include <tuple>

#include "platform/Label.h"
#include "platform/TextMetrics.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace mw {

class SdlFonts : public TextMetrics {
  public:
    // Fonts are looked for in assetsFolder/fonts first, then where Debian installs them. Without a
    // renderer it only measures (no display needed).
    SdlFonts(SDL_Renderer* renderer, const std::string& assetsFolder);
    ~SdlFonts() override;
    SdlFonts(const SdlFonts&) = delete;
    SdlFonts& operator=(const SdlFonts&) = delete;

    // nullptr when the script's font file is missing (logged once).
    TTF_Font* Font(FontScript script, int pixelSize);
    // Width in pixels of a text piece.
    int Measure(FontScript script, int pixelSize, const std::string& text);
    // Measure, or the estimate when the script's font is missing, so layout stays sane.
    float Width(FontScript script, int pixelSize, const std::string& text) override;
    // A white texture of the piece; nullptr for empty text or a missing font.
    SDL_Texture* Text(FontScript script, int pixelSize, const std::string& text, int* w, int* h);

  private:
    struct Cached {
        SDL_Texture* texture;
        int w, h;
    };
    void ClearTexts();

    SDL_Renderer* renderer_;
    std::map<FontScript, std::string> files_;
    std::map<std::pair<FontScript, int>, TTF_Font*> fonts_;
    std::map<std::tuple<FontScript, int, std::string>, Cached> texts_;
    bool reported_ = false;
};

}  // namespace mw
