// Label texts, terms and font choice.
#include "Label.h"

#include <algorithm>
#include <cmath>

#include "GameObject.h"
#include "Localization.h"
#include "Platform.h"
#include "TextMetrics.h"
#include "platform/ui/UIRect.h"

namespace mw {
namespace {

Localization* CurrentLocalization() {
    Platform* p = Platform::Get();
    return p ? &p->GetLocalization() : nullptr;
}

}  // namespace

// The first wide character settles it as Japanese. Cyrillic only cancels the language's say, so
// with "Japanese" current "OK" gets the Japanese font but a Cyrillic word gets Latin.
FontScript ChooseFontScript(const std::string& text, const std::string& language) {
    bool latinOnly = true;
    for (char32_t c : Utf8Decode(text)) {
        if (IsWideCharacter(c)) return FontScript::Japanese;
        if (c >= 0x0400 && c <= 0x04FF) latinOnly = false;  // Cyrillic reads better in DejaVu
    }
    return language == "Japanese" && latinOnly ? FontScript::Japanese : FontScript::Latin;
}

// Dropping the term first keeps a later language change from overwriting this text, since
// RefreshTerm does nothing without one.
void Label::SetText(std::string text) {
    term_.clear();
    text_ = std::move(text);
    parsed_ = RichText::Parse(text_);
}

RichText Label::VisibleText() const {
    return maxVisibleCharacters < 0 ? parsed_ : parsed_.FirstCharacters(maxVisibleCharacters);
}

void Label::SetTerm(std::string term) {
    term_ = std::move(term);
    RefreshTerm();
}

void Label::RefreshTerm() {
    if (term_.empty()) return;
    Localization* loc = CurrentLocalization();
    // With no platform running, the term itself is shown.
    text_ = loc ? loc->Text(term_) : term_;
    parsed_ = RichText::Parse(text_);
}

FontScript Label::Script() const {
    Localization* loc = CurrentLocalization();
    return ChooseFontScript(text_, loc ? loc->CurrentLanguage() : std::string());
}

void Label::OnEnable() {
    Localization* loc = CurrentLocalization();
    if (!loc) return;
    // Texts follow the language even while the label was off.
    RefreshTerm();
    // The callback holds a raw this, so it must be removed before the label dies; the destructor
    // calls OnDisable for that.
    listener_ = loc->AddListener([this] { RefreshTerm(); });
}

void Label::OnDisable() {
    // Zero means not registered, which makes a second call, such as the destructor's after a
    // normal disable, do nothing.
    if (listener_ == 0) return;
    if (Localization* loc = CurrentLocalization()) loc->RemoveListener(listener_);
    listener_ = 0;
}

}  // namespace mw

namespace mw {

// The last layout with the inputs it was made from. An input newly passed to LayoutText needs a
// field here and a test in Layout(), or stale lines are returned.
struct Label::LayoutCache {
    std::string text;
    FontScript script;
    int px;
    float maxWidth;
    const TextMetrics* metrics;
    TextLayout layout;
};

int Label::LayoutPixelSize() const {
    const GameObject* o = gameObject();
    const UIRect* rect = o ? o->GetComponent<UIRect>() : nullptr;
    const float scale = rect ? std::fabs(rect->CanvasScale().y) : 1.f;
    // A fontSize of 32 at scale 1.5 gives 48; 0.25 in the world rounds to 0 and is raised to 1,
    // which also keeps WidestLine from dividing by zero.
    return std::max(1, static_cast<int>(std::lround(fontSize * scale)));
}

// The reference points into the cache, so a later call that rebuilds the layout can leave it
// dangling.
const TextLayout& Label::Layout() const {
    const GameObject* o = gameObject();
    const UIRect* rect = o ? o->GetComponent<UIRect>() : nullptr;
    const int px = LayoutPixelSize();
    const float maxWidth = wordWrap && rect ? rect->CanvasRect().w : 0.f;
    const FontScript script = Script();
    TextMetrics* metrics = TextMetrics::Current();
    LayoutCache* c = layout_.get();
    if (!c || c->text != text_ || c->script != script || c->px != px || c->maxWidth != maxWidth ||
        c->metrics != metrics) {
        // A wrapped label narrower than one pixel would put every character on its own line.
        const float width = wordWrap && rect ? std::max(1.f, maxWidth) : 0.f;
        layout_ = std::make_shared<LayoutCache>(LayoutCache{text_, script, px, maxWidth, metrics,
                                                            LayoutText(parsed_, script, px, width, metrics)});
    }
    return layout_->layout;
}

int Label::LineCount() const {
    return Layout().LineCount();
}

float Label::WidestLine() const {
    const GameObject* o = gameObject();
    const UIRect* rect = o ? o->GetComponent<UIRect>() : nullptr;
    // Laid out at the canvas pixel size already; in the world the size is fontSize in world units.
    const float w = Layout().Widest();
    // For fontSize 0.25 the layout size is 1, so a line measured 6 wide is 1.5 world units.
    return rect ? w : w * fontSize / static_cast<float>(LayoutPixelSize());
}

}  // namespace mw
