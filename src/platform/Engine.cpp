// The engine: owns objects, clock, tweens, routines, pools, scenes, input, cameras and the random source.
#include "Engine.h"

#include <algorithm>
#include <cmath>

#include "Collider.h"
#include "Graphic.h"
#include "Log.h"

namespace mw {

namespace {
Engine* gCurrent = nullptr;
constexpr int kCameraRaycasterPriority = 1000;
}  // namespace

Engine::Engine(uint64_t seed) : random_(seed) {
    layers_ = {"Default", "Board", "UI", "UIGlobal"};
    tweens_ = std::make_unique<TweenManager>(*this);
    routines_ = std::make_unique<mw::Routines>(*this);
    pools_ = std::make_unique<mw::Pools>(*this);
    scenes_ = std::make_unique<mw::Scenes>(*this);
    input_ = std::make_unique<Input>(*this);
    input_->AddRaycaster(kCameraRaycasterPriority, false, [this](Vec2 p) { return PickAll(p); });
    gCurrent = this;
}

Engine::~Engine() {
    tearingDown_ = true;
    routines_->StopEverything();
    tweens_->KillAll(false);
    // Every slot comes free: one allocation now, before the frees, rather than the list's doublings
    // among thousands of freed blocks (each large request makes malloc sweep its free lists).
    freeSlots_.reserve(slots_.size());
    while (!roots_.empty())
        Free(roots_.back());
    routines_->StopEverything();
    tweens_->KillAll(false);
    if (gCurrent == this) gCurrent = nullptr;
}

Engine* Engine::Current() {
    return gCurrent;
}

GameObject* Engine::CreateObject(const std::string& name, GameObject* parent) {
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
    }
    Slot& s = slots_[slot];
    s.obj.reset(new GameObject(*this, ObjectId{slot, s.gen}, nextOrder_++, name));
    GameObject* o = s.obj.get();
    ++liveObjects_;
    o->shapeStamp_ = ++lastShapeStamp_;
    if (parent) {
        o->parent_ = parent;
        parent->children_.push_back(o);
        o->layer = parent->layer;
        o->activeInHierarchy_ = parent->activeInHierarchy_;
        parent->ShapeChanged();
    } else {
        roots_.push_back(o);
    }
    return o;
}

void Engine::Destroy(GameObject* obj) {
    if (!obj || obj->destroyed_ || tearingDown_) return;
    // Mark the whole subtree first, so no OnDisable below sees a half-dead tree as alive.
    std::vector<GameObject*> stack{obj};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->destroyed_ = true;
        o->activeInHierarchy_ = false;
        for (GameObject* ch : o->children_)
            stack.push_back(ch);
    }
    pendingDestroy_.push_back(obj);
    obj->SyncActivity();
}

void Engine::Destroy(ObjectId id) {
    Destroy(Resolve(id));
}

GameObject* Engine::Resolve(ObjectId id) const {
    if (!id.Valid() || id.slot >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.slot];
    if (!s.obj || s.gen != id.gen || s.obj->destroyed_) return nullptr;
    return s.obj.get();
}

std::vector<GameObject*> Engine::Roots() const {
    std::vector<GameObject*> out;
    for (GameObject* r : roots_)
        if (!r->destroyed_) out.push_back(r);
    return out;
}

namespace {
template <class Pred>
GameObject* FindDepthFirst(GameObject* o, const Pred& pred) {
    if (!o->ActiveInHierarchy()) return nullptr;
    if (pred(*o)) return o;
    for (GameObject* ch : o->Children())
        if (GameObject* hit = FindDepthFirst(ch, pred)) return hit;
    return nullptr;
}
}  // namespace

GameObject* Engine::Find(const std::string& name) const {
    for (GameObject* r : roots_)
        if (GameObject* hit = FindDepthFirst(r, [&](const GameObject& o) { return o.name == name; }))
            return hit;
    return nullptr;
}

