// Bounce and sound of a demo board piece.
#include "app/demo/DemoPiece.h"

#include "platform/Engine.h"
#include "platform/Platform.h"

namespace mw {

void DemoPiece::Bounce() {
    GameObject* o = gameObject();
    TweenManager& tweens = engine().Tweens();
    // A bounce in progress finishes at rest first, so quick clicks never leave the piece enlarged.
    tweens.Kill(o->Id(), true);
    o->localScale = {1.f, 1.f, 1.f};
    tweens.Scale(o, punch, 0.12f).SetEase(Ease::OutQuad).SetLoops(2, LoopType::Yoyo);
    if (Platform* p = Platform::Get()) p->GetAudio().Play(sound);
    ++bounces_;
}

void DemoPiece::OnPointerClick(const PointerEvent&) {
    Bounce();
}

}  // namespace mw
