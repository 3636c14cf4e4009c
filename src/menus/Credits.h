// The credits scene: the logo fades in, the names scroll up, and a release (or the end) leads back.
#pragma once

#include <string>

#include "platform/Component.h"

namespace mw {

class CanvasGroup;
class Engine;
class Label;
class UIRect;

class Credits : public Component {
  public:
    static inline Credits* instance = nullptr;

    int CreditsTime = 40;      // seconds the text scrolls
    UIRect* Scroll = nullptr;  // the column of lines, its top edge at its anchored position
    Label* LabelVersion = nullptr;
    CanvasGroup* LogoGroup = nullptr;
    int MaxY = 0;  // where the column's top ends, above the bottom edge

    // Leaves the credits for the scene that asked for them, else the main menu; once per visit.
    static void Completed();
    // Whether the credits were already left (a later release or timer does nothing).
    bool Leaving() const { return leaving_; }

  protected:
    void OnCreate() override { instance = this; }
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;

  private:
    void RefreshVersion();
    Routine EndTimer();
    bool leaving_ = false;
    int listener_ = 0;
};

void BuildCreditsScene(Engine& engine);

}  // namespace mw
