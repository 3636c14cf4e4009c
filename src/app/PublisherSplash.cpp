// The publisher's splash.
#include "app/PublisherSplash.h"

#include "app/UiBuild.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"
#include "ui/SpriteFadeInOut.h"

namespace mw {

// The component is added before the picture and the cover exist; its SplashSprites and Black
// pointers are filled in as each one is made.
void BuildPublisherSplashScene(Engine& e) {
    GameObject* canvas = ui::MakeCanvas(e, "PublisherSplashCanvas", 0);
    Image* bg = ui::MakeImage(e, canvas, "Background", "splash_bg", {}, {1024, 768});
    bg->gameObject()->GetComponent<UIRect>()->Stretch();
    auto* splash = canvas->AddComponent<PublisherSplash>();
    splash->SplashSprites = ui::MakeImage(e, canvas, "Splash", "", {}, {1024, 768});
    // The picture keeps its proportions, while the background and the black cover are stretched.
    splash->SplashSprites->preserveAspect = true;
    Image* black = ui::MakeImage(e, canvas, "Black", "", {}, {1024, 768}, Color::Black());
    black->gameObject()->GetComponent<UIRect>()->Stretch();
    splash->Black = black->gameObject()->AddComponent<SpriteFadeInOut>();
    splash->Black->FadeTime = 0.5f;
    // Start() switches the cover back on before the first fade.
    black->gameObject()->SetActive(false);
}

// When there is no such file, sprite keeps its value: Splash1 falls back to its authored name, and
// an empty Splash2 stays empty, which Update() reads as no picture. For n = 2 the file tried is
// splash2.jpg.
void PublisherSplash::LoadSplash(int n, std::string& sprite) const {
    Platform* p = Platform::Get();
    if (!p) return;
    const std::string path = p->GetFiles().AssetsFolder() + "/splash" + std::to_string(n) + ".jpg";
    // A packed assets folder would be read over a request; ours is always a folder on disk.
    if (path.find("://") != std::string::npos) {
        Log::Warning("Publisher splash: " + path + " is not a local file; the shipped picture stays");
        return;
    }
    if (Files::Exists(path)) sprite = "file:" + path;
}

void PublisherSplash::LoadSplash1() {
    LoadSplash(1, Splash1);
    Show(Splash1);
}

void PublisherSplash::LoadSplash2() {
    LoadSplash(2, Splash2);
}

void PublisherSplash::LoadSplash3() {
    LoadSplash(3, Splash3);
}

void PublisherSplash::LoadSplash() {
    load_ = engine().Scenes().LoadAsync("splash");
    // The next scene loads behind the pictures but is held back until GoToMenu() lifts this flag.
    load_->allowActivation = false;
}

void PublisherSplash::Show(const std::string& sprite) {
    if (SplashSprites) SplashSprites->sprite = sprite;
}

void PublisherSplash::Start() {
    LoadSplash1();
    LoadSplash2();
    LoadSplash3();
    if (Black) {
        Black->gameObject()->SetActive(true);
        Black->FadeOut();
    }
    LoadingMain = false;
    LoadSplash();
}

// A missing cover counts as clear; otherwise its status must be 0 and its object inactive, so
// Update() starts no step in the middle of a fade.
bool PublisherSplash::BlackClear() const {
    return !Black || (Black->Status() == 0 && !Black->gameObject()->ActiveSelf());
}

void PublisherSplash::ShowSplash2() {
    Show(Splash2);
    if (Black) Black->FadeOut();
}

void PublisherSplash::ShowSplash3() {
    Show(Splash3);
    if (Black) Black->FadeOut();
}

void PublisherSplash::GoToMenu() {
    if (load_) load_->allowActivation = true;
}

void PublisherSplash::Update(float dt) {
    if (load_ && load_->progress >= 0.9f) PodeSair = true;
    // Once the last step has begun, neither the timer nor a key can start another.
    if (Completed) return;
    Delay += dt;
    if (Delay > 2.f && BlackClear()) {
        Delay = 0.f;
        // The counter moves before it is tested: 1 becomes 2 and shows a non-empty Splash2, then 2
        // becomes 3 for Splash3. With Splash2 empty, the first pass already falls through to the
        // exit.
        const int was = SplashNow++;
        if (was == 1 && SplashNow == 2 && !Splash2.empty()) {
            if (Black) Black->FadeIn([this] { ShowSplash2(); });
        } else if (SplashNow == 3 && !Splash3.empty()) {
            if (Black) Black->FadeIn([this] { ShowSplash3(); });
        } else if (LoadingMain) {
            Delay = 3.5f;
        } else {
            Completed = true;
            if (Black)
                Black->FadeIn([this] { GoToMenu(); });
            else
                GoToMenu();
        }
    }
    if (engine().GetInput().AnyKeyDown() || engine().GetInput().GetMouseButtonDown(0)) {
        // 4 is past the two-second limit, so the next Update() takes the step. A press at 0.8
        // seconds, or during a fade, is ignored.
        if (BlackClear() && Delay > 1.f) Delay = 4.f;
    }
}

}  // namespace mw
