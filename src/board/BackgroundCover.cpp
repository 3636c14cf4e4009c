// Scaling the background pictures to cover the board camera's view.
#include "board/BackgroundCover.h"

#include <algorithm>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Sprite.h"

namespace mw {

float BackgroundCover::ScaleFor(Vec2 picture, Vec2 view) {
    if (picture.x <= 0.f || picture.y <= 0.f) return 1.f;
    return std::max({1.f, view.x / picture.x, view.y / picture.y});
}

void BackgroundCover::Cover() {
    if (!camera_) return;
    const Rect view = camera_->WorldRect();
    const Vec3 centre{view.x + view.w / 2.f, view.y + view.h / 2.f, 0.f};
    for (GameObject* child : gameObject()->Children()) {
        const Sprite* picture = child->GetComponent<Sprite>();
        if (!picture) continue;
        const Vec3 at = child->Position();
        child->SetPosition({centre.x, centre.y, at.z});
        const float k = ScaleFor(picture->Size(), {view.w, view.h});
        child->localScale = {k, k, child->localScale.z};
    }
}

}  // namespace mw
