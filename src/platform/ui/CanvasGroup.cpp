// Walks the groups above an interface element.
#include "platform/ui/CanvasGroup.h"

#include "platform/GameObject.h"

namespace mw {
namespace {

template <class F>
void ForEachGroup(const GameObject* o, F f) {
    // The components in place: GetComponents would build a list per level, and the pointer asks at
    // every question over an element, the drawing for every graphic.
    for (; o; o = o->Parent()) {
        for (const auto& c : o->Components()) {
            if (const auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->Enabled()) f(*g);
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
