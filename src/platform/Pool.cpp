// Named object pools: templates built once, spawned and despawned many times.
#include "Pool.h"

#include <algorithm>

#include "Engine.h"
#include "Log.h"

namespace mw {

namespace {
// Parents first, like activation.
void Broadcast(GameObject* o, bool spawned, void (*call)(Component*, bool)) {
    std::vector<Component*> comps;
    for (const auto& c : o->Components())
        comps.push_back(c.get());
    for (Component* c : comps)
        call(c, spawned);
    const std::vector<GameObject*> kids = o->Children();
    for (GameObject* k : kids)
        Broadcast(k, spawned, call);
}
}  // namespace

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
    Broadcast(o, true, [](Component* c, bool) { c->OnSpawned(); });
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
    Broadcast(obj, false, [](Component* c, bool) { c->OnDespawned(); });
    obj->SetActive(false);
    obj->SetParent(root_, false);
    engine_.Renew(obj);
    idle_[obj->poolTemplate_].push_back(obj);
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
    std::erase(all_, obj);
    for (auto& [name, list] : idle_)
        std::erase(list, obj);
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
