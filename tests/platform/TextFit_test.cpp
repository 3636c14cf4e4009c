// The start-up, form and placeholder texts fit the boxes those screens give them, in every language,
// measured with the game's own fonts: a translation too long for its button is caught here.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Label.h"
#include "platform/Localization.h"
#include "platform/RichText.h"
#include "platform/sdl/SdlFonts.h"

namespace mw {
namespace {

struct FitBox {
    const char* term;
    int width;     // canvas pixels
    int fontSize;  // canvas pixels
    int maxLines;  // 1: must fit on one line; more: wrapped at spaces (Japanese: between any characters)
};

// Buttons are 280 wide at 28; titles 640 at 40; notes and the terms text wrap in 660 at 22.
const FitBox kBoxes[] = {
    {"terms_accept", 280, 28, 1},     {"terms_privacy", 280, 28, 1},    {"terms_terms", 280, 28, 1},
    {"placeholder_back", 280, 28, 1}, {"placeholder_play", 280, 28, 1}, {"placeholder_quit", 280, 28, 1},
    {"terms_title", 640, 40, 1},      {"scene_mainmenu", 640, 40, 1},   {"scene_school", 640, 40, 1},
    {"scene_editor", 640, 40, 1},     {"scene_credits", 640, 40, 1},    {"scene_crosspromotion", 640, 40, 1},
    {"no_more_moves", 640, 40, 1},    {"loading", 640, 40, 1},          {"please_wait", 380, 28, 1},
    {"terms_text", 660, 22, 6},       {"placeholder_note", 660, 22, 3}, {"tap_to_skip", 660, 22, 1},
    {"version", 660, 22, 1},
};

std::string Encode(const std::vector<char32_t>& codes) {
    std::string out;
    for (char32_t c : codes) {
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
    }
    return out;
}

// Greedy wrapping into `width`; the lines it takes, or a large number when one piece alone is too wide.
int LinesNeeded(SdlFonts& fonts, FontScript script, const FitBox& box, const std::string& text) {
    const std::vector<char32_t> codes = Utf8Decode(text);
    std::vector<std::vector<char32_t>> pieces;  // break points: after a space, or between any two
    for (char32_t c : codes) {
        if (pieces.empty() || script == FontScript::Japanese || pieces.back().back() == U' ')
            pieces.emplace_back();
        pieces.back().push_back(c);
    }
    int lines = 1;
    std::vector<char32_t> line;
    for (const auto& piece : pieces) {
        std::vector<char32_t> longer = line;
        longer.insert(longer.end(), piece.begin(), piece.end());
        std::vector<char32_t> trimmed = longer;
        while (!trimmed.empty() && trimmed.back() == U' ')
            trimmed.pop_back();
        if (fonts.Measure(script, box.fontSize, Encode(trimmed)) <= box.width) {
            line = longer;
            continue;
        }
        if (line.empty()) return 1000;
        ++lines;
        line = piece;
    }
    return lines;
}

class TextFitTest : public ::testing::Test {
  protected:
    void SetUp() override {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface, nullptr);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr);
        fonts = std::make_unique<SdlFonts>(renderer, MOONWICK_SOURCE_ASSETS);
        ASSERT_GT(texts.LoadFolder(std::string(MOONWICK_SOURCE_ASSETS) + "/i18n"), 0);
    }
    void TearDown() override {
        fonts.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlFonts> fonts;
    Localization texts;
};

TEST_F(TextFitTest, FormAndPlaceholderTextsFitTheirBoxesInEveryLanguage) {
    for (const std::string& language : texts.Languages()) {
        ASSERT_TRUE(texts.SetCurrentLanguage(language));
        for (const FitBox& box : kBoxes) {
            ASSERT_TRUE(texts.HasTerm(box.term)) << language << " lacks " << box.term;
            const std::string text = texts.Text(box.term);
            const FontScript script = ChooseFontScript(text, language);
            ASSERT_NE(fonts->Font(script, box.fontSize), nullptr) << "no font for " << language;
            const int lines = LinesNeeded(*fonts, script, box, text);
            EXPECT_LE(lines, box.maxLines)
                << language << " " << box.term << " (\"" << text << "\") needs "
                << (lines >= 1000 ? std::string("a wider box") : std::to_string(lines) + " lines") << " at "
                << box.fontSize << " px in " << box.width << " px";
        }
    }
}

TEST_F(TextFitTest, TooLongTextIsCaught) {
    const FitBox button{"x", 280, 28, 1};
    EXPECT_EQ(LinesNeeded(*fonts, FontScript::Latin, button, "Play"), 1);
    EXPECT_GT(LinesNeeded(*fonts, FontScript::Latin, button, "Nutzungsbedingungen akzeptieren"), 1);
    const FitBox note{"x", 200, 22, 9};
    EXPECT_EQ(LinesNeeded(*fonts, FontScript::Latin, note, "Überspringungsbedingungsverordnung"), 1000);
    // Japanese breaks between characters, so a long run without spaces still wraps.
    EXPECT_GT(LinesNeeded(*fonts, FontScript::Japanese, note, "学校のこの場所はまだ工事中です。また来てね！"),
              1);
    EXPECT_LT(LinesNeeded(*fonts, FontScript::Japanese, note, "学校のこの場所はまだ工事中です。また来てね！"),
              1000);
}

}  // namespace
}  // namespace mw
