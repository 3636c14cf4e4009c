// Scene changes through the "loading" scene: fade to black, the bar while the target loads, reveal.
#include "app/LoadingScreen.h"

#include "app/Dialogs.h"
#include "app/Loading.h"
#include "app/Main.h"
#include "app/UIDisableInput.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace mw {

namespace {

// Where an unknown or failing scene change ends instead of waiting for ever.
constexpr const char* kFallbackScene = "mainmenu";

TweenHandle FadeLoadingGroup(Engine& e, mw::CanvasGroup* group, float to, float seconds) {
    return e.Tweens()
        .To(
            group->gameObject()->Id(), [group] { return group->alpha; },
            [group](float a) { group->alpha = a; }, to, seconds)
        .SetIgnoreTimeScale();
}

void LoadTransitScene() {
    Engine* e = Engine::Current();
    if (e) e->Scenes().Load("loading");
}

}  // namespace

void LoadingScreen::LoadLevel(const std::string& level, bool fadeIn) {
    if (level != "credits") LasttLevelLoaded = level;
    LoadingNow = true;
    LevelToLoad = level;
    Main* m = Main::main();
    if (m) m->SetBlockedUITickCount(100.f);
    Dialogs::Modals.clear();
    if (m && fadeIn) {
        m->FadeInBlack([] { LoadTransitScene(); }, 1.f);
        return;
    }
    if (m && m->BlackFront) {
        m->BlackFront->color.a = 1.f;
        m->BlackFront->gameObject()->SetActive(true);
    }
    LoadTransitScene();
}

void LoadingScreen::OnCreate() {
    if (Main* m = Main::main()) Loading = m->Loading;
}

void LoadingScreen::OnEnable() {
    if (Loading && Loading->CanvasGroup) Loading->CanvasGroup->alpha = 0.f;
}

void LoadingScreen::Start() {
    if (Platform* p = Platform::Get()) {
        Audio& audio = p->GetAudio();
        if (audio.HasPlaylist("Night")) audio.PlayPlaylist("Ambience", "Night", 0);
        audio.FadeAllPlaylists(1.f, 1.f);
    }
    StartRoutine(LoadingRoutine());
}

Routine LoadingScreen::LoadingRoutine() {
    Engine& e = engine();
    mw::Loading* visuals = Loading;
    if (visuals) {
        visuals->RefreshText();
        visuals->Black->color = Color{0, 0, 0, 0};
        visuals->SetProgress(0.f);
        visuals->CanvasGroupFront->alpha = 0.f;
        FadeLoadingGroup(e, visuals->CanvasGroup, 1.f, 0.5f);
        FadeLoadingGroup(e, visuals->CanvasGroupFront, 1.f, 0.5f);
        visuals->ShowHalo(true);
    }
    co_await WaitUnscaled(0.5f);
    if (visuals) e.Tweens().Fade(visuals->Black->gameObject(), 0.5f, 0.5f).SetIgnoreTimeScale();
    co_await WaitUnscaled(0.5f);

    load_ = e.Scenes().LoadAsync(LevelToLoad);
    if (load_->failed) {
        // An unknown scene would hold the bar at 0 for ever: go to the menu instead, and say why.
        Log::Error("Loading: the scene \"" + LevelToLoad + "\" cannot be loaded; going to \"" +
                   kFallbackScene + "\"");
        LevelToLoad = kFallbackScene;
        load_ = e.Scenes().LoadAsync(LevelToLoad);
        if (load_->failed) {
            Log::Error("Loading: the fallback scene cannot be loaded either; the game stays here");
            LoadingNow = false;
            if (Main* m = Main::main()) m->BlockedUITickCount = 0.f;
            co_return;
        }
    }
    load_->allowActivation = false;
    float c = 0.f;
    while (c < 0.9f) {
        if (c < load_->progress) c += 0.01f;
        if (visuals) visuals->SetProgress(c);
        co_await WaitUnscaled(0.01f);
    }
    while (c < 1.f) {
        c += 0.01f;
        if (visuals) visuals->SetProgress(c > 1.f ? 1.f : c);
        co_await WaitUnscaled(0.01f);
    }
    if (visuals) {
        visuals->ShowHalo(false);
        e.Tweens().Fade(visuals->Black->gameObject(), 0.f, 0.5f).SetIgnoreTimeScale();
        FadeLoadingGroup(e, visuals->CanvasGroup, 0.f, 0.5f).SetDelay(0.5f);
        FadeLoadingGroup(e, visuals->CanvasGroupFront, 0.f, 0.5f).SetDelay(0.5f);
    }
    co_await WaitUnscaled(1.f);
    ExitNow();
}

void LoadingScreen::ExitNow() {
    if (Loading) Loading->SetProgress(0.f);
    LoadingNow = false;
    if (load_) load_->allowActivation = true;
    Main* m = Main::main();
    if (m) m->FadeOutBlack({});
    Dialogs::CloseModals();
    if (m) m->BlockedUITickCount = 0.f;
    // Pointer state carried over from before the change is forgotten; the new scene starts clean. (The
    // pointer input is not switched off for good as a per-scene event system would allow: this engine
    // has one input for every scene, and the new scene needs it.)
    UIDisableInput::ResetEventSystem(0.01f);
}

}  // namespace mw
