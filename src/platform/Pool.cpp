// Named object pools: templates built once, spawned and despawned many times.
#include "Pool.h"

#include <algorithm>

#include "Engine.h"
#include "Log.h"

namespace mw {

Pool::Pool(Engine& engine, std::string name, GameObject* root)
    : engine_(engine), name_(std::move(name)), root_(root) {}

void Pool::RegisterTemplate(const std::string& templateName, Builder build) {
    templates_[templateName] = std::move(build);
}

bool Pool::HasTemplate(const std::string& templateName) const {
    return templates_.count(templateName) != 0;
}

GameObject* Pool::Build(const std::string& templateName) {
    GameObject* o = engine_.CreateObject(templateName, root_);
    // Built inactive, so its components are told OnEnable only when spawned.
    o->activeSelf_ = false;
    o->activeInHierarchy_ = false;
    o->pool_ = this;
    o->poolTemplate_ = templateName;
    templates_[templateName](*o);
    all_.push_back(o);
    return o;
}

GameObject* Pool::Spawn(const std::string& templateName, Vec3 position, GameObject* parent) {
    if (!HasTemplate(templateName)) {
        Log::Error("Pool \"" + name_ + "\": no template \"" + templateName +
                   "\"; register it with RegisterTemplate");
        return nullptr;
    }
    auto& idle = idle_[templateName];
    GameObject* o = nullptr;
    while (!idle.empty() && !o) {
        o = idle.back();
        idle.pop_back();
    }
    if (!o) o = Build(templateName);
    o->SetParent(parent ? parent : root_, false);
    o->SetPosition(position);
    o->spawned_ = true;
    o->SetActive(true);
    Broadcast(o, true);
    return o;
}

void Pool::Despawn(GameObject* obj) {
    if (!obj || obj->destroyed_) return;
    if (obj->pool_ != this) {
        Log::Warning("Pool \"" + name_ + "\": \"" + obj->name +
                     "\" does not come from this pool; not despawned");
        return;
    }
    if (!obj->spawned_) {
        Log::Warning("Pool \"" + name_ + "\": \"" + obj->name + "\" is already despawned");
        return;
    }
    obj->spawned_ = false;
    Broadcast(obj, false);
    obj->SetActive(false);
    obj->SetParent(root_, false);
    engine_.Renew(obj);
    idle_[obj->poolTemplate_].push_back(obj);
}

bool Pool::Wants(const Component* c, bool spawned) {
    return spawned ? c->wantsSpawned_ : c->wantsDespawned_;
}

void Pool::Tell(Component* c, bool spawned) {
    if (spawned)
        c->OnSpawned();
    else
        c->OnDespawned();
}

void Pool::Broadcast(GameObject* o, bool spawned) {
    if (!o->poolHooks_) o->poolHooks_ = std::make_unique<PoolHooks>();
    PoolHookList& list = spawned ? o->poolHooks_->spawned : o->poolHooks_->despawned;
    const uint64_t stamp = o->shapeStamp_;
    if (list.inUse) {
        // A hook of this list spawned or despawned the same object again.
        Walk(o, spawned);
        return;
    }
    if (list.stamp != stamp) {
        Walk(o, spawned);
        if (o->shapeStamp_ == stamp) {
            list.nodes.clear();
            list.calls.clear();
            Record(o, -1, spawned, list);
            list.stamp = stamp;
        }
        return;
    }
    // The tree is as it was at the last walk: only the components with a hook of their own are told,
    // in the walk's order, until a hook changes the tree's shape.
    list.inUse = true;
    for (size_t i = 0; i < list.calls.size(); ++i) {
        Component* c = list.calls[i].component;
        if (Wants(c, spawned)) Tell(c, spawned);
        if (o->shapeStamp_ != stamp) {
            WalkOn(list, i, spawned);
            break;
        }
    }
    list.inUse = false;
}

void Pool::Walk(GameObject* o, bool spawned) {
    // Components are only ever added (at the end), so the count taken first stands for the copy.
    const size_t comps = o->components_.size();
    for (size_t i = 0; i < comps; ++i)
        if (Component* c = o->components_[i].get(); Wants(c, spawned)) Tell(c, spawned);
    if (!o->children_.empty()) WalkChildren(o, spawned);
}

void Pool::WalkChildren(GameObject* o, bool spawned) {
    // The children as they are now, copied: a hook may move them while they are walked.
    std::vector<GameObject*>& kids = walkKids_;
    const size_t from = kids.size();
    kids.insert(kids.end(), o->children_.begin(), o->children_.end());
    const size_t to = kids.size();
    for (size_t i = from; i < to; ++i)
        Walk(kids[i], spawned);
    kids.resize(from);
}

void Pool::WalkOn(const PoolHookList& list, size_t at, bool spawned) {
    // What the walk would have done from here: the rest of this object's components (as they were
    // before its hooks), its children as they are now, then each ancestor's later children as they
    // were when the ancestor's own hooks had run, which is the kept shape.
    const int node = list.calls[at].node;
    for (size_t i = at + 1; i < list.calls.size() && list.calls[i].node == node; ++i)
        if (Component* c = list.calls[i].component; Wants(c, spawned)) Tell(c, spawned);
    WalkChildren(list.nodes[static_cast<size_t>(node)].object, spawned);
    for (int child = node, parent = list.nodes[static_cast<size_t>(node)].parent; parent >= 0;
         child = parent, parent = list.nodes[static_cast<size_t>(parent)].parent)
        for (size_t k = static_cast<size_t>(child) + 1; k < list.nodes.size(); ++k)
            if (list.nodes[k].parent == parent) Walk(list.nodes[k].object, spawned);
}

void Pool::Record(GameObject* o, int parent, bool spawned, PoolHookList& list) {
    const int me = static_cast<int>(list.nodes.size());
    list.nodes.push_back({o, parent});
    for (const auto& c : o->components_)
        if (Wants(c.get(), spawned)) list.calls.push_back({c.get(), me});
    for (GameObject* k : o->children_)
        Record(k, me, spawned, list);
}

void Pool::Despawn(GameObject* obj, float delay) {
    if (delay <= 0.f) {
        Despawn(obj);
        return;
    }
    if (!obj) return;
    delayed_.push_back({obj->Id(), delay, engine_.GetClock().frameCount});
}

bool Pool::IsSpawned(const GameObject* obj) const {
    return obj && obj->pool_ == this && obj->spawned_ && !obj->destroyed_;
}

void Pool::DespawnAll() {
    delayed_.clear();
    const std::vector<GameObject*> all = all_;
    for (GameObject* o : all)
        if (o->spawned_ && !o->destroyed_) Despawn(o);
}

void Pool::Prewarm(const std::string& templateName, int count) {
    if (!HasTemplate(templateName)) {
        Log::Error("Pool \"" + name_ + "\": cannot prewarm unknown template \"" + templateName + "\"");
        return;
    }
    for (int i = 0; i < count; ++i) {
        GameObject* o = Build(templateName);
        idle_[templateName].push_back(o);
    }
}

int Pool::SpawnedCount() const {
    return static_cast<int>(
        std::count_if(all_.begin(), all_.end(), [](const GameObject* o) { return o->spawned_; }));
}

std::vector<GameObject*> Pool::Spawned() const {
    std::vector<GameObject*> live;
    for (GameObject* o : all_)
        if (o->spawned_ && !o->destroyed_) live.push_back(o);
    return live;
}

int Pool::InstanceCount() const {
    return static_cast<int>(all_.size());
}

void Pool::ApplyDelayedDespawns(float dt) {
    if (delayed_.empty()) return;
    const uint64_t frame = engine_.GetClock().frameCount;
    std::vector<Delayed> list;
    list.swap(delayed_);
    std::vector<Delayed> keep;
    for (Delayed& d : list) {
        // A delay set during this frame counts from the next one.
        if (d.frame != frame) d.remaining -= dt;
        if (d.remaining > 1e-6f) {
            keep.push_back(d);
            continue;
        }
        // A respawn in between made a new life; the old request does not touch it.
        if (GameObject* o = engine_.Resolve(d.id); o && o->spawned_) Despawn(o);
    }
    keep.insert(keep.end(), delayed_.begin(), delayed_.end());
    delayed_.swap(keep);
}

void Pool::Forget(GameObject* obj) {
    // Held once at most, and a teardown forgets the latest first: searched from the end.
    auto drop = [obj](std::vector<GameObject*>& list) {
        auto it = std::find(list.rbegin(), list.rend(), obj);
        if (it != list.rend()) list.erase(std::next(it).base());
    };
    drop(all_);
    // Only ever idle among its own template's instances.
    if (auto it = idle_.find(obj->poolTemplate_); it != idle_.end()) drop(it->second);
}

GameObject* Pools::Root() {
    GameObject* r = engine_.Resolve(root_);
    if (!r) {
        r = engine_.CreateObject("Pools");
        engine_.KeepAcrossLoads(r);
        root_ = r->Id();
    }
    return r;
}

Pool& Pools::Get(const std::string& name) {
    auto it = pools_.find(name);
    if (it != pools_.end()) return *it->second;
    GameObject* root = engine_.CreateObject(name, Root());
    auto pool = std::make_unique<Pool>(engine_, name, root);
    Pool& ref = *pool;
    pools_[name] = std::move(pool);
    return ref;
}

void Pools::DespawnAll() {
    for (auto& [name, p] : pools_)
        p->DespawnAll();
}

void Pools::ApplyDelayedDespawns(float dt) {
    for (auto& [name, p] : pools_)
        p->ApplyDelayedDespawns(dt);
}

void Pools::Forget(GameObject* obj) {
    if (Pool* p = obj->OwnerPool()) p->Forget(obj);
}

}  // namespace mw
