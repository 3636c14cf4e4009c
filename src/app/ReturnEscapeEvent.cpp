// The screens' Return and Escape handlers.
#include "app/ReturnEscapeEvent.h"

#include <algorithm>

#include "app/Dialogs.h"
#include "app/Main.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace mw {

void ReturnEscapeEvent::OnEnable() {
    ReturnEscapeEventList.push_back(this);
}

void ReturnEscapeEvent::OnDisable() {
    ReturnEscapeEventList.erase(std::remove(ReturnEscapeEventList.begin(), ReturnEscapeEventList.end(), this),
                                ReturnEscapeEventList.end());
}

void ReturnEscapeEvent::Update(float) {
    if (OkPressed) {
        OkPressed = false;
        Fire(&ReturnEscapeEvent::ReturnEvent);
    }
    if (EscapePressed) {
        EscapePressed = false;
        Fire(&ReturnEscapeEvent::EscapeEvent);
    }
}

void ReturnEscapeEvent::Fire(std::vector<Action> ReturnEscapeEvent::*actions) {
    Main* main = Main::main();
    if (!Dialogs::Modals.empty() || (main && main->IsUiBlocked())) return;
    // The list as it is now, by handle: an action may disable or destroy a component (a screen that
    // leaves); the others still run, the destroyed ones are skipped.
    struct Entry {
        ObjectId object;
        ReturnEscapeEvent* component;
    };
    std::vector<Entry> entries;
    for (ReturnEscapeEvent* e : ReturnEscapeEventList)
        entries.push_back({e->gameObject()->Id(), e});
    for (const Entry& entry : entries) {
        Engine* engine = Engine::Current();
        if (!engine || !engine->Resolve(entry.object)) continue;
        std::vector<Action> list = entry.component->*actions;
        for (Action& a : list)
            if (a) a();
    }
}

}  // namespace mw
