// The board camera's zoom and pan: two-finger pinch and swipe, the mouse wheel and +/- on desktops.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace mw {

class BoardCameraFit;
class Camera;

// On the board camera's object, beside BoardCameraFit, which frames the board at rest and then asks
// this component for the zoom and the pan to lay over that frame. `Zoom` is the share of the rest view's
// half height shown (1: the whole board, as at rest; 0.5: twice as close); `Pan` the world offset of the
// camera from its rest position. Both are kept relative to the rest frame so that they survive a
// change of the window's shape.
class BoardCamera : public Component {
  public:
    static BoardCamera* instance;

    // The rest view shows the whole board, so the camera never shows more than that; twice as close
    // still shows about 6 x 4.5 cells, enough to see a move around the one looked at.
    float ZoomMin = 0.5f;
    float ZoomMax = 1.0f;
    // A pinch may go this far past a limit and springs back when the fingers leave.
    float Overshoot = 0.1f;
    // Zoom regained a second while springing back: the overshoot returns in a fifth of a second.
    float SpringRate = 0.5f;
    // A pinch of this many canvas pixels (change in the fingers' distance) covers the whole range.
    float PinchPixels = 500.f;
    // Pan bounds, world units from the rest position: at the closest zoom half of the 900 x 675
    // playable area is out of view, so a quarter of it each way reaches every edge and no further.
    // `DownBound` is the highest y and `UpBound` the lowest (named for the fingers' direction).
    float LeftBound = -225.f;
    float RightBound = 225.f;
    float DownBound = 170.f;
    float UpBound = -170.f;
    // One swipe moves the camera this far, against the fingers' direction, as dragging the board.
    float SwipeStep = 10.f;
    // The camera drifts back to the rest position once zoomed this close to the rest view.
    float RecentreZoom = 0.95f;
    float RecentreSeconds = 2.f;
    float EndZoomSeconds = 0.3f;
    // Wheel notches and +/- presses step the zoom by this much.
    float KeyStep = 0.05f;
    bool UseGestures = true;

    float Zoom() const { return zoom_; }
    Vec2 Pan() const { return pan_; }
    bool AnimationPosition() const { return recentring_; }
    bool Ending() const { return ending_; }
    bool AtRest() const { return zoom_ == 1.f && pan_ == Vec2{}; }

    // Fingers spreading by `deltaPinch` pixels come closer; pinching together shows more.
    void ZoomIn(float deltaPinch);
    void ZoomOut(float deltaPinch);
    // A two-finger swipe along `swipeVector`; a vector of no length (or not finite) has no direction
    // and is ignored.
    void Swipe(Vec2 swipeVector);
    // Back to the rest view, quickly: the level is over or a help wants the whole board.
    void AcabaZoom();
    // Advances the spring back, the recentring and the end of zoom by `dt`; `fingersDown` holds the
    // spring while a pinch is still on.
    void Step(float dt, bool fingersDown);
    // Lays the zoom and the pan over the rest frame the fit computed.
    void Apply(Camera& camera, float restSize, Vec3 restPosition) const;

  protected:
    void OnCreate() override;
    void OnDestroy() override;
    void Update(float dt) override;

  private:
    void ReadGestures();
    void ClampPan();
    // The fit beside it, found once: components stay on their object for its whole life, and a
    // lookup each frame was a dynamic_cast per component of the object.
    BoardCameraFit* Fit();
    BoardCameraFit* fit_ = nullptr;
    float zoom_ = 1.f;
    Vec2 pan_{};
    bool recentring_ = false;
    float recentreTime_ = 0.f;
    Vec2 recentreFrom_{};
    bool ending_ = false;
    float endTime_ = 0.f;
    float endFromZoom_ = 1.f;
    Vec2 endFromPan_{};
    // The two fingers of the gesture last frame.
    bool twoFingers_ = false;
    float lastDistance_ = 0.f;
    Vec2 lastMiddle_{};
};

}  // namespace mw
