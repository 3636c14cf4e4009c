// The level's cameras and background on canvases of several shapes: the board stays framed, the
// interface camera keeps canvas pixels, the background covers the view.
#include <gtest/gtest.h>

#include <cmath>

#include "board/BackgroundCover.h"
#include "board/BoardCameraFit.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Sprite.h"

namespace mw {
namespace {

constexpr float kSize = 420.f;  // the board camera's half height on the reference canvas
constexpr float kReferenceWidth = 2 * kSize * 4 / 3;  // the world width it shows there

struct CameraShapeCase {
    const char* name;
    int width, height;
};
void PrintTo(const CameraShapeCase& c, std::ostream* os) {
    *os << c.name;
}

class LevelCameraFitTest : public testing::TestWithParam<CameraShapeCase> {
  protected:
    LevelCameraFitTest() {
        engine.SetScreenSize(GetParam().width, GetParam().height);
        engine.SetCanvasFit(CanvasFit::Expand);
        GameObject* ui = engine.CreateObject("InterfaceCamera");
        ui->localPosition = {512, 384, -10};
        interfaceCamera = ui->AddComponent<Camera>();
        interfaceCamera->orthographicSize = 384;
        GameObject* cam = engine.CreateObject("BoardCamera");
        cam->localPosition = {487.5f, 600, -10};
        boardCamera = cam->AddComponent<Camera>();
        boardCamera->orthographicSize = kSize;
        cam->AddComponent<BoardCameraFit>(kSize, ui->Id());
        cam->AddComponent<BackgroundCover>(boardCamera);
        background = engine.CreateObject("bk1", cam);
        picture = background->AddComponent<Sprite>("bk1", -100);
        picture->size = Vec2{1200, 900};
    }
    Engine engine;
    Camera* boardCamera = nullptr;
    Camera* interfaceCamera = nullptr;
    GameObject* background = nullptr;
    Sprite* picture = nullptr;
};

TEST_P(LevelCameraFitTest, TheBoardStaysFramedAndTheBackgroundCoversTheView) {
    engine.Advance(1.0 / 60.0);
    const Rect view = boardCamera->WorldRect();
    // At least the reference's view each way, and exactly it along the canvas's narrower side.
    const float tolerance = 0.05f;
    EXPECT_GE(view.h, 2 * kSize - tolerance);
    EXPECT_GE(view.w, kReferenceWidth - tolerance);
    const bool tall = engine.CanvasSize().x / engine.CanvasSize().y < 4.f / 3.f;
    EXPECT_NEAR(tall ? view.w : view.h, tall ? kReferenceWidth : 2 * kSize, tolerance);
    // The board (x 0..975, y 225..975) is inside the view.
    EXPECT_TRUE(view.Contains({0, 225}) && view.Contains({975, 975}));

    // The interface camera draws one world unit to a canvas pixel.
    const Vec3 a = interfaceCamera->WorldToScreen({100, 100, 0});
    const Vec3 b = interfaceCamera->WorldToScreen({200, 300, 0});
    EXPECT_NEAR(b.x - a.x, 100.f, 0.01f);
    EXPECT_NEAR(b.y - a.y, 200.f, 0.01f);

    // The background covers the view, centred on it, and is never drawn below its own size.
    const Rect bounds = picture->WorldBounds();
    EXPECT_LE(bounds.x, view.x + tolerance);
    EXPECT_LE(bounds.y, view.y + tolerance);
    EXPECT_GE(bounds.x + bounds.w, view.x + view.w - tolerance);
    EXPECT_GE(bounds.y + bounds.h, view.y + view.h - tolerance);
    EXPECT_NEAR(bounds.x + bounds.w / 2, view.x + view.w / 2, tolerance);
    EXPECT_NEAR(bounds.y + bounds.h / 2, view.y + view.h / 2, tolerance);
    EXPECT_GE(background->localScale.x, 1.f);
    EXPECT_EQ(background->localScale.x, background->localScale.y);  // its shape kept
    // Tight along one side: any smaller would leave the view's edge uncovered.
    EXPECT_TRUE(std::fabs(bounds.w - view.w) < tolerance || std::fabs(bounds.h - view.h) < tolerance ||
                background->localScale.x == 1.f);
}

TEST_P(LevelCameraFitTest, ABackgroundLoadedLaterIsCoveredToo) {
    engine.Advance(1.0 / 60.0);
    engine.Destroy(background);
    GameObject* next = engine.CreateObject("bk2", boardCamera->gameObject());
    auto* sprite = next->AddComponent<Sprite>("bk2", -100);
    sprite->size = Vec2{1200, 900};
    engine.Advance(1.0 / 60.0);
    const Rect view = boardCamera->WorldRect();
    const Rect bounds = sprite->WorldBounds();
    EXPECT_GE(bounds.w, view.w - 0.05f);
    EXPECT_GE(bounds.h, view.h - 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, LevelCameraFitTest,
                         testing::Values(CameraShapeCase{"Reference43", 1024, 768},
                                         CameraShapeCase{"Wide169", 1280, 720},
                                         CameraShapeCase{"Widest219", 2520, 1080},
                                         CameraShapeCase{"Tall916", 540, 960},
                                         CameraShapeCase{"Tallest921", 400, 1200}),
                         [](const auto& p) { return std::string(p.param.name); });

// On the reference canvas nothing moves from the builder's figures: the board camera's 420, the
// interface camera's 384 and the background at its own size, as before the canvas could grow.
TEST(LevelCameraFitReference, TheReferenceCanvasKeepsTheBuildersFigures) {
    for (const CanvasFit fit : {CanvasFit::Letterbox, CanvasFit::Expand}) {
        Engine engine;
        engine.SetScreenSize(1024, 768);
        engine.SetCanvasFit(fit);
        GameObject* ui = engine.CreateObject("InterfaceCamera");
        auto* interfaceCamera = ui->AddComponent<Camera>();
        GameObject* cam = engine.CreateObject("BoardCamera");
        auto* boardCamera = cam->AddComponent<Camera>();
        cam->AddComponent<BoardCameraFit>(kSize, ui->Id());
        cam->AddComponent<BackgroundCover>(boardCamera);
        GameObject* bk = engine.CreateObject("bk1", cam);
        bk->AddComponent<Sprite>("bk1")->size = Vec2{1200, 900};
        engine.Advance(1.0 / 60.0);
        EXPECT_EQ(boardCamera->orthographicSize, kSize);
        EXPECT_EQ(interfaceCamera->orthographicSize, 384.f);
        EXPECT_EQ(bk->localScale.x, 1.f);
        EXPECT_EQ(bk->localScale.y, 1.f);
    }
}

// A level's backgrounds come and go under the camera: each one the cover finds is scaled by its own
// size, a child given its picture late included.
TEST(LevelCameraFitReference, ABackgroundThatReplacesAnotherIsCoveredByItsOwnSize) {
    Engine engine;
    engine.SetScreenSize(1024, 768);
    GameObject* cam = engine.CreateObject("BoardCamera");
    auto* boardCamera = cam->AddComponent<Camera>();
    boardCamera->orthographicSize = kSize;
    cam->AddComponent<BackgroundCover>(boardCamera);
    GameObject* first = engine.CreateObject("bk1", cam);
    first->AddComponent<Sprite>("bk1")->size = Vec2{560, 420};  // half the view each way
    engine.Advance(1.0 / 60.0);
    EXPECT_FLOAT_EQ(first->localScale.x, 2.f);

    engine.Destroy(first);
    engine.Advance(1.0 / 60.0);
    GameObject* second = engine.CreateObject("bk2", cam);
    engine.Advance(1.0 / 60.0);
    EXPECT_EQ(second->localScale.x, 1.f) << "no picture yet: left alone";
    second->AddComponent<Sprite>("bk2")->size = Vec2{280, 210};  // a quarter each way
    engine.Advance(1.0 / 60.0);
    EXPECT_FLOAT_EQ(second->localScale.x, 4.f);
}

}  // namespace
}  // namespace mw
