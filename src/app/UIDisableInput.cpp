// The counted switch of the interface's pointer input.
#include "app/UIDisableInput.h"

#include "app/Dialogs.h"
#include "app/Main.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ui/EventSystem.h"

namespace mw {

namespace {

// Keeps a count of requests to switch pointer input off and touches the event system only when
// that count leaves or returns to zero. UpdateState first restores the modules remembered in
// `disabled`, then, when switching off, disables the current one and remembers it, so the right
// module comes back even if the current event system has changed meanwhile. SetEnabled sits on top
// and passes on only changes of its own flag.
Routine ResetAfter(float delay) {
    co_await Wait(delay);
    if (EventSystem* es = EventSystem::current()) es->ResetPointers();
}

// Every module switched off here that still exists back on.
void ReEnableModules() {
    if (Engine* engine = Engine::Current()) {
        for (ObjectId id : UIDisableInput::disabled)
            if (GameObject* o = engine->Resolve(id))
                if (EventSystem* es = o->GetComponent<EventSystem>()) es->SetPointerInputEnabled(true);
    }
    UIDisableInput::disabled.clear();
}

}  // namespace

void UIDisableInput::SetEnabled(bool value) {
    if (value == _enabled) return;
    Enable(value);
    _enabled = value;
}

void UIDisableInput::Enable(bool enable) {
    if (!enable) {
        Disable();
        return;
    }
    --disableCount;
    // After two Disable calls the first Enable(true) leaves the count at 1 and changes nothing;
    // the second reaches 0 and restores input.
    if (disableCount == 0) UpdateState(true);
    if (disableCount < 0) Log::Warning("Warning UIDisableInput.Enable called more than Disable");
}

void UIDisableInput::Disable() {
    if (disableCount++ == 0) UpdateState(false);
}

void UIDisableInput::UpdateState(bool enabled) {
    ReEnableModules();
    EventSystem* es = Dialogs::CurrentEventSystem();
    if (!es) return;
    es->sendNavigationEvents = enabled;
    if (enabled) return;
    // A module found already off is not remembered, so ReEnableModules will not switch on what
    // this class did not switch off.
    if (es->PointerInputEnabled()) {
        es->SetPointerInputEnabled(false);
        disabled.push_back(es->gameObject()->Id());
    }
    ResetEventSystem(0.01f);
}

void UIDisableInput::ResetEventSystem(float delay) {
    Main* m = Main::main();
    if (m && m->IsActiveAndEnabled()) {
        m->StartRoutine(ResetAfter(delay));
    } else if (EventSystem* es = EventSystem::current()) {
        es->ResetPointers();
    }
}

void UIDisableInput::Reset() {
    ReEnableModules();
    disableCount = 0;
    _enabled = true;
}

}  // namespace mw
