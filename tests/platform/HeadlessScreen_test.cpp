// Headless drawing: a tiny scene rendered with the software renderer, checked pixel by pixel and as PNG.
#include "platform/sdl/HeadlessScreen.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Sprite.h"
#include "platform/TempFolder.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/UIRect.h"

namespace mw {
namespace {

constexpr uint32_t kBackground = 0x204060;

bool Near(Color c, uint32_t rgb) {
    const Color want = Color::Hex(rgb);
    auto close = [](float a, float b) { return std::fabs(a - b) < 3.f / 255.f; };
    return close(c.r, want.r) && close(c.g, want.g) && close(c.b, want.b);
}

// Canvas (x, y) with y up, as the PNG's row from the top.
Color At(const HeadlessScreen& screen, int x, int y) {
    return screen.Pixel(x, 767 - y);
}

class HeadlessScreenTest : public testing::Test {
  protected:
    // One screen for the suite: rasterising the whole atlas is the slow part.
    static void SetUpTestSuite() { shared = new HeadlessScreen(MOONWICK_SOURCE_ASSETS); }
    static void TearDownTestSuite() {
        delete shared;
        shared = nullptr;
    }

    HeadlessScreenTest() : screen(*shared) {
        GameObject* cam = engine.CreateObject("Camera");
        auto* camera = cam->AddComponent<Camera>();
        camera->orthographicSize = 384;  // world units are canvas pixels, origin at the centre
        camera->backgroundColor = Color::Hex(kBackground);
        canvas = engine.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
    }
    Image* Box(Vec2 centre, Vec2 size, uint32_t rgb) {
        GameObject* o = engine.CreateObject("Box", canvas);
        auto* rect = o->AddComponent<UIRect>(centre, size);
        rect->anchorMin = rect->anchorMax = {0, 0};  // centre in canvas pixels from the bottom left
        auto* image = o->AddComponent<Image>();
        image->color = Color::Hex(rgb);
        return image;
    }
    static inline HeadlessScreen* shared = nullptr;
    Engine engine{1};
    HeadlessScreen& screen;
    GameObject* canvas;
};

TEST_F(HeadlessScreenTest, DrawsWorldThenCanvasAtTheirPlaces) {
    ASSERT_TRUE(screen.Ok());
    // A tile in the world centred at canvas (300, 300), and a red box over its right half.
    GameObject* tile = engine.CreateObject("Tile");
    tile->localPosition = {300 - 512, 300 - 384, 0};
    tile->AddComponent<Sprite>("tile1");
    Box({325, 300}, {25, 75}, 0xFF0000);
    // A blue bar filled to one half from the left.
    Image* bar = Box({700, 600}, {200, 40}, 0x0000FF);
    bar->fillMethod = FillMethod::Horizontal;
    bar->fillAmount = 0.5f;
    // A green box hidden by its group.
    Image* hidden = Box({100, 700}, {50, 50}, 0x00FF00);
    hidden->gameObject()->AddComponent<CanvasGroup>(0.f);
    engine.Advance(1.0 / 60.0);
    screen.Render(engine);

    EXPECT_TRUE(Near(At(screen, 5, 5), kBackground));
    EXPECT_FALSE(Near(At(screen, 290, 300), kBackground));  // the tile
    EXPECT_TRUE(Near(At(screen, 250, 300), kBackground));   // left of the tile (it is 75 wide)
    EXPECT_TRUE(Near(At(screen, 330, 300), 0xFF0000));      // the box is drawn over the tile
    EXPECT_TRUE(Near(At(screen, 620, 600), 0x0000FF));      // filled half
    EXPECT_TRUE(Near(At(screen, 780, 600), kBackground));   // unfilled half
    EXPECT_TRUE(Near(At(screen, 100, 700), kBackground));   // group alpha 0
}

TEST_F(HeadlessScreenTest, AMaskClipsWhatItsChildrenDrawButNotItsSiblings) {
    // A 100 x 100 frame at (300, 300) whose red child is three times its size; a blue box beside it.
    Image* frame = Box({300, 300}, {100, 100}, 0x00FF00);
    frame->gameObject()->AddComponent<Mask>();
    GameObject* child = engine.CreateObject("Child", frame->gameObject());
    child->AddComponent<UIRect>(Vec2{}, Vec2{300, 300});
    child->AddComponent<Image>()->color = Color::Hex(0xFF0000);
    Box({500, 300}, {60, 60}, 0x0000FF);
    engine.Advance(1.0 / 60.0);
    screen.Render(engine);

    EXPECT_TRUE(Near(At(screen, 300, 300), 0xFF0000));     // inside the frame
    EXPECT_TRUE(Near(At(screen, 300, 420), kBackground));  // the child's part above the frame
    EXPECT_TRUE(Near(At(screen, 230, 300), kBackground));  // and left of it
    EXPECT_TRUE(Near(At(screen, 500, 300), 0x0000FF));     // drawing after the mask is whole again
}

// Shows a box only from the moment it is drawn: the state the rules keep reaches the picture there.
class ShowOnDraw : public Component {
  public:
    explicit ShowOnDraw(Image* image) : image_(image) {}
    bool show = false;

