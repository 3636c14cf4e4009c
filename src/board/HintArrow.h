// The hint arrow: points at the best move, bobs towards the swap and fades in, then out.
#pragma once

#include "board/ValidMoviment.h"
#include "platform/Component.h"
#include "platform/Math.h"

namespace mw {

class GameObject;
class Sprite;

class HintArrow : public Component {
  public:
    static HintArrow* instance;  // the arrow, set when it is created
    static constexpr float kShownSeconds = 5.0f;
    static constexpr float kGlowAlpha = 70.0f;  // the glow's alpha at full arrow, on the 0-255 scale

    Sprite* Arrow = nullptr;
    Sprite* Glow = nullptr;
    HintArrowDirection Direction = HintArrowDirection::Right;
    float TickCount = 0;  // seconds since shown

    // Builds the arrow object (hidden) under `parent`.
    static HintArrow* Create(GameObject* parent);

    void Show(HintArrowDirection dir, Vec3 position);
    void Hide();
    bool Shown() const;
    // The rotation about the view axis, in degrees, of an arrow pointing `dir`.
    static float RotationFor(HintArrowDirection dir);

  protected:
    void OnDestroy() override;
    void Update(float dt) override;

  private:
    GameObject* ArrowObject() const;
};

}  // namespace mw
