// Scroll views: drag with rubber band and inertia, wheel steps, normalised positions.
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/ui/UIRect.h"

namespace mw {
namespace {

// How far an over-stretched content is drawn out: less and less as the pull grows, never past the
// viewport's size.
float RubberDelta(float overStretching, float viewSize) {
    // The division below needs a positive size.
    if (viewSize <= 0.f) return 0.f;
    // The factor k stays below 1: in a view of 100, a pull of 100 gives about 35 and a pull of
    // 1000 about 85.
    const float k = 1.f - 1.f / (std::fabs(overStretching) * 0.55f / viewSize + 1.f);
    return k * viewSize * (overStretching < 0.f ? -1.f : 1.f);
}

// A critically damped spring towards target (the usual game-engine smooth damp).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // Keeps omega finite when the smoothing time is 0.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float x = omega * dt;
    // Approximates e^-x and stays between 0 and 1 for positive x, so a long frame cannot blow the
    // motion up.
    const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // Reaching or passing the target, from either side, ends the motion there, so the content does
    // not swing through its bound.
    if ((target - current > 0.f) == (out > target)) {
        out = target;
        velocity = 0.f;
    }
    return out;
}

float& Axis(Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float Axis(const Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// Where an axis of a rectangle starts and how long it is.
void SpanOnAxis(const Rect& r, int axis, float& min, float& size) {
    min = axis == 0 ? r.x : r.y;
    size = axis == 0 ? r.w : r.h;
}

}  // namespace

// May be null when `viewport` is unset and the object has no UIRect, so callers test the result.
UIRect* ScrollView::View() const {
    return viewport ? viewport : gameObject()->GetComponent<UIRect>();
}

Vec2 ScrollView::CanvasToLocal() const {
    // The content's anchoredPosition is in its parent's unscaled units.
    const GameObject* parent = content ? content->gameObject()->Parent() : nullptr;
    const UIRect* p = parent ? parent->GetComponent<UIRect>() : nullptr;
    const Vec2 s = p ? p->CanvasScale() : Vec2{1.f, 1.f};
    // A parent scale of 2 gives 0.5, so 10 canvas pixels are 5 local units. An axis scaled to 0
    // gets the factor 0, which ContentPosition tests before it divides.
    return {s.x != 0.f ? 1.f / s.x : 0.f, s.y != 0.f ? 1.f / s.y : 0.f};
}

// Turns anchoredPosition into canvas pixels, the reverse of SetContentPosition. Both need
// `content` to be set; their callers check it first.
Vec2 ScrollView::ContentPosition() const {
    const Vec2 k = CanvasToLocal();
    return {k.x != 0.f ? content->anchoredPosition.x / k.x : 0.f,
            k.y != 0.f ? content->anchoredPosition.y / k.y : 0.f};
}

void ScrollView::SetContentPosition(Vec2 p) {
    const Vec2 k = CanvasToLocal();
    content->anchoredPosition = {p.x * k.x, p.y * k.y};
}

void ScrollView::MoveBy(Vec2 delta) {
    if (!horizontal) delta.x = 0.f;
    if (!vertical) delta.y = 0.f;
    SetContentPosition(ContentPosition() + delta);
}

// Works from the rectangles as they are now, so `delta` counts from the content's present place.
// Adding the result to `delta` gives a move that ends within bounds; it is 0 on an axis that is
// switched off.
Vec2 ScrollView::Offset(Vec2 delta) const {
    Vec2 offset;
    const UIRect* view = View();
    if (!content || !view || movementType == ScrollMovement::Unrestricted) return offset;
    const Rect v = view->CanvasRect();
    const Rect c = content->CanvasRect();
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? horizontal : vertical)) continue;
        float vMin, vSize, cMin, cSize;
        SpanOnAxis(v, axis, vMin, vSize);
        SpanOnAxis(c, axis, cMin, cSize);
        cMin += Axis(delta, axis);
        // A content smaller than the viewport rests at its pivot's side of it.
        const float excess = vSize - cSize;
        // The content is treated as if it filled the viewport. In a view 0..100, a content of 60
        // with pivot 1 resting at 40 becomes start 40 - 40 = 0, size 100, which needs no
        // correction.
        if (excess > 0.f) {
            const float pivot = Axis(content->pivot, axis);
            cMin -= excess * pivot;
            cSize = vSize;
        }
        const float cMax = cMin + cSize, vMax = vMin + vSize;
        // The content is now at least as long as the view, so at most one end can lie inside it.
        // For a view 0..100 and a content 0..300, a move of 20 gives -20 and a move of -220 gives
        // 20.
        if (cMin > vMin) {
            Axis(offset, axis) = vMin - cMin;
        } else if (cMax < vMax) {
            Axis(offset, axis) = vMax - cMax;
        }
    }
    return offset;
}

