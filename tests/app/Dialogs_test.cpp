// Forms shown and closed through the modal stack: effects and their timing, sounds, backdrops, input
// blocks, focus, and Escape/Return routed to forms or screens.
#include "app/Dialogs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>

#include "DialogWorld.h"
#include "platform/ui/EventSystem.h"

namespace mw::test {
namespace {

// Exercises the modal stack frame by frame on the DialogWorld fixture. The effect cases show or
// close a form, look at it after each frame, note when each change is first seen and compare those
// times with the expected ones. Single tests cover repeated and interrupted shows, focus,
// destroyed forms and the conditions for opening a form. The key cases press Escape or Return and
// check who reacted: the top form's button, the screen's handler or nobody. The stack and the
// loading flag are static, so the fixture resets them around each test.
constexpr float kTolerance = 2.5f / 60.f;  // the frame a tween starts in and the one it ends in

// The delay is in seconds. Without a group a Fade works on the form's scale instead of its alpha,
// so that effect needs rows of both kinds.
struct ShowCase {
    const char* name;
    ShowDialogEffect effect;
    bool group;
    float delay;
};
// GoogleTest finds this overload through the argument's namespace and prints the case by its name
// instead of as raw bytes.
void PrintTo(const ShowCase& c, std::ostream* os) {
    *os << c.name;
}

// DialogWorld already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ShowEffects : public DialogWorld, public testing::WithParamInterface<ShowCase> {};

// Checks the state right after the call, then samples 120 frames. Those 2 seconds outlast the
// slowest rows, where a delay of 0.5 s plus 0.7 s ends at 1.2 s.
TEST_P(ShowEffects, StartStateSoundOnShowBackdropAndBlockFollowTheDelay) {
    const ShowCase& c = GetParam();
    Dialog* d = MakeForm("formTest", {c.group});
    GameObject* form = d->gameObject();
    auto* group = form->GetComponent<CanvasGroup>();
    int shown = 0;
    Dialogs::ShowDialog(d, c.delay, c.effect, [&] { ++shown; });

    // No frame has run yet, so the call itself must put the form on the stack, activate it and set
    // its start state. Otherwise the finished form could be seen before its effect begins.
    EXPECT_TRUE(Open(d));
    EXPECT_TRUE(form->ActiveSelf());
    EXPECT_EQ(d->ShowEffect, c.effect);
    // The block lasts until the backdrop is full: the delay, 0.5 s before the backdrop starts and
    // 0.2 s for its fade. A delay of 0.5 s gives 1.2 s.
    EXPECT_NEAR(main->BlockedUITickCount, c.delay + 0.7f, 1e-4f);
    EXPECT_FLOAT_EQ(d->Black->Alpha(), 0.f);
    if (c.effect == ShowDialogEffect::Move)
        EXPECT_FLOAT_EQ(Height(d), -1000.f);
    else if (c.group)
        EXPECT_FLOAT_EQ(group->alpha, 0.f);
    else
        EXPECT_FLOAT_EQ(form->localScale.x, 0.f);

    // A time is stored once, when its event is first seen. An event that never comes stays at -1,
    // far enough from each expected time to fail the check.
    double soundAt = -1, shownAt = -1, backdropStartAt = -1, backdropFullAt = -1, unblockedAt = -1;
    for (int f = 1; f <= 120; ++f) {
        Frames(1);
        // The frame has already run, so this is the time at its end: f = 30 gives 0.5 s.
        const double t = f * kFrame;
        if (soundAt < 0 && Count(Sounds(), "sfx-frame-show") > 0) soundAt = t;
        if (shownAt < 0 && shown > 0) shownAt = t;
        if (backdropStartAt < 0 && d->Black->Alpha() > 0.f) backdropStartAt = t;
        if (backdropFullAt < 0 && std::fabs(d->Black->Alpha() - d->BlackAlpha) < 1e-4f) backdropFullAt = t;
        if (unblockedAt < 0 && !main->IsUiBlocked()) unblockedAt = t;
    }
    // A Move slides at once; only its sound waits for the delay.
    const float effectEnd = (c.effect == ShowDialogEffect::Move ? 0.f : c.delay) + 0.25f;
    // Sounds are read after a frame has run, so even without a delay the earliest possible time is
    // one frame. The tolerance of 2.5 frames is about 0.042 s.
    EXPECT_NEAR(soundAt, std::max(c.delay, 1.f / 60.f), kTolerance);
    // For FadeGroupDelayed this is 0.5 + 0.25 = 0.75 s; for MoveDelayed it is 0.25 s, well before
    // its sound at 0.5 s.
    EXPECT_NEAR(shownAt, effectEnd, kTolerance);
    EXPECT_NEAR(backdropStartAt, c.delay + 0.5f, kTolerance);
    EXPECT_NEAR(backdropFullAt, c.delay + 0.7f, kTolerance);
    EXPECT_NEAR(unblockedAt, c.delay + 0.7f, kTolerance);
    // The counter runs on to the end of the loop, so a callback that came a second time would fail
    // here.
    EXPECT_EQ(shown, 1);
    // Whichever effect ran, the form must end in the same state: in its place and at full alpha or
    // scale.
    EXPECT_FLOAT_EQ(Height(d), 0.f);
    EXPECT_FLOAT_EQ(group ? group->alpha : form->localScale.x, 1.f);
}

// The last argument builds the test name from the row's name, so names must be unique and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Forms, ShowEffects,
                         testing::Values(ShowCase{"FadeGroup", ShowDialogEffect::Fade, true, 0.f},
                                         ShowCase{"FadeGroupDelayed", ShowDialogEffect::Fade, true, 0.5f},
                                         ShowCase{"FadeScaledDelayed", ShowDialogEffect::Fade, false, 0.3f},
                                         ShowCase{"Move", ShowDialogEffect::Move, true, 0.f},
                                         ShowCase{"MoveDelayed", ShowDialogEffect::Move, true, 0.5f}),
                         [](const testing::TestParamInfo<ShowCase>& i) { return std::string(i.param.name); });

// The time of deactivation is part of the row because effects differ: a scaled form goes after
// 0.45 s, a faded or moved one after 0.7 s.
struct CloseCase {
    const char* name;
    ShowDialogEffect effect;
    bool group;
    bool opened;         // shown first; otherwise only activated, never on the stack
    float deactivateAt;  // seconds after the close
};
void PrintTo(const CloseCase& c, std::ostream* os) {
    *os << c.name;
}

class CloseEffects : public DialogWorld, public testing::WithParamInterface<CloseCase> {};

// A second form lies underneath, so the test can tell closing one form from emptying the stack and
// can see that the lower form stays open and active.
TEST_P(CloseEffects, OffTheStackAtOnceSoundBackdropThenDeactivated) {
    const CloseCase& c = GetParam();
    Dialog* d = MakeForm("formTest", {c.group});
    GameObject* form = d->gameObject();
    Dialog* below = MakeForm("formBelow");
    Dialogs::ShowDialog(below);
    if (c.opened) {
        Dialogs::ShowDialog(d, 0.f, c.effect);
    } else {
        // Activating the object by hand leaves the stack alone. No show effect raises the backdrop
        // here, so it is set by hand too; otherwise there would be nothing to fade out.
        form->SetActive(true);
        d->Black->SetAlpha(0.7f);
    }
    // One second outlasts the 0.7 s block of the shows, so the block read after the close is the
    // close's own.
    Seconds(1.0);
    Sounds();

    Dialogs::CloseDialog(d);
    EXPECT_FALSE(Open(d));
    ASSERT_EQ(Dialogs::Modals.size(), 1u);
    EXPECT_EQ(Dialogs::Top(), below);
    EXPECT_TRUE(form->ActiveSelf());  // visible until its effect ends
    // The same for each row, even for the scaled form, which is already inactive after 0.45 s.
    EXPECT_NEAR(main->BlockedUITickCount, 0.7f, 1e-4f);

    double backdropGoneAt = -1, deactivatedAt = -1;
    int sounds = 0;
    for (int f = 1; f <= 90; ++f) {
        Frames(1);
        const double t = f * kFrame;
        // Summed over all 90 frames, because a close must play the sound exactly once. Each call
        // empties the list, so no sound is counted twice.
        sounds += Count(Sounds(), "sfx-frame-show");
        if (backdropGoneAt < 0 && d->Black->Alpha() < 1e-4f) backdropGoneAt = t;
        if (deactivatedAt < 0 && !form->ActiveSelf()) deactivatedAt = t;
    }
    EXPECT_EQ(sounds, 1);
    EXPECT_NEAR(backdropGoneAt, 0.2, kTolerance);
    EXPECT_NEAR(deactivatedAt, c.deactivateAt, kTolerance);
    EXPECT_FLOAT_EQ(Height(d), 0.f);  // a moved form is back in its place for the next show
    EXPECT_TRUE(below->gameObject()->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Forms, CloseEffects,
    testing::Values(CloseCase{"FadeGroup", ShowDialogEffect::Fade, true, true, 0.7f},
                    CloseCase{"FadeScaled", ShowDialogEffect::Fade, false, true, 0.45f},
                    CloseCase{"Move", ShowDialogEffect::Move, true, true, 0.7f},
                    CloseCase{"NotOnTheStack", ShowDialogEffect::Fade, true, false, 0.7f}),
    [](const testing::TestParamInfo<CloseCase>& i) { return std::string(i.param.name); });

// The second call asks for a different effect and callback, so anything it replaced could be told
// from what the first call set.
TEST_F(DialogWorld, ShowingAnOpenFormDoesNothing) {
    Dialog* d = MakeForm("formTest");
    int first = 0, second = 0;
    Dialogs::ShowDialog(d, 0.f, ShowDialogEffect::Move, [&] { ++first; });
    Seconds(1.0);
    Sounds();
    // Cleared by hand, so that a block seen below can only come from the second call.
    main->BlockedUITickCount = 0.f;

    Dialogs::ShowDialog(d, 0.f, ShowDialogEffect::Fade, [&] { ++second; });
    EXPECT_EQ(Dialogs::Modals.size(), 1u);
    EXPECT_FALSE(d->InTransition());
    EXPECT_FALSE(main->IsUiBlocked());
    EXPECT_EQ(d->ShowEffect, ShowDialogEffect::Move);
    Seconds(1.0);
    EXPECT_EQ(Count(Sounds(), "sfx-frame-show"), 0);
    EXPECT_FLOAT_EQ(Height(d), 0.f);
    EXPECT_FLOAT_EQ(d->gameObject()->GetComponent<CanvasGroup>()->alpha, 1.f);
    ASSERT_TRUE(d->OnShow);
    // Running the stored callback shows which one the form kept: first goes from 1, counted when
    // the real show ended, to 2, while second stays at 0.
    d->OnShow();
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 0);
}

// A form shown again while its close effect runs stays up, in its place.
TEST_F(DialogWorld, ShowingAgainDuringTheCloseKeepsTheFormUp) {
    for (ShowDialogEffect effect : {ShowDialogEffect::Fade, ShowDialogEffect::Move}) {
        SCOPED_TRACE(effect == ShowDialogEffect::Move ? "Move" : "Fade");
        Dialog* d = MakeForm("formTest");
        int shown = 0;
        Dialogs::ShowDialog(d, 0.f, effect, [&] { ++shown; });
        Seconds(1.0);
        Dialogs::CloseDialog(d);
        // The close would deactivate the form at 0.7 s, so at 0.4 s that step is still to come
        // when the form is shown again.
        Seconds(0.4);  // half-way out
        Dialogs::ShowDialog(d, 0.f, effect, [&] { ++shown; });
        // Only 0.3 s of the first close were left, so a step of it that survived the new show
        // would have hidden the form by now.
        Seconds(1.5);
        EXPECT_TRUE(Open(d));
        EXPECT_TRUE(d->gameObject()->ActiveSelf());
        // Each show runs its callback, also the second one, although the form never became
        // inactive in between.
        EXPECT_EQ(shown, 2);
        EXPECT_FLOAT_EQ(Height(d), 0.f);
        EXPECT_FLOAT_EQ(d->gameObject()->GetComponent<CanvasGroup>()->alpha, 1.f);
        Dialogs::CloseModals();
    }
}

TEST_F(DialogWorld, AFormClosedDuringItsShowNeverRunsOnShow) {
    Dialog* d = MakeForm("formTest");
    int shown = 0;
    Dialogs::ShowDialog(d, 0.f, ShowDialogEffect::Move, [&] { ++shown; });
    // The slide takes 0.25 s, so at 0.1 s the callback is still due and the close has to keep it
    // from running.
    Seconds(0.1);
    Dialogs::CloseDialog(d);
    Seconds(1.5);
    EXPECT_EQ(shown, 0);
    EXPECT_FALSE(d->gameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(Height(d), 0.f);
}

// The forms are in different states when the stack is cleared, b at rest and a in mid-slide, so
// the call must cope with a running effect as well as a finished one.
TEST_F(DialogWorld, CloseModalsDeactivatesAtOnceWithoutEffectOrSound) {
    Dialog* a = MakeForm("formA");
    Dialog* b = MakeForm("formB");
    int shownA = 0;
    Dialogs::ShowDialog(b);
    Seconds(1.0);
    Dialogs::ShowDialog(a, 0.f, ShowDialogEffect::Move, [&] { ++shownA; });
    Seconds(0.1);  // a is still sliding in
    EXPECT_EQ(Dialogs::VisibleDialogs(), 2);
    Sounds();

    Dialogs::CloseModals();
    EXPECT_TRUE(Dialogs::Modals.empty());
    EXPECT_FALSE(a->gameObject()->ActiveSelf());
    EXPECT_FALSE(b->gameObject()->ActiveSelf());
    EXPECT_EQ(Dialogs::VisibleDialogs(), 0);
    EXPECT_FLOAT_EQ(Height(a), 0.f);
    // Gives any step left over from the slide time to run. None may play the sound, call back or
    // activate the form again.
    Seconds(1.0);
    EXPECT_EQ(Count(Sounds(), "sfx-frame-show"), 0);
    EXPECT_EQ(shownA, 0);
    EXPECT_FALSE(a->gameObject()->ActiveSelf());
}

TEST_F(DialogWorld, VisibleDialogsCountsOnlyActiveOpenForms) {
    Dialog* a = MakeForm("formA");
    Dialog* b = MakeForm("formB");
    Dialogs::ShowDialog(a);
    Dialogs::ShowDialog(b);
    // Switching the object off by hand does not take the form off the stack, so the two counts
    // differ: 2 open, 1 visible.
    b->gameObject()->SetActive(false);
    EXPECT_EQ(Dialogs::Modals.size(), 2u);
    EXPECT_EQ(Dialogs::VisibleDialogs(), 1);
}

TEST_F(DialogWorld, CanShowDialogNeedsAnEmptyStackAndNoSceneChange) {
    struct Row {
        const char* name;
        bool formOpen, loading, expected;
    };
    // All four combinations of the two conditions, so either one alone is shown to be enough to
    // refuse.
    const Row rows[] = {{"Idle", false, false, true},
                        {"FormOpen", true, false, false},
                        {"Loading", false, true, false},
                        {"Both", true, true, false}};
    Dialog* d = MakeForm("formA");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        if (r.formOpen) Dialogs::ShowDialog(d);
        LoadingScreen::LoadingNow = r.loading;
        EXPECT_EQ(Dialogs::CanShowDialog(), r.expected);
        // Both conditions are undone after each row, because the rows share one form and the flag
        // is static.
        Dialogs::CloseModals();
        LoadingScreen::LoadingNow = false;
    }
}

TEST_F(DialogWorld, ADestroyedFormLeavesTheStack) {
    Dialog* a = MakeForm("formA");
    Dialog* b = MakeForm("formB");
    Dialogs::ShowDialog(a);
    Dialogs::ShowDialog(b);
    // Destroys the object without closing the form first, so the stack has to drop the pointer
    // without a CloseDialog call.
    engine().Destroy(b->gameObject());
    Frames(1);
    ASSERT_EQ(Dialogs::Modals.size(), 1u);
    EXPECT_EQ(Dialogs::Top(), a);
    Seconds(1.0);
    Press(Key::Escape);  // reaches a, not the freed b
    EXPECT_FALSE(Open(a));
}

TEST_F(DialogWorld, FocusGoesToTheShownFormAndBackToTheNewTop) {
    Dialog* a = MakeForm("formA");
    Dialog* b = MakeForm("formB");
    a->FocusOnShow = ButtonOf(a, "Close");
    b->FocusOnShow = ButtonOf(b, "Close");
    Dialogs::ShowDialog(a);
    EventSystem* es = Dialogs::CurrentEventSystem();
    ASSERT_NE(es, nullptr);
    EXPECT_EQ(es->gameObject(), main->gameObject());  // outlives every scene
    // No frame has run since the show, so the focus must be set in the call itself and not when
    // the effect ends.
    EXPECT_EQ(es->currentSelected(), a->FocusOnShow);
    Dialogs::ShowDialog(b, 0.f, ShowDialogEffect::Move);
    EXPECT_EQ(es->currentSelected(), b->FocusOnShow);
    Dialogs::CloseDialog(b);
    // A group form goes inactive about 0.7 s after its close. At 0.4 s b still has the focus; at
    // 0.4 + 0.5 = 0.9 s it has passed to a.
    Seconds(0.4);
    EXPECT_EQ(es->currentSelected(), b->FocusOnShow);  // until b is gone
    Seconds(0.5);
    EXPECT_EQ(es->currentSelected(), a->FocusOnShow);
}

// ---- Escape and Return ----

class KeyRouting;
// A row's setup receives the fixture to build its own starting state. KeyRouting is declared ahead
// for this, since the class in turn needs KeyCase as its parameter type.
struct KeyCase {
    const char* name;
    std::function<void(KeyRouting&)> setup;
    Key key;
    int screenRuns;                      // the screen's handler for that key
    std::vector<std::string> openAfter;  // forms on the stack, bottom first
    int okClicks;
};
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

class KeyRouting : public DialogWorld, public testing::WithParamInterface<KeyCase> {
  public:
    // formA has both buttons and formB only Close, so Return can be tried with and without an Ok
    // button. The screen is present in each case, and its counters reveal a key that slipped past
    // the forms.
    KeyRouting() {
        a = MakeForm("formA", {true, true, true});
        b = MakeForm("formB");
        MakeScreen("Screen", &escapes, &returns);
    }
    // Waits out the 0.7 s input block of the show. A key pressed sooner would be dropped, and the
    // case would test the block instead of the routing.
    void ShowAndSettle(Dialog* d) {
        Dialogs::ShowDialog(d);
        Seconds(1.0);
    }
    Dialog* a = nullptr;
    Dialog* b = nullptr;
    int escapes = 0, returns = 0;
};

TEST_P(KeyRouting, KeyReachesTheTopFormOrTheScreen) {
    const KeyCase& c = GetParam();
    c.setup(*this);
    Press(c.key);
    // A form closed by the key has already left the stack here, although its close effect is still
    // running.
    std::vector<std::string> open;
    for (Dialog* d : Dialogs::Modals)
        open.push_back(d->Name());
    EXPECT_EQ(open, c.openAfter);
    // The counter of the pressed key must match the row and the other must stay at 0, so one key
    // cannot set off both handlers.
    EXPECT_EQ(c.key == Key::Escape ? escapes : returns, c.screenRuns);
    EXPECT_EQ(c.key == Key::Escape ? returns : escapes, 0);
    EXPECT_EQ(okClicks, c.okClicks);
    // A dropped key is not kept for later: with the forms gone and the block over, nothing fires.
    Dialogs::CloseModals();
    main->BlockedUITickCount = 0.f;
    Frames(3);
    EXPECT_EQ(escapes + returns, c.screenRuns);
}

// After the setup a row gives the key, the screen's runs, the forms left open and the Ok clicks.
// ReturnClicksTheTopFormsOk reads Return, 0, formA, 1: the form takes the key, stays open and
// counts one click.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyRouting,
    testing::Values(KeyCase{"EscapeWithNoFormGoesToTheScreen", [](KeyRouting&) {}, Key::Escape, 1, {}, 0},
                    KeyCase{"ReturnWithNoFormGoesToTheScreen", [](KeyRouting&) {}, Key::Return, 1, {}, 0},
                    KeyCase{"EscapeClicksTheTopFormsCancel",
                            [](KeyRouting& w) { w.ShowAndSettle(w.a); },
                            Key::Escape,
                            0,
                            {},
                            0},
                    KeyCase{"ReturnClicksTheTopFormsOk",
                            [](KeyRouting& w) { w.ShowAndSettle(w.a); },
                            Key::Return,
                            0,
                            {"formA"},
                            1},
                    KeyCase{"ReturnWithoutOkButtonIsDropped",
                            [](KeyRouting& w) { w.ShowAndSettle(w.b); },
                            Key::Return,
                            0,
                            {"formB"},
                            0},
                    KeyCase{"EscapeWithDisabledCancelIsDropped",
                            [](KeyRouting& w) {
                                w.ShowAndSettle(w.a);
                                // The form cannot use the key but still keeps it from the screen,
                                // so nothing closes and the screen's count stays at 0.
                                w.a->EscapeButton->interactable = false;
                            },
                            Key::Escape,
                            0,
                            {"formA"},
                            0},
                    KeyCase{"EscapeWithCancelInANonInteractableGroupIsDropped",
                            [](KeyRouting& w) {
                                w.ShowAndSettle(w.a);
                                // The button itself remains interactable here; the group above it
                                // is what rules it out, so looking at the button's own flag is not
                                // enough.
                                w.a->gameObject()->GetComponent<CanvasGroup>()->interactable = false;
                            },
                            Key::Escape,
                            0,
                            {"formA"},
                            0},
                    KeyCase{"EscapeWithCancelWithoutActionsIsDropped",
                            [](KeyRouting& w) {
                                w.ShowAndSettle(w.a);
                                // The button is still enabled but has nothing left to run, and the
                                // key is not passed on to the screen instead.
                                w.a->EscapeButton->RemoveAllListeners();
                            },
                            Key::Escape,
                            0,
                            {"formA"},
                            0},
                    KeyCase{"EscapeDuringTheBlockAfterACloseIsDropped",
                            [](KeyRouting& w) {
                                w.ShowAndSettle(w.a);
                                Dialogs::CloseDialog(w.a);
                                // 0.3 s into the 0.7 s block of the close: the stack is already
                                // empty, yet the screen must not get the key.
                                w.Seconds(0.3);
                            },
                            Key::Escape,
                            0,
                            {},
                            0},
                    KeyCase{"EscapeAfterTheBlockReachesTheScreen",
                            [](KeyRouting& w) {
                                w.ShowAndSettle(w.a);
                                Dialogs::CloseDialog(w.a);
                                // Just past the 0.7 s block, so the same press now reaches the
                                // screen.
                                w.Seconds(0.8);
                            },
                            Key::Escape,
                            1,
                            {},
                            0},
                    KeyCase{"EscapeOnTwoStackedFormsClosesOnlyTheTop",
                            [](KeyRouting& w) {
                                w.ShowAndSettle(w.a);
                                // formB is now on top. One press may close that form only and must
                                // not work its way down to formA.
                                w.ShowAndSettle(w.b);
                            },
                            Key::Escape,
                            0,
                            {"formA"},
                            0}),
    [](const testing::TestParamInfo<KeyCase>& i) { return std::string(i.param.name); });

