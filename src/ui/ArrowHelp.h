// A bobbing arrow that points a new player at something: a button, a piece of the board.
#pragma once

#include <string>
#include "platform/Component.h"
#include "platform/Math.h"

#include "platform/Tween.h"

namespace mw {

class Engine;
class GameObject;
class Image;

class ArrowHelp : public Component {
  public:
    Vec2 Offset{0.f, 20.f};  // how far one bob goes, canvas pixels
    Vec2 Pos;                // where it stands: its anchored position in its parent
    Image* Picture = nullptr;
    TweenHandle Arrow;  // the running bob
    bool UpdatePosition = true;

    // Stands at `pos`, turned by `rotationDegrees` (0 points down), bobbing by `offset`.
    void Show(Vec2 pos, Vec2 offset, float rotationDegrees);
    // Shows it where it already stands.
    void Show();
    // Shrinks away, then hides.
    void Hide();

  protected:
    void OnCreate() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    float phase_ = 0.f;  // how far along one bob, 0..1
};

// A hidden arrow under `parent`.
ArrowHelp* MakeArrowHelp(Engine& e, GameObject* parent, const std::string& name);

}  // namespace mw