Vec2 ScrollView::NormalizedPosition() const {
    Vec2 out;
    const UIRect* view = View();
    if (!content || !view) return out;
    const Rect v = view->CanvasRect();
    const Rect c = content->CanvasRect();
    for (int axis = 0; axis < 2; ++axis) {
        float vMin, vSize, cMin, cSize;
        SpanOnAxis(v, axis, vMin, vSize);
        SpanOnAxis(c, axis, cMin, cSize);
        const float hidden = cSize - vSize;
        // A view 0..100 over a content from -50 to 250 hides 200 and reads 50 / 200 = 0.25. The
        // value is not clamped, so a stretched content can read below 0 or above 1.
        if (hidden > 0.f) Axis(out, axis) = (vMin - cMin) / hidden;
    }
    return out;
}

void ScrollView::SetNormalizedPosition(Vec2 position) {
    const UIRect* view = View();
    if (!content || !view) return;
    const Rect v = view->CanvasRect();
    const Rect c = content->CanvasRect();
    Vec2 delta;
    for (int axis = 0; axis < 2; ++axis) {
        float vMin, vSize, cMin, cSize;
        SpanOnAxis(v, axis, vMin, vSize);
        SpanOnAxis(c, axis, cMin, cSize);
        const float hidden = cSize - vSize;
        if (hidden <= 0.f) continue;
        // NormalizedPosition solved for the content's start: 0.25 of 200 hidden pixels puts it 50
        // before the view's start, and the present start is subtracted to get the move.
        Axis(delta, axis) = (vMin - Axis(position, axis) * hidden) - cMin;
    }
    SetContentPosition(ContentPosition() + delta);
    // Leftover coasting would carry the content away from the place just set.
    velocity_ = {};
}

void ScrollView::CenterOn(Vec2 canvasPoint) {
    const UIRect* view = View();
    if (!content || !view) return;
    Vec2 delta = view->CanvasRect().Center() - canvasPoint;
    if (!horizontal) delta.x = 0.f;
    if (!vertical) delta.y = 0.f;
    // Trims the move at the ends. In a view 0..100 over a content 0..300, centring point 10 asks
    // for 40, Offset answers -40, and nothing moves.
    if (movementType != ScrollMovement::Unrestricted) delta = delta + Offset(delta);
    MoveBy(delta);
    velocity_ = {};
}

void ScrollView::SetHorizontalNormalizedPosition(float x) {
    // The other axis gets its own current reading back, so its move comes to 0.
    SetNormalizedPosition({x, NormalizedPosition().y});
}

void ScrollView::SetVerticalNormalizedPosition(float y) {
    SetNormalizedPosition({NormalizedPosition().x, y});
}

void ScrollView::OnBeginDrag(const PointerEvent& e) {
    if (e.button != 0 || !content) return;
    dragging_ = true;
    // Taking hold of a coasting content stops it.
    velocity_ = {};
    // From the press, not from where the drag threshold was passed, so the content stays under the finger.
    pointerStart_ = e.pressPosition;
    contentStart_ = ContentPosition();
}

void ScrollView::OnDrag(const PointerEvent& e) {
    if (!dragging_ || e.button != 0 || !content) return;
    // The content follows the finger from where both were when the drag began.
    Vec2 target = contentStart_ + (e.position - pointerStart_);
    if (!horizontal) target.x = contentStart_.x;
    if (!vertical) target.y = contentStart_.y;
    // Offset counts from the present place, while `target` is absolute, hence the subtraction.
    const Vec2 offset = Offset(target - ContentPosition());
    target = target + offset;
    // Adding the offset has put the target exactly at its bound; taking the rubber part off again
    // lets it out a little. In a view of 100, a pull 100 past the end has offset -100 and ends
    // about 35 past it.
    if (movementType == ScrollMovement::Elastic) {
        const UIRect* view = View();
        const Rect v = view ? view->CanvasRect() : Rect{};
        if (offset.x != 0.f) target.x -= RubberDelta(offset.x, v.w);
        if (offset.y != 0.f) target.y -= RubberDelta(offset.y, v.h);
    }
    SetContentPosition(target);
}