GameObject* Engine::FindWithTag(const std::string& tag) const {
    for (GameObject* r : roots_)
        if (GameObject* hit = FindDepthFirst(r, [&](const GameObject& o) { return o.tag == tag; }))
            return hit;
    return nullptr;
}

void Engine::KeepAcrossLoads(GameObject* obj) {
    if (!obj) return;
    if (obj->parent_) {
        Log::Warning("KeepAcrossLoads: \"" + obj->name + "\" is not a root object; keeping its root \"" +
                     obj->Root()->name + "\"");
        obj = obj->Root();
    }
    obj->keep_ = true;
}

void Engine::SetScreenSize(int width, int height) {
    screen_ = {static_cast<float>(std::max(1, width)), static_cast<float>(std::max(1, height))};
    canvas_ = Letterbox::CanvasSize(fit_, width, height);
}

void Engine::SetCanvasFit(CanvasFit fit) {
    fit_ = fit;
    canvas_ = Letterbox::CanvasSize(fit_, static_cast<int>(screen_.x), static_cast<int>(screen_.y));
}

int Engine::SortingLayerIndex(const std::string& layer) const {
    for (size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i] == layer) return static_cast<int>(i);
    return 0;
}

std::vector<Camera*> Engine::Cameras() const {
    std::vector<Camera*> cams;
    CamerasInto(cams);
    return cams;
}

void Engine::CamerasInto(std::vector<Camera*>& cams) const {
    cams.clear();
    for (Camera* c : cameras_)
        if (c->IsActiveAndEnabled()) cams.push_back(c);
    // A stable insertion sort: the pointer asks every frame, a scene has a few cameras, and
    // std::stable_sort takes a buffer from the heap at each call.
    for (size_t i = 1; i < cams.size(); ++i) {
        Camera* c = cams[i];
        size_t j = i;
        for (; j > 0 && c->depth < cams[j - 1]->depth; --j)
            cams[j] = cams[j - 1];
        cams[j] = c;
    }
}

Camera* Engine::MainCamera() const {
    const std::vector<Camera*> cams = Cameras();
    for (Camera* c : cams)
        if (c->gameObject()->tag == "MainCamera") return c;
    return cams.empty() ? nullptr : cams.front();
}

GameObject* Engine::Pick(const Camera& camera, Vec2 screenPoint, const std::string& tag) const {
    // The point in the world only once a collider in a layer the camera sees asks for it: the
    // pointer asks every camera each frame, and most see none of the few live colliders.
    Vec2 world;
    bool worldKnown = false;
    GameObject* best = nullptr;
    int bestLayer = 0, bestOrder = 0;
    for (const Listed& listed : colliders_.items) {
        const auto* box = static_cast<const BoxCollider*>(listed.c);
        if (!box || !Live(*box)) continue;
        GameObject* o = box->gameObject();
        if (!tag.empty() && o->tag != tag) continue;
        if (!camera.SeesLayer(o->layer)) continue;
        if (!worldKnown) {
            world = camera.ScreenToWorld(Vec3(screenPoint)).XY();
            worldKnown = true;
        }
        if (!box->ContainsWorld(world)) continue;
        const int layer = SortingLayerIndex(o->layer);
        const Graphic* g = o->GetComponent<Graphic>();
        const int order = g ? g->sortingOrder : 0;
        if (!best || layer > bestLayer || (layer == bestLayer && order > bestOrder) ||
            (layer == bestLayer && order == bestOrder && o->creationOrder_ > best->creationOrder_)) {
            best = o;
            bestLayer = layer;
            bestOrder = order;
        }
    }
    return best;
}

GameObject* Engine::PickAll(Vec2 screenPoint) const {
    // The pointer asks every frame: the list keeps its room from one question to the next.
    std::vector<Camera*>& cams = pickCameras_;
    CamerasInto(cams);
    for (auto it = cams.rbegin(); it != cams.rend(); ++it)
        if (GameObject* hit = Pick(**it, screenPoint)) return hit;
    return nullptr;
}

void Engine::ListCollider(BoxCollider* box, bool live) {
    if (live)
        Insert(colliders_, box);
    else
        Remove(colliders_, box);
}

