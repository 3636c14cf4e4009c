// Camera conversions and picking by box colliders.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EngineTestKit.h"
#include "platform/Collider.h"
#include "platform/Graphic.h"

namespace mw {
namespace {

using testkit::Frames;

// The tests set no screen size, so screen points are pixels of a 1024 x 768 canvas with y up. At
// 12 units high one world unit is 64 pixels, and the camera's (50, 20) lands on (512, 384).
class CameraTest : public ::testing::Test {
  protected:
    CameraTest() {
        GameObject* o = engine.CreateObject("Camera");
        o->localPosition = {50, 20, -10};
        cam = o->AddComponent<Camera>();
        cam->orthographicSize = 6.f;  // 12 units high, 16 wide
    }
    Engine engine;
    Camera* cam = nullptr;
};

TEST_F(CameraTest, ConversionsMapTheCornersAndRoundTrip) {
    // The view reaches 8 units sideways and 6 up and down from the camera, so its bottom left is
    // (50 - 8, 20 - 6) = (42, 14).
    const Vec3 bottomLeft = cam->ScreenToWorld({0, 0, 0});
    EXPECT_NEAR(bottomLeft.x, 42.f, 1e-4f);
    EXPECT_NEAR(bottomLeft.y, 14.f, 1e-4f);
    const Vec3 center = cam->WorldToScreen({50, 20, 0});
    EXPECT_NEAR(center.x, 512.f, 1e-3f);
    EXPECT_NEAR(center.y, 384.f, 1e-3f);
    const Vec3 v = cam->WorldToViewport({58, 26, 0});
    EXPECT_NEAR(v.x, 1.f, 1e-5f);
    EXPECT_NEAR(v.y, 1.f, 1e-5f);
    // The first point, for one, goes to screen ((43.5 - 42) x 64, (15.25 - 14) x 64) = (96, 80)
    // and must come back from there.
    for (Vec3 w : {Vec3{43.5f, 15.25f, 0}, Vec3{57.f, 25.f, 0}, Vec3{50.f, 20.f, 0}}) {
        const Vec3 back = cam->ScreenToWorld(cam->WorldToScreen(w));
        EXPECT_NEAR(back.x, w.x, 1e-4f);
        EXPECT_NEAR(back.y, w.y, 1e-4f);
        const Vec3 viaViewport = cam->ViewportToWorld(cam->ScreenToViewport(cam->WorldToScreen(w)));
        EXPECT_NEAR(viaViewport.x, w.x, 1e-4f);
    }
}

TEST_F(CameraTest, PickOrdersByLayerThenSortingThenNewestAndFiltersTags) {
    // All boxes share one spot and size, so only layer, sorting order, age and tag can decide
    // between them.
    auto box = [&](const char* name, const char* layer, int order, const char* tag) {
        GameObject* o = engine.CreateObject(name);
        o->localPosition = {50, 20, 0};
        o->layer = layer;
        o->tag = tag;
        o->AddComponent<BoxCollider>(Vec2{2, 2});
        o->AddComponent<Graphic>()->sortingOrder = order;
        return o;
    };
    // It has the lowest sorting order of the four and is the oldest, so it can win only if the
    // layer is compared first.
    GameObject* ui = box("Ui", "UIGlobal", 0, "");
    GameObject* high = box("High", "Board", 9, "");
    GameObject* tabOld = box("TabOld", "Board", 1, "Tab");
    GameObject* tabNew = box("TabNew", "Board", 1, "Tab");
    const Vec2 center{512, 384};
    EXPECT_EQ(engine.Pick(*cam, center), ui);
    ui->SetActive(false);
    EXPECT_EQ(engine.Pick(*cam, center), high);
    // High still sorts above both tabs but lacks the tag, so it is passed over. The tabs tie on
    // layer and order, which leaves the later one on top.
    EXPECT_EQ(engine.Pick(*cam, center, "Tab"), tabNew);
    // No frame runs before the next pick: a destroyed object has to be out of it at once.
    engine.Destroy(tabNew);
    EXPECT_EQ(engine.Pick(*cam, center, "Tab"), tabOld);
    // Screen (0, 0) is world (42, 14), well outside the boxes, which span 49 to 51 by 19 to 21.
    EXPECT_EQ(engine.Pick(*cam, {0, 0}), nullptr);
    // The boxes still active are on Board, so a camera limited to another layer finds none of
    // them.
    cam->layers = {"UI"};
    EXPECT_EQ(engine.Pick(*cam, center), nullptr);
}

// The pick walks only the colliders that are active and enabled: each way of leaving that state and
// coming back must take a collider out of the pick and put it back, in its place among the others.
TEST_F(CameraTest, PickFollowsCollidersLeavingAndReturning) {
    struct Row {
        const char* name;
        // Both steps get the object and its collider, so one signature serves every row; on has to
        // undo what off did.
        std::function<void(GameObject*top, BoxCollider*box)> off, on;
    };
    Pool& pool = engine.Pools().Get("Picked");
    pool.RegisterTemplate("Box", [](GameObject& o) { o.AddComponent<BoxCollider>(Vec2{2, 2}); });
    const std::vector<Row> rows = {
        {"the collider disabled", [](GameObject*, BoxCollider* b) { b->SetEnabled(false); },
         [](GameObject*, BoxCollider* b) { b->SetEnabled(true); }},
        {"the object deactivated", [](GameObject* o, BoxCollider*) { o->SetActive(false); },
         [](GameObject* o, BoxCollider*) { o->SetActive(true); }},
        {"the parent deactivated", [](GameObject* o, BoxCollider*) { o->Parent()->SetActive(false); },
         [](GameObject* o, BoxCollider*) { o->Parent()->SetActive(true); }},
        {"moved under an inactive parent and back",
         [this](GameObject* o, BoxCollider*) {
             // Away and Holder both keep the default transform, so the move changes only whether
             // Top is active, not where it is. Holder is found again by name, which works because
             // each pass destroys its own holder at the end.
             GameObject* away = engine.CreateObject("Away");
             away->SetActive(false);
             o->SetParent(away);
         },
         [this](GameObject* o, BoxCollider*) { o->SetParent(engine.Find("Holder")); }},
    };
    const Vec2 center{512, 384};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GameObject* holder = engine.CreateObject("Holder");
        GameObject* under = engine.CreateObject("Under", holder);
        under->localPosition = {50, 20, 0};
        under->AddComponent<BoxCollider>(Vec2{2, 2});
        // Made later, so it is on top where the two overlap; a third one elsewhere stays listed.
        GameObject* top = engine.CreateObject("Top", holder);
        top->localPosition = {50, 20, 0};
        auto* box = top->AddComponent<BoxCollider>(Vec2{2, 2});
        GameObject* aside = engine.CreateObject("Aside", holder);
        aside->localPosition = {45, 15, 0};
        aside->AddComponent<BoxCollider>(Vec2{2, 2});
        // World (45, 15) is screen ((45 - 42) x 64, (15 - 14) x 64) = (192, 64), far from the two
        // boxes at the centre.
        const Vec2 asidePoint = cam->WorldToScreen({45, 15, 0}).XY();
        // Switching off Holder takes all three colliders with it, so nothing is left to hit. In
        // the other rows only Top goes, and Under shows through.
        const bool parentRow = std::string(row.name) == "the parent deactivated";
        ASSERT_EQ(engine.Pick(*cam, center), top);
        row.off(top, box);
        EXPECT_EQ(engine.Pick(*cam, center), parentRow ? nullptr : under);
        EXPECT_EQ(engine.Pick(*cam, asidePoint), parentRow ? nullptr : aside);
        row.on(top, box);
        // Top has to win over Under again, not just be found again.
        EXPECT_EQ(engine.Pick(*cam, center), top);
        EXPECT_EQ(engine.Pick(*cam, asidePoint), aside);
        // The holder takes its children along. The next row needs the centre empty, or its first
        // pick could hit leftovers.
        engine.Destroy(holder);
        Frames(engine, 1);
        EXPECT_EQ(engine.Pick(*cam, center), nullptr);
    }
    // Made on an inactive object, a collider joins the pick when the object first becomes active.
    GameObject* late = engine.CreateObject("Late");
    late->localPosition = {50, 20, 0};
    // The object goes inactive before the collider is added, so the collider has never been active
    // when the first pick runs.
    late->SetActive(false);
    late->AddComponent<BoxCollider>(Vec2{2, 2});
    EXPECT_EQ(engine.Pick(*cam, center), nullptr);
    late->SetActive(true);
    EXPECT_EQ(engine.Pick(*cam, center), late);
    // Late stands where the pooled box will, so it has to go, or the empty pick after the despawn
    // would find it.
    engine.Destroy(late);
    // A pooled object leaves the pick when it goes home and comes back with its next life.
    GameObject* spawned = pool.Spawn("Box", {50, 20, 0});
    EXPECT_EQ(engine.Pick(*cam, center), spawned);
    pool.Despawn(spawned);
    EXPECT_EQ(engine.Pick(*cam, center), nullptr);
    // The pool hands back the same object, so this checks a collider that rejoins, not a newly
    // made one.
    EXPECT_EQ(pool.Spawn("Box", {50, 20, 0}), spawned);
    EXPECT_EQ(engine.Pick(*cam, center), spawned);
}

// Each collider of an object leaves and joins the pick on its own.
TEST_F(CameraTest, PickTakesEachColliderOfAnObjectOnItsOwn) {
    GameObject* o = engine.CreateObject("Two");
    o->localPosition = {50, 20, 0};
    auto* small = o->AddComponent<BoxCollider>(Vec2{2, 2});
    auto* wide = o->AddComponent<BoxCollider>(Vec2{4, 4});
    const Vec2 edge = cam->WorldToScreen({51.5f, 20, 0}).XY();  // inside the wide box only
    small->SetEnabled(false);
    EXPECT_EQ(engine.Pick(*cam, edge), o);
    wide->SetEnabled(false);
    small->SetEnabled(true);
    // The point is 1.5 units from the middle, beyond the small box's half width of 1. A disabled
    // collider must not answer through an enabled one on the same object.
    EXPECT_EQ(engine.Pick(*cam, edge), nullptr);
    EXPECT_EQ(engine.Pick(*cam, {512, 384}), o);
}

TEST_F(CameraTest, ColliderFollowsRotationAndScale) {
    GameObject* o = engine.CreateObject("Bar");
    o->localPosition = {50, 20, 0};
    o->localRotation = 90.f;
    o->localScale = {2, 1, 1};
    auto* box = o->AddComponent<BoxCollider>(Vec2{2, 0.5f});  // 4 x 0.5 world, turned upright
    // Scale makes the bar 4 long and the turn stands it up: x 49.75 to 50.25, y 18 to 22. Unscaled
    // it would end at 21 and miss this point.
    EXPECT_TRUE(box->ContainsWorld({50.f, 21.9f}));
    // Unturned, the bar would span x 48 to 52 and contain this point.
    EXPECT_FALSE(box->ContainsWorld({51.f, 20.f}));
}

}  // namespace
}  // namespace mw
