// The logo scene "splash": the game's logo fades in and out, a press skips it, then the next scene.
#pragma once

#include <string>

#include "platform/Component.h"

namespace mw {

class Engine;
class Image;

class Splash : public Component {
  public:
    Image* Logo = nullptr;
    bool Saindo = false;
    // Where the logo leads: the launch scene in this game's start chain.
    std::string NextScene = "preloading";

  protected:
    void Start() override;
    void Update(float dt) override;

  private:
    void Leave();
};

void BuildSplashScene(Engine& engine);

}  // namespace mw