void Engine::Register(Component* c) {
    c->serial_ = nextSerial_++;
    c->regIndex_ = components_.size();
    components_.push_back(c);
    if (Camera* cam = c->AsCamera()) cameras_.push_back(cam);
}

void Engine::Insert(ListedSet& list, Component* c) {
    auto it = std::lower_bound(list.items.begin(), list.items.end(), c->serial_,
                               [](const Listed& l, uint64_t s) { return l.serial < s; });
    if (it == list.items.end() || it->serial != c->serial_) {
        list.items.insert(it, {c->serial_, c});
    } else if (!it->c) {
        it->c = c;
        --list.holes;
    }
}

void Engine::Remove(ListedSet& list, const Component* c) {
    auto it = std::lower_bound(list.items.begin(), list.items.end(), c->serial_,
                               [](const Listed& l, uint64_t s) { return l.serial < s; });
    if (it != list.items.end() && it->c == c) {
        it->c = nullptr;
        ++list.holes;
    }
}

void Engine::Compact(ListedSet& list) {
    // Rarely enough that the walk costs less than the moves it saves; never while a loop walks it.
    if (list.holes < 32 || list.holes * 4 < list.items.size()) return;
    std::erase_if(list.items, [](const Listed& l) { return l.c == nullptr; });
    list.holes = 0;
}

void Engine::Listen(Component* c) {
    if (!c->started_) Insert(toStart_, c);
    if (c->wantsFixedUpdate_) Insert(fixedOnes_, c);
    if (c->wantsUpdate_) Insert(updateOnes_, c);
    if (c->wantsBeforeDraw_ && drawn_) Insert(drawOnes_, c);
}

void Engine::Unlisten(Component* c) {
    // A component that stops being active runs no Update anyway; it comes back listed when enabled.
    if (c->resting_) {
        c->EndRest();
        c->wantsUpdate_ = true;
    }
    Remove(toStart_, c);
    Remove(fixedOnes_, c);
    Remove(updateOnes_, c);
    Remove(drawOnes_, c);
}

bool Engine::Live(const Component& c) {
    return c.enabled_ && !c.destroyed_ && c.object_ && c.object_->ActiveInHierarchy();
}

namespace {
// The place after `serial` in a list that hooks may have changed since it was looked at.
template <class List>
size_t After(const List& list, size_t i, uint64_t serial) {
    if (i < list.size() && list[i].serial == serial) return i + 1;
    return static_cast<size_t>(std::upper_bound(list.begin(), list.end(), serial,
                                                [](uint64_t s, const auto& l) { return s < l.serial; }) -
                               list.begin());
}
}  // namespace

void Engine::Advance(double dt) {
    if (!(dt > 0.0)) dt = 0.0;  // also catches NaN
    const double scaled = dt * static_cast<double>(std::max(clock_.timeScale, 0.f));
    const double fixed = static_cast<double>(clock_.fixedDeltaTime);
    accumulator_ += scaled;
    int steps = 0;
    // The epsilon absorbs the rounding of 0.02 so that Advance(0.02) is always exactly one step.
    while (fixed > 0.0 && accumulator_ + 1e-9 >= fixed) {
        if (steps >= maxFixedStepsPerAdvance) {
            accumulator_ = std::fmod(accumulator_, fixed);
            break;
        }
        accumulator_ -= fixed;
        fixedTime_ += fixed;
        clock_.fixedTime = static_cast<float>(fixedTime_);
        clock_.inFixedStep = true;
        clock_.deltaTime = clock_.fixedDeltaTime;
        RunStarts();
        FixedStep(clock_.fixedDeltaTime);
        ++steps;
    }
    if (accumulator_ < 0.0) accumulator_ = 0.0;
    clock_.inFixedStep = false;

    time_ += scaled;
    unscaledTime_ += dt;
    clock_.time = static_cast<float>(time_);
    clock_.unscaledTime = static_cast<float>(unscaledTime_);
    clock_.deltaTime = static_cast<float>(scaled);
    clock_.unscaledDeltaTime = static_cast<float>(dt);
    ++clock_.frameCount;
    frames_.Add(clock_.frameCount, clock_.deltaTime);
    passAt_ = 0;  // this frame's pass has reached no one yet

    input_->BeginFrame();
    input_->RoutePointers();
    RunStarts();
    FrameUpdate(clock_.deltaTime);
    tweens_->Update(clock_.deltaTime, clock_.unscaledDeltaTime);
    routines_->Update(clock_.deltaTime, clock_.unscaledDeltaTime);
    scenes_->Tick();
    EndOfStep();
}

