// Walks the groups above an interface element.
#include "platform/ui/CanvasGroup.h"

#include "platform/GameObject.h"

namespace mw {
namespace {

template <class F>
void ForEachGroup(const GameObject* o, F f) {
    for (; o; o = o->Parent()) {
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            if (g->Enabled()) f(*g);
        }
    }
}

}  // namespace

float CanvasGroup::AlphaOf(const GameObject* o) {
    float a = 1.f;
    ForEachGroup(o, [&](const CanvasGroup& g) { a *= g.alpha; });
    return a;
}

bool CanvasGroup::InteractableAt(const GameObject* o) {
    bool yes = true;
    ForEachGroup(o, [&](const CanvasGroup& g) { yes = yes && g.interactable; });
    return yes;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject* o) {
    bool yes = true;
    ForEachGroup(o, [&](const CanvasGroup& g) { yes = yes && g.blocksRaycasts; });
    return yes;
}

}  // namespace mw
