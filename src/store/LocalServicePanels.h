// The full-screen panels of the local ad and purchase services: what the player sees instead of an
// advertisement or a store's payment sheet.
#pragma once

#include "platform/Component.h"

namespace mw {

class Ads;
class Button;
class Dialog;
class Engine;
class GameObject;
class Label;
class Purchases;

// An ad stands in as a panel with a countdown: the player may skip it at once, or close it when the
// countdown is over, which counts as watched to the end.
class LocalAdPanel : public Component {
  public:
    static constexpr float kVideoSeconds = 5.f;
    // Scripted runs end the panel by themselves after this long.
    static constexpr float kAutomaticSeconds = 1.f;

    mw::Ads* Ads = nullptr;
    Dialog* Form = nullptr;
    Label* labelCountdown = nullptr;
    Button* btClose = nullptr;

    void Present();
    void Skip();
    void Watched();

  protected:
    void Update(float dt) override;
    void OnDisable() override;

  private:
    void End(int result);
    float elapsed_ = 0.f;
    bool open_ = false;
};

// A purchase stands in as a confirmation panel: confirm (nothing is charged) or cancel.
class LocalPurchasePanel : public Component {
  public:
    mw::Purchases* Purchases = nullptr;
    Dialog* Form = nullptr;
    Label* labelProduct = nullptr;

    void Present();
    void Confirm();
    void Cancel();

  protected:
    void Update(float dt) override;
    void OnDisable() override;

  private:
    void End(int outcome);
    float elapsed_ = 0.f;
    bool open_ = false;
};

// Both panels under `parent` (the controller's canvas, above the shared forms), registered as the
// services' presenters.
void BuildLocalServicePanels(Engine& engine, GameObject* parent, Ads& ads, Purchases& purchases);

}  // namespace mw
