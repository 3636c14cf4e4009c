// The engine: owns objects, clock, tweens, routines, pools, scenes, input, cameras and the random source.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Camera.h"
#include "Clock.h"
#include "FrameSum.h"
#include "GameObject.h"
#include "Input.h"
#include "Math.h"
#include "ObjectId.h"
#include "Pool.h"
#include "Random.h"
#include "Routine.h"
#include "Scenes.h"
#include "Tween.h"
#include "ui/Letterbox.h"

namespace mw {

class BoxCollider;
class Component;

// One Advance(dt) is one frame:
//  1. dt × timeScale joins the fixed-step accumulator; while it holds fixedDeltaTime (at most
//     maxFixedStepsPerAdvance times, the rest is dropped so a long hitch cannot spiral): Start where due,
//     FixedUpdate on every active component.
//  2. the frame: input snapshot, pointer routing, Start where due, Update, tweens, routines;
//  3. end of step: queued destroys, delayed despawns, scene changes.
// Objects and components made during a step are updated from the next pass; destroys wait for the end.
// Drawing a frame starts with PrepareDraw, which is not part of a step: a run that draws nothing
// (a test, the bot) never pays for it.
class Engine {
  public:
    explicit Engine(uint64_t seed = 0);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine made last; nullptr once it is destroyed.
    static Engine* Current();

    void Advance(double dt);
    int maxFixedStepsPerAdvance = 10;
    // BeforeDraw on every started, active component that has it, in registration order; the
    // renderer calls it before drawing a frame.
    void PrepareDraw();

    // A root object when parent is nullptr; active.
    GameObject* CreateObject(const std::string& name, GameObject* parent = nullptr);
    // Inactive at once (OnDisable), children too; OnDestroy and freeing at the end of the step.
    void Destroy(GameObject* obj);
    void Destroy(ObjectId id);
    // nullptr once that life ended (destroyed, despawned) or when Destroy was called on it.
    GameObject* Resolve(ObjectId id) const;
    // Root objects, in creation order.
    std::vector<GameObject*> Roots() const;
    // The first active object with this name / tag, searched from the roots, depth first.
    GameObject* Find(const std::string& name) const;
    GameObject* FindWithTag(const std::string& tag) const;
    // Every active-and-enabled component of type T, in the order they were added.
    template <class T>
    std::vector<T*> FindComponents() const {
        std::vector<T*> out;
        for (Component* c : components_)
            if (c)
                if (auto* t = dynamic_cast<T*>(c); t && t->IsActiveAndEnabled()) out.push_back(t);
        return out;
    }
    size_t ObjectCount() const { return liveObjects_; }
    // Scene loads leave a root object so marked alone (a warning when obj is not a root).
    void KeepAcrossLoads(GameObject* obj);

    // Every frame's dt, for the sums of components resting out of the frame pass (FrameSum).
    FrameLog& Frames() { return frames_; }
    // The last frame whose Update pass has reached `c`'s place: the current frame once the pass has
    // gone past it (or is at it), else the one before.
    uint64_t FrameReached(const Component& c) const;

    Clock& GetClock() { return clock_; }
    const Clock& GetClock() const { return clock_; }
    TweenManager& Tweens() { return *tweens_; }
    mw::Routines& Routines() { return *routines_; }
    mw::Pools& Pools() { return *pools_; }
    mw::Scenes& Scenes() { return *scenes_; }
    Input& GetInput() { return *input_; }
    RandomSource& Random() { return random_; }

    // The output the frame is drawn to, in pixels (the window's; headless, the screenshot's size), as
    // the platform tells it each frame; 1024 x 768 until told.
    void SetScreenSize(int width, int height);
    Vec2 ScreenSize() const { return screen_; }
    // How the canvas meets that output; a scene's builder opts in, every scene load starts at Letterbox.
    void SetCanvasFit(CanvasFit fit);
    CanvasFit GetCanvasFit() const { return fit_; }
    // The canvas in canvas pixels: the reference 1024 x 768, or grown to the screen's shape (Expand).
    // Screen coordinates, interface layout and the cameras' shape follow it.
    Vec2 CanvasSize() const { return canvas_; }

    // Drawing layers from back to front; a layer not listed counts as the first.
    void SetSortingLayers(std::vector<std::string> layers) { layers_ = std::move(layers); }
    const std::vector<std::string>& SortingLayers() const { return layers_; }
    int SortingLayerIndex(const std::string& layer) const;

    // Enabled cameras, by depth then creation.
    std::vector<Camera*> Cameras() const;
    // The camera tagged "MainCamera", else the first camera; nullptr when none.
    Camera* MainCamera() const;
    // The topmost active object whose BoxCollider holds the screen point seen through `camera`: highest
    // layer, then highest sortingOrder (of its Graphic, 0 without), then the most recently created. An
    // empty tag takes any object; layers the camera does not show are skipped.
    GameObject* Pick(const Camera& camera, Vec2 screenPoint, const std::string& tag = "") const;
    // Through every camera, highest depth first (the raycaster the engine registers with Input).
    GameObject* PickAll(Vec2 screenPoint) const;

