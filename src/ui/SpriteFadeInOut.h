// A picture that fades in or out over FadeTime (the full-screen black fades), blocking input meanwhile.
#pragma once

#include <functional>
#include <vector>

#include "platform/Component.h"

namespace mw {

class Graphic;

class SpriteFadeInOut : public Component {
  public:
    using Action = std::function<void()>;

    // The enabled instances, in the order they were enabled.
    static inline std::vector<SpriteFadeInOut*> SpriteListFadeInOut;

    float FadeTime = 1.f;              // seconds; 0 (or less) finishes at the next frame
    Graphic* _spriteNative = nullptr;  // the picture on this object (a Sprite or an Image)
    float MaxAlpha = 1.f;              // the picture's alpha when it was created

    void FadeIn();
    void FadeIn(Action action);
    void FadeOut();
    void FadeOut(Action action);
    static void FadeOutAll();

    int Status() const { return status; }

  protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update(float dt) override;

  private:
    // Keeps the interface blocked while fading; at the end takes back only what the fade itself asked.
    void HoldBlock();
    void ReleaseBlock();
    void SetAlpha(float a);

    float FadeTickCount = 0.f;
    Action OnFadeIn;
    Action OnFadeOut;
    int status = 0;  // 0 idle, 1 fading in, 2 fading out
    bool holding_ = false;
    float heldAt_ = 0.f;  // the fixed-step clock when the fade last asked for its second of block
};

}  // namespace mw
