// Zooming and panning the board camera; the fit lays the result over the board's rest frame.
#include "board/BoardCamera.h"

#include <algorithm>
#include <cmath>

#include "board/Board.h"
#include "board/BoardCameraFit.h"
#include "platform/Camera.h"
#include "platform/Ease.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"

namespace mw {

// Turns pinches, swipes, the wheel and keys into a zoom share and a pan offset, and advances the
// timed moves of both. Each frame Update reads the input, then steps the animations, then runs the
// fit, which hands its rest frame back to Apply; the camera itself changes only there. While the
// end of zoom runs, gestures and keys are ignored.
BoardCamera* BoardCamera::instance = nullptr;

void BoardCamera::OnCreate() {
    instance = this;
}

void BoardCamera::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void BoardCamera::ZoomIn(float deltaPinch) {
    // A NaN let through here would stay in the zoom for good. With the defaults, spreading by 100
    // pixels takes off 100 / 500 × 0.5 = 0.1, so 1.0 becomes 0.9.
    if (ending_ || !std::isfinite(deltaPinch)) return;
    const float range = ZoomMax - ZoomMin;
    zoom_ = std::max(ZoomMin - Overshoot, zoom_ - deltaPinch / PinchPixels * range);
}

void BoardCamera::ZoomOut(float deltaPinch) {
    if (ending_ || !std::isfinite(deltaPinch)) return;
    const float range = ZoomMax - ZoomMin;
    zoom_ = std::min(ZoomMax + Overshoot, zoom_ + deltaPinch / PinchPixels * range);
}

void BoardCamera::Swipe(Vec2 swipeVector) {
    const float length = swipeVector.Length();
    // The negated test also turns away a NaN length, and a zero length would divide by zero below.
    if (ending_ || !(length > 0.f) || !std::isfinite(length)) return;
    // A running recentring would overwrite the new pan from its own start point on the next Step.
    recentring_ = false;
    // Only the direction counts: each call moves SwipeStep units, however long the swipe.
    pan_ -= swipeVector / length * SwipeStep;
    ClampPan();
}

void BoardCamera::ClampPan() {
    pan_.x = std::clamp(pan_.x, LeftBound, RightBound);
    pan_.y = std::clamp(pan_.y, UpBound, DownBound);
}

void BoardCamera::AcabaZoom() {
    ending_ = true;
    recentring_ = false;
    endTime_ = 0.f;
    endFromZoom_ = zoom_;
    endFromPan_ = pan_;
}

void BoardCamera::Step(float dt, bool fingersDown) {
    if (ending_) {
        endTime_ += dt;
        // With the defaults, at 0.15 s of 0.3 s k is 0.75, so a zoom that began at 0.6 stands at
        // 0.9 and a quarter of the pan is left.
        const float k = EaseValue(Ease::OutQuad, std::min(1.f, endTime_ / EndZoomSeconds));
        zoom_ = endFromZoom_ + (1.f - endFromZoom_) * k;
        pan_ = endFromPan_ * (1.f - k);
        if (endTime_ >= EndZoomSeconds) ending_ = false;
        return;
    }
    // The start point is taken once; retaking it each frame would keep restarting the drift.
    if (zoom_ >= RecentreZoom && !recentring_ && pan_ != Vec2{}) {
        recentring_ = true;
        recentreTime_ = 0.f;
        recentreFrom_ = pan_;
    }
    if (recentring_) {
        recentreTime_ += dt;
        const float t = std::min(1.f, recentreTime_ / RecentreSeconds);
        // InOutBack leaves the 0 to 1 range near both ends, so the pan first draws back a little
        // and later passes the rest position.
        pan_ = recentreFrom_ * (1.f - EaseValue(Ease::InOutBack, t));
        if (t >= 1.f) {
            pan_ = {};
            recentring_ = false;
        }
    }
    if (!fingersDown) {
        // The inner limit stops a long frame from carrying the spring past ZoomMax.
        if (zoom_ > ZoomMax) zoom_ = std::max(ZoomMax, zoom_ - SpringRate * dt);
        if (zoom_ < ZoomMin) zoom_ = std::min(ZoomMin, zoom_ + SpringRate * dt);
    }
}

void BoardCamera::Apply(Camera& camera, float restSize, Vec3 restPosition) const {
    camera.orthographicSize = restSize * zoom_;
    gameObject()->localPosition = {restPosition.x + pan_.x, restPosition.y + pan_.y, restPosition.z};
}

void BoardCamera::ReadGestures() {
    Input& in = engine().GetInput();
    // Two fingers: the change of their distance pinches, the move of their middle swipes.
    const auto& touches = in.Touches();
    const bool two =
        touches.size() == 2 && touches[0].phase != TouchPhase::Ended && touches[1].phase != TouchPhase::Ended;
    if (two) {
        const float distance = (touches[0].position - touches[1].position).Length();
        const Vec2 middle = (touches[0].position + touches[1].position) / 2.f;
        // The first frame of a gesture only records the fingers; comparing it with an older
        // gesture's values would make the view jump.
        if (twoFingers_) {
            const float pinch = distance - lastDistance_;
            if (pinch > 0.f) ZoomIn(pinch);
            if (pinch < 0.f) ZoomOut(-pinch);
            Swipe(middle - lastMiddle_);
        }
        lastDistance_ = distance;
        lastMiddle_ = middle;
    }
    twoFingers_ = two;
    // The desktop's wheel and keys step within the limits: there are no fingers to spring back from.
    float steps = in.PointerOverUI() ? 0.f : in.MouseScroll().y;
    if (in.GetKeyDown(Key::Plus)) steps += 1.f;
    if (in.GetKeyDown(Key::Minus)) steps -= 1.f;
    // The range is widened to the present zoom, so a step taken during an overshoot doesn't snap
    // to the limit.
    if (steps != 0.f && !ending_)
        zoom_ = std::clamp(zoom_ - steps * KeyStep, std::min(zoom_, ZoomMin), std::max(zoom_, ZoomMax));
}

void BoardCamera::Update(float dt) {
    // Fingers on a form over the board are the form's.
    const Board* board = Board::board;
    const bool formOpen = board && board->ModalOpen && board->ModalOpen();
    if (UseGestures && !formOpen) ReadGestures();
    if (formOpen) twoFingers_ = false;
    Step(dt, engine().GetInput().TouchCount() > 0);
    if (BoardCameraFit* fit = Fit()) fit->Fit();
}

BoardCameraFit* BoardCamera::Fit() {
    if (!fit_) fit_ = gameObject()->GetComponent<BoardCameraFit>();
    return fit_;
}

}  // namespace mw
