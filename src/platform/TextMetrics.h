// How wide a piece of text is drawn, and the line breaking that labels and the renderer share.
#pragma once

#include <string>
#include <vector>

#include "Label.h"
#include "RichText.h"

namespace mw {

// Widths in pixels at a pixel size. The window's fonts answer while a renderer lives; otherwise the
// platform's own measure-only fonts do, so layout is the same with and without a window.
class TextMetrics {
  public:
    virtual ~TextMetrics() = default;
    virtual float Width(FontScript script, int pixelSize, const std::string& text) = 0;

    static TextMetrics* Current() { return current_; }
    // Returns the one it replaces, for the caller to put back.
    static TextMetrics* SetCurrent(TextMetrics* metrics) {
        TextMetrics* old = current_;
        current_ = metrics;
        return old;
    }
    // Without fonts: a rough advance per code point (half an em, a full em for wide characters).
    static float Estimate(int pixelSize, const std::string& text);

  private:
    static inline TextMetrics* current_ = nullptr;
};

// Text laid out in lines: pieces of one run (or one icon) with their widths at the layout's size.
struct TextLayout {
    struct Piece {
        std::string text;  // UTF-8; empty for an icon
        int icon = -1;
        int run = 0;        // index into the rich text's runs (its colour)
        int firstChar = 0;  // visible-character index of the piece's start, for typing effects
        int chars = 0;
        float width = 0;
    };
    std::vector<std::vector<Piece>> lines;
    std::vector<float> widths;

    float Widest() const;
    int LineCount() const { return static_cast<int>(lines.size()); }
};

// Breaks at line breaks, and when maxWidth > 0 also where a line would grow past it: at spaces, and
// on either side of a Japanese character (that script has no spaces). A word wider than a line is
// broken between characters. The spaces at a soft break are dropped. Icons are one em wide.
TextLayout LayoutText(const RichText& text, FontScript script, int pixelSize, float maxWidth,
                      TextMetrics* metrics);

// Whether a code point is kana, a CJK ideograph or a full-width form.
bool IsWideCharacter(char32_t c);
// One code point as UTF-8.
std::string Utf8Encode(char32_t c);

}  // namespace mw
