// Camera conversions and picking by box colliders.
#include <gtest/gtest.h>

#include "EngineTestKit.h"
#include "platform/Collider.h"
#include "platform/Graphic.h"

namespace mw {
namespace {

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
    const Vec3 bottomLeft = cam->ScreenToWorld({0, 0, 0});
    EXPECT_NEAR(bottomLeft.x, 42.f, 1e-4f);
    EXPECT_NEAR(bottomLeft.y, 14.f, 1e-4f);
    const Vec3 center = cam->WorldToScreen({50, 20, 0});
    EXPECT_NEAR(center.x, 512.f, 1e-3f);
    EXPECT_NEAR(center.y, 384.f, 1e-3f);
    const Vec3 v = cam->WorldToViewport({58, 26, 0});
    EXPECT_NEAR(v.x, 1.f, 1e-5f);
    EXPECT_NEAR(v.y, 1.f, 1e-5f);
    for (Vec3 w : {Vec3{43.5f, 15.25f, 0}, Vec3{57.f, 25.f, 0}, Vec3{50.f, 20.f, 0}}) {
        const Vec3 back = cam->ScreenToWorld(cam->WorldToScreen(w));
        EXPECT_NEAR(back.x, w.x, 1e-4f);
        EXPECT_NEAR(back.y, w.y, 1e-4f);
        const Vec3 viaViewport = cam->ViewportToWorld(cam->ScreenToViewport(cam->WorldToScreen(w)));
        EXPECT_NEAR(viaViewport.x, w.x, 1e-4f);
    }
}

TEST_F(CameraTest, PickOrdersByLayerThenSortingThenNewestAndFiltersTags) {
    auto box = [&](const char* name, const char* layer, int order, const char* tag) {
        GameObject* o = engine.CreateObject(name);
        o->localPosition = {50, 20, 0};
        o->layer = layer;
        o->tag = tag;
        o->AddComponent<BoxCollider>(Vec2{2, 2});
        o->AddComponent<Graphic>()->sortingOrder = order;
        return o;
    };
    GameObject* ui = box("Ui", "UIGlobal", 0, "");
    GameObject* high = box("High", "Board", 9, "");
    GameObject* tabOld = box("TabOld", "Board", 1, "Tab");
    GameObject* tabNew = box("TabNew", "Board", 1, "Tab");
    const Vec2 center{512, 384};
    EXPECT_EQ(engine.Pick(*cam, center), ui);
    ui->SetActive(false);
    EXPECT_EQ(engine.Pick(*cam, center), high);
    EXPECT_EQ(engine.Pick(*cam, center, "Tab"), tabNew);
    engine.Destroy(tabNew);
    EXPECT_EQ(engine.Pick(*cam, center, "Tab"), tabOld);
    EXPECT_EQ(engine.Pick(*cam, {0, 0}), nullptr);
    cam->layers = {"UI"};
    EXPECT_EQ(engine.Pick(*cam, center), nullptr);
}

TEST_F(CameraTest, ColliderFollowsRotationAndScale) {
    GameObject* o = engine.CreateObject("Bar");
    o->localPosition = {50, 20, 0};
    o->localRotation = 90.f;
    o->localScale = {2, 1, 1};
    auto* box = o->AddComponent<BoxCollider>(Vec2{2, 0.5f});  // 4 x 0.5 world, turned upright
    EXPECT_TRUE(box->ContainsWorld({50.f, 21.9f}));
    EXPECT_FALSE(box->ContainsWorld({51.f, 20.f}));
}

}  // namespace
}  // namespace mw