// velocity_ is left as it is, so Update can coast on with the speed of the drag.
void ScrollView::OnEndDrag(const PointerEvent& e) {
    if (e.button != 0) return;
    dragging_ = false;
}

void ScrollView::OnScroll(const PointerEvent& e) {
    if (!content) return;
    Vec2 wheel = e.scrollDelta;
    // A view that moves on one axis takes the wheel's larger turn; up (or right) goes towards the
    // top (or right) end, which moves the content the other way.
    if (vertical && !horizontal) {
        wheel = {0.f, std::fabs(wheel.x) > std::fabs(wheel.y) ? wheel.x : wheel.y};
    } else if (horizontal && !vertical) {
        // With the default sensitivity, an upward turn of 1 becomes x -1 and a move of +40, which
        // brings the left end nearer.
        wheel = {std::fabs(wheel.y) > std::fabs(wheel.x) ? -wheel.y : wheel.x, 0.f};
    }
    Vec2 delta{-wheel.x * scrollSensitivity, -wheel.y * scrollSensitivity};
    // This holds for Elastic too: the wheel stops at an end and does not stretch the content.
    if (movementType != ScrollMovement::Unrestricted) delta = delta + Offset(delta);
    MoveBy(delta);
    velocity_ = {};
}

void ScrollView::Update(float /*dt*/) {
    if (!content) return;
    const float dt = engine().GetClock().unscaledDeltaTime;
    // The drag speed below divides by dt.
    if (dt <= 0.f) return;
    const Vec2 now = ContentPosition();
    // With no extra move, this is how far the content is out of bounds right now.
    const Vec2 offset = Offset({});
    if (!dragging_ && (!(offset == Vec2{}) || !(velocity_ == Vec2{}))) {
        Vec2 p = now;
        for (int axis = 0; axis < 2; ++axis) {
            float& v = Axis(velocity_, axis);
            if (movementType == ScrollMovement::Elastic && Axis(offset, axis) != 0.f) {
                Axis(p, axis) =
                    SmoothDamp(Axis(now, axis), Axis(now, axis) + Axis(offset, axis), v, elasticity, dt);
                if (std::fabs(v) < 1.f) v = 0.f;
            } else if (inertia) {
                // The power of dt makes the slowing independent of the frame rate: two half-second
                // steps multiply by about 0.367 each, which is 0.135 over the second.
                v *= std::pow(decelerationRate, dt);
                // The decay alone would take very long to reach 0; below one pixel per second the
                // content counts as stopped.
                if (std::fabs(v) < 1.f) v = 0.f;
                Axis(p, axis) += v * dt;
            } else {
                v = 0.f;
            }
        }
        if (!horizontal) p.x = now.x;
        if (!vertical) p.y = now.y;
        if (movementType == ScrollMovement::Clamped) {
            // Cuts the step at the end and drops the speed on that axis, so the content does not
            // go on pushing against it.
            const Vec2 back = Offset(p - now);
            p = p + back;
            if (back.x != 0.f) velocity_.x = 0.f;
            if (back.y != 0.f) velocity_.y = 0.f;
        }
        SetContentPosition(p);
    }
    // OnDrag only places the content; its speed is measured here from one Update to the next.
    // Without hasLast_, the first frame after enabling would measure from an outdated place.
    if (dragging_ && inertia && hasLast_) {
        const Vec2 speed = (now - lastPosition_) * (1.f / dt);
        // Blends towards the new speed, by 20% in a frame of 0.02 s, so one jerky frame does not
        // decide the fling, and holding still before the release lets the speed fade.
        velocity_ = Vec2::Lerp(velocity_, speed, std::min(1.f, dt * 10.f));
    }
    // Read afresh, because the spring or the coasting may have moved the content since `now`.
    lastPosition_ = ContentPosition();
    hasLast_ = true;
}

void ScrollView::OnDisable() {
    dragging_ = false;
    velocity_ = {};
    hasLast_ = false;
}

}  // namespace mw
