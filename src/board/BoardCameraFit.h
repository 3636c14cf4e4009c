// Keeps the level's cameras framing the board whatever the canvas's shape.
#pragma once

#include <functional>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ObjectId.h"

namespace mw {

class BoardCamera;
class Camera;
class GameObject;

// On the board camera's object. Each frame the board camera gets the half height `size` on canvases as
// wide as the reference or wider, and on taller ones as much more as keeps the reference's width of the
// world across the canvas (the board and its margins). The interface camera, when given, keeps one world
// unit to a canvas pixel about its own centre, so what it shows stays beside the board as on the reference.
// A screen that lays itself out around the board sets `frame`: then the playable area (12 x 9 cells about
// `playableCentre`) is drawn into the canvas rectangle it gives, and the interface camera maps the whole
// canvas one to one from its bottom-left corner.
class BoardCameraFit : public Component {
  public:
    std::function<Rect(Vec2 canvas)> frame;
    Vec2 playableCentre{487.5f, 600.f};
    float playableWidth = 900.f;

    explicit BoardCameraFit(float size, ObjectId interfaceCamera = {})
        : size_(size), interfaceCamera_(interfaceCamera) {}

    // The board camera's half height for a canvas of `canvas` pixels.
    static float SizeFor(float size, Vec2 canvas);
    void Fit();

  protected:
    void OnEnable() override { Fit(); }
    // Before the rules' frame for picking, and before drawing when the window changed in between.
    void Update(float /*dt*/) override { Fit(); }
    void BeforeDraw() override { Fit(); }

  private:
    // The cameras on this object, looked up once found: Fit runs every frame, and a component stays
    // on its object for its whole life.
    Camera* OwnCamera();
    const BoardCamera* Zoom();
    // The camera on the interface camera's object, which `interfaceCamera_` resolves to.
    Camera* InterfaceCamera(const GameObject& o);

    float size_;
    Camera* camera_ = nullptr;
    const BoardCamera* zoom_ = nullptr;
    Camera* uiCamera_ = nullptr;
    ObjectId interfaceCamera_;
    Vec3 rest_{};
    bool restKnown_ = false;
};

}  // namespace mw
