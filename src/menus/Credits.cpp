// The credits scene.
#include "menus/Credits.h"

#include <vector>

#include "app/LoadingScreen.h"
#include "app/Main.h"
#include "app/ReturnEscapeEvent.h"
#include "app/UiBuild.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Label.h"
#include "platform/Localization.h"
#include "platform/Platform.h"
#include "platform/Routine.h"
#include "platform/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"

namespace mw {

namespace {

// One line of the credits: a heading (a term, in gold) or a name, a tool or a licence as written.
struct CreditLine {
    // Picks the style and how text is used: a heading's text is a term to translate, other lines
    // are shown exactly as written.
    bool heading;
    const char* text;
};

// The list is built on the first call and kept, so later visits reuse it. Order matters: the
// builder lays the lines out from top to bottom.
const std::vector<CreditLine>& CreditLines() {
    static const std::vector<CreditLine> lines{
        {true, "credits_studio"},
        {false, "Harrowmere Games"},
        {true, "credits_design"},
        {false, "Harrowmere Games"},
        {true, "credits_code"},
        {false, "Harrowmere Games"},
        {true, "credits_art"},
        {false, "Harrowmere Games"},
        {true, "credits_sound"},
        {false, "Harrowmere Games"},
        {true, "credits_writing"},
        {false, "Harrowmere Games"},
        {true, "credits_testing"},
        {false, "Harrowmere Games"},
        {true, "credits_libraries"},
        {false, "SDL2, SDL2_image, SDL2_ttf, SDL2_mixer: zlib licence"},
        {false, "nlohmann/json: MIT licence"},
        {false, "libcurl: curl licence"},
        {false, "GoogleTest: BSD 3-clause licence"},
        {true, "credits_tools"},
        {false, "GCC, Clang: GPL 3, Apache 2.0 with LLVM exception"},
        {false, "CMake: BSD 3-clause licence"},
        {false, "Ninja: Apache 2.0 licence"},
        {false, "Emscripten: MIT licence"},
        {true, "credits_fonts"},
        {false, "DejaVu Sans: Bitstream Vera licence"},
        {false, "IPA Gothic: IPA Font licence 1.0"},
        {true, "credits_thanks"},
    };
    return lines;
}

constexpr float kLineHeight = 44.f;
// Extra space above a heading, added on top of the line height so that each group stands apart
// from the one before.
constexpr float kHeadingGap = 26.f;

}  // namespace

// Builds the whole scene in its starting state and hands the moving parts to the Credits component
// through its public fields. Credits::Start then animates them, so a piece left unassigned is
// skipped there instead of animated.
void BuildCreditsScene(Engine& e) {
    GameObject* canvas = ui::MakeCanvas(e, "CreditsCanvas", 0);
    auto* credits = canvas->AddComponent<Credits>();
    Image* bg = ui::MakeImage(e, canvas, "Background", "loading_bg", {}, {1024, 768});
    bg->gameObject()->GetComponent<UIRect>()->Stretch();
    bg->preserveAspect = false;

    // The column starts with its top at the bottom edge and rises until its last line is gone.
    GameObject* scroll = ui::MakeRect(e, canvas, "Scroll", {0, 0}, {900, 100});
    auto* rect = scroll->GetComponent<UIRect>();
    // With the anchor on the canvas's bottom edge and the pivot on the column's top,
    // anchoredPosition.y is the height of the column's top above the bottom edge. At 0 the whole
    // column is still below the screen.
    rect->anchorMin = rect->anchorMax = {0.5f, 0.f};
    rect->pivot = {0.5f, 1.f};
    // y runs downwards from the column's top and so turns negative. The first heading gets no gap
    // and is placed at -22, the name under it at -66. That leaves y at -88, and the second
    // heading's gap moves it to -114 before that heading is placed at -136.
    float y = 0.f;
    for (const CreditLine& line : CreditLines()) {
        if (line.heading && y < 0.f) y -= kHeadingGap;
        Label* label =
            ui::MakeLabel(e, scroll, line.heading ? "Heading" : "Name", line.heading ? line.text : "",
                          {0, y - kLineHeight / 2}, {860, kLineHeight}, line.heading ? 30.f : 26.f,
                          line.heading ? Color::Hex(0xF2C14E) : Color::Hex(0xFFF2C4));
        // Names go in through SetText and not as MakeLabel's term, because they must not be looked
        // up as translations.
        if (!line.heading) label->SetText(line.text);
        // The lines sit below the column's top edge (its pivot).
        label->gameObject()->GetComponent<UIRect>()->anchorMin = {0.5f, 1.f};
        label->gameObject()->GetComponent<UIRect>()->anchorMax = {0.5f, 1.f};
        y -= kLineHeight;
    }
    // y is negative here, so -y is the column's height. The 28 lines take 1232 and the gaps before
    // ten of the eleven headings 260, together 1492, which makes MaxY 3392.
    rect->sizeDelta = {900, -y};
    credits->Scroll = rect;
    // Past any canvas height the scene expands to (a tall phone is about 1820).
    credits->MaxY = static_cast<int>(-y) + 1900;

    // The logo over the column, at the top edge however tall the canvas is.
    GameObject* logo = ui::MakeRect(e, canvas, "Logo", {0, -140}, {480, 180});
    auto* logoRect = logo->GetComponent<UIRect>();
    logoRect->anchorMin = logoRect->anchorMax = {0.5f, 1.f};
    ui::MakeImage(e, logo, "LogoImage", "logo", {}, {480, 180})->preserveAspect = true;
    // The group starts at alpha 0 and Start raises it to 1, so the logo is hidden until the fade
    // begins.
    credits->LogoGroup = logo->AddComponent<CanvasGroup>(0.f);

    credits->LabelVersion = ui::MakeLabel(e, canvas, "LabelVersion", "", {-16, 20}, {300, 28}, 18);
    credits->LabelVersion->alignment = TextAlign::Right;
    auto* versionRect = credits->LabelVersion->gameObject()->GetComponent<UIRect>();
    // Anchor and pivot share the bottom right corner, so the offset {-16, 20} is the margin from
    // that corner on any canvas size.
    versionRect->anchorMin = versionRect->anchorMax = {1.f, 0.f};
    versionRect->pivot = {1.f, 0.f};

    // A way back a script (and a player looking for one) can press; any release leads back as well.
    Button* back = ui::MakeButton(e, canvas, "Back", "credits_back", "button_violet", {-24, -24}, {200, 64},
                                  [] { Credits::Completed(); });
    auto* backRect = back->gameObject()->GetComponent<UIRect>();
    backRect->anchorMin = backRect->anchorMax = {1.f, 1.f};
    backRect->pivot = {1.f, 1.f};
    // Escape takes the same way out as the button, so Completed's guard covers both.
    canvas->AddComponent<ReturnEscapeEvent>()->EscapeEvent.push_back([] { Credits::Completed(); });
}

// Fills the version text, then starts the logo fade, the scroll and the end timer. The scroll
// waits 2 seconds and then moves for CreditsTime; EndTimer counts the same total, so a change to
// one delay needs the other changed too.
void Credits::Start() {
    RefreshVersion();
    if (Platform* p = Platform::Get())
        listener_ = p->GetLocalization().AddListener([this] { RefreshVersion(); });
    TweenManager& tweens = engine().Tweens();
    if (LogoGroup) {
        CanvasGroup* group = LogoGroup;
        tweens.To(
            group->gameObject()->Id(), [group] { return group->alpha; },
            [group](float a) { group->alpha = a; }, 1.f, 2.f);
    }
    // At the default 40 seconds and a MaxY of 3392 the column climbs about 85 units a second. More
    // lines raise MaxY and therefore the speed, unless CreditsTime grows with them.
    if (Scroll)
        tweens
            .To(
                Scroll->gameObject()->Id(), [r = Scroll] { return r->anchoredPosition.y; },
                [r = Scroll](float v) {
                    r->anchoredPosition = {0.f, v};
                },
                static_cast<float>(MaxY), static_cast<float>(CreditsTime))
            .SetDelay(2.f)
            .SetEase(Ease::Linear);
    // The loading screen has already lifted the black over this scene.
    StartRoutine(EndTimer());
}

Routine Credits::EndTimer() {
    // Real seconds: a slowed game does not stretch the credits.
    co_await WaitUnscaled(static_cast<float>(CreditsTime) + 2.f);
    // OnDestroy clears instance, so a timer that outlasts its scene does not trigger another scene
    // change.
    if (instance == this) Completed();
}

// A mouse release or the end of any touch leaves the credits. While a scene is still loading
// releases are ignored, so the tap that opened the credits cannot close them at once.
void Credits::Update(float /*dt*/) {
    Input& input = engine().GetInput();
    bool released = input.GetMouseButtonUp(0);
    for (const Touch& t : input.Touches())
        released = released || t.phase == TouchPhase::Ended;
    if (released && !LoadingScreen::LoadingNow) Completed();
}

// The listener captures this and has to go before the component does; 0 means that none was
// registered. instance is cleared only if it still points here, since a newer Credits sets it in
// OnCreate.
void Credits::OnDestroy() {
    if (Platform* p = Platform::Get(); p && listener_ != 0) p->GetLocalization().RemoveListener(listener_);
    if (instance == this) instance = nullptr;
}

// Runs at the start and again from the localization listener. Without a Platform the text is the
// bare placeholder, so the version stands alone; a translation without "{0}" is shown unchanged.
void Credits::RefreshVersion() {
    if (!LabelVersion) return;
    Platform* p = Platform::Get();
    std::string text = p ? p->GetLocalization().Text("version") : "{0}";
    const std::size_t at = text.find("{0}");
    if (at != std::string::npos) text.replace(at, 3, Main::Version());
    LabelVersion->SetText(text);
}

// One press of Back can arrive here twice, from the button and from the release seen in Update.
// leaving_ lets only the first call through, which matters because a second one would find
// NeedBackTo empty and ask for the main menu.
void Credits::Completed() {
    if (instance) {
        if (instance->leaving_) return;
        instance->leaving_ = true;
    }
    if (LoadingScreen::NeedBackTo.empty()) {
        LoadingScreen::LoadLevel("mainmenu", true);
        return;
    }
    // The copy comes first because clearing empties the original. Clearing makes the request good
    // for one visit: with "school" set this visit returns there, and the next one goes to the main
    // menu unless it is set again.
    const std::string to = LoadingScreen::NeedBackTo;
    LoadingScreen::NeedBackTo.clear();
    LoadingScreen::LoadLevel(to, true);
}

}  // namespace mw
