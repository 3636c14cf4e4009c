// Keeps the level's background picture over everything the board camera sees.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ObjectId.h"

namespace mw {

class Camera;
class GameObject;
class Sprite;

// On the object that holds the background pictures (the board camera's own, where the board puts
// them). Each frame every child picture is centred on the camera's view and scaled up, keeping its
// shape, until it covers the view; never below its own size, so a view it already covers sees it as
// it was drawn. Children come and go as levels load their backgrounds.
class BackgroundCover : public Component {
  public:
    explicit BackgroundCover(const Camera* camera) : camera_(camera) {}

    // The scale that makes a picture of `picture` world units cover `view`.
    static float ScaleFor(Vec2 picture, Vec2 view);
    void Cover();

  protected:
    void Update(float /*dt*/) override { Cover(); }
    void BeforeDraw() override { Cover(); }

  private:
    struct Found {
        ObjectId id;
        const Sprite* picture = nullptr;
    };
    // The picture of the child at `i`, kept by the child's id.
    const Sprite* PictureOf(size_t i, const GameObject& child);

    const Camera* camera_;
    std::vector<Found> pictures_;
};

}  // namespace mw
