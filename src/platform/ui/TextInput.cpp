// The text field.
#include "platform/ui/TextInput.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Label.h"
#include "platform/Platform.h"
#include "platform/RichText.h"

namespace mw {

namespace {

// Keeps a UTF-8 text that is edited only at its end, and Show redraws it with the caret and the
// placeholder. One static pointer holds the focus for all fields, and Update passes keys and typed
// text to the focused field alone. Characters are counted by skipping continuation bytes, which
// have the form 10xxxxxx.
bool Continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The bytes of the first `n` characters of `utf8`.
size_t BytesOfCharacters(const std::string& utf8, int n) {
    size_t at = 0;
    for (int seen = 0; at < utf8.size(); ++at) {
        // Stops at the lead byte of the next character: for "aéb" and n = 2 the result is 3 bytes,
        // so é stays whole.
        if (!Continuation(utf8[at]) && seen++ == n) break;
    }
    return at;
}

void WantTextInput(bool wanted) {
    if (Platform* p = Platform::Get()) p->SetTextInputWanted(wanted);
}

}  // namespace

int TextInput::CharacterCount(const std::string& utf8) {
    int n = 0;
    for (char c : utf8)
        if (!Continuation(c)) ++n;
    return n;
}

void TextInput::SetText(const std::string& text) {
    // Going through Type applies the same filter and limit as typing.
    text_.clear();
    Type(text);
    if (text.empty()) Show();
}

void TextInput::Type(const std::string& utf8) {
    std::string add = utf8;
    // Line breaks and other control characters have no place in a one-line field.
    std::erase_if(add, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
    if (characterLimit > 0) {
        // Negative when the limit was lowered below the present length; then nothing is added.
        const int room = characterLimit - CharacterCount(text_);
        add.resize(room <= 0 ? 0 : BytesOfCharacters(add, room));
    }
    text_ += add;
    // Restarts the blink, so the caret is visible right after an edit.
    caretClock_ = 0.f;
    Show();
}

void TextInput::Backspace() {
    size_t end = text_.size();
    // Steps back over the continuation bytes to the lead byte, which the resize then drops too; an
    // empty text stays empty.
    while (end > 0 && Continuation(text_[end - 1]))
        --end;
    text_.resize(end > 0 ? end - 1 : 0);
    caretClock_ = 0.f;
    Show();
}

void TextInput::ActivateInputField() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    // The old field must let go first: its deactivation turns the platform's text input off, which
    // would undo the request below.
    if (focused_ && focused_ != this) focused_->DeactivateInputField();
    focused_ = this;
    caretClock_ = 0.f;
    WantTextInput(true);
    Show();
}

void TextInput::DeactivateInputField() {
    // Disabling a field without the focus must not close the text input of the one that has it.
    if (focused_ != this) return;
    focused_ = nullptr;
    WantTextInput(false);
    Show();
}

bool TextInput::CaretVisible() const {
    // At 0.7 s the caret is off; at 1.2 s the remainder is 0.2 and it is on again.
    return isFocused() && std::fmod(caretClock_, 2.f * kCaretBlinkSeconds) < kCaretBlinkSeconds;
}

void TextInput::OnPointerDown(const PointerEvent& e) {
    Selectable::OnPointerDown(e);
    ActivateInputField();
}

void TextInput::OnEnable() {
    Show();
}

void TextInput::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

void TextInput::Update(float dt) {
    if (!isFocused()) return;
    caretClock_ += dt;
    const Input& input = engine().GetInput();
    if (input.GetKeyDown(Key::Backspace)) Backspace();
    if (!input.TypedText().empty()) Type(input.TypedText());
    // Edits redraw by themselves; this catches the moments when the blink flips.
    if (CaretVisible() != shownCaret_) Show();
}

void TextInput::Show() {
    shownCaret_ = CaretVisible();
    if (textComponent) {
        // The hidden caret keeps its room, so the text does not shift as it blinks.
        const std::string caret =
            std::string("<color=") + (shownCaret_ ? "#FFF2C4FF" : "#00000000") + ">" + kCaret + "</color>";
        // Only the typed text is escaped, since the caret's colour tag has to stay markup.
        textComponent->SetText(RichText::Escape(text_) + (isFocused() ? caret : ""));
    }
    if (placeholder) placeholder->gameObject()->SetActive(text_.empty());
}

}  // namespace mw
