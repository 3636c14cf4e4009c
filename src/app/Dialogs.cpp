// The modal stack: effects, backdrops, focus, input blocks and the keys' routing.
#include "app/Dialogs.h"

#include <algorithm>

#include "app/LoadingScreen.h"
#include "app/Main.h"
#include "app/ReturnEscapeEvent.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Platform.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"

namespace mw {

std::vector<Dialog*> Dialogs::Modals;

namespace {

constexpr float kShowBlock = 0.7f;   // on top of the delay: covers the effect and the backdrop
constexpr float kCloseBlock = 0.7f;  // the close's wait and its longest effect
constexpr float kBackdropSeconds = 0.2f;
constexpr float kBackdropShowDelay = 0.5f;
constexpr float kCloseWait = 0.2f;
constexpr float kCloseFadeSeconds = 0.5f;
constexpr float kCloseMoveSeconds = 0.5f;

bool IsOpen(const Dialog* d) {
    return std::find(Dialogs::Modals.begin(), Dialogs::Modals.end(), d) != Dialogs::Modals.end();
}

// A form's height on its canvas: the anchored position of its rectangle, or its local position
// for a form without one.
float HeightOf(const GameObject* o) {
    if (const UIRect* r = o->GetComponent<UIRect>()) return r->anchoredPosition.y;
    return o->localPosition.y;
}

void SetHeight(GameObject* o, float y) {
    if (UIRect* r = o->GetComponent<UIRect>())
        r->anchoredPosition.y = y;
    else
        o->localPosition.y = y;
}

TweenHandle TweenHeight(GameObject* form, float to, float seconds) {
    return form->GetEngine().Tweens().To(
        form->Id(), [form] { return HeightOf(form); }, [form](float y) { SetHeight(form, y); }, to, seconds);
}

TweenHandle TweenGroupAlpha(GameObject* form, CanvasGroup* g, float to, float seconds) {
    return form->GetEngine().Tweens().To(
        form->Id(), [g] { return g->alpha; }, [g](float a) { g->alpha = a; }, to, seconds);
}

// The backdrop's own alpha, whatever other graphics share its object.
TweenHandle TweenImageAlpha(Image* image, float to, float seconds) {
    return image->engine().Tweens().To(
        image->gameObject()->Id(), [image] { return image->Alpha(); },
        [image](float a) { image->SetAlpha(a); }, to, seconds);
}

void PlayFrameSound(float delay) {
    if (Platform* p = Platform::Get()) p->GetAudio().Play("sfx-frame-show", 1.f, 1.f, delay);
}

void BlockInput(float seconds) {
    if (Main* m = Main::main()) m->SetBlockedUITickCount(seconds);
}

// Escape or Return with a form open: the form's button when it would take a click, else the flag the
// screens read (and drop, since a form is open).
void Press(Button* button, bool& flag) {
    if (button && button->IsActiveAndEnabled() && button->IsInteractable() && button->HasListeners())
        button->Click();
    else
        flag = true;
}

}  // namespace

void Dialogs::ShowDialog(Dialog* dialog, float Delay, ShowDialogEffect Effect, std::function<void()> onShow) {
    if (!dialog || IsOpen(dialog)) return;
    Modals.push_back(dialog);
    GameObject* form = dialog->gameObject();
    // A close effect still running would deactivate the form later and leave a moved form off its
    // place: it jumps to its end now, and seeing the form open again leaves it active.
    if (dialog->closing_) dialog->effect_.Complete();
    dialog->closing_ = false;
    form->SetActive(true);
    dialog->OnShow = std::move(onShow);
    Focus(dialog->FocusOnShow);
    PlayFrameSound(Delay);

    TweenManager& tweens = form->GetEngine().Tweens();
    auto shown = [dialog] {
        // Closed before the effect ended: the form never showed.
        if (!IsOpen(dialog) || !dialog->OnShow) return;
        std::function<void()> fn = dialog->OnShow;
        fn();
    };
    if (Effect == ShowDialogEffect::Move) {
        dialog->ShowEffect = ShowDialogEffect::Move;
        SetHeight(form, HeightOf(form) - kMoveDistance);
        dialog->effect_ = TweenHeight(form, kMoveDistance, kEffectSeconds)
                              .SetRelative()
                              .SetEase(Ease::OutBack)
                              .OnComplete(shown);
    } else {
        if (CanvasGroup* group = form->GetComponent<CanvasGroup>()) {
            group->alpha = 0.f;
            dialog->effect_ =
                TweenGroupAlpha(form, group, 1.f, kEffectSeconds).SetDelay(Delay).OnComplete(shown);
        } else {
            form->localScale.x = form->localScale.y = 0.f;
            dialog->effect_ = tweens.Scale(form, 1.f, kEffectSeconds).SetDelay(Delay).OnComplete(shown);
        }
        dialog->ShowEffect = ShowDialogEffect::Fade;
    }

    auto backdrop = [&](Image* black, TweenHandle& handle) {
        if (!black) return;
        handle.Kill();
        black->SetAlpha(0.f);
        handle =
            TweenImageAlpha(black, dialog->BlackAlpha, kBackdropSeconds).SetDelay(Delay + kBackdropShowDelay);
    };
    backdrop(dialog->Black, dialog->black_);
    backdrop(dialog->Black2, dialog->black2_);

    BlockInput(Delay + kShowBlock);
}

void Dialogs::ShowDialog(GameObject* object) {
    if (object) ShowDialog(object->GetComponent<Dialog>());
}

void Dialogs::ShowDialog(UIRect* rect) {
    if (rect) ShowDialog(rect->gameObject());
}

void Dialogs::CloseDialog(Dialog* dialog) {
    if (!dialog) return;
    Modals.erase(std::remove(Modals.begin(), Modals.end(), dialog), Modals.end());
    GameObject* form = dialog->gameObject();
    // The close effects go to absolute ends, so a show (or close) effect still running just stops
    // where it is; a stopped show never runs OnShow.
    dialog->effect_.Kill();
    dialog->closing_ = true;

    if (dialog->Black) {
        dialog->black_.Kill();
        dialog->black_ = TweenImageAlpha(dialog->Black, 0.f, kBackdropSeconds);
    }
    PlayFrameSound(0.f);

    const bool move = dialog->ShowEffect == ShowDialogEffect::Move;
    auto closed = [dialog, form, move] {
        dialog->closing_ = false;
        if (move) SetHeight(form, HeightOf(form) + kMoveDistance);
        // Shown again while it was closing: it stays.
        if (IsOpen(dialog)) return;
        form->SetActive(false);
        if (Dialog* top = Top()) Focus(top->FocusOnShow);
    };
    TweenManager& tweens = form->GetEngine().Tweens();
    if (move) {
        dialog->effect_ = TweenHeight(form, -kMoveDistance, kCloseMoveSeconds)
                              .SetDelay(kCloseWait)
                              .SetEase(Ease::InBack)
                              .OnComplete(closed);
    } else if (CanvasGroup* group = form->GetComponent<CanvasGroup>()) {
        dialog->effect_ =
            TweenGroupAlpha(form, group, 0.f, kCloseFadeSeconds).SetDelay(kCloseWait).OnComplete(closed);
    } else {
        dialog->effect_ = tweens.Scale(form, 0.f, kEffectSeconds).SetDelay(kCloseWait).OnComplete(closed);
    }

    BlockInput(kCloseBlock);
}

void Dialogs::CloseDialog(GameObject* object) {
    if (object) CloseDialog(object->GetComponent<Dialog>());
}

void Dialogs::CloseModals() {
    std::vector<Dialog*> open;
    open.swap(Modals);
    for (Dialog* d : open) {
        // A show effect still running jumps to its end (a moved form back in its place, for the next
        // show); off the stack, it does not run OnShow.
        d->effect_.Complete();
        d->closing_ = false;
        d->black_.Kill();
        d->black2_.Kill();
        d->gameObject()->SetActive(false);
    }
}

bool Dialogs::CanShowDialog() {
    return Modals.empty() && !LoadingScreen::LoadingNow;
}

int Dialogs::VisibleDialogs() {
    return static_cast<int>(std::count_if(
        Modals.begin(), Modals.end(), [](const Dialog* d) { return d->gameObject()->ActiveInHierarchy(); }));
}

Dialog* Dialogs::Top() {
    return Modals.empty() ? nullptr : Modals.back();
}

void Dialogs::RouteKeys(bool escapePressed, bool returnPressed) {
    // The screens read the keys in the frame they were recorded (or the next, depending on update
    // order); one nobody took by now would fire on whatever screen comes later.
    ReturnEscapeEvent::EscapePressed = false;
    ReturnEscapeEvent::OkPressed = false;
    Dialog* top = Top();
    if (escapePressed) {
        if (top)
            Press(top->EscapeButton, ReturnEscapeEvent::EscapePressed);
        else
            ReturnEscapeEvent::EscapePressed = true;
    }
    // The escape action may have closed the form: the OK key goes to whatever is on top now.
    top = Top();
    if (returnPressed) {
        if (top)
            Press(top->OkButton, ReturnEscapeEvent::OkPressed);
        else
            ReturnEscapeEvent::OkPressed = true;
    }
}

EventSystem* Dialogs::CurrentEventSystem() {
    if (EventSystem* es = EventSystem::current()) return es;
    Main* m = Main::main();
    if (!m || !m->gameObject()->ActiveInHierarchy()) return nullptr;
    return m->gameObject()->AddComponent<EventSystem>();
}

void Dialogs::Focus(Selectable* control) {
    if (!control) return;
    if (EventSystem* es = CurrentEventSystem()) es->SetSelected(control);
}

}  // namespace mw
