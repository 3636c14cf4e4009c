// The loading layer: a picture, a dimming layer and the bar with its halo, on the controller's object.
#pragma once

#include <string>

#include "platform/Component.h"

namespace mw {

class CanvasGroup;
class Engine;
class Image;
class Label;

// Drawn on a canvas of its own above the scenes' interfaces and above the black fade layer, so a scene
// change can show it over the black while the next scene loads.
class Loading : public Component {
  public:
    static constexpr int kCanvasOrder = 3500;
    // The halo rides along the bar: x = fill × kHaloTravel + kHaloStartX, at kHaloY.
    static constexpr float kHaloStartX = -273.f;
    static constexpr float kHaloTravel = 527.f;
    static constexpr float kHaloY = -17.2f;

    Label* label = nullptr;
    std::string LoadingText;
    Image* FillBar = nullptr;
    mw::CanvasGroup* CanvasGroup = nullptr;
    mw::CanvasGroup* CanvasGroupFront = nullptr;
    Image* Black = nullptr;
    GameObject* ParticleHalo = nullptr;

    // The layer's objects under `parent` (the controller's object); returns the component.
    static Loading* Build(Engine& engine, GameObject* parent);

    // The bar at `fill` (0 … 1) and the halo at its tip.
    void SetProgress(float fill);
    void ShowHalo(bool shown);
    // The label from the term "loading" in the current language, with its dots.
    void RefreshText();

  protected:
    void Start() override;
    void Update(float dt) override;

  private:
    float haloPulse_ = 0.f;
};

}  // namespace mw