  protected:
    void BeforeDraw() override { image_->SetEnabled(show); }

  private:
    Image* image_;
};

TEST_F(HeadlessScreenTest, PicturesAreBroughtUpToDateBeforeTheFrameIsDrawn) {
    Image* box = Box({200, 200}, {50, 50}, 0xFF0000);
    auto* follow = box->gameObject()->AddComponent<ShowOnDraw>(box);
    engine.Advance(1.0 / 60.0);
    screen.Render(engine);
    EXPECT_TRUE(Near(At(screen, 200, 200), kBackground));
    follow->show = true;
    screen.Render(engine);
    EXPECT_TRUE(Near(At(screen, 200, 200), 0xFF0000));
}

struct ScreenFillCase {
    const char* name;
    FillMethod method;
    bool fromEnd;
    float amount;
    Vec2 filled, empty;  // offsets from the 100 x 100 box's centre
};

TEST_F(HeadlessScreenTest, FillMethodsShowTheRightPart) {
    const ScreenFillCase cases[] = {
        {"HorizontalFromLeft", FillMethod::Horizontal, false, 0.3f, {-40, 0}, {10, 0}},
        {"HorizontalFromRight", FillMethod::Horizontal, true, 0.3f, {40, 0}, {-10, 0}},
        {"VerticalFromBottom", FillMethod::Vertical, false, 0.5f, {0, -20}, {0, 20}},
        {"VerticalFromTop", FillMethod::Vertical, true, 0.5f, {0, 20}, {0, -20}},
        {"RadialQuarterCounterClockwise", FillMethod::Radial360, false, 0.25f, {-25, 25}, {25, 25}},
        {"RadialQuarterClockwise", FillMethod::Radial360, true, 0.25f, {25, 25}, {-25, 25}},
        {"RadialThreeQuarters", FillMethod::Radial360, false, 0.75f, {25, -25}, {25, 25}},
        {"EmptyShowsNothing", FillMethod::Horizontal, false, 0.f, {0, 0}, {0, 0}},
    };
    std::vector<Vec2> centres;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Vec2 centre{100.f + 120.f * static_cast<float>(i % 8), 300.f};
        Image* box = Box(centre, {100, 100}, 0xFFFFFF);
        box->fillMethod = cases[i].method;
        box->fillFromEnd = cases[i].fromEnd;
        box->fillAmount = cases[i].amount;
        centres.push_back(centre);
    }
    engine.Advance(1.0 / 60.0);
    screen.Render(engine);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const ScreenFillCase& c = cases[i];
        const Vec2 f = centres[i] + c.filled, e = centres[i] + c.empty;
        if (c.amount > 0) {
            EXPECT_TRUE(Near(At(screen, static_cast<int>(f.x), static_cast<int>(f.y)), 0xFFFFFF)) << c.name;
        }
        EXPECT_TRUE(Near(At(screen, static_cast<int>(e.x), static_cast<int>(e.y)), kBackground)) << c.name;
    }
}

TEST_F(HeadlessScreenTest, SortingOrderBeatsCreationOrder) {
    // A ruby heart over an indigo tile; the tile is created later but sorted lower.
    GameObject* heart = engine.CreateObject("Heart");
    heart->AddComponent<Sprite>("token6", 5)->size = Vec2{300, 300};
    GameObject* tile = engine.CreateObject("Tile");
    tile->AddComponent<Sprite>("tile1", 0)->size = Vec2{400, 400};
    engine.Advance(1.0 / 60.0);
    screen.Render(engine);
    Color c = At(screen, 512, 384);
    EXPECT_GT(c.r, c.b) << "the heart is on top";

    heart->GetComponent<Sprite>()->sortingOrder = -1;
    screen.Render(engine);
    c = At(screen, 512, 384);
    EXPECT_GT(c.b, c.r) << "the tile is on top";
}

