// Scaling the background pictures to cover the board camera's view.
#include "board/BackgroundCover.h"

#include <algorithm>
#include <vector>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Sprite.h"

namespace mw {

float BackgroundCover::ScaleFor(Vec2 picture, Vec2 view) {
    if (picture.x <= 0.f || picture.y <= 0.f) return 1.f;
    return std::max({1.f, view.x / picture.x, view.y / picture.y});
}

const Sprite* BackgroundCover::PictureOf(size_t i, const GameObject& child) {
    // One life of an object keeps its components, so a picture found on it is its picture until its id
    // changes; the lookup was a dynamic_cast per component each frame.
    if (pictures_.size() <= i) pictures_.resize(i + 1);
    Found& f = pictures_[i];
    if (!(f.id == child.Id()) || !f.picture) {
        f.id = child.Id();
        f.picture = child.GetComponent<Sprite>();
    }
    return f.picture;
}

void BackgroundCover::Cover() {
    if (!camera_) return;
    const Rect view = camera_->WorldRect();
    const Vec3 centre{view.x + view.w / 2.f, view.y + view.h / 2.f, 0.f};
    const std::vector<GameObject*>& children = gameObject()->Children();
    for (size_t i = 0; i < children.size(); ++i) {
        GameObject* child = children[i];
        const Sprite* picture = PictureOf(i, *child);
        if (!picture) continue;
        const Vec3 at = child->Position();
        child->SetPosition({centre.x, centre.y, at.z});
        const float k = ScaleFor(picture->Size(), {view.w, view.h});
        child->localScale = {k, k, child->localScale.z};
    }
}

}  // namespace mw
