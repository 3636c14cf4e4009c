// The please-wait panel and its dots.
#include "app/PleaseWait.h"

#include <algorithm>

#include "app/Main.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"

namespace mw {

namespace {

constexpr int kDots = 3;

// The whole text, then one, two and three of its last characters hidden, 0.3 s each, over and over.
Routine Dots(ObjectId labelObject, Label* label) {
    for (;;) {
        for (int hidden = 0; hidden <= kDots; ++hidden) {
            Engine* engine = Engine::Current();
            if (!engine || !engine->Resolve(labelObject)) co_return;
            label->maxVisibleCharacters = hidden == 0 ? -1 : std::max(0, label->CharacterCount() - hidden);
            co_await Wait(PleaseWait::kDotSeconds);
        }
    }
}

}  // namespace

Component& PleaseWait::Host() {
    Main* m = Main::main();
    if (m && m->IsActiveAndEnabled()) return *m;
    return *this;
}

bool PleaseWait::DotsRunning() const {
    return dots_.Valid() && engine().Routines().IsRunning(dots_);
}

void PleaseWait::StopDots() {
    if (dots_.Valid()) engine().Routines().Stop(dots_);
    dots_ = {};
}

void PleaseWait::ShowPleaseWait(std::function<void()> onCompleted) {
    // A hide still fading would switch the panel off under the new wait.
    hide_.Kill();
    fade_.Kill();
    gameObject()->SetActive(true);
    if (CanvasGroup) CanvasGroup->alpha = 1.f;
    if (onCompleted) onCompleted();
    StopDots();
    if (labelPleaseWait)
        dots_ = Host().StartRoutine(Dots(labelPleaseWait->gameObject()->Id(), labelPleaseWait));
}

void PleaseWait::HidePleaseWait(std::function<void()> onCompleted) {
    fade_.Kill();
    if (CanvasGroup) {
        mw::CanvasGroup* group = CanvasGroup;
        fade_ = engine().Tweens().To(
            gameObject()->Id(), [group] { return group->alpha; }, [group](float a) { group->alpha = a; }, 0.f,
            kHideSeconds);
    }
    hide_.Kill();
    // Tied to the panel's life, not to its activity: the call outlives nothing but the panel itself.
    hide_ = engine().Tweens().DelayedCall(
        kHideSeconds,
        [this, onCompleted = std::move(onCompleted)] {
            gameObject()->SetActive(false);
            if (onCompleted) onCompleted();
            StopDots();
        },
        gameObject()->Id());
}

void PleaseWait::AbortPleaseWait() {
    StopDots();
    HidePleaseWait();
}

PleaseWait* PleaseWait::Create(Engine& engine, GameObject* parent) {
    GameObject* panel = engine.CreateObject("PleaseWait", parent);
    panel->layer = parent ? parent->layer : "UIGlobal";
    panel->AddComponent<UIRect>(Vec2{0.f, 0.f}, Vec2{420.f, 160.f});
    // A missing picture draws a plain box: the panel stays readable before its art exists.
    panel->AddComponent<Image>("panel_pleasewait", Color{0.12f, 0.1f, 0.22f, 0.92f});
    auto* group = panel->AddComponent<mw::CanvasGroup>();

    GameObject* text = engine.CreateObject("labelPleaseWait", panel);
    text->layer = panel->layer;
    text->AddComponent<UIRect>()->Stretch(12.f);
    auto* label = text->AddComponent<Label>("", 36.f);
    label->SetTerm("please_wait");

    auto* wait = panel->AddComponent<PleaseWait>();
    wait->CanvasGroup = group;
    wait->labelPleaseWait = label;
    panel->SetActive(false);
    return wait;
}

}  // namespace mw
