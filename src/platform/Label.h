// A text drawn at its object: rich text, alignment, typing effect and localized terms.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Graphic.h"
#include "RichText.h"

namespace mw {

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };
// Which font draws a text: DejaVu Sans covers Latin and Cyrillic, IPAGothic Japanese.
enum class FontScript { Latin, Japanese };

// Picks the font for a text by its characters: any kana, CJK ideograph or full-width form asks for the
// Japanese font; a text without them uses the current language (Japanese tables keep one look).
FontScript ChooseFontScript(const std::string& text, const std::string& language);

struct TextLayout;

// In the world, fontSize is in world units and the text block's pivot sits at the object's position; on a
// canvas (with a UIRect) it is in canvas pixels and the block is aligned inside the rectangle.
class Label : public Graphic {
  public:
    float fontSize = 32;
    TextAlign alignment = TextAlign::Center;
    TextVAlign verticalAlignment = TextVAlign::Middle;
    Vec2 pivot{0.5f, 0.5f};
    float lineSpacing = 1.15f;  // line height as a multiple of fontSize
    // Visible characters for typing effects (an icon counts as one); -1 shows all.
    int maxVisibleCharacters = -1;
    // Sprite names of the inline icons <sprite=0>, <sprite=1> ...
    std::vector<std::string> iconSprites{"diamond"};
    PointerTargetField raycastTarget{this, false};  // on a canvas: does it take the pointer
    // On a canvas: lines also break where they would pass the UIRect's width (see LayoutText).
    bool wordWrap = false;

    Label() = default;
    explicit Label(std::string text, float size = 32) : fontSize(size) { SetText(std::move(text)); }
    ~Label() override { OnDisable(); }

    bool TakesPointer() const override { return raycastTarget; }

    // Plain or rich text; clears the term.
    void SetText(std::string text);
    const std::string& Text() const { return text_; }
    const RichText& Parsed() const { return parsed_; }
    // What is drawn: the parsed text cut to maxVisibleCharacters.
    RichText VisibleText() const;
    int CharacterCount() const { return parsed_.CharacterCount(); }

    // Shows the text of a localization term and follows language changes (Localization::Refresh).
    void SetTerm(std::string term);
    const std::string& Term() const { return term_; }
    // Re-reads the term's text (called by the localization's refresh).
    void RefreshTerm();

    FontScript Script() const;

    // The whole text in lines, as the renderer breaks it: on a canvas at the font's size in canvas
    // pixels (scales applied) with the current TextMetrics, in the world in world units. Cached until
    // the text, size, width or measure changes.
    const TextLayout& Layout() const;
    int LineCount() const;
    // The widest line, in canvas pixels on a canvas (world units in the world).
    float WidestLine() const;
    // The font size Layout measures at (at least 1).
    int LayoutPixelSize() const;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    std::string text_;
    RichText parsed_;
    std::string term_;
    int listener_ = 0;
    struct LayoutCache;
    mutable std::shared_ptr<LayoutCache> layout_;
};

}  // namespace mw
