// The generic half of the application controller.
#include "app/MainBase.h"

#include <cmath>
#include <cstdio>

#include "app/Dialogs.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"

namespace mw {

namespace {

// Sets up the controller's canvases, starts the saved game once, and turns keys and stored
// settings into screen, clock and sound changes. OnCreate runs Create, which finds the save folder
// and builds the layers; Start then reads the save before it has the shared forms built. The
// derived class holds the settings behind the Store and Stored methods, and those values rule:
// FixedUpdate copies volumes to the audio, and the next Update applies a changed screen mode.
// Scene changes use the black fade layer and the countdown that blocks the interface.
bool Approximately(float a, float b) {
    return std::fabs(a - b) < 1e-5f;
}

// Only stretches the layer over its parent; the caller adds the image and decides whether it
// starts active.
GameObject* FullScreenLayer(Engine& engine, GameObject* parent, const std::string& name) {
    GameObject* o = engine.CreateObject(name, parent);
    o->layer = "UIGlobal";
    o->AddComponent<UIRect>()->Stretch();
    return o;
}

}  // namespace

// Main's override calls this first and then relies on SaveFolder and the BuildVersion label, so
// both must be set by the time it returns true.
bool MainBase::Create() {
    Log::Info("Starting Main...");
    // 60 frames a second is the frame loop's own pace; the platform stops stepping in the background.
    if (Platform* p = Platform::Get(); p && p->Headless()) {
        // A development build outside the authoring environment would turn cheats on here; ours are
        // release builds, and the build configuration says whether cheats are on.
    }
    engine().Tweens().SetCapacity(350, 50);
    // The canvases built below are children of this object, which has to outlive scene changes for
    // the fade to span them.
    engine().KeepAcrossLoads(gameObject());
    SaveFolder = GetSaveFolder();
    Log::Info("Save Folder : <b>" + SaveFolder + "</b>");
    std::string error;
    // A folder that cannot be made is logged and start-up goes on.
    if (!Files::IsFolder(SaveFolder) && !Files::CreateFolder(SaveFolder, &error)) Log::Error(error);
    BuildLayers();
    return true;
}

// The call is virtual, so a derived Create runs in full here and calls the base one itself.
void MainBase::OnCreate() {
    Create();
}

void MainBase::BuildLayers() {
    Engine& e = engine();
    GameObject* canvasObject = e.CreateObject("Canvas", gameObject());
    canvasObject->layer = "UIGlobal";
    Canvas = canvasObject->AddComponent<mw::Canvas>();
    Canvas->sortingOrder = kControllerCanvas;
    // The fade, the block and the build panel draw above everything, the loading layer included.
    GameObject* front = e.CreateObject("FrontCanvas", gameObject());
    front->layer = "UIGlobal";
    front->AddComponent<mw::Canvas>()->sortingOrder = kFrontCanvas;
    frontCanvas_ = front;

    GameObject* black = FullScreenLayer(e, front, "BlackFront");
    BlackFront = black->AddComponent<Image>("", Color::Black());
    // The fade only darkens the picture; holding back clicks is BlockUI's task, so the two can be
    // switched separately.
    BlackFront->raycastTarget = false;
    black->SetActive(false);

    BlockUI = FullScreenLayer(e, front, "BlockUI");
    // Fully transparent: the layer is there to catch the pointer, and FixedUpdate shows it while
    // the countdown runs.
    BlockUI->AddComponent<Image>("", Color{0, 0, 0, 0});
    BlockUI->SetActive(false);

    buildPanel_ = e.CreateObject("BuildPanel", front);
    buildPanel_->layer = "UIGlobal";
    // Along the whole bottom edge, however wide the canvas is.
    auto* panelRect = buildPanel_->AddComponent<UIRect>(Vec2{0, 0}, Vec2{0, 56});
    // Anchors at both bottom corners with a width of 0 make the panel as wide as its parent; the
    // height stays 56.
    panelRect->anchorMin = {0.f, 0.f};
    panelRect->anchorMax = {1.f, 0.f};
    panelRect->pivot = {0.5f, 0.f};
    buildPanel_->AddComponent<Image>("", Color{0, 0, 0, 0.55f})->raycastTarget = false;
    GameObject* version = e.CreateObject("BuildVersion", buildPanel_);
    version->layer = "UIGlobal";
    version->AddComponent<UIRect>()->Stretch(6);
    BuildVersion = version->AddComponent<Label>("", 14);
    BuildVersion->alignment = TextAlign::Left;
    GameObject* fps = e.CreateObject("BuildFPS", buildPanel_);
    fps->layer = "UIGlobal";
    auto* fpsRect = fps->AddComponent<UIRect>(Vec2{-8, 0}, Vec2{220, 24});
    // Anchor and pivot share the top right corner, so the -8 is a gap to the panel's right edge.
    fpsRect->anchorMin = fpsRect->anchorMax = {1.f, 1.f};
    fpsRect->pivot = {1.f, 1.f};
    BuildFPS = fps->AddComponent<Label>("", 14);
    BuildFPS->alignment = TextAlign::Right;
    buildPanel_->SetActive(ShowBuildVersion);
}

void MainBase::BringToFront(GameObject* o) {
    if (o) o->SetAsLastSibling();
}

// The resolution is taken once, here, and windowed sizes are later worked out from it. The save is
// read before FinishLoading because the forms use the language and settings it brings.
void MainBase::Start() {
    Platform* p = Platform::Get();
    RunningResolution = p ? p->ScreenResolution() : Vec2{1024.f, 768.f};
    char text[96];
    std::snprintf(text, sizeof text, "Start Game... Resolution (%.0f, %.0f)", RunningResolution.x,
                  RunningResolution.y);
    Log::Info(text);
    StartGame();
    FinishLoading();
}

// Can be reached before Start, as EnsurePlayer calls it too. The flag is set ahead of Load, so a
// second call, even one made during Load, returns at once and the save is read only once.
void MainBase::StartGame() {
    if (GameStarted) return;
    GameStarted = true;
    Load();
}

void MainBase::FinishLoading() {
    Log::Info("Finishing Loading...");
    LoadingFinished = true;
    LoadPrefabs();
}

// Only ever lengthens the block: with 100 seconds left, a request for 2 changes nothing. To end it
// early the field itself is set to 0, as LoadingScreen does.
void MainBase::SetBlockedUITickCount(float seconds) {
    if (BlockedUITickCount < seconds) BlockedUITickCount = seconds;
}

bool MainBase::IsCheatEnabled() const {
    return Config.CheatMode;
}

void MainBase::Update(float /*dt*/) {
    // Handled before the keys, so a change asked for by F11 below is carried out in the next
    // frame.
    if (NeedChangeResolution) {
        NeedChangeResolution = false;
        ChangeGameRosolution();
    }
    Input& input = engine().GetInput();
    Dialogs::RouteKeys(input.GetKeyDown(Key::Escape), input.GetKeyDown(Key::Return));

    // Unscaled time keeps the shown rate true while a cheat changes the clock's speed.
    const float frameTime = engine().GetClock().unscaledDeltaTime;
    // Moves a tenth of the way to the newest frame time: from 0.016, a single frame of 0.116 gives
    // 0.026, so one slow frame does not make the text jump.
    _deltaTime += (frameTime - _deltaTime) * 0.1f;

    if (IsCheatEnabled()) {
        Clock& clock = engine().GetClock();
        // From any speed other than 1 both keys go back to 1 first, so F5 during slow motion gives
        // normal speed, not 5.
        if (input.GetKeyDown(Key::F5)) clock.timeScale = Approximately(clock.timeScale, 1.f) ? 5.f : 1.f;
        if (input.GetKeyDown(Key::F4)) clock.timeScale = Approximately(clock.timeScale, 1.f) ? 0.1f : 1.f;
        if (input.GetKeyDown(Key::F1)) CheatUnlockAll();
    }
    // A frame of no time (the first one, a paused page) has no rate to show.
    if (ShowBuildVersion && BuildFPS && _deltaTime > 0.f) {
        char text[64];
        // A smoothed time of 0.02 reads " 20.0 ms (50 fps)".
        std::snprintf(text, sizeof text, " %.1f ms (%.0f fps)", _deltaTime * 1000.f, 1.f / _deltaTime);
        BuildFPS->SetText(text);
    }
    // The modifiers are read as held and the letter as newly pressed, so holding the chord toggles
    // the panel once.
    const bool chord = input.GetKey(Key::LeftControl) && input.GetKey(Key::LeftAlt);
    if (chord && (input.GetKeyDown(Key::V) || input.GetKeyDown(Key::B))) {
        ShowBuildVersion = !ShowBuildVersion;
        if (buildPanel_) buildPanel_->SetActive(ShowBuildVersion);
    }
    if (chord && input.GetKeyDown(Key::S)) OpenSaveFolder();
    // The desktop's own full-screen key; the choice is the player's setting and is saved with it.
    if (input.GetKeyDown(Key::F11)) {
        SetFullScreen(!StoredFullScreen());
        // SetFullScreen only stores the choice in memory; this hook is what lets the derived class
        // ask for a save.
        ScreenModeChanged();
    }
    if (IsCheatEnabled() && input.GetKeyDown(Key::G)) CheatRiches();
}

void MainBase::FixedUpdate(float dt) {
    // Counts down to exactly 0 and no further; a negative rest would be harmless to the test below
    // but not to later readers of the field.
    BlockedUITickCount -= dt;
    if (BlockedUITickCount < 0.f) BlockedUITickCount = 0.f;
    // The layer is switched only when its state differs from what the countdown asks for.
    if (BlockUI && BlockUI->ActiveSelf() != (BlockedUITickCount > 0.f))
        BlockUI->SetActive(BlockedUITickCount > 0.f);
    Platform* p = Platform::Get();
    if (!p || p->GetAudio().IsWarmingUp()) return;
    Audio& audio = p->GetAudio();
    // The stored volume is compared with the playing one and pushed on a difference, so a value
    // changed by the save or by an options form arrives without a call to the audio.
    if (!Approximately(StoredSfxVolume(), audio.SfxVolume())) audio.SetSfxVolume(StoredSfxVolume());
    if (!Approximately(StoredMusicVolume(), audio.MusicVolume())) audio.SetMusicVolume(StoredMusicVolume());
}

void MainBase::SetMusicVolume(float volume) {
    StoreMusicVolume(volume);
}

void MainBase::SetSFXVolume(float volume) {
    StoreSfxVolume(volume);
}

// The mode switches at once, but the window's size waits for the flag to be seen in Update.
void MainBase::SetFullScreen(bool fullScreen) {
    StoreFullScreen(fullScreen);
    if (Platform* p = Platform::Get()) p->SetFullScreen(fullScreen);
    NeedChangeResolution = true;
}

void MainBase::ChangeGameRosolution() {
    Platform* p = Platform::Get();
    if (!p) return;
    char text[64];
    if (StoredFullScreen()) {
        p->SetFullScreen(true);
        std::snprintf(text, sizeof text, "Full Screen - %dx%d", static_cast<int>(RunningResolution.x),
                      static_cast<int>(RunningResolution.y));
    } else {
        // Four fifths of the resolution, cut to whole pixels: 1024 by 768 becomes 819 by 614.
        const int w = static_cast<int>(RunningResolution.x * 0.8f);
        const int h = static_cast<int>(RunningResolution.y * 0.8f);
        // Full screen is left before the size is set, since the size is meant for the window.
        p->SetFullScreen(false);
        p->SetWindowedSize({static_cast<float>(w), static_cast<float>(h)});
        std::snprintf(text, sizeof text, "Windowed Mode - %dx%d", w, h);
    }
    Log::Info(text);
}

void MainBase::FadeBlack(float from, float to, float seconds, Ease ease, bool hideAtEnd,
                         std::function<void()> onComplete) {
    // With no layer to fade the callback still runs, or a scene change waiting for it would never
    // go on.
    if (!BlackFront) {
        if (onComplete) onComplete();
        return;
    }
    GameObject* layer = BlackFront->gameObject();
    // The black goes over its siblings first and the build panel over the black, so the build text
    // stays readable during a fade. Swapping the two calls would cover it.
    BringToFront(layer);
    BringToFront(buildPanel_);
    BlackFront->color = Color{0, 0, 0, from};
    layer->SetActive(true);
    // Ends a fade still running on this layer, so that two tweens do not pull its alpha different
    // ways.
    engine().Tweens().Kill(layer);
    engine()
        .Tweens()
        .Fade(layer, to, seconds)
        .SetEase(ease)
        .SetIgnoreTimeScale()
        .OnComplete([id = layer->Id(), hideAtEnd, onComplete = std::move(onComplete)] {
            // The layer is looked up again by its id, as it may have been destroyed by the time
            // the fade ends. It is hidden before the callback runs, so a callback that starts a
            // new fade keeps its layer visible.
            if (hideAtEnd)
                if (Engine* e = Engine::Current())
                    if (GameObject* o = e->Resolve(id)) o->SetActive(false);
            if (onComplete) onComplete();
        });
}

// The layer stays active at the end, which keeps the screen covered until FadeOutBlack is called.
void MainBase::FadeInBlack(std::function<void()> onComplete, float endValue) {
    FadeBlack(0.f, endValue, 0.5f, Ease::OutSine, false, std::move(onComplete));
}

// Starts from full black whatever the alpha was before, and switches the layer off when it is
// clear.
void MainBase::FadeOutBlack(std::function<void()> onComplete) {
    FadeBlack(1.f, 0.f, 0.3f, Ease::InSine, true, std::move(onComplete));
}

// Sets the SaveFolder field as well as returning it; without a platform the default folder is
// used.
std::string MainBase::GetSaveFolder() {
    Platform* p = Platform::Get();
    SaveFolder = p ? p->GetFiles().SaveFolder() : Files::DefaultSaveFolder();
    Log::Info("Save Folder : " + SaveFolder);
    return SaveFolder;
}

void MainBase::OpenSaveFolder() {
    if (Platform* p = Platform::Get()) p->OpenUrl("file://" + SaveFolder);
}

}  // namespace mw
