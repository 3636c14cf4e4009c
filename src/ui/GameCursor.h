// A mouse cursor drawn by the game on the controller's canvas, with a trail while it moves.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace mw {

class Image;

// On an object under the controller's canvas with a UIRect; its picture is `Image`. Phones have no
// mouse: there it switches itself off. Off too while the player turned the custom cursor off
// (SaveData.CustomCursor) or the build has none (Config.NoCustomCursor).
class GameCursor : public Component {
  public:
    mw::Image* Image = nullptr;      // unset: the Image on this object
    GameObject* Trail = nullptr;     // the trail's emitter: active while it runs
    std::string LastScene = "\x01";  // the scene seen last; the initial value matches none

    Vec2 Position() const { return pos; }
    bool Showing() const;

  protected:
    void Start() override;
    void Update(float dt) override;

  private:
    void Hide();
    Vec2 pos;
};

}  // namespace mw
