// Line breaking of rich text against a measure of widths.
#include "TextMetrics.h"

#include <algorithm>

namespace mw {

// These characters count as a full em in Estimate and allow a line break on either side in
// LayoutText, so text written without spaces can still wrap.
bool IsWideCharacter(char32_t c) {
    return (c >= 0x3000 && c <= 0x30FF) ||  // punctuation, hiragana, katakana
           (c >= 0x3400 && c <= 0x9FFF) ||  // CJK ideographs
           (c >= 0xFF00 && c <= 0xFFEF);    // full-width forms
}

// The limits are the largest values that fit one, two and three bytes; each following byte carries
// six bits. U+3042 becomes E3 81 82.
std::string Utf8Encode(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// Used by Breaker when it has no metrics. At 20 pixels "ab" measures 2 * 0.55 * 20 = 22, and one
// wide character 20.
float TextMetrics::Estimate(int pixelSize, const std::string& text) {
    float ems = 0;
    for (char32_t c : Utf8Decode(text))
        ems += IsWideCharacter(c) ? 1.f : 0.55f;
    return ems * static_cast<float>(pixelSize);
}

float TextLayout::Widest() const {
    float w = 0;
    for (float x : widths)
        w = std::max(w, x);
    return w;
}

namespace {

// One visible character (or an icon, ch == 0) with the run it came from.
struct Unit {
    char32_t ch = 0;
    int icon = -1;
    int run = 0;
    int index = 0;  // visible-character index
};

// Only the plain space counts; a tab or no-break space offers no place to break.
bool IsSpace(const Unit& u) {
    return u.icon < 0 && u.ch == U' ';
}

// Splits a range of units into pieces and measures them. Break decisions and finished lines both
// go through Pieces, so a line judged to fit gets the same width when emitted. The metrics pointer
// is not owned and may be null, in which case widths are estimated.
class Breaker {
  public:
    Breaker(FontScript script, int px, TextMetrics* metrics) : script_(script), px_(px), metrics_(metrics) {}

    // Pieces of consecutive units of one run, measured.
    std::vector<TextLayout::Piece> Pieces(const std::vector<Unit>& units, size_t from, size_t to) {
        std::vector<TextLayout::Piece> out;
        for (size_t i = from; i < to; ++i) {
            const Unit& u = units[i];
            if (u.icon >= 0) {
                // An icon is a piece of its own, as wide as the text's pixel size, and counts as
                // one character.
                out.push_back({"", u.icon, u.run, u.index, 1, static_cast<float>(px_)});
                continue;
            }
            // Text joins the previous piece only within the same run and with no icon between; the
            // new piece keeps the index of its first character.
            if (out.empty() || out.back().icon >= 0 || out.back().run != u.run) {
                out.push_back({"", -1, u.run, u.index, 0, 0.f});
            }
            out.back().text += Utf8Encode(u.ch);
            ++out.back().chars;
        }
        // Measured once the text is complete, so the metrics see the whole string and not single
        // characters.
        for (TextLayout::Piece& p : out)
            if (p.icon < 0) p.width = Measure(p.text);
        return out;
    }
    float Width(const std::vector<Unit>& units, size_t from, size_t to) {
        float w = 0;
        for (const TextLayout::Piece& p : Pieces(units, from, to))
            w += p.width;
        return w;
    }

  private:
    float Measure(const std::string& text) {
        return metrics_ ? metrics_->Width(script_, px_, text) : TextMetrics::Estimate(px_, text);
    }
    FontScript script_;
    int px_;
    TextMetrics* metrics_;
};

}  // namespace

// Splits the runs into hard lines at each newline, then fills each line greedily, word by word.
// With room for three characters, "aa bb" first accepts "aa", finds "aa bb" too wide, emits "aa"
// and starts again at "bb". `lines` and `widths` grow together, one entry per line, and empty text
// still gives one empty line.
TextLayout LayoutText(const RichText& text, FontScript script, int pixelSize, float maxWidth,
                      TextMetrics* metrics) {
    // Hard lines first, each a list of units.
    std::vector<std::vector<Unit>> hard(1);
    int index = 0;
    const auto& runs = text.Runs();
    for (size_t r = 0; r < runs.size(); ++r) {
        const int run = static_cast<int>(r);
        if (runs[r].icon >= 0) {
            hard.back().push_back({0, runs[r].icon, run, index++});
            continue;
        }
        for (char32_t c : Utf8Decode(runs[r].text)) {
            if (c == U'\n') {
                hard.emplace_back();
                ++index;  // a line break is a visible character of the run
                continue;
            }
            hard.back().push_back({c, -1, run, index++});
        }
    }

    Breaker breaker(script, pixelSize, metrics);
    TextLayout out;
    // Trailing spaces are cut before measuring, so they add nothing to a wrapped line's width.
    auto emit = [&](const std::vector<Unit>& units, size_t from, size_t to) {
        while (to > from && IsSpace(units[to - 1]))
            --to;
        out.lines.push_back(breaker.Pieces(units, from, to));
        float w = 0;
        for (const TextLayout::Piece& p : out.lines.back())
            w += p.width;
        out.widths.push_back(w);
    };
    for (const std::vector<Unit>& units : hard) {
        // A limit of zero or less turns wrapping off; trailing spaces are then kept and measured.
        if (maxWidth <= 0.f) {
            out.lines.push_back(breaker.Pieces(units, 0, units.size()));
            float w = 0;
            for (const TextLayout::Piece& p : out.lines.back())
                w += p.width;
            out.widths.push_back(w);
            continue;
        }
        // A break may come after a space, and before or after a wide character.
        auto breakBefore = [&](size_t i) {
            if (i == 0 || i >= units.size()) return false;
            const Unit& a = units[i - 1];
            const Unit& b = units[i];
            // Spaces stay with the word before them, so a wrapped line doesn't begin with the gap
            // that separated two words.
            if (IsSpace(b)) return false;
            return IsSpace(a) || (a.icon < 0 && IsWideCharacter(a.ch)) ||
                   (b.icon < 0 && IsWideCharacter(b.ch));
        };
        size_t lineStart = 0;
        size_t i = 0;
        // The loop below does nothing for an empty line, so without this a blank line in the text
        // would vanish.
        if (units.empty()) emit(units, 0, 0);
        while (i < units.size()) {
            // The next word: up to the next break opportunity, with its trailing spaces.
            size_t end = i + 1;
            while (end < units.size() && !breakBefore(end))
                ++end;
            size_t wordEnd = end;
            while (wordEnd > i && IsSpace(units[wordEnd - 1]))
                --wordEnd;
            // The word is measured without its trailing spaces, which may overhang the limit. A
            // stretch of nothing but spaces is accepted whatever its width.
            if (breaker.Width(units, lineStart, wordEnd) <= maxWidth || wordEnd == i) {
                i = end;
                continue;
            }
            if (lineStart < i) {
                // The word goes to a new line.
                emit(units, lineStart, i);
                lineStart = i;
                if (breaker.Width(units, lineStart, wordEnd) <= maxWidth) {
                    i = end;
                    continue;
                }
            }
            // A word wider than a whole line: as many characters as fit, at least one.
            size_t cut = lineStart + 1;
            // The cut starts one past lineStart, so even a character wider than the limit is
            // emitted and the loop moves on.
            while (cut < wordEnd && breaker.Width(units, lineStart, cut + 1) <= maxWidth)
                ++cut;
            emit(units, lineStart, cut);
            // The rest of the word is then handled as a new word: "abcdefgh" with room for three
            // gives "abc", "def" and "gh".
            lineStart = i = cut;
        }
        // The loop emits a line only on overflow, so the last one is still waiting here.
        if (lineStart < units.size()) emit(units, lineStart, units.size());
    }
    return out;
}

}  // namespace mw
