// Keyboard focus and the pointer input switch of the interface.
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIRect.h"

namespace mw {

// Moves the keyboard selection between controls and passes the pointer switches on to the engine's
// input. Enabled systems register in one shared list, whose front is the current one. On an
// update, a pressed arrow key leads to Navigate, which starts from the live selection, scores the
// other controls by their centres and hands the best to SetSelected.
EventSystem* EventSystem::current() {
    return enabled_.empty() ? nullptr : enabled_.front();
}

void EventSystem::OnEnable() {
    enabled_.push_back(this);
}

void EventSystem::OnDisable() {
    enabled_.erase(std::remove(enabled_.begin(), enabled_.end(), this), enabled_.end());
}

Selectable* EventSystem::currentSelected() const {
    if (!selected_) return nullptr;
    // The handle is resolved before the pointer is used: selected_ may dangle once its object is
    // gone, so it is only compared with live components, not dereferenced.
    GameObject* o = engine().Resolve(selectedObject_);
    if (!o) return nullptr;
    // The same life of the object could have lost the component only with the object itself.
    for (Selectable* s : o->GetComponents<Selectable>())
        if (s == selected_) return s;
    return nullptr;
}

void EventSystem::SetSelected(Selectable* selectable) {
    selected_ = selectable;
    selectedObject_ = selectable ? selectable->gameObject()->Id() : ObjectId{};
}

bool EventSystem::PointerInputEnabled() const {
    return engine().GetInput().RoutingEnabled();
}

void EventSystem::SetPointerInputEnabled(bool enabled) {
    engine().GetInput().SetRoutingEnabled(enabled);
}

void EventSystem::ResetPointers() {
    engine().GetInput().ResetPointers();
}

void EventSystem::Update(float) {
    if (!sendNavigationEvents) return;
    const Input& in = engine().GetInput();
    if (in.GetKeyDown(Key::Left)) Navigate(-1, 0);
    if (in.GetKeyDown(Key::Right)) Navigate(1, 0);
    if (in.GetKeyDown(Key::Up)) Navigate(0, 1);
    if (in.GetKeyDown(Key::Down)) Navigate(0, -1);
}

void EventSystem::Navigate(float dx, float dy) {
    Selectable* from = currentSelected();
    if (!from) return;
    const UIRect* fromRect = from->gameObject()->GetComponent<UIRect>();
    if (!fromRect) return;
    const Rect a = fromRect->CanvasRect();
    const Vec2 origin{a.x + a.w / 2, a.y + a.h / 2};
    // Closest, favouring controls straight ahead: the score is cos(angle) / distance.
    Selectable* best = nullptr;
    // Candidates that pass the tests below score above zero, so zero means none yet; on a tie the
    // first found stays.
    float bestScore = 0.f;
    for (Selectable* s : engine().FindComponents<Selectable>()) {
        if (s == from || !s->IsInteractable()) continue;
        const UIRect* r = s->gameObject()->GetComponent<UIRect>();
        if (!r || r->GetCanvas() != fromRect->GetCanvas()) continue;
        const Rect b = r->CanvasRect();
        const float vx = b.x + b.w / 2 - origin.x, vy = b.y + b.h / 2 - origin.y;
        const float along = vx * dx + vy * dy;
        // The sideways part of the offset. Right (1, 0) to a control at (30, 40) gives along 30
        // and across -40, so it is skipped; Up (0, 1) gives 40 and 30, so it counts, scoring 40 /
        // 2500 = 0.016.
        const float across = vx * dy - vy * dx;
        // Within 45 degrees of the key's direction: Down with nothing below stays put.
        if (along <= 0.f || along < std::fabs(across)) continue;
        const float score = along / (vx * vx + vy * vy);
        if (score > bestScore) {
            bestScore = score;
            best = s;
        }
    }
    if (best) SetSelected(best);
}

}  // namespace mw
