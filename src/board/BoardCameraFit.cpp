// The board camera's size for the canvas's shape, and the interface camera's pixel scale.
#include "board/BoardCameraFit.h"

#include <algorithm>

#include "board/BoardCamera.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace mw {

float BoardCameraFit::SizeFor(float size, Vec2 canvas) {
    const float reference = kCanvasWidth / kCanvasHeight;
    const float aspect = canvas.y > 0.f ? canvas.x / canvas.y : reference;
    return size * std::max(1.f, reference / aspect);
}

Camera* BoardCameraFit::OwnCamera() {
    if (!camera_) camera_ = gameObject()->GetComponent<Camera>();
    return camera_;
}

const BoardCamera* BoardCameraFit::Zoom() {
    if (!zoom_) zoom_ = gameObject()->GetComponent<BoardCamera>();
    return zoom_;
}

Camera* BoardCameraFit::InterfaceCamera(const GameObject& o) {
    // The id names one life of one object, so a camera found on it stays its camera while it resolves.
    if (!uiCamera_) uiCamera_ = o.GetComponent<Camera>();
    return uiCamera_;
}

void BoardCameraFit::Fit() {
    const Vec2 canvas = engine().CanvasSize();
    if (frame) {
        const Rect into = frame(canvas);
        Camera* board = OwnCamera();
        if (board && into.w > 0) {
            // Canvas pixels per world unit; the camera stands so the playable centre lands on the
            // rectangle's centre.
            const float s = into.w / playableWidth;
            board->orthographicSize = canvas.y / 2.f / s;
            const Vec2 c = into.Center();
            const float z = gameObject()->localPosition.z;
            const Vec3 rest{playableCentre.x + (canvas.x / 2 - c.x) / s,
                            playableCentre.y + (canvas.y / 2 - c.y) / s, z};
            if (const BoardCamera* zoom = Zoom())
                zoom->Apply(*board, board->orthographicSize, rest);
            else
                gameObject()->localPosition = rest;
        }
        if (GameObject* o = engine().Resolve(interfaceCamera_)) {
            if (Camera* ui = InterfaceCamera(*o)) ui->orthographicSize = canvas.y / 2.f;
            o->localPosition = {canvas.x / 2, canvas.y / 2, o->localPosition.z};
        }
        return;
    }
    if (Camera* board = OwnCamera()) {
        // Without a frame the camera rests where the scene put it.
        if (!restKnown_) {
            rest_ = gameObject()->localPosition;
            restKnown_ = true;
        }
        board->orthographicSize = SizeFor(size_, canvas);
        if (const BoardCamera* zoom = Zoom()) zoom->Apply(*board, board->orthographicSize, rest_);
    }
    if (const GameObject* o = engine().Resolve(interfaceCamera_))
        if (Camera* ui = InterfaceCamera(*o)) ui->orthographicSize = canvas.y / 2.f;
}

}  // namespace mw