TEST_F(DialogWorld, EveryScreenHandlerRunsOncePerKey) {
    int escapes[3] = {}, returns[3] = {};
    ReturnEscapeEvent* first = MakeScreen("ScreenA", &escapes[0], &returns[0]);
    ReturnEscapeEvent* second = MakeScreen("ScreenB", &escapes[1], &returns[1]);
    MakeScreen("ScreenC", &escapes[2], &returns[2]);
    // The first handler switching another off does not disturb the walk over the rest.
    auto off = [second] { second->SetEnabled(false); };
    first->EscapeEvent.push_back(off);
    first->ReturnEvent.push_back(off);
    for (Key key : {Key::Escape, Key::Return}) {
        SCOPED_TRACE(key == Key::Escape ? "Escape" : "Return");
        // The round before left this screen switched off, so it is enabled again for the next key.
        second->SetEnabled(true);
        const int* counts = key == Key::Escape ? escapes : returns;
        const int before0 = counts[0], before2 = counts[2];
        Press(key);
        EXPECT_EQ(counts[0], before0 + 1);
        EXPECT_EQ(counts[2], before2 + 1);
    }
    // ScreenB counts once for each key even though a handler of ScreenA switches it off during the
    // same press.
    EXPECT_EQ(escapes[1], 1);
    EXPECT_EQ(returns[1], 1);
}

TEST_F(DialogWorld, AKeyNoScreenTookIsNotKeptForTheNextScreen) {
    // Neither a form nor a screen exists yet to take these keys. The screen made afterwards runs
    // for three frames and must not receive them late.
    Press(Key::Escape);
    Press(Key::Return);
    int escapes = 0, returns = 0;
    MakeScreen("LaterScreen", &escapes, &returns);
    Frames(3);
    EXPECT_EQ(escapes, 0);
    EXPECT_EQ(returns, 0);
}

}  // namespace
}  // namespace mw::test
