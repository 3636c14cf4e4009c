// An object of the scene tree: transform, activity, layer, tag and components.
#include "GameObject.h"

#include <algorithm>

#include <cmath>

#include "Engine.h"
#include "Log.h"

namespace mw {

namespace {
Vec3 ApplyLocal(const GameObject& o, Vec3 p) {
    const float r = o.localRotation * kDegToRad;
    // Most objects never turn; cos(±0) is 1 and sin(±0) is ±0, so the result is the same bit for bit.
    const float c = r == 0.f ? 1.f : std::cos(r), s = r == 0.f ? r : std::sin(r);
    const float x = p.x * o.localScale.x, y = p.y * o.localScale.y;
    return {c * x - s * y + o.localPosition.x, s * x + c * y + o.localPosition.y,
            p.z * o.localScale.z + o.localPosition.z};
}
float SafeDiv(float a, float b) {
    return b == 0.f ? 0.f : a / b;
}
Vec3 InvertLocal(const GameObject& o, Vec3 p) {
    const Vec3 d = p - o.localPosition;
    const float r = -o.localRotation * kDegToRad;
    const float c = r == 0.f ? 1.f : std::cos(r), s = r == 0.f ? r : std::sin(r);  // as in ApplyLocal
    return {SafeDiv(c * d.x - s * d.y, o.localScale.x), SafeDiv(s * d.x + c * d.y, o.localScale.y),
            SafeDiv(d.z, o.localScale.z)};
}
}  // namespace

GameObject::GameObject(Engine& engine, ObjectId id, uint64_t order, std::string objectName)
    : name(std::move(objectName)), engine_(&engine), id_(id), creationOrder_(order) {}

GameObject::~GameObject() = default;

Vec3 GameObject::TransformPoint(Vec3 local) const {
    for (const GameObject* o = this; o; o = o->parent_)
        local = ApplyLocal(*o, local);
    return local;
}

Vec3 GameObject::InverseTransformPoint(Vec3 world) const {
    // The root's transform comes off first. Trees are a few levels deep, and this runs for every
    // collider picked and every object placed in world space, so it allocates nothing.
    if (parent_) world = parent_->InverseTransformPoint(world);
    return InvertLocal(*this, world);
}

Vec3 GameObject::Position() const {
    return parent_ ? parent_->TransformPoint(localPosition) : localPosition;
}

void GameObject::SetPosition(Vec3 world) {
    localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
    // A resting component may be one that moves its object back (a token to its cell).
    for (const auto& c : components_)
        if (c->Resting()) c->WakeUp();
}

float GameObject::Rotation() const {
    float r = 0.f;
    for (const GameObject* o = this; o; o = o->parent_)
        r += o->localRotation;
    return r;
}

void GameObject::SetRotation(float worldDegrees) {
    localRotation = worldDegrees - (parent_ ? parent_->Rotation() : 0.f);
}

Vec3 GameObject::LossyScale() const {
    Vec3 s{1.f, 1.f, 1.f};
    for (const GameObject* o = this; o; o = o->parent_)
        s = Vec3::Scale(s, o->localScale);
    return s;
}

void GameObject::RefreshActiveTree() {
    activeInHierarchy_ = activeSelf_ && !destroyed_ && (!parent_ || parent_->activeInHierarchy_);
    for (GameObject* k : children_)
        k->RefreshActiveTree();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    PointerTargetsChanged();
    SyncActivity();
}

void GameObject::SyncActivity() {
    const Engine::SyncScope scope(*engine_);
    // The whole subtree's flags first, so a hook here that looks at a child sees it as it is now.
    RefreshActiveTree();
    // By index up to the count before the hooks: a hook may add components (never remove one), and
    // those added are told by their own Attach.
    const size_t comps = components_.size();
    for (size_t i = 0; i < comps; ++i)
        components_[i]->Sync();
    if (!ActiveInHierarchy()) engine_->Routines().StopAll(id_);
    // The children as they are now, on the engine's shared stack: a hook may add or move them.
    std::vector<GameObject*>& kids = engine_->syncKids_;
    const size_t from = kids.size();
    kids.insert(kids.end(), children_.begin(), children_.end());
    const size_t to = kids.size();
    for (size_t i = from; i < to; ++i)
        if (GameObject* k = kids[i]; k->parent_ == this) k->SyncActivity();
    kids.resize(from);
}

void GameObject::DetachFromParent() {
    auto& list = parent_ ? parent_->children_ : engine_->roots_;
    // The tree it leaves changes shape; its own does not.
    (parent_ ? parent_ : this)->ShapeChanged();
    std::erase(list, this);
    parent_ = nullptr;
}

void GameObject::SetParent(GameObject* parent, bool keepWorld) {
    if (parent == parent_) return;
    if (parent && (parent == this || parent->IsDescendantOf(this))) {
        Log::Error("SetParent: \"" + name + "\" cannot become a child of its own descendant \"" +
                   parent->name + "\"; the parent stays");
        return;
    }
    const Vec3 pos = Position();
    const float rot = Rotation();
    const Vec3 scale = LossyScale();
    const bool wasActive = activeInHierarchy_;
    DetachFromParent();
    parent_ = parent;
    if (parent)
        parent->children_.push_back(this);
    else
        engine_->roots_.push_back(this);
    (parent ? parent : this)->ShapeChanged();
    if (keepWorld) {
        SetPosition(pos);
        SetRotation(rot);
        const Vec3 ps = parent ? parent->LossyScale() : Vec3{1.f, 1.f, 1.f};
        localScale = {SafeDiv(scale.x, ps.x), SafeDiv(scale.y, ps.y), SafeDiv(scale.z, ps.z)};
    }
    // Inactive before and after (a pooled object moved while put away): outside any activity change
    // or teardown every component below already matches, and an inactive object runs no routine, so
    // the walk would change nothing. Within one, the walk may still have something to catch up on.
    if (!wasActive && !destroyed_ && !engine_->Syncing() &&
        !(activeSelf_ && (!parent || parent->activeInHierarchy_)))
        return;
    SyncActivity();
}

void GameObject::SetAsLastSibling() {
    std::vector<GameObject*>& list = parent_ ? parent_->children_ : engine_->roots_;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    list.push_back(this);
    (parent_ ? parent_ : this)->ShapeChanged();
}

void GameObject::ShapeChanged() {
    const uint64_t stamp = ++engine_->lastShapeStamp_;
    for (GameObject* o = this; o; o = o->parent_)
        o->shapeStamp_ = stamp;
}

void GameObject::PointerTargetsChanged() {
    Root()->pointerStamp_ = ++engine_->lastShapeStamp_;
}

GameObject* GameObject::Root() {
    GameObject* o = this;
    while (o->parent_)
        o = o->parent_;
    return o;
}

bool GameObject::IsDescendantOf(const GameObject* ancestor) const {
    for (const GameObject* o = parent_; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

GameObject* GameObject::Find(const std::string& path) const {
    const GameObject* at = this;
    size_t start = 0;
    while (at && start <= path.size()) {
        const size_t end = path.find('/', start);
        const std::string part =
            path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const GameObject* next = nullptr;
        for (const GameObject* ch : at->children_)
            if (ch->name == part && !ch->destroyed_) {
                next = ch;
                break;
            }
        at = next;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return const_cast<GameObject*>(at == this ? nullptr : at);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->object_ = this;
    components_.push_back(std::move(c));
    ShapeChanged();
    engine_->Register(raw);
    raw->OnCreate();
    raw->Sync();
}

}  // namespace mw

namespace mw {

void GameObject::WakeResting() {
    for (GameObject* g = this; g; g = g->parent_)
        for (const auto& c : g->components_)
            if (c->Resting()) c->WakeUp();
}

}  // namespace mw