TEST_F(HeadlessScreenTest, UnknownSpriteDrawsNothingAndIsLoggedOnce) {
    LogCapture log;
    engine.CreateObject("Ghost")->AddComponent<Sprite>("no_such_sprite");
    engine.Advance(1.0 / 60.0);
    screen.Render(engine);
    screen.Render(engine);
    EXPECT_TRUE(Near(At(screen, 512, 384), kBackground));
    int mentions = 0;
    for (const std::string& line : log.Lines())
        mentions += line.find("no_such_sprite") != std::string::npos;
    EXPECT_EQ(mentions, 1);
}

TEST_F(HeadlessScreenTest, SavesA1024By768Png) {
    testing_support::TempFolder folder;
    engine.Advance(1.0 / 60.0);
    screen.Render(engine);
    const std::string path = folder / "shot.png";
    std::string error;
    ASSERT_TRUE(screen.SavePng(path, &error)) << error;
    auto bytes = Files::Read(path);
    ASSERT_TRUE(bytes && bytes->size() > 24);
    EXPECT_EQ(bytes->substr(1, 3), "PNG");
    auto be32 = [&](size_t at) {
        const auto* b = reinterpret_cast<const unsigned char*>(bytes->data() + at);
        return (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | b[3];
    };
    EXPECT_EQ(be32(16), 1024u);  // IHDR width
    EXPECT_EQ(be32(20), 768u);   // IHDR height

    EXPECT_FALSE(screen.SavePng(folder / "missing/dir/shot.png", &error));
    EXPECT_NE(error.find("missing/dir/shot.png"), std::string::npos);
}

// Cells drawn at a size that is not a whole number of pixels (62.5 here) still meet: no background
// shows between neighbours.
TEST_F(HeadlessScreenTest, CellsOfFractionalSizeLeaveNoSeams) {
    constexpr uint32_t kMagenta = 0xFF00FF;
    engine.Cameras().front()->backgroundColor = Color::Hex(kMagenta);
    engine.Cameras().front()->orthographicSize = 460.8f;  // 768 / 921.6: 5/6 of a pixel per world unit
    for (int k = 0; k < 6; ++k) {
        GameObject* tile = engine.CreateObject("Tile");
        tile->localPosition = {static_cast<float>(k) * 75.f, 0, 0};
        tile->AddComponent<Sprite>("tile1");
    }
    engine.Advance(1.0 / 60.0);
    screen.Render(engine);
    // The row of tiles spans x 480.75 .. 855.25 on the screen.
    ASSERT_TRUE(Near(At(screen, 478, 384), kMagenta));
    for (int x = 482; x <= 853; ++x)
        EXPECT_FALSE(Near(At(screen, x, 384), kMagenta)) << "a seam at x " << x;
    ASSERT_TRUE(Near(At(screen, 857, 384), kMagenta));
}

// A picture over the whole view hides what lies under it; what lies over it is drawn, and a see-through
// tint on an opaque sprite still blends.
TEST_F(HeadlessScreenTest, AnOpaquePictureOverTheViewHidesOnlyWhatIsUnderIt) {
    auto add = [&](const char* sprite, Vec3 at, float scale, int order) {
        GameObject* o = engine.CreateObject(sprite);
        o->localPosition = at;
        o->localScale = {scale, scale, 1};
        return o->AddComponent<Sprite>(sprite, order);
    };
    Sprite* under = add("token1", {-300, 0, 0}, 1, -200);
    add("bk5", {0, 0, 0}, 1.2f, -100);  // 1440 x 1080: over all of the 1024 x 768 view
    Sprite* tile = add("tile1", {300, 0, 0}, 1, 0);
    auto at = [&](float x) { return At(screen, static_cast<int>(512 + x), 384); };
    engine.Advance(1.0 / 60.0);
    screen.Render(engine);
    const Color picture = at(-300), solid = at(300);
    tile->color = Color::White().WithAlpha(0.5f);
    screen.Render(engine);
    const Color half = at(300);
    tile->SetEnabled(false);
    under->SetEnabled(false);
    screen.Render(engine);
    const Color bare = at(300), bareLeft = at(-300);

    EXPECT_EQ(picture.r, bareLeft.r);  // the token under the picture does not show through
    EXPECT_EQ(picture.g, bareLeft.g);
    EXPECT_EQ(picture.b, bareLeft.b);
    EXPECT_FALSE(Near(at(0), kBackground));
    const float mix = (solid.r + bare.r + solid.g + bare.g + solid.b + bare.b) / 2;
    EXPECT_NEAR(half.r + half.g + half.b, mix, 6.f / 255.f);
    EXPECT_GT(std::fabs(solid.r - bare.r) + std::fabs(solid.g - bare.g) + std::fabs(solid.b - bare.b), 0.1f);
}

}  // namespace
}  // namespace mw
