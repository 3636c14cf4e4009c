// Named object pools: templates built once, spawned and despawned many times.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Math.h"
#include "ObjectId.h"

namespace mw {

class Component;
class Engine;
class GameObject;

// What one pooled object's spawn or despawn tells, found by a walk of its tree and kept while the
// tree keeps its shape (GameObject::ShapeStamp): the objects in walk order, each with its parent's
// place, and the components whose hook is their own (not the base one), with their object's place.
struct PoolHookList {
    struct Node {
        GameObject* object;
        int parent;  // -1 for the pooled object itself
    };
    struct Call {
        Component* component;
        int node;
    };
    uint64_t stamp = 0;  // 0: not found yet
    bool inUse = false;  // a hook of this very list is running
    std::vector<Node> nodes;
    std::vector<Call> calls;
};
struct PoolHooks {
    PoolHookList spawned, despawned;
};

// Instances live under the pool's root object (kept across scene loads) while despawned. Spawn reuses an
// inactive instance of the template first. Spawn: set parent and position, activate (OnEnable), OnSpawned.
// Despawn: OnDespawned, deactivate (OnDisable, routines stopped), back under the root, and a new ObjectId so
// old handles (tweens, routines, pending delayed despawns) stop resolving.
class Pool {
  public:
    using Builder = std::function<void(GameObject&)>;

    Pool(Engine& engine, std::string name, GameObject* root);

    const std::string& Name() const { return name_; }
    GameObject* Root() const { return root_; }

    void RegisterTemplate(const std::string& templateName, Builder build);
    bool HasTemplate(const std::string& templateName) const;
    // nullptr (and a logged error) for an unknown template. parent nullptr: under the pool's root.
    GameObject* Spawn(const std::string& templateName, Vec3 position, GameObject* parent = nullptr);
    void Despawn(GameObject* obj);
    // At the end of the first step at least `delay` scaled seconds later, if the object is still that life.
    void Despawn(GameObject* obj, float delay);
    bool IsSpawned(const GameObject* obj) const;
    void DespawnAll();
    // Builds instances ahead so play does not build them.
    void Prewarm(const std::string& templateName, int count);
    int SpawnedCount() const;
    // The live instances, in the order they were built (for consistency checks, not for play).
    std::vector<GameObject*> Spawned() const;
    int InstanceCount() const;

    // Called by the engine at the end of each step.
    void ApplyDelayedDespawns(float dt);
    // The engine tells the pool an instance is being destroyed (by a scene load or Destroy).
    void Forget(GameObject* obj);

  private:
    GameObject* Build(const std::string& templateName);
    // OnSpawned or OnDespawned down the object's tree, parents first.
    void Broadcast(GameObject* o, bool spawned);
    // The walk itself: each object's components as they were before its hooks, then its children as
    // they are after them, each walked in turn (a hook may add or move either).
    void Walk(GameObject* o, bool spawned);
    void WalkChildren(GameObject* o, bool spawned);
    // The rest of a walk from the kept list after a hook at `at` changed the tree's shape.
    void WalkOn(const PoolHookList& list, size_t at, bool spawned);
    static void Record(GameObject* o, int parent, bool spawned, PoolHookList& list);
    static bool Wants(const Component* c, bool spawned);
    static void Tell(Component* c, bool spawned);
    struct Delayed {
        ObjectId id;
        float remaining;
        uint64_t frame;  // when it was asked
    };
    Engine& engine_;
    std::string name_;
    GameObject* root_;
    std::map<std::string, Builder> templates_;
    std::map<std::string, std::vector<GameObject*>> idle_;
    std::vector<GameObject*> all_;
    std::vector<Delayed> delayed_;
    std::vector<GameObject*> walkKids_;  // the walks' copies of children, one stack for all
};

// The pools by name; their common root "Pools" is kept across scene loads.
class Pools {
  public:
    explicit Pools(Engine& engine) : engine_(engine) {}
    // Made on first use.
    Pool& Get(const std::string& name);
    bool Has(const std::string& name) const { return pools_.count(name) != 0; }
    GameObject* Root();
    void DespawnAll();
    void ApplyDelayedDespawns(float dt);
    void Forget(GameObject* obj);

  private:
    Engine& engine_;
    ObjectId root_;
    std::map<std::string, std::unique_ptr<Pool>> pools_;
};

}  // namespace mw
