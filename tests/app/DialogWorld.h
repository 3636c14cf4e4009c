// A headless run with a controller and a scene canvas, for tests of forms, keys and input gating.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/Dialog.h"
#include "app/Dialogs.h"
#include "app/LoadingScreen.h"
#include "app/Main.h"
#include "app/ReturnEscapeEvent.h"
#include "app/UIDisableInput.h"
#include "platform/Platform.h"
#include "platform/TempFolder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"

namespace mw::test {

// How a test form is built: with a group alpha (faded) or without (scaled), with its buttons.
struct FormShape {
    // Field order matters, because tests fill this struct by position: {c.group} sets only the
    // group and {true, true, true} also asks for the Ok button.
    bool group = true;
    bool closeButton = true;  // "Close": closes the form
    bool okButton = false;    // "Ok": counts in okClicks
};

// Each test gets a fresh engine, a controller and one canvas that MakeForm puts its forms on. Time
// moves only through Frames, which Seconds and Press also use, so a test can check the state
// between two frames.
class DialogWorld : public testing::Test {
  public:
    static constexpr double kFrame = 1.0 / 60.0;

    // The statics are cleared before the controller is made, since they live outside the engine
    // and could still hold the forms or flags of an earlier test.
    DialogWorld() : platform(Settings(folder.Path())) {
        ResetStatics();
        main = Main::Create(platform.GetEngine());
        GameObject* c = engine().CreateObject("SceneCanvas");
        c->layer = "UIGlobal";
        canvas = c->AddComponent<Canvas>();
        Frames(2);  // the controller's start
        // The controller's start may have left an input block or played sounds; both are dropped
        // so that a test measures only what it causes itself.
        main->BlockedUITickCount = 0.f;
        platform.GetAudio().TakePlayedNames();
    }
    // This body runs before the members are destroyed, so Modals lets go of its form pointers
    // while the engine still exists.
    ~DialogWorld() override { ResetStatics(); }

    static void ResetStatics() {
        Dialogs::Modals.clear();
        ReturnEscapeEvent::EscapePressed = ReturnEscapeEvent::OkPressed = false;
        UIDisableInput::Reset();
        LoadingScreen::LoadingNow = false;
    }
    // Static, because it runs in the initialiser list, when platform and the members after it are
    // not built yet.
    static PlatformSettings Settings(const std::string& saveDir) {
        PlatformSettings s;
        s.headless = true;
        s.seed = 5;
        s.saveDir = saveDir;
        s.assetsDir = MOONWICK_SOURCE_ASSETS;
        return s;
    }

    Engine& engine() { return platform.GetEngine(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            platform.Step(kFrame);
    }
    // Whole frames covering `s` seconds.
    void Seconds(double s) { Frames(static_cast<int>(s / kFrame + 0.5)); }
    // Taking the names also empties the list. A call that ignores the result drops the sounds so
    // far, which tests do just before the action they measure.
    std::vector<std::string> Sounds() { return platform.GetAudio().TakePlayedNames(); }
    int Count(const std::vector<std::string>& names, const std::string& name) {
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }

    // An inactive form centred on the scene canvas, with a backdrop.
    Dialog* MakeForm(const std::string& name, FormShape shape = {}) {
        GameObject* o = engine().CreateObject(name, canvas->gameObject());
        o->layer = "UIGlobal";
        o->AddComponent<UIRect>(Vec2{0, 0}, Vec2{400, 300});
        if (shape.group) o->AddComponent<CanvasGroup>();
        Dialog* d = o->AddComponent<Dialog>();
        GameObject* black = engine().CreateObject("Black", o);
        black->AddComponent<UIRect>()->Stretch();
        d->Black = black->AddComponent<Image>("", Color::Black());
        // Escape closes a form by way of this listener; a test that removes it leaves the key
        // without effect.
        if (shape.closeButton) d->EscapeButton = MakeButton(o, "Close", [d] { d->CloseDialog(); });
        if (shape.okButton) d->OkButton = MakeButton(o, "Ok", [this] { ++okClicks; });
        // Left inactive, so that a test can see ShowDialog activate it.
        o->SetActive(false);
        return d;
    }
    Button* MakeButton(GameObject* parent, const std::string& operation, Button::Action action) {
        GameObject* b = engine().CreateObject("bt" + operation, parent);
        b->AddComponent<UIRect>(Vec2{0, -100}, Vec2{120, 40});
        b->AddComponent<Image>();
        Button* button = b->AddComponent<Button>();
        button->operation = operation;
        // An empty action adds no listener, which gives a button with nothing to run.
        if (action) button->AddListener(std::move(action));
        return button;
    }
    // A button of the form by its operation, as the headless driver finds it.
    static Button* ButtonOf(Dialog* d, const std::string& operation) {
        // Searches direct children only, which is where MakeForm puts the buttons.
        for (GameObject* child : d->gameObject()->Children())
            if (Button* b = child->GetComponent<Button>(); b && b->operation == operation) return b;
        return nullptr;
    }
    // A screen's key handlers, counting their runs.
    ReturnEscapeEvent* MakeScreen(const std::string& name, int* escapes, int* returns) {
        // The handlers keep the raw pointers, so both counters must live as long as keys can reach
        // this screen.
        GameObject* o = engine().CreateObject(name);
        auto* e = o->AddComponent<ReturnEscapeEvent>();
        e->EscapeEvent.push_back([escapes] { ++*escapes; });
        e->ReturnEvent.push_back([returns] { ++*returns; });
        return e;
    }
    // Down and up fall in separate frames, so one press takes two frames of virtual time.
    void Press(Key key) {
        engine().GetInput().KeyDown(key);
        Frames(1);
        engine().GetInput().KeyUp(key);
        Frames(1);
    }
    static float Height(const Dialog* d) {
        return d->gameObject()->GetComponent<UIRect>()->anchoredPosition.y;
    }
    // Asks the stack, not the object: a closing form is off the stack while still active, and an
    // inactive form can still be on it.
    static bool Open(const Dialog* d) {
        return std::find(Dialogs::Modals.begin(), Dialogs::Modals.end(), d) != Dialogs::Modals.end();
    }

    // Declared before platform, so the save folder is there before the engine and is removed after
    // it.
    testing_support::TempFolder folder;
    Platform platform;
    Main* main = nullptr;
    Canvas* canvas = nullptr;
    int okClicks = 0;
};

}  // namespace mw::test
