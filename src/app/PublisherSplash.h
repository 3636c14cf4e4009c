// The publisher's splash "publishersplash": up to three pictures, each shown two seconds (a key after
// the first second skips one), then the logo scene.
#pragma once

#include <memory>
#include <string>

#include "platform/Component.h"

namespace mw {

class Engine;
class Image;
class SpriteFadeInOut;
struct AsyncLoad;

class PublisherSplash : public Component {
  public:
    SpriteFadeInOut* Black = nullptr;
    bool LoadingMain = true;
    // Sprite names; the authored first picture is our studio's logo, the others empty.
    std::string Splash1 = "studio_logo";
    std::string Splash2;
    std::string Splash3;
    int SplashNow = 1;
    Image* SplashSprites = nullptr;
    bool PodeSair = false;

    void ShowSplash2();
    void ShowSplash3();
    void GoToMenu();
    void LoadSplash1();
    void LoadSplash2();
    void LoadSplash3();
    void LoadSplash();

  protected:
    void Start() override;
    void Update(float dt) override;

  private:
    // The picture file when it is in the assets folder: "file:" + its path for the atlas.
    void LoadSplash(int n, std::string& sprite) const;
    void Show(const std::string& sprite);
    bool BlackClear() const;

    bool Completed = false;
    float Delay = 0.f;
    std::string Splash1File, Splash2File, Splash3File;
    std::shared_ptr<AsyncLoad> load_;
};

void BuildPublisherSplashScene(Engine& engine);

}  // namespace mw
