// A form of the game: its root object's component, shown and closed through Dialogs.
#pragma once

#include <functional>
#include <string>

#include "platform/Component.h"

namespace mw {

class Button;
class Image;
class Selectable;

enum class ShowDialogEffect { Fade = 0, Move = 1 };

// The form's name (its object's name) is the form's name in the game: "formTermsPrivacy",
// "formOutOfMoves" … The headless driver lists forms by it.
class Dialog : public Component {
  public:
    Image* Black = nullptr;
    Image* Black2 = nullptr;
    float BlackAlpha = 0.7f;
    Button* EscapeButton = nullptr;
    Button* OkButton = nullptr;
    Selectable* FocusOnShow = nullptr;
    ShowDialogEffect ShowEffect = ShowDialogEffect::Fade;
    std::function<void()> OnShow;

    void CloseDialog();
    const std::string& Name() const;
};

}  // namespace mw
