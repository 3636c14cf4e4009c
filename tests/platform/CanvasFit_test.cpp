// The canvas fitted to the window: its size for window shapes in both fits, the mapping both ways, and
// what follows it (interface layout, camera shape, scene loads, the drawn frame, the window's pointer).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>

#include "EngineTestKit.h"
#include "platform/Platform.h"
#include "platform/TempFolder.h"
#include "platform/sdl/HeadlessScreen.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Letterbox.h"
#include "platform/ui/UIRect.h"

namespace mw {
namespace {

const char* FitName(CanvasFit fit) {
    return fit == CanvasFit::Expand ? "Expand" : "Letterbox";
}

struct FitCase {
    const char* name;
    CanvasFit fit;
    int width, height;
    float canvasWidth, canvasHeight;
    float scale, offsetX, offsetY;
};
void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.name;
}

class CanvasFitTest : public testing::TestWithParam<FitCase> {};

TEST_P(CanvasFitTest, SizeScaleAndBarsForTheWindow) {
    const FitCase& c = GetParam();
    const Letterbox box = Letterbox::Fit(c.width, c.height, c.fit);
    EXPECT_NEAR(box.canvasWidth, c.canvasWidth, 0.01f);
    EXPECT_NEAR(box.canvasHeight, c.canvasHeight, 0.01f);
    EXPECT_NEAR(box.scale, c.scale, 1e-5f);
    EXPECT_NEAR(box.offsetX, c.offsetX, 0.01f);
    EXPECT_NEAR(box.offsetY, c.offsetY, 0.01f);

    // The engine comes to the same canvas whichever it is told first.
    Engine sizeFirst, fitFirst;
    sizeFirst.SetScreenSize(c.width, c.height);
    sizeFirst.SetCanvasFit(c.fit);
    fitFirst.SetCanvasFit(c.fit);
    fitFirst.SetScreenSize(c.width, c.height);
    for (const Engine* e : {&sizeFirst, &fitFirst}) {
        EXPECT_NEAR(e->CanvasSize().x, c.canvasWidth, 0.01f);
        EXPECT_NEAR(e->CanvasSize().y, c.canvasHeight, 0.01f);
        EXPECT_EQ(e->GetCanvasFit(), c.fit);
    }
}

TEST_P(CanvasFitTest, ViewportCornersAreCanvasCornersAndPointsRoundTrip) {
    const FitCase& c = GetParam();
    const Letterbox box = Letterbox::Fit(c.width, c.height, c.fit);
    const Rect view = box.Viewport();
    const Vec2 topLeft = box.WindowToCanvas(view.x, view.y);
    const Vec2 bottomRight = box.WindowToCanvas(view.x + view.w, view.y + view.h);
    const float tolerance = c.canvasHeight * 1e-5f;
    EXPECT_NEAR(topLeft.x, 0.f, tolerance);
    EXPECT_NEAR(topLeft.y, c.canvasHeight, tolerance);
    EXPECT_NEAR(bottomRight.x, c.canvasWidth, tolerance);
    EXPECT_NEAR(bottomRight.y, 0.f, tolerance);
    // Canvas points a tenth of the way in from every side, to the window and back.
    for (Vec2 p :
         {Vec2{c.canvasWidth * 0.1f, c.canvasHeight * 0.9f},
          Vec2{c.canvasWidth * 0.9f, c.canvasHeight * 0.1f}, Vec2{c.canvasWidth / 2, c.canvasHeight / 2}}) {
        const Vec2 w = box.CanvasToWindow(p);
        EXPECT_GE(w.x, view.x);
        EXPECT_LE(w.x, view.x + view.w);
        const Vec2 back = box.WindowToCanvas(w.x, w.y);
        EXPECT_NEAR(back.x, p.x, tolerance);
        EXPECT_NEAR(back.y, p.y, tolerance);
    }
}

// 16:9 grows the width to 768 x 16/9; 9:16 the height to 1024 x 16/9; beyond 21:9 (and 9:21) the canvas
// stops growing and bars fill the rest; a window never shrinks the canvas below the reference.
INSTANTIATE_TEST_SUITE_P(
    Windows, CanvasFitTest,
    testing::Values(
        FitCase{"Reference43Letterbox", CanvasFit::Letterbox, 1024, 768, 1024, 768, 1, 0, 0},
        FitCase{"Reference43Expand", CanvasFit::Expand, 1024, 768, 1024, 768, 1, 0, 0},
        FitCase{"Double43Expand", CanvasFit::Expand, 2048, 1536, 1024, 768, 2, 0, 0},
        FitCase{"Small43Expand", CanvasFit::Expand, 512, 384, 1024, 768, 0.5f, 0, 0},
        FitCase{"Wide169Letterbox", CanvasFit::Letterbox, 1280, 720, 1024, 768, 0.9375f, 160, 0},
        FitCase{"Wide169Expand", CanvasFit::Expand, 1280, 720, 1365.333f, 768, 0.9375f, 0, 0},
        FitCase{"Tall916Letterbox", CanvasFit::Letterbox, 540, 960, 1024, 768, 0.52734375f, 0, 277.5f},
        FitCase{"Tall916Expand", CanvasFit::Expand, 540, 960, 1024, 1820.444f, 0.52734375f, 0, 0},
        FitCase{"Exactly219Expand", CanvasFit::Expand, 2100, 900, 1792, 768, 1.171875f, 0, 0},
        FitCase{"Beyond219Expand", CanvasFit::Expand, 3840, 1080, 1792, 768, 1.40625f, 660, 0},
        FitCase{"Beyond921Expand", CanvasFit::Expand, 400, 1200, 1024, 2389.333f, 0.390625f, 0, 133.333f},
        FitCase{"OnePixelLetterbox", CanvasFit::Letterbox, 1, 1, 1024, 768, 1.f / 1024, 0, 0.125f},
        FitCase{"OnePixelExpand", CanvasFit::Expand, 1, 1, 1024, 1024, 1.f / 1024, 0, 0},
        FitCase{"NoPixelsCountAsOne", CanvasFit::Expand, 0, -5, 1024, 1024, 1.f / 1024, 0, 0}),
    [](const auto& p) { return std::string(p.param.name); });

// Interface elements lay out on the engine's canvas, whatever its size.
struct FitEdgeCase {
    const char* name;
    CanvasFit fit;
    int width, height;
    Vec2 anchor;  // the edge point the element is pinned to, its pivot there too
    Vec2 expectedPoint;
};
void PrintTo(const FitEdgeCase& c, std::ostream* os) {
    *os << c.name;
}

class CanvasEdgeTest : public testing::TestWithParam<FitEdgeCase> {};

TEST_P(CanvasEdgeTest, AnchoredAndStretchedElementsReachTheCanvasEdges) {
    const FitEdgeCase& c = GetParam();
    Engine engine;
    engine.SetScreenSize(c.width, c.height);
    engine.SetCanvasFit(c.fit);
    GameObject* canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* pinned = engine.CreateObject("Pinned", canvas);
    auto* rect = pinned->AddComponent<UIRect>(Vec2{}, Vec2{100, 50});
    rect->anchorMin = rect->anchorMax = rect->pivot = c.anchor;
    const Rect r = rect->CanvasRect();
    EXPECT_NEAR(r.x + r.w * c.anchor.x, c.expectedPoint.x, 0.01f) << FitName(c.fit);
    EXPECT_NEAR(r.y + r.h * c.anchor.y, c.expectedPoint.y, 0.01f) << FitName(c.fit);
    EXPECT_NEAR(r.w, 100, 1e-3f);  // pinned elements keep their size

    GameObject* panel = engine.CreateObject("Panel", canvas);
    panel->AddComponent<UIRect>()->Stretch(10);
    // A child pinned inside a stretched parent reaches the same edge, 10 pixels in.
    GameObject* inner = engine.CreateObject("Inner", panel);
    auto* innerRect = inner->AddComponent<UIRect>(Vec2{}, Vec2{20, 20});
    innerRect->anchorMin = innerRect->anchorMax = innerRect->pivot = c.anchor;
    const Rect ir = innerRect->CanvasRect();
    const Vec2 inset{c.anchor.x == 1.f   ? -10.f
                     : c.anchor.x == 0.f ? 10.f
                                         : 0.f,
                     c.anchor.y == 1.f   ? -10.f
                     : c.anchor.y == 0.f ? 10.f
                                         : 0.f};
    EXPECT_NEAR(ir.x + ir.w * c.anchor.x, c.expectedPoint.x + inset.x, 0.01f);
    EXPECT_NEAR(ir.y + ir.h * c.anchor.y, c.expectedPoint.y + inset.y, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, CanvasEdgeTest,
    testing::Values(
        FitEdgeCase{"RightAt169Expand", CanvasFit::Expand, 1280, 720, {1, 0.5f}, {1365.333f, 384}},
        FitEdgeCase{"RightAt169Letterbox", CanvasFit::Letterbox, 1280, 720, {1, 0.5f}, {1024, 384}},
        FitEdgeCase{"TopRightAt916Expand", CanvasFit::Expand, 540, 960, {1, 1}, {1024, 1820.444f}},
        FitEdgeCase{"TopAt916Letterbox", CanvasFit::Letterbox, 540, 960, {0.5f, 1}, {512, 768}},
        FitEdgeCase{"CentreAt169Expand", CanvasFit::Expand, 1280, 720, {0.5f, 0.5f}, {682.667f, 384}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(CanvasFitCamera, VisibleWidthAndScreenFollowTheCanvasShape) {
    Engine engine;
    GameObject* o = engine.CreateObject("Camera");
    o->localPosition = {50, 20, -10};
    auto* cam = o->AddComponent<Camera>();
    cam->orthographicSize = 6.f;
    struct Row {
        CanvasFit fit;
        float visibleWidth;
    };
    // 12 units high: 16 wide on the reference canvas, 12 x 16/9 on a 16:9 one.
    for (const Row row : {Row{CanvasFit::Letterbox, 16.f}, Row{CanvasFit::Expand, 21.333f}}) {
        engine.SetScreenSize(1280, 720);
        engine.SetCanvasFit(row.fit);
        const Rect view = cam->WorldRect();
        EXPECT_NEAR(view.w, row.visibleWidth, 1e-3f) << FitName(row.fit);
        EXPECT_NEAR(view.h, 12.f, 1e-4f);
        // The canvas's right edge is the view's right edge, its centre the camera's.
        const Vec2 canvas = engine.CanvasSize();
        EXPECT_NEAR(cam->ScreenToWorld({canvas.x, canvas.y / 2, 0}).x, 50.f + row.visibleWidth / 2, 1e-3f);
        const Vec3 centre = cam->WorldToScreen({50, 20, 0});
        EXPECT_NEAR(centre.x, canvas.x / 2, 1e-3f);
        EXPECT_NEAR(centre.y, canvas.y / 2, 1e-3f);
    }
}

TEST(CanvasFitScenes, EveryLoadStartsLetterboxedUntilItsBuilderOptsIn) {
    Engine engine;
    engine.SetScreenSize(1280, 720);
    engine.Scenes().Register("wide", [](Engine& e) { e.SetCanvasFit(CanvasFit::Expand); });
    engine.Scenes().Register("plain", [](Engine& e) { e.CreateObject("PlainRoot"); });
    engine.Scenes().Load("wide");
    engine.Advance(1.0 / 60.0);
    EXPECT_EQ(engine.GetCanvasFit(), CanvasFit::Expand);
    EXPECT_GT(engine.CanvasSize().x, kCanvasWidth);
    engine.Scenes().Load("plain");
    engine.Advance(1.0 / 60.0);
    EXPECT_EQ(engine.GetCanvasFit(), CanvasFit::Letterbox);
    EXPECT_EQ(engine.CanvasSize().x, kCanvasWidth);
    EXPECT_EQ(engine.CanvasSize().y, kCanvasHeight);
    // A first scene built at once resets too.
    engine.SetCanvasFit(CanvasFit::Expand);
    engine.Scenes().BuildNow("plain", [](Engine&) {});
    EXPECT_EQ(engine.GetCanvasFit(), CanvasFit::Letterbox);
}

// A 16:9 frame: the world's background and an element pinned to the right edge.
class CanvasFitScreenTest : public testing::Test {
  protected:
    static void SetUpTestSuite() { shared = new HeadlessScreen(MOONWICK_SOURCE_ASSETS, 1280, 720); }
    static void TearDownTestSuite() {
        delete shared;
        shared = nullptr;
    }
    static inline HeadlessScreen* shared = nullptr;
};

bool IsBlack(Color c) {
    return c.r < 0.02f && c.g < 0.02f && c.b < 0.02f;
}

TEST_F(CanvasFitScreenTest, AnExpandedCanvasFillsTheWindowWithoutBars) {
    HeadlessScreen& screen = *shared;
    ASSERT_TRUE(screen.Ok());
    for (const CanvasFit fit : {CanvasFit::Letterbox, CanvasFit::Expand}) {
        Engine engine(1);
        engine.SetScreenSize(1280, 720);
        engine.SetCanvasFit(fit);
        GameObject* cam = engine.CreateObject("Camera");
        auto* camera = cam->AddComponent<Camera>();
        camera->orthographicSize = 384;
        camera->backgroundColor = Color::Hex(0x204060);
        GameObject* canvas = engine.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* edge = engine.CreateObject("Edge", canvas);
        auto* rect = edge->AddComponent<UIRect>(Vec2{}, Vec2{40, 40});
        rect->anchorMin = rect->anchorMax = rect->pivot = {1.f, 0.5f};
        edge->AddComponent<Image>()->color = Color::Hex(0xFF0000);
        engine.Advance(1.0 / 60.0);
        screen.Render(engine);

        const bool expand = fit == CanvasFit::Expand;
        // The outermost columns: bars at the sides only when letterboxed; the rows reach the edges in both.
        for (int y : {0, 100, 719})
            for (int x : {0, 1279})
                EXPECT_EQ(IsBlack(screen.Pixel(x, y)), !expand) << FitName(fit) << " at " << x << ", " << y;
        for (int x : {320, 640, 960}) {
            EXPECT_FALSE(IsBlack(screen.Pixel(x, 0))) << FitName(fit) << " top, column " << x;
            EXPECT_FALSE(IsBlack(screen.Pixel(x, 719))) << FitName(fit) << " bottom, column " << x;
        }
        // The pinned box touches the window's right edge when expanded, the reference's otherwise.
        const int inside = expand ? 1278 : 1118;
        const Color red = screen.Pixel(inside, 360);
        EXPECT_GT(red.r, 0.9f) << FitName(fit);
        EXPECT_LT(red.g, 0.1f) << FitName(fit);
    }
}

// A picture that covers its rectangle keeps its proportions and is cut, where a plain one is squashed:
// a round coin in a wide strip still reaches the strip's top edge at its middle.
TEST_F(CanvasFitScreenTest, ACoveringPictureKeepsItsShapeInAnyRectangle) {
    HeadlessScreen& screen = *shared;
    ASSERT_TRUE(screen.Ok());
    for (const bool cover : {false, true}) {
        Engine engine(1);
        engine.SetScreenSize(1280, 720);
        GameObject* cam = engine.CreateObject("Camera");
        cam->AddComponent<Camera>()->backgroundColor = Color::Hex(0x204060);
        GameObject* canvas = engine.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* strip = engine.CreateObject("Strip", canvas);
        strip->AddComponent<UIRect>(Vec2{}, Vec2{400, 100});
        strip->AddComponent<Image>("icon_coin")->coverAspect = cover;
        engine.Advance(1.0 / 60.0);
        screen.Render(engine);
        // The strip's top edge is 50 canvas pixels above the middle: 47 window pixels at this scale.
        const Color top = screen.Pixel(640, 360 - 44);
        const bool gold = top.r > 0.7f && top.g > 0.5f && top.b < 0.4f;
        EXPECT_EQ(gold, cover) << (cover ? "covering" : "stretched");
    }
}

// The window turns its pointer into points of the canvas the engine lays out on.
class CanvasFitWindowTest : public testing::Test {
  protected:
    static PlatformSettings Settings(const std::string& saveDir) {
        PlatformSettings s;
        s.headless = true;
        s.seed = 1;
        s.saveDir = saveDir;
        s.assetsDir = MOONWICK_SOURCE_ASSETS;
        return s;
    }
    CanvasFitWindowTest() : platform(Settings(folder.Path())) { SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy"); }
    testing_support::TempFolder folder;
    Platform platform;
};

TEST_F(CanvasFitWindowTest, PointerMapsOntoTheExpandedCanvas) {
    SdlWindow window(platform, "test", 1280, 720);
    ASSERT_TRUE(window.Ok());
    Engine& engine = platform.GetEngine();
    EXPECT_EQ(engine.ScreenSize().x, 1280);
    EXPECT_EQ(engine.ScreenSize().y, 720);
    engine.SetCanvasFit(CanvasFit::Expand);
    Input& input = engine.GetInput();
    struct Row {
        int x, y;
        Vec2 canvas;
    };
    // Window pixels over 0.9375 canvas pixels each, y flipped: the window's corners are the canvas's.
    for (const Row row :
         {Row{0, 0, {0, 768}}, Row{1280, 720, {1365.333f, 0}}, Row{640, 360, {682.667f, 384}}}) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = row.x;
        e.motion.y = row.y;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        ASSERT_TRUE(window.Frame(1.0 / 60.0));
        EXPECT_NEAR(input.MousePosition().x, row.canvas.x, 0.01f) << row.x << ", " << row.y;
        EXPECT_NEAR(input.MousePosition().y, row.canvas.y, 0.01f) << row.x << ", " << row.y;
    }
}

}  // namespace
}  // namespace mw
