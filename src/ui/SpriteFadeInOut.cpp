// Fading pictures and the input block they hold.
#include "ui/SpriteFadeInOut.h"

#include <algorithm>

#include "app/Main.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Graphic.h"

namespace mw {
namespace {
// The block each fading frame asks for: enough to cover a slow frame.
constexpr float kHold = 1.f;
}  // namespace

void SpriteFadeInOut::OnCreate() {
    if (!_spriteNative) _spriteNative = gameObject()->GetComponent<Graphic>();
    if (_spriteNative) MaxAlpha = _spriteNative->Alpha();
    SetAlpha(0.f);
}

void SpriteFadeInOut::OnEnable() {
    SpriteListFadeInOut.push_back(this);
}

void SpriteFadeInOut::OnDisable() {
    std::erase(SpriteListFadeInOut, this);
}

void SpriteFadeInOut::SetAlpha(float a) {
    if (_spriteNative) _spriteNative->SetAlpha(a);
}

void SpriteFadeInOut::FadeIn() {
    gameObject()->SetActive(true);
    SetAlpha(0.f);
    status = 1;
    FadeTickCount = 0.f;
}

void SpriteFadeInOut::FadeIn(Action action) {
    OnFadeIn = std::move(action);
    FadeIn();
}

void SpriteFadeInOut::FadeOut() {
    gameObject()->SetActive(true);
    SetAlpha(MaxAlpha);
    status = 2;
    FadeTickCount = 0.f;
}

void SpriteFadeInOut::FadeOut(Action action) {
    OnFadeOut = std::move(action);
    FadeOut();
}

void SpriteFadeInOut::FadeOutAll() {
    // A copy: fading out activates objects, whose enabling would grow the list under the loop.
    const std::vector<SpriteFadeInOut*> list = SpriteListFadeInOut;
    for (SpriteFadeInOut* s : list)
        s->FadeOut();
}

void SpriteFadeInOut::HoldBlock() {
    Main* m = Main::main();
    if (!m) return;
    m->SetBlockedUITickCount(kHold);
    holding_ = true;
    heldAt_ = engine().GetClock().fixedTime;
}

void SpriteFadeInOut::ReleaseBlock() {
    Main* m = Main::main();
    if (!m || !holding_) return;
    holding_ = false;
    // What is left of the fade's own second; a longer block belongs to someone else (a scene change)
    // and stays.
    const float own = std::max(0.f, kHold - (engine().GetClock().fixedTime - heldAt_));
    if (m->BlockedUITickCount <= own + 1e-3f) m->BlockedUITickCount = 0.f;
}

void SpriteFadeInOut::Update(float dt) {
    if (status == 0) return;
    FadeTickCount = std::min(FadeTime, FadeTickCount + dt);
    // A fade of no time is done at once rather than divided by.
    const float k = FadeTime > 0.f ? FadeTickCount / FadeTime : 1.f;
    SetAlpha(status == 1 ? MaxAlpha * k : MaxAlpha * (1.f - k));
    if (FadeTime > 0.f && FadeTickCount < FadeTime) {
        HoldBlock();
        return;
    }
    const int ended = status;
    status = 0;
    ReleaseBlock();
    Action action = ended == 1 ? std::move(OnFadeIn) : std::move(OnFadeOut);
    if (ended == 1) {
        OnFadeIn = nullptr;
    } else {
        OnFadeOut = nullptr;
    }
    if (action) action();
    if (ended == 2 && status == 0) gameObject()->SetActive(false);
}

}  // namespace mw
