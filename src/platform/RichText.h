// Rich text of labels: colour tags <color=#RRGGBB>…</color>, the inline icon <sprite=N> and <lt> for '<'.
#pragma once

#include <string>
#include <vector>

#include "platform/Math.h"

namespace mw {

struct RichTextRun {
    std::string text;       // UTF-8, may hold line breaks; empty for an icon
    int icon = -1;          // index of an inline icon, -1 for text
    bool hasColor = false;  // coloured by a tag; otherwise the label's own colour
    Color color;
    int characters = 0;  // visible characters: code points of the text, 1 for an icon
};

class RichText {
  public:
    // Tags that are not colour or sprite tags, and unmatched closing tags' neighbours, stay literal
    // text, so a stray '<' in a translation still shows.
    // "<lt>" stands for a literal '<'.
    static RichText Parse(const std::string& markup);
    // Text from outside (a player's name) made safe to put into markup: it shows exactly as typed.
    static std::string Escape(const std::string& text);

    const std::vector<RichTextRun>& Runs() const { return runs_; }
    int CharacterCount() const;
    // The first n visible characters (icons count as one), for typing effects.
    RichText FirstCharacters(int n) const;
    // The text without tags; an icon shows as "[icon N]". For logs and tests.
    std::string PlainText() const;

  private:
    std::vector<RichTextRun> runs_;
};

// Number of UTF-8 code points in text.
int Utf8Length(const std::string& text);
// Decodes UTF-8 into code points; malformed bytes become U+FFFD.
std::vector<char32_t> Utf8Decode(const std::string& text);

}  // namespace mw
