// An object of the scene tree: transform, activity, layer, tag and components.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "Component.h"
#include "Math.h"
#include "ObjectId.h"

namespace mw {

class Engine;
class Pool;
struct PoolHooks;

// Created and owned by the Engine (Engine::CreateObject); others keep an ObjectId, or a pointer only for as
// long as the object is known to be alive. Transforms are 2D: position in world units, rotation in degrees
// about z, scale; z of positions orders nothing (drawing order is layer, then sortingOrder).
class GameObject {
    // The fields that every pass and every transform reads come first, to share one cache line.
  public:
    Vec3 localPosition;
    float localRotation = 0.f;  // degrees, counter-clockwise about z
    Vec3 localScale{1.f, 1.f, 1.f};

  private:
    GameObject* parent_ = nullptr;
    bool activeSelf_ = true;
    bool destroyed_ = false;
    // Cached: every update of every component asks, so it must not climb the parent chain.
    bool activeInHierarchy_ = true;

  public:
    std::string name;
    std::string layer = "Default";  // drawing layer by name ("Board", "UIGlobal")
    std::string tag;                // free text; picking can filter by it

    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    ObjectId Id() const { return id_; }
    Engine& GetEngine() const { return *engine_; }
    // Increases with every object created; later objects are on top when all else ties.
    uint64_t CreationOrder() const { return creationOrder_; }
    // A stamp of the shape of the tree below this object (itself included), renewed whenever an object
    // of it is made, freed, moved in or out or given a component; a walk of that shape holds until
    // then. Values come from one counter: an object and its ancestors may share one.
    uint64_t ShapeStamp() const { return shapeStamp_; }
    // On a root: renewed, from the same count, whenever an object of its tree is made active or
    // inactive or one of its graphics changes whether it takes the pointer (enabled, raycastTarget):
    // what decides, with the shape, which graphics of a canvas may answer the pointer at all.
    uint64_t PointerStamp() const { return pointerStamp_; }
    // Renews the root's PointerStamp; SetActive, Component::SetEnabled and raycastTarget call it.
    void PointerTargetsChanged();

    // World transform (the parent chain applied to the local one).
    Vec3 Position() const;
    void SetPosition(Vec3 world);  // wakes the object's resting components (Component::Rest)
    float Rotation() const;
    void SetRotation(float worldDegrees);
    Vec3 LossyScale() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    void SetActive(bool active);
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    // Destroy was called; the object is inactive and goes at the end of the step.
    bool IsDestroyed() const { return destroyed_; }

    // keepWorld: the world position, rotation and scale stay where they were (the local ones change).
    void SetParent(GameObject* parent, bool keepWorld = true);
    GameObject* Parent() const { return parent_; }
    // Last among its siblings (roots included), so it draws above them and takes the pointer first.
    void SetAsLastSibling();
    const std::vector<GameObject*>& Children() const { return children_; }
    GameObject* Root();
    // A descendant by path of names, "Panel/Button".
    GameObject* Find(const std::string& path) const;
    bool IsDescendantOf(const GameObject* ancestor) const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component");
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        if constexpr (std::is_same_v<T, Graphic>) {
            for (const auto& c : components_)
                if (Graphic* g = c->AsGraphic()) return g;
        } else if constexpr (std::is_same_v<T, UIRect>) {
            for (const auto& c : components_)
                if (UIRect* r = c->AsUIRect()) return r;
        } else if constexpr (std::is_same_v<T, Canvas>) {
            for (const auto& c : components_)
                if (Canvas* k = c->AsCanvas()) return k;
        } else if constexpr (std::is_same_v<T, BoxCollider>) {
            for (const auto& c : components_)
                if (BoxCollider* b = c->AsBoxCollider()) return b;
        } else {
            for (const auto& c : components_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    // This object first, then its descendants depth first.
    template <class T>
    T* GetComponentInChildren() const {
        if (T* t = GetComponent<T>()) return t;
        for (const GameObject* ch : children_)
            if (T* t = ch->GetComponentInChildren<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    // Resting components here and on every object above come back into the frame pass (a tween
    // begins on this object: what it writes may be what they read).
    void WakeResting();

    // The pool this object came from (nullptr when created directly) and its template name.
    Pool* OwnerPool() const { return pool_; }
    const std::string& PoolTemplate() const { return poolTemplate_; }
    bool KeptAcrossLoads() const { return keep_; }

  private:
    friend class Engine;
    friend class Pool;
    GameObject(Engine& engine, ObjectId id, uint64_t order, std::string objectName);
    void Attach(std::unique_ptr<Component> c);
    void DetachFromParent();
    // Delivers OnEnable/OnDisable down the subtree (parents first) where activity changed, and stops the
    // routines of objects that became inactive.
    void SyncActivity();
    // The tree below this object changed shape: it and every object above it take a new stamp.
    void ShapeChanged();
    // Recomputes the cached activeInHierarchy_ of this object and everything below it.
    void RefreshActiveTree();

    Engine* engine_;
    ObjectId id_;
    uint64_t creationOrder_;
    uint64_t shapeStamp_ = 0;
    uint64_t pointerStamp_ = 0;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool keep_ = false;
    Pool* pool_ = nullptr;
    std::string poolTemplate_;
    bool spawned_ = false;
    std::unique_ptr<PoolHooks> poolHooks_;  // a pooled object's spawn and despawn hooks, found once
};

}  // namespace mw
