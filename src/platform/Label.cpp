// Label texts, terms and font choice.
#include "Label.h"

#include "Localization.h"
#include "Platform.h"

namespace mw {
namespace {

bool IsJapanese(char32_t c) {
    return (c >= 0x3000 && c <= 0x30FF) ||  // punctuation, hiragana, katakana
           (c >= 0x3400 && c <= 0x9FFF) ||  // CJK ideographs
           (c >= 0xFF00 && c <= 0xFFEF);    // full-width forms
}

Localization* CurrentLocalization() {
    Platform* p = Platform::Get();
    return p ? &p->GetLocalization() : nullptr;
}

}  // namespace

FontScript ChooseFontScript(const std::string& text, const std::string& language) {
    bool latinOnly = true;
    for (char32_t c : Utf8Decode(text)) {
        if (IsJapanese(c)) return FontScript::Japanese;
        if (c >= 0x0400 && c <= 0x04FF) latinOnly = false;  // Cyrillic reads better in DejaVu
    }
    return language == "Japanese" && latinOnly ? FontScript::Japanese : FontScript::Latin;
}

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
    listener_ = loc->AddListener([this] { RefreshTerm(); });
}

void Label::OnDisable() {
    if (listener_ == 0) return;
    if (Localization* loc = CurrentLocalization()) loc->RemoveListener(listener_);
    listener_ = 0;
}

}  // namespace mw
