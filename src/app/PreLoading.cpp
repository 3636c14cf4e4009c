// The launch scene.
#include "app/PreLoading.h"

#include "app/LoadingScreen.h"
#include "app/Main.h"
#include "app/UiBuild.h"
#include "menus/formTermsPrivacy.h"
#include "platform/Engine.h"
#include "platform/Platform.h"
#include "platform/Tween.h"
#include "platform/ui/CanvasGroup.h"

namespace mw {

namespace {

// Above the loading layer, which the launch scene shows at full alpha behind the terms.
constexpr int kLaunchCanvasOrder = 4000;

}  // namespace

void BuildPreLoadingScene(Engine& e) {
    GameObject* canvas = ui::MakeCanvas(e, "PreLoadingCanvas", kLaunchCanvasOrder);
    auto* pre = canvas->AddComponent<PreLoading>();
    pre->formTermsPrivacy = formTermsPrivacy::Build(e, canvas);
}

// A nonzero accepted pref skips the form. Otherwise control passes to Update, which waits for the
// form to close.
void PreLoading::Start() {
    Platform* p = Platform::Get();
    if (p && p->GetPrefs().GetInt(formTermsPrivacy::kAcceptedPref, 0) != 0) {
        Continue();
        return;
    }
    NeedContinueLoading = true;
    if (!formTermsPrivacy) return;
    formTermsPrivacy->SetActive(true);
    if (auto* group = formTermsPrivacy->GetComponent<CanvasGroup>()) {
        // Zero first, so the half-second tween has the full range to climb.
        group->alpha = 0.f;
        engine().Tweens().To(
            formTermsPrivacy->Id(), [group] { return group->alpha; }, [group](float a) { group->alpha = a; },
            1.f, 0.5f);
    }
}

void PreLoading::Update(float /*dt*/) {
    // An inactive form means it was closed. Start activates it in the same call that raises the
    // flag, so it is not taken for closed too early. The flag drops first, so Continue runs once.
    if (NeedContinueLoading && formTermsPrivacy && !formTermsPrivacy->ActiveSelf()) {
        NeedContinueLoading = false;
        Continue();
    }
}

void PreLoading::Continue() {
    Platform* p = Platform::Get();
    if (!p) return;
    Prefs& prefs = p->GetPrefs();
    // Counts launches down. The default 1 opens the menu and stores 0; at 0 the promotion shows if
    // the controller wants it, and 3 is stored, so the next three launches go to the menu. While
    // it is not wanted the count sinks below zero, and the first launch that wants it gets it.
    const int a = prefs.GetInt(kCrossPromotionPref, 1);
    Main* m = Main::main();
    if (a <= 0 && m && m->NeedShowCrossPromotion()) {
        LoadingScreen::LoadLevel("crosspromotion", true);
        prefs.SetInt(kCrossPromotionPref, 3);
    } else {
        LoadingScreen::LoadLevel("mainmenu", true);
        prefs.SetInt(kCrossPromotionPref, a - 1);
    }
}

}  // namespace mw