void Engine::RunStarts() {
    // A Start may add or enable components; those after it start in this same pass.
    std::vector<Listed>& list = toStart_.items;
    for (size_t i = 0; i < list.size();) {
        Component* c = list[i].c;
        const uint64_t serial = list[i].serial;
        if (!c || c->started_ || !c->IsActiveAndEnabled()) {
            i = After(list, i, serial);
            continue;
        }
        c->started_ = true;
        list[i].c = nullptr;
        ++toStart_.holes;
        c->Start();
        i = After(list, i, serial);
    }
}

template <class Call>
void Engine::Pass(ListedSet& set, bool Component::*wants, Call call) {
    // Components added during the pass wait for the next one; those enabled during it that come
    // later in the order are reached, as with a walk over every component.
    std::vector<Listed>& list = set.items;
    const uint64_t end = nextSerial_;
    for (size_t i = 0; i < list.size() && list[i].serial < end;) {
        Component* c = list[i].c;
        const uint64_t serial = list[i].serial;
        if (c) {
            if (c->*wants && c->started_ && Live(*c)) call(*c);
            if (!(c->*wants) && i < list.size() && list[i].c == c) {
                list[i].c = nullptr;
                ++set.holes;
            }
        }
        i = After(list, i, serial);
    }
}

void Engine::FixedStep(float dt) {
    Pass(fixedOnes_, &Component::wantsFixedUpdate_, [dt](Component& c) { c.FixedUpdate(dt); });
}

void Engine::FrameUpdate(float dt) {
#ifndef NDEBUG
    // Every write since the last pass has been made: a resting component whose Update would now
    // change something was not woken by one of them.
    for (size_t i = 0; i < resting_.size(); ++i)
        if (Component* c = resting_[i]; c->started_ && Live(*c)) c->CheckResting();
#endif
    Pass(updateOnes_, &Component::wantsUpdate_, [this, dt](Component& c) {
        passAt_ = c.serial_;
        c.Update(dt);
    });
    passAt_ = UINT64_MAX;
}

uint64_t Engine::FrameReached(const Component& c) const {
    // The component being updated counts as reached: its own Update is under way.
    return c.serial_ <= passAt_ ? clock_.frameCount : clock_.frameCount - 1;
}

void Engine::NoteResting([[maybe_unused]] Component* c, [[maybe_unused]] bool on) {
#ifndef NDEBUG
    if (on)
        resting_.push_back(c);
    else
        std::erase(resting_, c);
#endif
}

void Engine::PrepareDraw() {
    if (!drawn_) {
        // The list is kept from the first drawn frame on, so a run that never draws never keeps it.
        drawn_ = true;
        for (Component* c : components_)
            if (c && c->enabledCalled_ && c->wantsBeforeDraw_) drawOnes_.items.push_back({c->serial_, c});
    }
    Pass(drawOnes_, &Component::wantsBeforeDraw_, [](Component& c) { c.BeforeDraw(); });
}

void Engine::EndOfStep() {
    FlushDestroys();
    pools_->ApplyDelayedDespawns(clock_.deltaTime);
    scenes_->ApplyPending();
    FlushDestroys();
    for (ListedSet* list : {&colliders_, &toStart_, &fixedOnes_, &updateOnes_, &drawOnes_})
        Compact(*list);
    if (componentsDirty_) {
        std::erase(components_, nullptr);
        for (size_t i = 0; i < components_.size(); ++i)
            components_[i]->regIndex_ = i;
        componentsDirty_ = false;
    }
}

