// Drawing order and pointer hits of a canvas.
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Graphic.h"
#include "platform/Log.h"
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

void Canvas::CollectCandidates(std::vector<HitCandidate>& out) const {
    out.clear();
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
        if (const UIRect* rect = o->GetComponent<UIRect>()) out.push_back({o, rect});
    }
}

void Canvas::RefreshCandidates() const {
    // The pointer asks every frame, and the tree's shape rarely changes between two questions: its
    // walk is kept flat, which spares the climb through every object's children and components.
    const GameObject* root = gameObject()->Root();
    const bool reshaped = root != hitStepsRoot_ || root->ShapeStamp() != hitStepsStamp_;
    if (reshaped) {
        hitSteps_.clear();
        FlattenHits(gameObject(), hitSteps_);
        hitStepsRoot_ = root;
        hitStepsStamp_ = root->ShapeStamp();
    }
    // Most of an interface lies in inactive branches or takes no pointer (decorations, labels): what
    // is left of the walk is a handful of graphics, kept until an activity, an enabling or a
    // raycastTarget of the tree changes.
    if (reshaped || root->PointerStamp() != candidatesStamp_) {
        CollectCandidates(candidates_);
        candidatesStamp_ = root->PointerStamp();
    }
#ifndef NDEBUG
    // A write that changes a candidate without renewing the stamp would leave the pointer a stale
    // answer: the kept list must be the one a fresh walk finds.
    static thread_local std::vector<HitCandidate> fresh;
    CollectCandidates(fresh);
    if (fresh != candidates_) {
        Log::Error("Canvas \"" + gameObject()->name +
                   "\" kept a stale list of the graphics that may take the pointer: an activity, enabling or "
                   "TakesPointer answer changed without GameObject::PointerTargetsChanged");
        std::abort();
    }
#endif
}

GameObject* Canvas::Raycast(Vec2 canvasPoint) const {
    if (!gameObject()->ActiveInHierarchy()) return nullptr;
    RefreshCandidates();
    for (const HitCandidate& c : candidates_) {
        if (!c.rect->Contains(canvasPoint)) continue;
        // Scrolled out of a viewport: neither seen nor touched.
        if (!Mask::Shows(c.object, canvasPoint)) continue;
        // A branch that lets the pointer through hides its hits, but what lies below may still answer.
        if (!CanvasGroup::BlocksRaycastsAt(c.object)) continue;
        return const_cast<GameObject*>(c.object);
    }
    return nullptr;
}

namespace {

// The canvases of one engine that the pointer asks, topmost first, kept from one question to the
// next until a canvas is enabled or disabled or one of them changes its sorting order.
struct CanvasPointerOrder {
    const Engine* engine = nullptr;
    uint64_t version = 0;               // Canvas::EnabledCanvasesVersion when it was made
    const Canvas* answering = nullptr;  // the engine's first enabled canvas, which answers for all
    std::vector<const Canvas*> byEnabling;
    std::vector<const Canvas*> topmostFirst;
    std::vector<int> sortedBy;  // each topmostFirst canvas's sortingOrder when they were sorted
};

CanvasPointerOrder& PointerOrderCache() {
    static thread_local CanvasPointerOrder cache;
    return cache;
}

void SortCanvasesTopmostFirst(CanvasPointerOrder& k) {
    std::vector<const Canvas*>& canvases = k.topmostFirst;
    canvases = k.byEnabling;
    // Topmost first: higher sorting order, and among equals the later canvas, which draws later.
    // A stable insertion sort: a scene has a handful of canvases, and std::stable_sort takes a
    // buffer from the heap at each call.
    auto above = [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder > b->sortingOrder;
        return a->gameObject()->CreationOrder() > b->gameObject()->CreationOrder();
    };
    for (size_t i = 1; i < canvases.size(); ++i) {
        const Canvas* c = canvases[i];
        size_t j = i;
        for (; j > 0 && above(c, canvases[j - 1]); --j)
            canvases[j] = canvases[j - 1];
        canvases[j] = c;
    }
    k.sortedBy.clear();
    for (const Canvas* c : canvases)
        k.sortedBy.push_back(c->sortingOrder);
}

}  // namespace

void Canvas::OnEnable() {
    // Every canvas registers, but only the first enabled one answers, for all of them: sorting orders
    // may change after registration, so they are compared with the kept order at each question. The
    // enabled canvases are kept in a list of their own: asking the engine for them would sift every
    // component per pointer.
    EnabledCanvases().push_back(this);
    ++EnabledCanvasesVersion();
    raycaster_ = engine().GetInput().AddRaycaster(-1, true, [this](Vec2 screen) -> GameObject* {
        CanvasPointerOrder& k = PointerOrderCache();
        const Engine* mine = &engine();
        if (k.engine != mine || k.version != EnabledCanvasesVersion()) {
            k.byEnabling.clear();
            for (const Canvas* c : EnabledCanvases())
                if (&c->engine() == mine) k.byEnabling.push_back(c);
            k.engine = mine;
            k.version = EnabledCanvasesVersion();
            k.answering = k.byEnabling.empty() ? nullptr : k.byEnabling.front();
            SortCanvasesTopmostFirst(k);
        }
        if (k.answering != this) return nullptr;
        for (size_t i = 0; i < k.topmostFirst.size(); ++i) {
            if (k.topmostFirst[i]->sortingOrder == k.sortedBy[i]) continue;
            SortCanvasesTopmostFirst(k);
            break;
        }
        for (const Canvas* c : k.topmostFirst) {
            if (GameObject* hit = c->Raycast(screen)) return hit;
        }
        return nullptr;
    });
}

void Canvas::OnDisable() {
    std::vector<Canvas*>& list = EnabledCanvases();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    ++EnabledCanvasesVersion();
    if (raycaster_ != 0) engine().GetInput().RemoveRaycaster(raycaster_);
    raycaster_ = 0;
}

uint64_t& Canvas::EnabledCanvasesVersion() {
    static uint64_t version = 0;
    return version;
}

std::vector<Canvas*>& Canvas::EnabledCanvases() {
    static std::vector<Canvas*> list;
    return list;
}

}  // namespace mw
