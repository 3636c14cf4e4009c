// Drawing order and pointer hits of a canvas.
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <functional>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Graphic.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Mask.h"
#include "platform/ui/UIRect.h"

namespace mw {
namespace {

void Collect(const GameObject* o, std::vector<Graphic*>& out) {
    if (!o->ActiveSelf()) return;
    for (const auto& c : o->Components()) {
        if (Graphic* g = c->AsGraphic(); g && g->Enabled()) out.push_back(g);
    }
    for (const GameObject* child : o->Children())
        Collect(child, out);
}

}  // namespace

std::vector<Graphic*> Canvas::DrawOrder() const {
    std::vector<Graphic*> out;
    if (gameObject()->ActiveInHierarchy()) Collect(gameObject(), out);
    return out;
}

namespace {

// The topmost answer under a point, walking the draw order backwards (children last to first, then
// the object's own graphics) and stopping at the first hit: the pointer asks every frame, and
// collecting the whole order for it cost more than the rest of a frame's input.
const GameObject* TopmostHit(const GameObject* o, Vec2 canvasPoint) {
    if (!o->ActiveSelf()) return nullptr;
    const auto& children = o->Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (const GameObject* hit = TopmostHit(*it, canvasPoint)) return hit;
    const auto& components = o->Components();
    for (auto it = components.rbegin(); it != components.rend(); ++it) {
        const Graphic* g = (*it)->AsGraphic();
        if (!g || !g->Enabled() || !g->TakesPointer()) continue;
        const UIRect* rect = o->GetComponent<UIRect>();
        if (!rect || !rect->Contains(canvasPoint)) continue;
        // Scrolled out of a viewport: neither seen nor touched.
        if (!Mask::Shows(o, canvasPoint)) continue;
        // A branch that lets the pointer through hides its hits, but what lies below may still answer.
        if (!CanvasGroup::BlocksRaycastsAt(o)) continue;
        return o;
    }
    return nullptr;
}

}  // namespace

GameObject* Canvas::Raycast(Vec2 canvasPoint) const {
    if (!gameObject()->ActiveInHierarchy()) return nullptr;
    return const_cast<GameObject*>(TopmostHit(gameObject(), canvasPoint));
}

void Canvas::OnEnable() {
    // Every canvas registers, but only the first enabled one answers, for all of them: sorting orders
    // may change after registration, so the order is read at each question. The enabled canvases are
    // kept in a list of their own: asking the engine for them would sift every component per pointer.
    EnabledCanvases().push_back(this);
    raycaster_ = engine().GetInput().AddRaycaster(-1, true, [this](Vec2 screen) -> GameObject* {
        // Asked every frame: the list keeps its room from one question to the next.
        static thread_local std::vector<Canvas*> canvases;
        canvases.clear();
        for (Canvas* c : EnabledCanvases())
            if (&c->engine() == &engine()) canvases.push_back(c);
        if (canvases.empty() || canvases.front() != this) return nullptr;
        // Topmost first: higher sorting order, and among equals the later canvas, which draws later.
        std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
            if (a->sortingOrder != b->sortingOrder) return a->sortingOrder > b->sortingOrder;
            return a->gameObject()->CreationOrder() > b->gameObject()->CreationOrder();
        });
        for (const Canvas* c : canvases) {
            if (GameObject* hit = c->Raycast(screen)) return hit;
        }
        return nullptr;
    });
}

void Canvas::OnDisable() {
    std::vector<Canvas*>& list = EnabledCanvases();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (raycaster_ != 0) engine().GetInput().RemoveRaycaster(raycaster_);
    raycaster_ = 0;
}

std::vector<Canvas*>& Canvas::EnabledCanvases() {
    static std::vector<Canvas*> list;
    return list;
}

}  // namespace mw