  private:
    friend class GameObject;
    friend class Pool;
    friend class Scenes;
    friend class Component;
    friend class BoxCollider;

    // While one lives, an activity change (or a teardown of objects) is under way: its hooks may see
    // components not yet told of it.
    struct SyncScope {
        explicit SyncScope(Engine& e) : engine(e) { ++engine.syncDepth_; }
        ~SyncScope() { --engine.syncDepth_; }
        SyncScope(const SyncScope&) = delete;
        SyncScope& operator=(const SyncScope&) = delete;
        Engine& engine;
    };
    bool Syncing() const { return syncDepth_ != 0; }
    struct Slot {
        std::unique_ptr<GameObject> obj;
        uint32_t gen = 1;
    };
    // A component that is active and enabled, kept in the loops that may call it, by registration
    // order; the loops walk these rather than every component (most are idle pictures).
    struct Listed {
        uint64_t serial;
        Component* c;  // nullptr: a hole
    };
    // A component that leaves a list leaves a hole (its serial kept) until the list is compacted
    // between steps, and one that comes back fills its own hole: tokens resting and waking, pooled
    // objects going home and out again, move no other entry.
    struct ListedSet {
        std::vector<Listed> items;
        size_t holes = 0;
    };
    void CamerasInto(std::vector<Camera*>& cams) const;
    // A collider's OnEnable / OnDisable: in or out of the pick's list.
    void ListCollider(BoxCollider* box, bool live);
    void Register(Component* c);
    // Told when a component's OnEnable is delivered / when it stops being active and enabled.
    void Listen(Component* c);
    void Unlisten(Component* c);
    // Keeps the list of resting components that debug builds check.
    void NoteResting(Component* c, bool on);
    static void Insert(ListedSet& list, Component* c);
    static void Remove(ListedSet& list, const Component* c);
    static void Compact(ListedSet& list);
    // Component::IsActiveAndEnabled, inlined for the loops.
    static bool Live(const Component& c);
    void RunStarts();
    // One walk of `list` calling `call` on the started, live components whose `wants` flag is set;
    // an entry whose flag went down leaves the list.
    template <class Call>
    void Pass(ListedSet& list, bool Component::*wants, Call call);
    void FixedStep(float dt);
    void FrameUpdate(float dt);
    void EndOfStep();
    void FlushDestroys();
    void Free(GameObject* obj);
    void DisableTree(GameObject* obj);
    void DestroyTree(GameObject* obj);
    void ReleaseTree(GameObject* obj);
    // A new life for a pooled object and its plain descendants: their ids' generations move on.
    void Renew(GameObject* obj);
    // Scene change: pooled instances home, every root not kept destroyed and freed.
    void ClearForLoad();

    Clock clock_;
    FrameLog frames_;
    uint64_t passAt_ = UINT64_MAX;     // the serial the frame pass is at; UINT64_MAX once it is over
    std::vector<Component*> resting_;  // debug builds only
    double accumulator_ = 0.0;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    double fixedTime_ = 0.0;
    RandomSource random_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    std::vector<GameObject*> roots_;
    std::vector<Component*> components_;  // in the order added; nullptr where destroyed until compacted
    // Kept apart so picking does not sift every component each frame: the colliders that are active
    // and enabled (OnEnable delivered, OnDisable not yet), by registration order.
    ListedSet colliders_;
    std::vector<Camera*> cameras_;
    mutable std::vector<Camera*> pickCameras_;
    ListedSet toStart_;     // not yet started
    ListedSet fixedOnes_;   // not known to lack a FixedUpdate
    ListedSet updateOnes_;  // not known to lack an Update
    ListedSet drawOnes_;    // not known to lack a BeforeDraw; once a frame has been drawn
    bool drawn_ = false;
    uint64_t nextSerial_ = 1;
    bool componentsDirty_ = false;
    std::vector<GameObject*> pendingDestroy_;
    size_t liveObjects_ = 0;
    uint64_t nextOrder_ = 1;
    uint64_t lastShapeStamp_ = 0;  // the roots' stamps (GameObject::ShapeStamp) are drawn from this
    std::vector<std::string> layers_;
    Vec2 screen_{kCanvasWidth, kCanvasHeight};
    CanvasFit fit_ = CanvasFit::Letterbox;
    Vec2 canvas_{kCanvasWidth, kCanvasHeight};
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<mw::Routines> routines_;
    std::unique_ptr<mw::Pools> pools_;
    std::unique_ptr<mw::Scenes> scenes_;
    std::unique_ptr<Input> input_;
    bool tearingDown_ = false;
    int syncDepth_ = 0;
    std::vector<GameObject*> syncKids_;  // SyncActivity's copies of children, one stack for all
};

}  // namespace mw
