// A one-line text field: the text typed while it has the focus (the window's text input events, so
// accents, input methods and other scripts work), backspace by whole characters, a blinking caret, a
// length limit in characters. The focus opens the platform's text input (its on-screen keyboard).
#pragma once

#include <string>

#include "platform/ui/Selectable.h"

namespace mw {

class Label;

class TextInput : public Selectable {
  public:
    static constexpr float kCaretBlinkSeconds = 0.5f;  // on for this long, then off as long
    static constexpr const char* kCaret = "|";

    Label* textComponent = nullptr;  // shows the text and the caret
    Label* placeholder = nullptr;    // shown while the text is empty
    int characterLimit = 0;          // characters (not bytes); 0: no limit

    // The field with the focus, or nullptr.
    static TextInput* Focused() { return focused_; }

    const std::string& text() const { return text_; }
    // Replaces the text, cut to the limit.
    void SetText(const std::string& text);
    // Adds typed text at the end, as far as the limit allows (a character is never split).
    void Type(const std::string& utf8);
    // Removes the last character, however many bytes it takes.
    void Backspace();

    // Takes the focus (and the platform's text input); a field that is not active and interactable
    // cannot.
    void ActivateInputField();
    void DeactivateInputField();
    bool isFocused() const { return focused_ == this; }
    bool CaretVisible() const;

    // Characters in a UTF-8 text (lead bytes counted).
    static int CharacterCount(const std::string& utf8);

  protected:
    void OnPointerDown(const PointerEvent& e) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update(float dt) override;

  private:
    void Show();
    static inline TextInput* focused_ = nullptr;
    std::string text_;
    float caretClock_ = 0.f;  // virtual seconds since the caret last came on
    bool shownCaret_ = false;
};

}  // namespace mw
