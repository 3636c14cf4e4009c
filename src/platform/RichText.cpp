// Parses the rich-text tags of labels.
#include "platform/RichText.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <utility>

namespace mw {
namespace {

// Turns label markup into a list of runs, each a stretch of text or one icon with at most one
// colour. Parse gathers literal text in a buffer and flushes it at colour and icon tags, taking
// the colour from a stack of open tags. The other methods of RichText read finished runs to count,
// cut or flatten them. Cutting relies on the same rule as counting: a UTF-8 continuation byte
// never starts a character.
bool ParseHexColor(std::string v, Color& out) {
    if (!v.empty() && v.front() == '"' && v.back() == '"' && v.size() >= 2) v = v.substr(1, v.size() - 2);
    // Names match in this exact spelling, so "Red" goes on to the hex checks and is refused there.
    static const std::map<std::string, uint32_t> named = {
        {"white", 0xFFFFFF}, {"black", 0x000000},  {"red", 0xFF0000},    {"green", 0x00FF00},
        {"blue", 0x0000FF},  {"yellow", 0xFFFF00}, {"orange", 0xFFA500}, {"purple", 0xA020F0}};
    if (auto it = named.find(v); it != named.end()) {
        out = Color::Hex(it->second);
        return true;
    }
    if (v.size() != 7 && v.size() != 9) return false;
    if (v[0] != '#') return false;
    // strtoul would stop quietly at a bad digit, so every character is checked beforehand.
    if (!std::all_of(v.begin() + 1, v.end(),
                     [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); })) {
        return false;
    }
    const unsigned long value = std::strtoul(v.c_str() + 1, nullptr, 16);
    if (v.size() == 7) {
        out = Color::Hex(static_cast<uint32_t>(value));
    } else {
        // Eight digits are red, green, blue, alpha: #FF000080 gives the colour FF0000 and an alpha
        // of 128/255, about 0.5.
        out = Color::Hex(static_cast<uint32_t>(value >> 8));
        out.a = static_cast<float>(value & 0xFF) / 255.0f;
    }
    return true;
}

bool ParseIndex(const std::string& v, int& out) {
    // Four digits at most, so the largest index is 9999 and atoi cannot overflow.
    if (v.empty() || v.size() > 4) return false;
    if (!std::all_of(v.begin(), v.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
        return false;
    }
    out = std::atoi(v.c_str());
    return true;
}

}  // namespace

// Counts the bytes that are not of the form 10xxxxxx, so "é" (C3 A9) counts once. Malformed text
// is not detected: a stray continuation byte counts 0 here but becomes one U+FFFD in Utf8Decode.
int Utf8Length(const std::string& text) {
    int n = 0;
    for (unsigned char c : text)
        n += (c & 0xC0) != 0x80;
    return n;
}

std::vector<char32_t> Utf8Decode(const std::string& text) {
    std::vector<char32_t> out;
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The leading bits tell how many continuation bytes follow; -1 marks a byte that cannot
        // start a character.
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        // The second test catches a sequence cut off by the end of the text, so the loop below
        // never reads past it.
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask drops the length bits. For E2 82 AC extra is 2, the mask 0x0F leaves 2, and the
        // loop makes 0x82 and then 0x20AC, the euro sign.
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((b & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (b & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Only the lead byte is skipped, so an intact character right behind it is still
            // decoded.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

RichText RichText::Parse(const std::string& markup) {
    RichText result;
    // Most labels hold no tag (counters set every step): all of it is one uncoloured run.
    if (markup.find('<') == std::string::npos) {
        if (!markup.empty()) {
            RichTextRun run;
            run.text = markup;
            run.characters = Utf8Length(markup);
            result.runs_.push_back(std::move(run));
        }
        return result;
    }
    std::vector<Color> colors;  // open colour tags, innermost last
    std::string pending;
    // Takes the colour on top of the stack, so it must run before a tag pushes or pops one;
    // otherwise earlier text would get the new colour.
    auto flush = [&] {
        if (pending.empty()) return;
        RichTextRun run;
        run.text = std::move(pending);
        run.characters = Utf8Length(run.text);
        run.hasColor = !colors.empty();
        if (run.hasColor) run.color = colors.back();
        // Neighbouring text of one colour is one run, so the renderer shapes it in one go.
        if (!result.runs_.empty()) {
            RichTextRun& last = result.runs_.back();
            if (last.icon < 0 && last.hasColor == run.hasColor &&
                (!run.hasColor || (last.color.r == run.color.r && last.color.g == run.color.g &&
                                   last.color.b == run.color.b && last.color.a == run.color.a))) {
                last.text += run.text;
                last.characters += run.characters;
                // The text was moved out, which leaves the buffer in an unspecified state until it
                // is cleared.
                pending.clear();
                return;
            }
        }
        result.runs_.push_back(std::move(run));
        pending.clear();
    };

    size_t i = 0;
    while (i < markup.size()) {
        if (markup[i] != '<') {
            pending += markup[i++];
            continue;
        }
        const size_t close = markup.find('>', i);
        if (close == std::string::npos) {
            // Without a closing '>' there can be no further tag, so the rest is literal text.
            pending += markup.substr(i);
            break;
        }
        const std::string tag = markup.substr(i + 1, close - i - 1);
        Color color;
        int index = 0;
        // A colour that does not parse fails this condition and ends in the last branch, where the
        // tag stays visible.
        if (tag.rfind("color=", 0) == 0 && ParseHexColor(tag.substr(6), color)) {
            flush();
            colors.push_back(color);
        } else if (tag == "/color") {
            flush();
            // A closing tag with no colour open disappears from the text and changes nothing.
            if (!colors.empty()) colors.pop_back();
        } else if (tag == "lt") {
            pending += '<';
        } else if (tag.rfind("sprite=", 0) == 0 && ParseIndex(tag.substr(7), index)) {
            // Text gathered so far has to become a run first, or the icon would move in front of
            // it.
            flush();
            RichTextRun run;
            run.icon = index;
            run.characters = 1;
            run.hasColor = !colors.empty();
            if (run.hasColor) run.color = colors.back();
            result.runs_.push_back(run);
        } else {
            pending += markup.substr(i, close - i + 1);
        }
        i = close + 1;
    }
    flush();
    return result;
}

std::string RichText::Escape(const std::string& text) {
    // Only '<' opens a tag; a lone '>' is plain text already.
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '<')
            out += "<lt>";
        else
            out += c;
    }
    return out;
}

int RichText::CharacterCount() const {
    int n = 0;
    for (const RichTextRun& run : runs_)
        n += run.characters;
    return n;
}

// Copies whole runs while they fit and cuts the next one. With runs "abc" and "déf" and n = 5, the
// first is kept whole and the second becomes "dé", three bytes long. Zero or a negative n gives an
// empty result.
RichText RichText::FirstCharacters(int n) const {
    RichText out;
    for (const RichTextRun& run : runs_) {
        if (n <= 0) break;
        if (run.characters <= n) {
            out.runs_.push_back(run);
            n -= run.characters;
            continue;
        }
        // Only text gets here: an icon counts 1 and n is at least 1, so it was copied whole above.
        RichTextRun part = run;
        size_t bytes = 0;
        int kept = 0;
        while (bytes < run.text.size()) {
            const auto c = static_cast<unsigned char>(run.text[bytes]);
            if ((c & 0xC0) != 0x80) {
                // Stops at the start of the next character, not on reaching n, so the last kept
                // character keeps its continuation bytes.
                if (kept == n) break;
                ++kept;
            }
            ++bytes;
        }
        part.text = run.text.substr(0, bytes);
        part.characters = kept;
        out.runs_.push_back(part);
        n = 0;
    }
    return out;
}

std::string RichText::PlainText() const {
    std::string out;
    for (const RichTextRun& run : runs_) {
        out += run.icon >= 0 ? "[icon " + std::to_string(run.icon) + "]" : run.text;
    }
    return out;
}

}  // namespace mw
