// Object tree, component lifecycle order, the step, and structural changes during updates.
#include <gtest/gtest.h>

#include <functional>

#include "EngineTestKit.h"
#include "platform/Log.h"

namespace mw {
namespace {

using testkit::Frames;
using testkit::Recorder;
using Journal = std::vector<std::string>;

// Drives an Engine by hand, one Advance at a time, and compares what its components report with
// the expected order. Recorder components write "name:hook" lines into a shared journal, which
// tests clear to look at one phase alone. Other small components run a given action inside a hook,
// to change the tree while the engine is walking it. The remaining tests cover the clock, world
// transforms and the stamps that mark changes in a subtree.
class LifecycleTest : public ::testing::Test {
  protected:
    Journal journal;  // before the engine: its teardown still reports OnDisable/OnDestroy
    Engine engine;
};

TEST_F(LifecycleTest, HooksRunInTheDocumentedOrder) {
    GameObject* o = engine.CreateObject("A");
    o->AddComponent<Recorder>(&journal, "a");
    EXPECT_EQ(journal, (Journal{"a:OnCreate", "a:OnEnable"}));
    // The fixed step is 0.02 s, so this advance holds exactly one FixedUpdate. It also shows that
    // Start waits for the first step instead of running inside AddComponent.
    engine.Advance(0.02);
    EXPECT_EQ(journal, (Journal{"a:OnCreate", "a:OnEnable", "a:Start", "a:FixedUpdate", "a:Update"}));
    journal.clear();
    o->SetActive(false);
    o->SetActive(true);
    // OnDisable comes at once, but OnDestroy waits for the end of the next step. Start is missing
    // after the second OnEnable because it runs once per component.
    engine.Destroy(o);
    EXPECT_EQ(journal, (Journal{"a:OnDisable", "a:OnEnable", "a:OnDisable"}));
    journal.clear();
    engine.Advance(0.02);
    EXPECT_EQ(journal, (Journal{"a:OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectGetsCreateButNoEnableOrStartUntilActivated) {
    GameObject* parent = engine.CreateObject("P");
    GameObject* child = engine.CreateObject("C", parent);
    // Switched off before the component is added, so the component is born inactive: OnCreate
    // still runs, but OnEnable and Start wait for the activation.
    parent->SetActive(false);
    auto* r = child->AddComponent<Recorder>(&journal, "c");
    Frames(engine, 3);
    EXPECT_EQ(journal, (Journal{"c:OnCreate"}));
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
    parent->SetActive(true);
    engine.Advance(0.02);
    EXPECT_EQ(journal, (Journal{"c:OnCreate", "c:OnEnable", "c:Start", "c:FixedUpdate", "c:Update"}));
    EXPECT_EQ(r->updates, 1);
}

TEST_F(LifecycleTest, DestroyIsInactiveAtOnceAndFreedAtEndOfStepChildrenFirst) {
    GameObject* p = engine.CreateObject("P");
    GameObject* c = engine.CreateObject("C", p);
    p->AddComponent<Recorder>(&journal, "p");
    c->AddComponent<Recorder>(&journal, "c");
    // The ids are taken now because both pointers dangle once the step has freed the objects.
    const ObjectId pid = p->Id(), cid = c->Id();
    journal.clear();
    engine.Destroy(p);
    EXPECT_EQ(engine.Resolve(pid), nullptr);
    EXPECT_EQ(engine.Resolve(cid), nullptr);
    EXPECT_EQ(engine.ObjectCount(), 2u);  // still there until the step ends
    engine.Advance(0.01);
    EXPECT_EQ(engine.ObjectCount(), 0u);
    // The two phases run in opposite orders: disabling goes from parent to child, freeing from
    // child to parent.
    EXPECT_EQ(journal, (Journal{"p:OnDisable", "c:OnDisable", "c:OnDestroy", "p:OnDestroy"}));
    // The slot is reused with a new generation; the old id stays dead.
    GameObject* n = engine.CreateObject("N");
    EXPECT_EQ(engine.Resolve(pid), nullptr);
    EXPECT_EQ(engine.Resolve(n->Id()), n);
}

// A parent whose OnDisable still reads a child's component, as a token hides its key sprite.
class ReadsChildOnDisable : public Component {
  public:
    explicit ReadsChildOnDisable(Journal* j) : j_(j) {}
    Recorder* child = nullptr;

  protected:
    // Goes through the child's component to its object's name, so both must still be alive when
    // the parent is disabled.
    void OnDisable() override { j_->push_back(child->gameObject()->name + " still alive"); }

  private:
    Journal* j_;
};

TEST_F(LifecycleTest, TeardownRunsEveryHookBeforeFreeingChildren) {
    // An engine of its own, so that the test can end it while the fixture's journal is still there
    // to be read.
    auto local = std::make_unique<Engine>();
    GameObject* p = local->CreateObject("P");
    GameObject* c = local->CreateObject("C", p);
    auto* reader = p->AddComponent<ReadsChildOnDisable>(&journal);
    reader->child = c->AddComponent<Recorder>(&journal, "c");
    journal.clear();
    local.reset();  // ASan reports a use-after-free here if the child went first
    EXPECT_EQ(journal, (Journal{"C still alive", "c:OnDisable", "c:OnDestroy"}));
}

// A component that runs an action in its Update.
class Doer : public Component {
  public:
    explicit Doer(std::function<void(Doer&)> f) : f_(std::move(f)) {}
    // Raised before the action runs, so the action sees 1 on its first call.
    int updates = 0;

  protected:
    void Update(float) override {
        ++updates;
        // A Doer made with nullptr holds an empty function, and calling that would throw. Such a
        // Doer only counts its updates.
        if (f_) f_(*this);
    }

  private:
    std::function<void(Doer&)> f_;
};

TEST_F(LifecycleTest, StructuralChangesDuringUpdateAreSafe) {
    std::vector<Doer*> spawned;
    int victimUpdates = 0;
    GameObject* maker = engine.CreateObject("Maker");
    GameObject* victim = engine.CreateObject("Victim");
    // The captured locals die before the fixture's engine does. That works because the action is
    // called from Update alone, and teardown runs no updates.
    maker->AddComponent<Doer>([&](Doer& self) {
        // Acts in the first three updates only. The test advances five times in all, so it ends
        // with 3 spawned objects and 1 + 3 = 4 components on the maker.
        if (self.updates > 3) return;
        // Create objects, add components and destroy a later-updated object, all mid-iteration.
        GameObject* o = engine.CreateObject("New");
        spawned.push_back(o->AddComponent<Doer>(nullptr));
        self.gameObject()->AddComponent<Doer>(nullptr);
        if (self.updates == 2) engine.Destroy(victim);
    });
    victim->AddComponent<Doer>([&](Doer&) { ++victimUpdates; });  // added later, so updated later
    engine.Advance(0.01);
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_EQ(spawned[0]->updates, 0);  // made during the update: updated from the next frame
    engine.Advance(0.01);
    EXPECT_EQ(spawned[0]->updates, 1);
    // The victim was updated in the first frame. In the second, the maker runs before it and
    // destroys it, so its own turn is skipped.
    EXPECT_EQ(victimUpdates, 1);  // inactive at once: no update in the frame it was destroyed
    EXPECT_EQ(engine.Find("Victim"), nullptr);
    Frames(engine, 3);
    EXPECT_EQ(spawned.size(), 3u);
    EXPECT_EQ(maker->Components().size(), 4u);
    EXPECT_EQ(victimUpdates, 1);
}

// The order is that of the AddComponent calls across all objects. Grouping by object would give
// "b1b2a", and going by names would put a first.
TEST_F(LifecycleTest, UpdatesRunInTheOrderComponentsWereAdded) {
    std::string order;
    GameObject* b = engine.CreateObject("B");
    GameObject* a = engine.CreateObject("A");
    b->AddComponent<Doer>([&](Doer&) { order += "b1"; });
    a->AddComponent<Doer>([&](Doer&) { order += "a"; });
    b->AddComponent<Doer>([&](Doer&) { order += "b2"; });
    engine.Advance(0.01);
    EXPECT_EQ(order, "b1ab2");
}

// Fixed steps come from scaled time in units of 0.02 s, with what is left carried over to the next
// frame. At half speed, 10 advances of 0.02 give 0.1 s, which is 5 steps. A single frame of 5 s
// would hold 250 steps but is held to 10.
struct LifecycleStepCase {
    const char* name;
    double dt;
    int advances;
    float timeScale;
    int expectedFixedSteps;
};
void PrintTo(const LifecycleStepCase& c, std::ostream* os) {
    *os << c.name;
}

class FixedStepCount : public ::testing::TestWithParam<LifecycleStepCase> {};

TEST_P(FixedStepCount, AccumulatesScaledTime) {
    const LifecycleStepCase& c = GetParam();
    // Declared before the engine so that it outlives it: the recorder still writes to the journal
    // during teardown.
    Journal j;
    Engine engine;
    engine.GetClock().timeScale = c.timeScale;
    auto* r = engine.CreateObject("R")->AddComponent<Recorder>(&j, "r");
    for (int i = 0; i < c.advances; ++i)
        engine.Advance(c.dt);
    EXPECT_EQ(r->fixedUpdates, c.expectedFixedSteps);
    // Update runs once per advance whatever the time scale, even when paused.
    EXPECT_EQ(r->updates, c.advances);
}

INSTANTIATE_TEST_SUITE_P(Clock, FixedStepCount,
                         ::testing::Values(LifecycleStepCase{"ExactSteps", 0.02, 50, 1.f, 50},
                                           LifecycleStepCase{"SixtyHertz", 1.0 / 60.0, 60, 1.f, 50},
                                           LifecycleStepCase{"HalfSpeed", 0.02, 10, 0.5f, 5},
                                           LifecycleStepCase{"Paused", 0.02, 10, 0.f, 0},
                                           LifecycleStepCase{"HitchIsCapped", 5.0, 1, 1.f, 10}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(LifecycleTest, ClockTracksScaledAndUnscaledTime) {
    engine.GetClock().timeScale = 0.5f;
    // Four frames of 0.25 s are 1 s unscaled and, at half speed, 0.5 s scaled. deltaTime is the
    // scaled length of the last frame, 0.125.
    Frames(engine, 4, 0.25);
    const Clock& c = engine.GetClock();
    EXPECT_FLOAT_EQ(c.time, 0.5f);
    EXPECT_FLOAT_EQ(c.unscaledTime, 1.f);
    EXPECT_FLOAT_EQ(c.deltaTime, 0.125f);
    EXPECT_EQ(c.frameCount, 4u);
}

TEST_F(LifecycleTest, WorldTransformsComposeAndInvert) {
    GameObject* p = engine.CreateObject("P");
    p->localPosition = {10, 0, 0};
    p->localRotation = 90.f;
    p->localScale = {2, 2, 1};
    GameObject* c = engine.CreateObject("C", p);
    c->localPosition = {1, 0, 0};
    // Scale comes first, then rotation, then the parent's position: (1, 0) becomes (2, 0), turned
    // by 90 degrees (0, 2), moved (10, 2).
    const Vec3 w = c->Position();
    EXPECT_NEAR(w.x, 10.f, 1e-4f);
    EXPECT_NEAR(w.y, 2.f, 1e-4f);
    EXPECT_NEAR(c->Rotation(), 90.f, 1e-4f);
    // A world position has to be turned back into a local one under the scaled and rotated parent.
    // Here the offset (3, 5) becomes the local place (2.5, -1.5).
    c->SetPosition({13, 5, 0});
    EXPECT_NEAR(c->Position().x, 13.f, 1e-4f);
    EXPECT_NEAR(c->Position().y, 5.f, 1e-4f);
    // Reparenting keeps the world place by default.
    c->SetParent(nullptr);
    // With no parent left, local values are world values, so the parent's scale of 2 moves into
    // the child's own.
    EXPECT_NEAR(c->localPosition.x, 13.f, 1e-4f);
    EXPECT_NEAR(c->localScale.x, 2.f, 1e-4f);
    EXPECT_EQ(engine.Roots().size(), 2u);
}

TEST_F(LifecycleTest, ReparentingUnderInactiveParentDisablesAndCyclesAreRefused) {
    GameObject* off = engine.CreateObject("Off");
    off->SetActive(false);
    GameObject* o = engine.CreateObject("O");
    o->AddComponent<Recorder>(&journal, "o");
    journal.clear();
    o->SetParent(off);
    // The object's own flag is still on. It is disabled because its new parent is inactive.
    EXPECT_EQ(journal, (Journal{"o:OnDisable"}));
    LogCapture log;
    // off is already the parent of o, so this would close a loop. The call logs one error and
    // leaves the tree as it was.
    off->SetParent(o);
    EXPECT_EQ(off->Parent(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(off->Find("O"), o);
}

TEST_F(LifecycleTest, DisabledComponentSkipsUpdatesButItsObjectStaysActive) {
    GameObject* o = engine.CreateObject("O");
    auto* r = o->AddComponent<Recorder>(&journal, "o");
    engine.Advance(0.02);
    r->SetEnabled(false);
    engine.Advance(0.02);
    // Still 1 after the second advance: a disabled component misses its update, although its
    // object is active.
    EXPECT_EQ(r->updates, 1);
    EXPECT_TRUE(o->ActiveInHierarchy());
    r->SetEnabled(true);
    engine.Advance(0.02);
    EXPECT_EQ(r->updates, 2);
    // Enabling the component again does not bring a second Start.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "o:Start"), 1);
}

// Runs an action in its OnDisable, once.
class DisableAction : public Component {
  public:
    std::function<void()> once;

  protected:
    void OnDisable() override {
        // The action is moved into a local before it runs, so it cannot run twice even if it
        // causes another OnDisable. A moved-from std::function has an unspecified value, hence the
        // explicit nullptr below.
        if (auto fn = std::move(once)) {
            once = nullptr;
            fn();
        }
    }
};

TEST_F(LifecycleTest, ChildMovedUnderAnInactiveParentByAHookOfItsParentsDeactivationIsDisabled) {
    // The child's flag is already off when its parent's hook moves it, and its new parent is inactive:
    // only the move can still tell its component.
    GameObject* p = engine.CreateObject("P");
    GameObject* x = engine.CreateObject("X", p);
    GameObject* off = engine.CreateObject("Off");
    off->SetActive(false);
    // The hook runs in the middle of P's deactivation and takes X out of P's children before the
    // walk has reached it.
    p->AddComponent<DisableAction>()->once = [&] { x->SetParent(off); };
    auto* r = x->AddComponent<Recorder>(&journal, "x");
    journal.clear();
    p->SetActive(false);
    // Exactly one OnDisable: neither lost because X left the subtree, nor sent twice by the move
    // and the walk.
    EXPECT_EQ(journal, (Journal{"x:OnDisable"}));
    EXPECT_FALSE(r->IsActiveAndEnabled());
    journal.clear();
    x->SetParent(p);  // inactive before and after: nothing to tell
    // Off keeps its own flag off below P, so activating P later wakes X but not Off.
    off->SetParent(p);
    EXPECT_TRUE(journal.empty());
    p->SetActive(true);
    EXPECT_EQ(journal, (Journal{"x:OnEnable"}));
}

struct ShapeStampCase {
    const char* name;
    std::function<void(Engine&, GameObject* mid, GameObject* leaf)> change;
    // True when something is added inside the leaf. Moving the leaf, or changing its siblings,
    // leaves its own subtree as it was.
    bool leafChanges;  // besides the root and the middle object, which always do
};
void PrintTo(const ShapeStampCase& c, std::ostream* os) {
    *os << c.name;
}

class ShapeStamps : public ::testing::TestWithParam<ShapeStampCase> {};

TEST_P(ShapeStamps, RenewedOnTheObjectsAboveAChange) {
    // Root > Mid > (Leaf, Spare), Root > Side; a change at or below Mid.
    Engine engine;
    GameObject* root = engine.CreateObject("Root");
    GameObject* mid = engine.CreateObject("Mid", root);
    GameObject* leaf = engine.CreateObject("Leaf", mid);
    // Gives the leaf a sibling, which one case frees and another needs in order to have something
    // to move past.
    engine.CreateObject("Spare", mid);
    GameObject* side = engine.CreateObject("Side", root);
    // A second root outside the tree, used as the target or the source of a move.
    engine.CreateObject("Other");
    // Read before the change, because only equality with these values counts. The test asks
    // nothing about how the numbers grow.
    const uint64_t r = root->ShapeStamp(), m = mid->ShapeStamp(), l = leaf->ShapeStamp(),
                   s = side->ShapeStamp();
    GetParam().change(engine, mid, leaf);
    EXPECT_NE(root->ShapeStamp(), r);
    EXPECT_NE(mid->ShapeStamp(), m);
    EXPECT_EQ(leaf->ShapeStamp() != l, GetParam().leafChanges);
    // Renewal climbs from the change to the root and does not spread to other branches.
    EXPECT_EQ(side->ShapeStamp(), s);
}

INSTANTIATE_TEST_SUITE_P(
    Tree, ShapeStamps,
    ::testing::Values(
        ShapeStampCase{"ObjectMadeBelow",
                       [](Engine& e, GameObject*, GameObject* leaf) { e.CreateObject("N", leaf); }, true},
        ShapeStampCase{"ComponentGivenBelow",
                       [](Engine&, GameObject*, GameObject* leaf) { leaf->AddComponent<Component>(); }, true},
        ShapeStampCase{"ObjectMovedOut",
                       [](Engine& e, GameObject*, GameObject* leaf) { leaf->SetParent(e.Find("Other")); },
                       false},
        ShapeStampCase{"ObjectMovedIn",
                       [](Engine& e, GameObject*, GameObject* leaf) { e.Find("Other")->SetParent(leaf); },
                       true},
        ShapeStampCase{"ObjectFreed",
                       [](Engine& e, GameObject* mid, GameObject*) {
                           e.Destroy(mid->Find("Spare"));
                           // Destroy alone only marks the object. The step's end takes it out of
                           // the tree.
                           e.Advance(0.01);
                       },
                       false},
        ShapeStampCase{"ChildrenReordered",
                       [](Engine&, GameObject*, GameObject* leaf) { leaf->SetAsLastSibling(); }, false}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(LifecycleTest, AnObjectMovedKeepsItsOwnShapeStamp) {
    GameObject* a = engine.CreateObject("A");
    GameObject* b = engine.CreateObject("B");
    GameObject* moved = engine.CreateObject("Moved", a);
    engine.CreateObject("Inside", moved);
    const uint64_t own = moved->ShapeStamp(), fromA = a->ShapeStamp(), fromB = b->ShapeStamp();
    // A move changes what the old and the new parent contain, so both are renewed. The moved
    // object still holds the same things, so its stamp stays valid.
    moved->SetParent(b);
    EXPECT_EQ(moved->ShapeStamp(), own);
    EXPECT_NE(a->ShapeStamp(), fromA);
    EXPECT_NE(b->ShapeStamp(), fromB);
}

}  // namespace
}  // namespace mw
