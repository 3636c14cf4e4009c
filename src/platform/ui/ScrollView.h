// A viewport over a larger content rectangle, moved by dragging and by the mouse wheel.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace mw {

class UIRect;

enum class ScrollMovement {
    Unrestricted,  // the content may go anywhere
    Elastic,       // past an end it stretches and springs back after the release
    Clamped,       // it stops at the ends
};

// On the viewport's object (its UIRect is the viewport unless `viewport` is set; a Mask beside it
// clips the content). `content` is moved through its anchoredPosition, so it should be a child of the
// viewport. Distances are canvas pixels. Time is unscaled: lists scroll while the game is paused.
class ScrollView : public Component {
  public:
    UIRect* content = nullptr;
    UIRect* viewport = nullptr;  // unset: the UIRect on this object
    bool horizontal = false;
    bool vertical = true;
    ScrollMovement movementType = ScrollMovement::Elastic;
    float elasticity = 0.1f;  // seconds the spring back takes, roughly
    bool inertia = true;
    float decelerationRate = 0.135f;  // of the speed left after one second of coasting
    float scrollSensitivity = 40.f;   // canvas pixels per wheel notch

    // 0 shows the left (bottom) end of the content, 1 the right (top) end. Content no larger than the
    // viewport on an axis reads 0 there and ignores writes.
    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float x);
    void SetVerticalNormalizedPosition(float y);
    // Moves the content at once so that `canvasPoint` (a point of the content, in canvas pixels) comes
    // to the viewport's centre, as far as the content's ends allow.
    void CenterOn(Vec2 canvasPoint);
    Vec2 Velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {}; }
    bool Dragging() const { return dragging_; }

    bool HandlesDrag() const override { return true; }
    bool HandlesScroll() const override { return true; }
    // Public so that forwarders (ScrollRectNoDrag) can pass events on unchanged.
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;
    void OnScroll(const PointerEvent& e) override;

  protected:
    void Update(float dt) override;
    void OnDisable() override;

  private:
    UIRect* View() const;
    // How far the content must move (canvas pixels) to sit within its bounds if it moved by `delta`.
    Vec2 Offset(Vec2 delta) const;
    // Moves the content by canvas pixels, on the enabled axes only.
    void MoveBy(Vec2 delta);
    Vec2 ContentPosition() const;
    void SetContentPosition(Vec2 p);
    Vec2 CanvasToLocal() const;

    bool dragging_ = false;
    Vec2 pointerStart_;
    Vec2 contentStart_;
    Vec2 velocity_;
    Vec2 lastPosition_;
    bool hasLast_ = false;
};

}  // namespace mw
