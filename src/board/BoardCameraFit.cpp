// The board camera's size for the canvas's shape, and the interface camera's pixel scale.
#include "board/BoardCameraFit.h"

#include <algorithm>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace mw {

float BoardCameraFit::SizeFor(float size, Vec2 canvas) {
    const float reference = kCanvasWidth / kCanvasHeight;
    const float aspect = canvas.y > 0.f ? canvas.x / canvas.y : reference;
    return size * std::max(1.f, reference / aspect);
}

void BoardCameraFit::Fit() {
    const Vec2 canvas = engine().CanvasSize();
    if (Camera* board = gameObject()->GetComponent<Camera>())
        board->orthographicSize = SizeFor(size_, canvas);
    if (const GameObject* o = engine().Resolve(interfaceCamera_))
        if (Camera* ui = o->GetComponent<Camera>()) ui->orthographicSize = canvas.y / 2.f;
}

}  // namespace mw
