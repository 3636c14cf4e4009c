// The loading layer's objects and its bar.
#include "app/Loading.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/Platform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"

namespace mw {

namespace {

// Builds the loading layer as a tree of objects, then moves its bar and halo. Build starts both
// canvas groups at alpha 0 and keeps pointers to the parts that change later. Start sets the
// layer's first alpha by scene; after that LoadingScreen's routine fades the groups and calls
// SetProgress and ShowHalo, while Update only pulses a halo that is active.
GameObject* AddChildAt(Engine& e, GameObject* parent, const std::string& name, Vec2 at, Vec2 size) {
    GameObject* o = e.CreateObject(name, parent);
    o->layer = "UIGlobal";
    o->AddComponent<UIRect>(at, size);
    return o;
}

}  // namespace

Loading* Loading::Build(Engine& e, GameObject* parent) {
    GameObject* root = e.CreateObject("Loading", parent);
    root->layer = "UIGlobal";
    root->AddComponent<Canvas>()->sortingOrder = kCanvasOrder;
    // Added before the layer exists, so its pointers stay null until the lines below fill them.
    auto* loading = root->AddComponent<Loading>();
    GameObject* layer = e.CreateObject("LoadingLayer", root);
    layer->layer = "UIGlobal";
    layer->AddComponent<UIRect>()->Stretch();
    loading->CanvasGroup = layer->AddComponent<mw::CanvasGroup>(0.f);
    loading->CanvasGroup->blocksRaycasts = false;

    GameObject* picture = AddChildAt(e, layer, "Picture", {}, {1024, 768});
    picture->GetComponent<UIRect>()->Stretch();
    auto* background = picture->AddComponent<Image>("loading_bg");
    background->raycastTarget = false;
    background->coverAspect = true;  // a wide or tall level canvas crops it instead of stretching it
    GameObject* black = AddChildAt(e, layer, "Black", {}, {1024, 768});
    black->GetComponent<UIRect>()->Stretch();
    loading->Black = black->AddComponent<Image>("", Color{0, 0, 0, 0});
    loading->Black->raycastTarget = false;

    GameObject* front = AddChildAt(e, layer, "Front", {0, -250}, {600, 120});
    // A group of its own lets the text and bar fade apart from the picture behind them.
    loading->CanvasGroupFront = front->AddComponent<mw::CanvasGroup>(0.f);
    GameObject* text = AddChildAt(e, front, "Label", {0, 40}, {600, 40});
    loading->label = text->AddComponent<Label>("", 28);
    loading->label->color = Color::Hex(0xFFF2C4);
    GameObject* back = AddChildAt(e, front, "BarBack", {-9, -17.2f}, {560, 40});
    back->AddComponent<Image>("loading_bar_back")->raycastTarget = false;
    // Same centre as BarBack but 20 narrower and 16 lower, which leaves the back showing as a rim.
    GameObject* fill = AddChildAt(e, front, "FillBar", {-9, -17.2f}, {540, 24});
    loading->FillBar = fill->AddComponent<Image>("loading_bar_fill");
    loading->FillBar->fillMethod = FillMethod::Horizontal;
    loading->FillBar->fillAmount = 0.f;
    loading->FillBar->raycastTarget = false;
    loading->ParticleHalo = AddChildAt(e, front, "Halo", {kHaloStartX, kHaloY}, {96, 96});
    loading->ParticleHalo->AddComponent<Image>("loading_halo")->raycastTarget = false;
    loading->ParticleHalo->SetActive(false);
    return loading;
}

// Nothing is clamped here, so the caller keeps `fill` within 0 and 1. At 0.5 the halo's x is 0.5 ×
// 527 - 273 = -9.5, close to the bar's centre at -9.
void Loading::SetProgress(float fill) {
    if (FillBar) FillBar->fillAmount = fill;
    if (ParticleHalo)
        ParticleHalo->GetComponent<UIRect>()->anchoredPosition = {fill * kHaloTravel + kHaloStartX, kHaloY};
}

// Hiding also sends the halo back to the start, so the next show does not begin at the old tip.
void Loading::ShowHalo(bool shown) {
    if (!ParticleHalo) return;
    if (!shown) ParticleHalo->GetComponent<UIRect>()->anchoredPosition = {kHaloStartX, kHaloY};
    ParticleHalo->SetActive(shown);
}

void Loading::Start() {
    // The launch scene opens on the loading picture; everywhere else the layer waits unseen.
    if (CanvasGroup) CanvasGroup->alpha = engine().Scenes().Current() == "preloading" ? 1.f : 0.f;
    RefreshText();
}

// Without a platform the last text is kept. "Loading" is shown as "Loading...", and a term that
// already has the dots is left alone.
void Loading::RefreshText() {
    if (Platform* p = Platform::Get()) LoadingText = p->GetLocalization().Text("loading");
    if (label)
        label->SetText(LoadingText.find("...") == std::string::npos ? LoadingText + "..." : LoadingText);
}

void Loading::Update(float dt) {
    // The halo breathes with the layer; its glow takes the layer's alpha as the tints do.
    if (!ParticleHalo || !ParticleHalo->ActiveSelf()) return;
    // The phase grows by 6 radians a second, about one pulse a second, and the scale swings
    // between 0.88 and 1.12.
    haloPulse_ += dt * 6.f;
    const float s = 1.f + 0.12f * std::sin(haloPulse_);
    ParticleHalo->localScale = {s, s, 1.f};
}

}  // namespace mw
