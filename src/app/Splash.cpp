// The logo scene.
#include "app/Splash.h"

#include "app/LoadingScreen.h"
#include "app/UiBuild.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"

namespace mw {

// Puts the logo over a stretched background and hands it to a Splash component, which runs the
// scene through tweens on that one object. Start queues a fade in and a later fade out; a press
// makes Leave replace them with an immediate fade out. Either way the end of the fade out loads
// NextScene, and once a fade out has begun Saindo makes Update ignore presses.
void BuildSplashScene(Engine& e) {
    GameObject* canvas = ui::MakeCanvas(e, "SplashCanvas", 0);
    Image* bg = ui::MakeImage(e, canvas, "Background", "splash_bg", {}, {1024, 768});
    bg->gameObject()->GetComponent<UIRect>()->Stretch();
    auto* splash = canvas->AddComponent<Splash>();
    splash->Logo = ui::MakeImage(e, canvas, "Logo", "logo", {0, 20}, {640, 240});
}

void Splash::Start() {
    if (!Logo) return;
    GameObject* logo = Logo->gameObject();
    Logo->color = Color{1, 1, 1, 0};
    // The logo fades in from 0.5 s to 1.5 s, holds, then fades out from 4 s to 5 s.
    engine().Tweens().Fade(logo, 1.f, 1.f).SetDelay(0.5f);
    engine()
        .Tweens()
        .Fade(logo, 0.f, 1.f)
        .SetDelay(4.f)
        .OnStart([this] { Saindo = true; })
        .OnComplete([next = NextScene] { LoadingScreen::LoadLevel(next, true); });
}

void Splash::Update(float /*dt*/) {
    Input& input = engine().GetInput();
    bool pressed = input.GetMouseButtonDown(0);
    for (const Touch& t : input.Touches())
        pressed = pressed || t.phase == TouchPhase::Began;
    if (pressed && !Saindo) Leave();
}

void Splash::Leave() {
    if (!Logo) return;
    GameObject* logo = Logo->gameObject();
    // Otherwise the fade out queued by Start would still run and request the next scene too.
    engine().Tweens().Kill(logo);
    engine().Tweens().Fade(logo, 0.f, 1.f).OnStart([this] { Saindo = true; }).OnComplete([next = NextScene] {
        LoadingScreen::LoadLevel(next, true);
    });
}

}  // namespace mw