void Engine::FlushDestroys() {
    // OnDestroy hooks may destroy more; a few rounds settle it.
    for (int round = 0; round < 16 && !pendingDestroy_.empty(); ++round) {
        std::vector<GameObject*> batch;
        batch.swap(pendingDestroy_);
        // Objects under another destroyed object go with it; all are still alive here, so this is safe.
        std::vector<GameObject*> tops;
        for (GameObject* o : batch)
            if (!(o->parent_ && o->parent_->destroyed_)) tops.push_back(o);
        for (GameObject* o : tops)
            Free(o);
    }
}

void Engine::Free(GameObject* obj) {
    // Every hook of the subtree runs before any memory goes: a parent's OnDisable may still reach
    // into its children (a token hides its key sprite), so nobody may be freed yet.
    const SyncScope scope(*this);
    DisableTree(obj);
    DestroyTree(obj);
    ReleaseTree(obj);
}

void Engine::DisableTree(GameObject* obj) {
    obj->destroyed_ = true;
    obj->activeInHierarchy_ = false;
    for (size_t i = 0; i < obj->components_.size(); ++i) {
        Component* c = obj->components_[i].get();
        if (c->destroyed_ || !c->enabledCalled_) continue;
        c->enabledCalled_ = false;
        Unlisten(c);
        c->OnDisable();
    }
    // By index: a hook may add children, which are disabled in turn.
    for (size_t i = 0; i < obj->children_.size(); ++i)
        DisableTree(obj->children_[i]);
}

void Engine::DestroyTree(GameObject* obj) {
    for (size_t i = 0; i < obj->children_.size(); ++i)
        DestroyTree(obj->children_[i]);
    for (size_t i = 0; i < obj->components_.size(); ++i) {
        Component* c = obj->components_[i].get();
        if (c->destroyed_) continue;
        c->destroyed_ = true;
        c->OnDestroy();
    }
}

void Engine::ReleaseTree(GameObject* obj) {
    while (!obj->children_.empty()) {
        GameObject* child = obj->children_.back();
        // A child parented here by an OnDestroy gets its hooks now; for the rest these are no-ops.
        DisableTree(child);
        DestroyTree(child);
        ReleaseTree(child);
    }
    routines_->StopAll(obj->id_);
    if (obj->pool_) pools_->Forget(obj);
    for (auto& c : obj->components_) {
        if (c->resting_) {
            c->resting_ = false;
            NoteResting(c.get(), false);
        }
        // The update and start lists go with the engine and no step runs again: only lists that a
        // hook may still walk (components, colliders, cameras) lose the freed ones.
        if (!tearingDown_) Unlisten(c.get());
        if (c->regIndex_ < components_.size() && components_[c->regIndex_] == c.get()) {
            components_[c->regIndex_] = nullptr;
            componentsDirty_ = true;
        }
        if (c->AsBoxCollider()) Remove(colliders_, c.get());
        if (Camera* cam = c->AsCamera()) std::erase(cameras_, cam);
    }
    std::erase(pendingDestroy_, obj);
    obj->DetachFromParent();
    Slot& s = slots_[obj->id_.slot];
    if (++s.gen == 0) s.gen = 1;
    freeSlots_.push_back(obj->id_.slot);
    --liveObjects_;
    s.obj.reset();
}

void Engine::Renew(GameObject* obj) {
    Slot& s = slots_[obj->id_.slot];
    if (++s.gen == 0) s.gen = 1;
    obj->id_.gen = s.gen;
    // A spawned instance of a pool riding along as a child keeps its own life.
    for (GameObject* ch : obj->children_)
        if (!(ch->pool_ && ch->spawned_)) Renew(ch);
}

void Engine::ClearForLoad() {
    pools_->DespawnAll();
    const std::vector<GameObject*> roots = roots_;
    for (GameObject* r : roots)
        if (!r->keep_) Destroy(r);
    FlushDestroys();
}

}  // namespace mw
