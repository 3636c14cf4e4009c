/*
 * Fades in, bobs and shrinks away a hint arrow by running tweens on its object. Both forms of Show
 * lead to OnEnable, which places the arrow and starts the fade and an endless bob. The positioned
 * form stores its target and raises UpdatePosition first, because OnEnable reads both. Hide
 * switches the object off only once its shrink has completed.
 */
#include "ui/ArrowHelp.h"

#include <string>

#include "app/UiBuild.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"

namespace mw {

void ArrowHelp::OnCreate() {
    if (!Picture) Picture = gameObject()->GetComponent<Image>();
}

void ArrowHelp::Show(Vec2 pos, Vec2 offset, float rotationDegrees) {
    UpdatePosition = true;
    Arrow.Kill();
    Offset = offset;
    Pos = pos;
    gameObject()->localRotation = rotationDegrees;
    gameObject()->localScale = {0.7f, 0.7f, 1.f};
    Show();
}

void ArrowHelp::Show() {
    // OnEnable fades towards 1 from the current alpha, so the picture has to start out
    // transparent.
    if (Picture) Picture->color.a = 0.f;
    GameObject* o = gameObject();
    // A shrink begun by Hide may still be running, and left alone it would switch the arrow off
    // again.
    engine().Tweens().Kill(o);
    if (o->ActiveSelf()) {
        // Already up: enabling again would not restart the fade and the bob.
        OnDisable();
        OnEnable();
    } else {
        o->SetActive(true);
    }
    // The stored position is used once; a later plain Show starts from wherever the rectangle then
    // is.
    UpdatePosition = false;
}

void ArrowHelp::Hide() {
    GameObject* o = gameObject();
    if (!o->ActiveSelf()) return;
    Arrow.Kill();
    engine().Tweens().Kill(o);
    engine().Tweens().Scale(o, Vec3{0.f, 0.f, 1.f}, 0.1f).OnComplete([o] { o->SetActive(false); });
}

void ArrowHelp::Start() {
    if (!Picture) Picture = gameObject()->GetComponent<Image>();
}

void ArrowHelp::OnEnable() {
    UIRect* rect = gameObject()->GetComponent<UIRect>();
    if (!rect) return;
    if (UpdatePosition) rect->anchoredPosition = Pos;
    if (Picture) engine().Tweens().Fade(gameObject(), 1.f, 0.5f);
    const Vec2 from = rect->anchoredPosition;
    phase_ = 0.f;
    Arrow = engine()
                .Tweens()
                .To(
                    gameObject()->Id(), [this] { return phase_; },
                    [this, rect, from](float t) {
                        phase_ = t;
                        // With an Offset of {0, 20}, t = 0.5 lies 10 pixels above `from` in y.
                        rect->anchoredPosition = {from.x + Offset.x * t, from.y + Offset.y * t};
                    },
                    1.f, 1.f)
                .SetEase(Ease::InOutSine)
                .SetLoops(-1, LoopType::Yoyo);
}

void ArrowHelp::OnDisable() {
    Arrow.Kill();
}

ArrowHelp* MakeArrowHelp(Engine& e, GameObject* parent, const std::string& name) {
    Image* picture = ui::MakeImage(e, parent, name, "help_arrow", {}, {72, 96});
    picture->raycastTarget = false;
    GameObject* o = picture->gameObject();
    auto* arrow = o->AddComponent<ArrowHelp>();
    arrow->Picture = picture;
    o->SetActive(false);
    return arrow;
}

}  // namespace mw
