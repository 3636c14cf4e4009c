// Base of every component: the hooks the engine calls and their order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Routine.h"

namespace mw {

class BoxCollider;
class Camera;
class Canvas;
class Engine;
class GameObject;
class Graphic;
class UIRect;
struct PointerEvent;

// Lifecycle, for one component (all hooks optional):
//  1. OnCreate()        at once inside AddComponent, whether or not the object is active.
//  2. OnEnable()        right after OnCreate when the object is active in the hierarchy and the component
//                       enabled; later each time it becomes so (SetActive, SetEnabled, SetParent, Spawn).
//  3. Start()           once, at the next fixed step or frame step, before its first FixedUpdate/Update.
//  4. FixedUpdate(dt)   each fixed step; Update(dt) each frame, in the order components were added.
//  5. OnDisable()       each time it stops being active and enabled (also at Destroy and Despawn).
//  6. OnDestroy()       at the end of the step in which the object was destroyed (children before parents).
// Pool: Spawn calls OnEnable then OnSpawned; Despawn calls OnDespawned then OnDisable.
// Activation runs parents before children, both when enabling and when disabling.
// Pointer hooks are called during the frame step, before Start and Update (see Input.h for the routing).
class Component {
  public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject* gameObject() const { return object_; }
    Engine& engine() const;

    void SetEnabled(bool enabled);
    bool Enabled() const { return enabled_; }
    bool IsActiveAndEnabled() const;

    // The routine belongs to this component's object (stopped when it is deactivated, destroyed, despawned).
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Pointer events bubble from the object under the pointer to the nearest object (itself or an ancestor)
    // with a component that returns true here; when none does they go to the object under the pointer.
    virtual bool HandlesPointer() const { return false; }
    // Drags go to the nearest object, from the one pressed upwards, with a component that returns
    // true here; the wheel to the nearest such object from the one under the pointer.
    virtual bool HandlesDrag() const { return false; }
    virtual bool HandlesScroll() const { return false; }

    // This component as a drawn one, or nullptr: the pointer's raycast asks it of every component on a
    // canvas each frame, where a dynamic_cast (a string compare per level of the hierarchy) cost more
    // than the rest of the walk.
    virtual Graphic* AsGraphic() { return nullptr; }
    // The same for the kinds that layout and picking look up per object many times a frame.
    virtual UIRect* AsUIRect() { return nullptr; }
    virtual Canvas* AsCanvas() { return nullptr; }
    virtual BoxCollider* AsBoxCollider() { return nullptr; }
    // The engine asks it of every component made and freed.
    virtual Camera* AsCamera() { return nullptr; }

    // A resting component (see Rest) comes back into the frame pass; nothing when it is not resting.
    // Whatever writes something a resting component's Update reads calls this.
    void WakeUp();
    bool Resting() const { return resting_; }

  protected:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base versions tell the engine that this component has no such hook, so the step skips it
    // from then on (most components are pictures that never update). An override must not call them.
    virtual void Update(float /*dt*/) { wantsUpdate_ = false; }
    virtual void FixedUpdate(float /*dt*/) { wantsFixedUpdate_ = false; }
    // An Update or FixedUpdate with nothing to do for a while steps out of its pass, and back in later
    // at its own place in the order (a component turned back on during a pass is reached in it if it
    // comes later). Many idle components cost a pass more than their hooks do.
    void SetUpdating(bool on);
    void SetFixedUpdating(bool on);
    // Out of the frame pass, from its own Update, while that Update would change nothing until
    // something it reads is written, each such write calling WakeUp(). Disabling the component
    // wakes it too. OnWakeUp() is told before it runs again; debug builds ask CheckResting() of
    // every resting component before each frame pass.
    void Rest();
    virtual void OnWakeUp() {}
    // Aborts, naming the component and what changed, when the Update it skips would change something.
    virtual void CheckResting() const {}
    // Just before a frame is drawn, never in a run that draws nothing: the place to copy the rules'
    // state into the pictures that show it, when nothing else reads those pictures.
    virtual void BeforeDraw() { wantsBeforeDraw_ = false; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // The base versions tell the pool that this component has no such hook, so a spawn or despawn
    // passes it by from then on (most of a pooled object's components are its pictures).
    virtual void OnSpawned() { wantsSpawned_ = false; }
    virtual void OnDespawned() { wantsDespawned_ = false; }
    virtual void OnPointerDown(const PointerEvent& /*e*/) {}
    virtual void OnPointerUp(const PointerEvent& /*e*/) {}
    virtual void OnPointerEnter(const PointerEvent& /*e*/) {}
    virtual void OnPointerExit(const PointerEvent& /*e*/) {}
    virtual void OnPointerClick(const PointerEvent& /*e*/) {}
    // While a pressed pointer moves: sent to the object that took the press.
    virtual void OnPointerDrag(const PointerEvent& /*e*/) {}
    // A press that moved Input::kDragThreshold from where it began starts a drag: OnBeginDrag, then
    // OnDrag for that move and every later one, OnEndDrag at the release. A drag taken by another
    // object than the pressed one ends the press (OnPointerUp at once, no click).
    virtual void OnBeginDrag(const PointerEvent& /*e*/) {}
    virtual void OnDrag(const PointerEvent& /*e*/) {}
    virtual void OnEndDrag(const PointerEvent& /*e*/) {}
    // The mouse wheel moved over the object (PointerEvent::scrollDelta).
    virtual void OnScroll(const PointerEvent& /*e*/) {}

  private:
    friend class Engine;
    friend class GameObject;
    friend class Input;
    friend class Pool;

    // Calls OnEnable or OnDisable when the component's active-and-enabled state differs from what it was
    // last told.
    void Sync();
    void SetWant(bool& flag, bool on);
    void EndRest();

    GameObject* object_ = nullptr;
    size_t regIndex_ = 0;  // place in the engine's list of components
    uint64_t serial_ = 0;  // the order it was added in, for the engine's update lists
    std::vector<RoutineHandle> routines_;
    bool enabled_ = true;
    bool started_ = false;
    bool wantsUpdate_ = true;
    bool wantsFixedUpdate_ = true;
    bool wantsBeforeDraw_ = true;
    bool wantsSpawned_ = true;
    bool wantsDespawned_ = true;
    bool destroyed_ = false;
    bool resting_ = false;
    bool enabledCalled_ = false;  // OnEnable delivered and OnDisable not yet: keeps the pair balanced
};

}  // namespace mw
