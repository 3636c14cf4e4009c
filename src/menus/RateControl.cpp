// The rating prompt.
#include "menus/RateControl.h"

#include "app/Dialog.h"
#include "app/Dialogs.h"
#include "app/GameLinks.h"
#include "app/Main.h"
#include "app/UiBuild.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/Prefs.h"
#include "platform/Scenes.h"
#include "platform/SystemInfo.h"
#include "platform/Tween.h"
#include "platform/ui/Button.h"
#include "tokens/TokenServices.h"

namespace mw {

namespace {

// Null without a platform; the counters then start from their defaults and last only for this run.
Prefs* ThePrefs() {
    Platform* p = Platform::Get();
    return p ? &p->GetPrefs() : nullptr;
}

// The product's name as the build gives it.
std::string ProductName() {
    Main* m = Main::main();
    return m && !m->Config.GameName.empty() ? m->Config.GameName : std::string("Moonwick");
}

}  // namespace

RateControl* RateControl::Create(Engine& e, GameObject* owner, GameObject* canvas) {
    // With a controller already there, nothing is built and that one is returned. Without an owner
    // the result is whatever instance holds, which may be null.
    if (instance || !owner) return instance;
    // The form first, so the start counted on creation can already find it.
    mw::formRate* form = canvas ? formRate::Build(e, canvas) : nullptr;
    auto* control = owner->AddComponent<RateControl>();
    // Linking the form after the component is added is enough: creation only counts and may raise
    // NeedShowRateScreen, while the form is first used from CheckRateScreen.
    control->formRate = form;
    return control;
}

void RateControl::OnCreate() {
    // A second controller stops here, so it neither takes over the instance nor counts the same
    // start twice.
    if (instance) return;
    instance = this;
    if (Prefs* prefs = ThePrefs()) {
        EventCount = prefs->GetInt("EventCount", 0);
        StartCount = prefs->GetInt("StartCount", 0);
        DontAsk = prefs->GetInt("DontAsk", 0) == 1;
        ShowCount = prefs->GetInt("ShowCount", 0);
        LastVersionRated = prefs->GetString("LastVersionRated", "");
    }
    // A rating is for one version; a declined prompt (which records none) comes back next start.
    if (LastVersionRated != Main::Version()) DontAsk = false;
    // Must follow the loading above: LogStart saves all the counters, and running it first would
    // overwrite the stored ones with defaults.
    LogStart();
}

void RateControl::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Static, so callers need no controller at hand; without one the start is not counted.
void RateControl::LogStart() {
    if (!instance) return;
    ++instance->StartCount;
    instance->Save();
}

// Works like LogStart but feeds the event count, which raises a prompt of its own in Save.
void RateControl::LogEvent() {
    if (!instance) return;
    ++instance->EventCount;
    instance->Save();
}

// Decides whether a prompt is due, then stores the counters. With the default limits the start
// count asks at the third start, resets, and asks again eight starts later, at the eleventh and
// the nineteenth. At most one branch runs per call.
void RateControl::Save() {
    if (!DontAsk) {
        // The event route resets only its own counter; StartCount and ShowCount go on as if no
        // prompt had been raised.
        if (EventCount == EventsToShow) {
            NeedShowRateScreen = true;
            EventCount = 0;
        } else if (StartCount >= StartsToShowFirstTime && ShowCount == 0) {
            ShowCount = 1;
            StartCount = 0;
            NeedShowRateScreen = true;
        } else if (StartCount >= StartsToShowSecondTimeTime && ShowCount > 0) {
            ++ShowCount;
            StartCount = 0;
            NeedShowRateScreen = true;
        }
    }
    // NeedShowRateScreen is not among the stored values, so a pending request lasts only for this
    // run.
    Prefs* prefs = ThePrefs();
    if (!prefs) return;
    prefs->SetInt("EventCount", EventCount);
    prefs->SetInt("StartCount", StartCount);
    prefs->SetInt("DontAsk", DontAsk ? 1 : 0);
    prefs->SetInt("ShowCount", ShowCount);
    prefs->SetString("LastVersionRated", LastVersionRated);
    prefs->Save();
}

void RateControl::Update(float /*dt*/) {
    // Once a second, on the unscaled clock: a paused game still gets its calm moment.
    checkIn_ -= engine().GetClock().unscaledDeltaTime;
    if (checkIn_ > 0.f) return;
    // Added, not assigned, so the overshoot carries over: a timer at -0.02 waits 0.98 seconds next
    // time and the checks keep their pace.
    checkIn_ += 1.f;
    CheckRateScreen();
}

void RateControl::CheckRateScreen() {
    // A request that meets a bad moment is not dropped. Each early return below leaves the flag
    // set, and the next check tries again.
    if (!NeedShowRateScreen || !formRate) return;
    const std::string scene = engine().Scenes().Current();
    bool ignored = false;
    for (const std::string& name : LevelsToIgnore)
        ignored = ignored || name == scene;
    if (UseIgnoreLevelsList && ignored) return;
    Main* m = Main::main();
    if (m && m->IsUiBlocked()) return;
    // Clearing this flag lifts the scene list for one prompt only; it is back in force as soon as
    // that prompt shows.
    UseIgnoreLevelsList = true;
    formRate->Show();
    NeedShowRateScreen = false;
}

// Works without a controller, since the extras form calls it too: the page still opens, and only
// the note to stop asking is skipped.
void RateControl::RateNow() {
    Main* m = Main::main();
    if (m) {
        const std::string url = RatePageUrl(m->Config, iOSVersion());
        // A build without a page logs the fact and goes on, so DontAsk is set either way.
        if (url.empty())
            Log::Info("Rate: this build has no store page");
        else
            OpenGameLink(url);
    }
    if (!instance) return;
    instance->DontAsk = true;
    instance->Save();
}

void RateControl::ShowMoreGames() {
    Main* m = Main::main();
    if (!m) return;
    if (m->Config.PublisherIsiOS()) Log::Info("More Games iOS");
    const std::string url = MoreGamesUrl(m->Config);
    if (url.empty())
        Log::Info("More games: this build names no page");
    else
        OpenGameLink(url);
}

float RateControl::iOSVersion() {
    return ParseOsMajorVersion(OperatingSystemName());
}

// The form.

formRate* formRate::Build(Engine& e, GameObject* parent) {
    Dialog* d = ui::MakeForm(e, parent, "formRate", {600, 470}, "rate_title");
    GameObject* root = d->gameObject();
    auto* form = root->AddComponent<mw::formRate>();
    // Left empty here; RefreshText fills it on enabling, because the text needs the product name
    // put in.
    form->labelRate = ui::MakeLabel(e, root, "Text", "", {0, 95}, {520, 110}, 24);
    form->labelRate->wordWrap = true;
    form->labelRate->lineSpacing = 1.2f;
    form->btRateNow = ui::MakeButton(e, root, "RateNow", "rate_now", "button_gold", {0, -20}, {320, 72},
                                     [form] { form->RateNow(); });
    ui::MakeButton(e, root, "RemindLater", "rate_later", "button_violet", {0, -104}, {320, 68},
                   [form] { form->RemindLater(); });
    Button* no = ui::MakeButton(e, root, "NoThanks", "rate_no", "button_violet", {0, -184}, {320, 68},
                                [form] { form->NoThanks(); });
    d->OkButton = form->btRateNow;
    // Escape counts as "no thanks", which sets DontAsk, and not as "later", which changes nothing.
    d->EscapeButton = no;
    // Kept first under the controller's canvas: the shared forms opened later draw above it.
    root->SetActive(false);
    return form;
}

void formRate::Show() {
    Dialogs::ShowDialog(gameObject()->GetComponent<Dialog>());
}

// Replaces the first "{0}" with the name in white. A translation without the mark is shown
// unchanged; without a platform the text is the name alone.
void formRate::RefreshText() {
    if (!labelRate) return;
    Platform* p = Platform::Get();
    std::string text = p ? p->GetLocalization().Text("rategametext") : "{0}";
    const std::string name = "<color=white>" + ProductName() + "</color>";
    const std::size_t at = text.find("{0}");
    if (at != std::string::npos) text.replace(at, 3, name);
    labelRate->SetText(text);
}

void formRate::OnEnable() {
    RefreshText();
    // Zero means no listener is registered, so enabling twice does not add a second. It rewrites
    // the text if the language changes while the form is open.
    if (Platform* p = Platform::Get(); p && listener_ == 0)
        listener_ = p->GetLocalization().AddListener([this] { RefreshText(); });
    // Loops without end, swelling and shrinking the button, so OnDisable has to stop it.
    if (btRateNow)
        pulse_ = engine()
                     .Tweens()
                     .Scale(btRateNow->gameObject(), 0.15f, 1.f)
                     .SetRelative()
                     .SetLoops(-1, LoopType::Yoyo)
                     .SetEase(Ease::InOutSine);
}

void formRate::OnDisable() {
    pulse_.Complete();
    // The listener captures this form and must be gone before the form is. Resetting the id to
    // zero lets OnDestroy call this again without removing it twice.
    if (Platform* p = Platform::Get(); p && listener_ != 0) p->GetLocalization().RemoveListener(listener_);
    listener_ = 0;
}

void formRate::OnDestroy() {
    OnDisable();
}

void formRate::RateNow() {
    PlaySfx("sfx-click");
    if (RateControl* rc = RateControl::instance) {
        // Set before Save, which would otherwise still weigh the counters and could raise another
        // prompt. The version is recorded too, so the answer holds at later starts of the same
        // version.
        rc->DontAsk = true;
        rc->LastVersionRated = Main::Version();
        rc->Save();
    }
    RateControl::RateNow();
    Close();
}

// Stores nothing: Save already reset the counter that raised this prompt, so the next one needs a
// full new count.
void formRate::RemindLater() {
    PlaySfx("sfx-click");
    Close();
}

void formRate::NoThanks() {
    PlaySfx("sfx-click");
    if (RateControl* rc = RateControl::instance) {
        // LastVersionRated stays as it was, which is the difference from RateNow: the refusal
        // outlasts this run only if the running version was already recorded.
        rc->DontAsk = true;
        rc->Save();
    }
    Close();
}

void formRate::Close() {
    Dialogs::CloseDialog(gameObject());
}

}  // namespace mw
