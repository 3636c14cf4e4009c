// A form of the game: its root object's component, shown and closed through Dialogs.
#pragma once

#include <functional>
#include <string>

#include "app/ShowDialogEffect.h"
#include "platform/Component.h"
#include "platform/Tween.h"

namespace mw {

class Button;
class Image;
class Selectable;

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

    // The show or close effect still running (the form's own tween, not its backdrops').
    bool InTransition() const { return effect_.IsActive(); }

  protected:
    // A destroyed form leaves the stack: nothing may reach it through Dialogs afterwards.
    void OnDestroy() override;

  private:
    friend class Dialogs;
    TweenHandle effect_;
    bool closing_ = false;  // effect_ is a close effect
    TweenHandle black_;
    TweenHandle black2_;
};

}  // namespace mw
