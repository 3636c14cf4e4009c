// Layout of interface rectangles through the parent chain.
#include "platform/ui/UIRect.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"

namespace mw {
namespace {

// An element's frame: the canvas point of its pivot, its scale on the canvas, its unscaled size and pivot.
struct Frame {
    Vec2 origin;
    Vec2 scale{1.f, 1.f};
    Vec2 size;
    Vec2 pivot;
};

// `canvas` is the engine's canvas size, the rectangle of the root.
Frame FrameOf(const GameObject* o, Vec2 canvas) {
    const UIRect* rect = o ? o->GetComponent<UIRect>() : nullptr;
    // The canvas itself, pivot at its bottom-left.
    if (!rect || o->GetComponent<Canvas>()) return {{}, {1.f, 1.f}, canvas, {}};
    const Frame parent = FrameOf(o->Parent(), canvas);
    // The parent's rectangle in its own unscaled coordinates, its pivot at the origin.
    const Vec2 p0{-parent.size.x * parent.pivot.x, -parent.size.y * parent.pivot.y};
    const Vec2 aMin{p0.x + rect->anchorMin.x * parent.size.x, p0.y + rect->anchorMin.y * parent.size.y};
    const Vec2 aMax{p0.x + rect->anchorMax.x * parent.size.x, p0.y + rect->anchorMax.y * parent.size.y};
    Frame f;
    f.size = (aMax - aMin) + rect->sizeDelta;
    f.pivot = rect->pivot;
    const Vec2 local{aMin.x + (aMax.x - aMin.x) * rect->pivot.x + rect->anchoredPosition.x,
                     aMin.y + (aMax.y - aMin.y) * rect->pivot.y + rect->anchoredPosition.y};
    f.origin = {parent.origin.x + local.x * parent.scale.x, parent.origin.y + local.y * parent.scale.y};
    f.scale = {parent.scale.x * o->localScale.x, parent.scale.y * o->localScale.y};
    return f;
}

Frame FrameOf(const UIRect& rect) {
    return FrameOf(rect.gameObject(), rect.engine().CanvasSize());
}

}  // namespace

void UIRect::Stretch(float inset) {
    anchorMin = {0.f, 0.f};
    anchorMax = {1.f, 1.f};
    anchoredPosition = {};
    sizeDelta = {-2 * inset, -2 * inset};
}

Rect UIRect::CanvasRect() const {
    const Frame f = FrameOf(*this);
    const float w = f.size.x * f.scale.x, h = f.size.y * f.scale.y;
    Rect r{f.origin.x - w * f.pivot.x, f.origin.y - h * f.pivot.y, w, h};
    // A negative scale mirrors; keep the rectangle's width and height positive.
    if (r.w < 0) r = {r.x + r.w, r.y, -r.w, r.h};
    if (r.h < 0) r = {r.x, r.y + r.h, r.w, -r.h};
    return r;
}

Vec2 UIRect::Size() const {
    return FrameOf(*this).size;
}

Vec2 UIRect::CanvasScale() const {
    return FrameOf(*this).scale;
}

Canvas* UIRect::GetCanvas() const {
    return gameObject()->GetComponentInParent<Canvas>();
}

}  // namespace mw
