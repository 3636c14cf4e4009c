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

// The steps of the walk that finds the topmost answer under a point: the draw order backwards
// (children last to first, then the object's own graphics), each object before what lies below it so
// an inactive one can skip its branch.
template <class Step>
void FlattenHits(const GameObject* o, std::vector<Step>& out) {
    const size_t at = out.size();
    out.push_back({o, nullptr, 0});
    const auto& children = o->Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        FlattenHits(*it, out);
    const auto& components = o->Components();
    for (auto it = components.rbegin(); it != components.rend(); ++it)
        if (const Graphic* g = (*it)->AsGraphic()) out.push_back({o, g, 0});
    out[at].end = static_cast<uint32_t>(out.size());
}

}  // namespace

GameObject* Canvas::Raycast(Vec2 canvasPoint) const {
    if (!gameObject()->ActiveInHierarchy()) return nullptr;
    // The pointer asks every frame, and the tree's shape rarely changes between two questions: its
    // walk is kept flat, which spares the climb through every object's children and components.
    const GameObject* root = gameObject()->Root();
    if (root != hitStepsRoot_ || root->ShapeStamp() != hitStepsStamp_) {
        hitSteps_.clear();
        FlattenHits(gameObject(), hitSteps_);
        hitStepsRoot_ = root;
        hitStepsStamp_ = root->ShapeStamp();
    }
    const size_t n = hitSteps_.size();
    for (size_t i = 0; i < n;) {
        const HitStep& step = hitSteps_[i];
        const GameObject* o = step.object;
        if (!step.graphic) {
            i = o->ActiveSelf() ? i + 1 : step.end;
            continue;
        }
        ++i;
        const Graphic* g = step.graphic;
        if (!g->Enabled() || !g->TakesPointer()) continue;
        const UIRect* rect = o->GetComponent<UIRect>();
        if (!rect || !rect->Contains(canvasPoint)) continue;
        // Scrolled out of a viewport: neither seen nor touched.
        if (!Mask::Shows(o, canvasPoint)) continue;
        // A branch that lets the pointer through hides its hits, but what lies below may still answer.
        if (!CanvasGroup::BlocksRaycastsAt(o)) continue;
        return const_cast<GameObject*>(o);
    }
    return nullptr;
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
        // A stable insertion sort: a scene has a handful of canvases, and std::stable_sort takes a
        // buffer from the heap at each call.
        auto above = [](const Canvas* a, const Canvas* b) {
            if (a->sortingOrder != b->sortingOrder) return a->sortingOrder > b->sortingOrder;
            return a->gameObject()->CreationOrder() > b->gameObject()->CreationOrder();
        };
        for (size_t i = 1; i < canvases.size(); ++i) {
            Canvas* c = canvases[i];
            size_t j = i;
            for (; j > 0 && above(c, canvases[j - 1]); --j)
                canvases[j] = canvases[j - 1];
            canvases[j] = c;
        }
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
