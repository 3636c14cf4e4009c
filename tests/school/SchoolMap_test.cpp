// The school map's layout (buttons on the path, items off it) and its ambient actors, on the virtual clock.
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../TestWorld.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "school/SchoolActors.h"
#include "school/SchoolMapLayout.h"

namespace mw::test {
namespace {

// The tests treat a button as round, or as a square of this half-size where Chebyshev distance is
// used.
constexpr float kButtonRadius = kLevelButtonSize.x * 0.5f;
// The gap kept between two neighbouring buttons, so that each one can be told apart and pressed.
constexpr float kButtonGap = 8.f;

// The larger of the two axis distances. Two upright squares of half-sizes h1 and h2 do not overlap
// when this is at least h1 + h2, so an offset of (30, 50) counts as 50, where the straight
// distance would be about 58.
float Chebyshev(Vec2 a, Vec2 b) {
    return std::max(std::fabs(a.x - b.x), std::fabs(a.y - b.y));
}

// ---- layout

TEST(SchoolMapLayout, EveryButtonLiesWhollyInsideTheMap) {
    // Levels are numbered from 1, so the loop includes kSchoolMapLevels itself.
    for (int level = 1; level <= kSchoolMapLevels; ++level) {
        const Vec2 p = LevelSpot(level);
        EXPECT_GE(p.x - kButtonRadius, 0.f) << "level " << level;
        EXPECT_LE(p.x + kButtonRadius, kSchoolMapSize.x) << "level " << level;
        EXPECT_GE(p.y - kButtonRadius, 0.f) << "level " << level;
        EXPECT_LE(p.y + kButtonRadius, kSchoolMapSize.y) << "level " << level;
    }
}

// Sums the pieces of the path sampled about every 2 units, so bends count towards the length. A
// straight distance would make two buttons on either side of a bend look too close. An empty path
// gives 0, since the loop starts at the second point.
float AlongThePath(int from, int to) {
    const std::vector<Vec2> points = PathBetween(from, to, 2.f);
    float along = 0.f;
    for (size_t i = 1; i < points.size(); ++i)
        along += Vec2::Distance(points[i - 1], points[i]);
    return along;
}

TEST(SchoolMapLayout, LevelsClimbFromTheShoreToTheCastleEvenlyAlongThePath) {
    // y grows upwards: the first level must lie in the lowest quarter of the first tile, and the
    // last one above three full tiles.
    EXPECT_LT(LevelSpot(1).y, kSchoolMapTileSize.y * 0.25f) << "level 1 is not at the shore";
    EXPECT_GT(LevelSpot(kSchoolMapLevels).y, kSchoolMapTileSize.y * 3.f) << "level 100 is not at the castle";
    // Every later stretch is compared with this one and not with its neighbour, so small
    // differences cannot add up unnoticed over the whole climb.
    const float first = AlongThePath(1, 2);
    for (int level = 1; level < kSchoolMapLevels; ++level) {
        EXPECT_GT(LevelSpot(level + 1).y, LevelSpot(level).y)
            << "level " << level + 1 << " lies below " << level;
        EXPECT_NEAR(AlongThePath(level, level + 1), first, first * 0.02f)
            << "levels " << level << " and " << level + 1 << " are not spaced like the others";
    }
}

// The distance must be exactly 0: a number below 1 or above the last level gives the very spot of
// the nearest end, not a point further along the path.
TEST(SchoolMapLayout, LevelNumbersOutsideTheMapStandAtItsEnds) {
    EXPECT_EQ(Vec2::Distance(LevelSpot(0), LevelSpot(1)), 0.f);
    EXPECT_EQ(Vec2::Distance(LevelSpot(101), LevelSpot(kSchoolMapLevels)), 0.f);
}

TEST(SchoolMapLayout, NoTwoButtonsOverlap) {
    for (int a = 1; a <= kSchoolMapLevels; ++a) {
        for (int b = a + 1; b <= kSchoolMapLevels; ++b) {
            // Two round buttons touch when their centres are two radii apart, and the gap comes on
            // top. Starting b at a + 1 tests each pair once.
            EXPECT_GE(Vec2::Distance(LevelSpot(a), LevelSpot(b)), 2.f * kButtonRadius + kButtonGap)
                << "levels " << a << " and " << b;
        }
    }
}

// Every item of the school has its place, clear of the buttons and of the other items.
TEST(SchoolMapLayout, EveryItemStandsOffThePathAndApart) {
    const std::vector<std::string> expected = {"pumpkin", "skull",    "hat",   "hand",
                                               "broom",   "cauldron", "coffin"};
    // This stops the test on a mismatch, because the loops below walk the same list and would pass
    // without checking anything if it were empty. The order of the names counts too.
    ASSERT_EQ(SchoolMapItems(), expected);
    // Item and button are both taken as squares here, so this is the smallest allowed Chebyshev
    // distance between their centres.
    const float clear = kItemSpotSize.x * 0.5f + kButtonRadius;
    for (const std::string& item : SchoolMapItems()) {
        const Vec2 spot = ItemSpot(item);
        // The map shrunk by half an item on each side, which takes a whole item off its width and
        // height. A centre inside this rectangle means that the whole picture is inside the map.
        const Rect inside{kItemSpotSize.x * 0.5f, kItemSpotSize.y * 0.5f, kSchoolMapSize.x - kItemSpotSize.x,
                          kSchoolMapSize.y - kItemSpotSize.y};
        EXPECT_TRUE(inside.Contains(spot)) << item << " sticks out of the map";
        for (int level = 1; level <= kSchoolMapLevels; ++level)
            EXPECT_GE(Chebyshev(spot, LevelSpot(level)), clear) << item << " covers level " << level;
        for (const std::string& other : SchoolMapItems()) {
            if (other == item) continue;
            EXPECT_GE(Chebyshev(spot, ItemSpot(other)), kItemSpotSize.x) << item << ", " << other;
        }
    }
}

TEST(SchoolMapLayout, AnUnknownItemIsReportedAndStandsInTheMiddle) {
    // The capture has to exist before the lookup, since the message is logged during the call.
    LogCapture log;
    const Vec2 spot = ItemSpot("teapot");
    EXPECT_TRUE(log.Contains("teapot"));
    EXPECT_EQ(Vec2::Distance(spot, kSchoolMapSize * 0.5f), 0.f);
}

TEST(SchoolMapLayout, NoActorHangsOverAButton) {
    struct Named {
        const char* name;
        Vec2 spot;
        float halfSize;  // half the picture's larger side, plus the hat's 30-unit drop
    };
    // The hat's reach is 62 units, 32 for the picture and 30 for the drop. It is applied in all
    // directions, although the drop only goes down.
    const Named actors[] = {{"hat", HatSpot().position, 32.f + 30.f},
                            {"spider", SpiderSpot().position, 20.f},
                            {"gift", GiftSpot().position, 28.f},
                            {"owl", OwlSpot(), 40.f}};
    for (const Named& a : actors) {
        for (int level = 1; level <= kSchoolMapLevels; ++level)
            EXPECT_GE(Chebyshev(a.spot, LevelSpot(level)), a.halfSize + kButtonRadius)
                << a.name << ", level " << level;
    }
}

struct PathCase {
    const char* name;
    int from, to;
};
void PrintTo(const PathCase& c, std::ostream* os) {
    *os << c.name;
}

class SchoolMapPath : public testing::TestWithParam<PathCase> {};

TEST_P(SchoolMapPath, RunsFromOneButtonToTheOtherInEvenSteps) {
    const PathCase& c = GetParam();
    const float step = 20.f;
    const std::vector<Vec2> points = PathBetween(c.from, c.to, step);
    ASSERT_GE(points.size(), 2u);
    // Checking both ends also fixes the direction: for "Backwards" the first point must be at
    // level 40 and the last at level 38.
    EXPECT_LT(Vec2::Distance(points.front(), LevelSpot(c.from)), 0.01f);
    EXPECT_LT(Vec2::Distance(points.back(), LevelSpot(c.to)), 0.01f);
    // With a step of 20 no piece may be longer than 30. There is no lower limit, so a short piece
    // at the end is allowed.
    for (size_t i = 1; i < points.size(); ++i)
        EXPECT_LE(Vec2::Distance(points[i - 1], points[i]), step * 1.5f)
            << "between points " << i - 1 << ", " << i;
    // The points follow the path through its bends, so they add up to more than the straight line.
    float along = 0.f;
    for (size_t i = 1; i < points.size(); ++i)
        along += Vec2::Distance(points[i - 1], points[i]);
    // Equality is allowed for levels joined by a straight stretch, and the 0.01 absorbs rounding
    // and the slack at the ends.
    EXPECT_GE(along, Vec2::Distance(LevelSpot(c.from), LevelSpot(c.to)) - 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Layout, SchoolMapPath,
                         testing::Values(PathCase{"NextLevel", 1, 2}, PathCase{"ThroughABend", 9, 13},
                                         PathCase{"ToTheCastle", 99, 100}, PathCase{"Backwards", 40, 38}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(SchoolMapLayout, NoPathBetweenALevelAndItself) {
    // The answer is an empty list, not a single point, so a caller must check before it reads the
    // first or last point.
    EXPECT_TRUE(PathBetween(5, 5).empty());
}

// ---- actors

struct Actors : testing::Test {
    // Must stay declared before `e`, which is initialised from it.
    TestWorld world;
    Engine& e = world.GetEngine();
    GameObject* map = nullptr;

    // The actors are built under the map, then one frame runs so that their Start is done before a
    // test body looks at them.
    void SetUp() override {
        map = e.CreateObject("Map");
        BuildSchoolActors(e, map);
        world.Frames(1);
    }

    // A missing actor is recorded as a failure, but null is still returned: the fatal ASSERT
    // macros cannot be used in a function that returns a value.
    template <class T>
    T* Find() {
        T* found = map->GetComponentInChildren<T>();
        EXPECT_NE(found, nullptr);
        return found;
    }

    // Counts the plays since the previous call. Taking the names empties the list, other sounds
    // included, so asking for two sounds in a row would find nothing for the second. Tests call it
    // once beforehand to drop earlier plays.
    int Played(const std::string& name) {
        const std::vector<std::string> names = world.GetPlatform().GetAudio().TakePlayedNames();
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }

    // A camera over the owl, so a press at the canvas's centre lands on it.
    void LookAtOwl(GameObject* owl) {
        // The half-height 384 matches the canvas centre at y = 384, so one world unit covers one
        // canvas unit.
        GameObject* cam = e.CreateObject("Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>()->orthographicSize = 384.f;
        cam->SetPosition(owl->Position());
    }

    // Press and release each get a frame of their own, so the whole press takes two frames, about
    // 0.03 s of virtual time.
    void Press() {
        const Vec2 centre{512, 384};
        e.GetInput().MouseDown(0, centre);
        world.Frames(1);
        e.GetInput().MouseUp(0, centre);
        world.Frames(1);
    }
};

TEST_F(Actors, StandAtTheLayoutsSpots) {
    EXPECT_LT(Vec3::Distance(Find<Owl>()->gameObject()->Position(), Vec3(OwlSpot())), 0.01f);
    EXPECT_LT(Vec3::Distance(Find<Spider>()->gameObject()->Position(), Vec3(SpiderSpot().position)), 0.01f);
    // Only direct children of the map are counted, so a cloud nested deeper would be missed.
    size_t clouds = 0;
    for (GameObject* child : map->Children())
        clouds += child->GetComponent<Cloud>() ? 1 : 0;
    EXPECT_EQ(clouds, CloudSpots().size());
}

TEST_F(Actors, AThreadRunsFromItsAnchorToTheHangingHat) {
    Hat* hat = Find<Hat>();
    world.Seconds(2.5);  // the first drop is over
    const GameObject* thread = e.Resolve(hat->Teia);
    ASSERT_NE(thread, nullptr);
    const Vec3 anchor(HatSpot().anchor);
    // The thread ends 10 units below the hat's TeiaPonto object, not at its centre.
    const Vec3 end = e.Resolve(hat->TeiaPonto)->Position() + Vec3{0, -10, 0};
    // The thread is 100 units long at scale 1, so a scale of 0.5 means 50 units. The map stands at
    // the origin here, which lets local and world positions be compared directly.
    EXPECT_NEAR(thread->localScale.y * 100.f, Vec3::Distance(anchor, end), 0.5f);
    EXPECT_LT(Vec3::Distance(thread->localPosition, (anchor + end) * 0.5f), 0.5f);
}

struct RestoreCase {
    const char* name;
    bool hat;   // else the gift
    Vec2 home;  // where it rests on the map
};
void PrintTo(const RestoreCase& c, std::ostream* os) {
    *os << c.name;
}

class ActorsRestore : public Actors, public testing::WithParamInterface<RestoreCase> {};

TEST_P(ActorsRestore, ComesBackToItsPlaceWhenDisabledAndStaysThere) {
    const RestoreCase& c = GetParam();
    // One branch is cast to Component* because Hat* and Gift* do not convert to each other and the
    // conditional needs a common type.
    Component* actor = c.hat ? static_cast<Component*>(Find<Hat>()) : Find<Gift>();
    GameObject* o = actor->gameObject();
    world.Seconds(1.0);
    if (c.hat) {
        EXPECT_GT(Vec3::Distance(o->Position(), Vec3(c.home)), 1.f) << "the hat did not drop";
    }
    o->localPosition += Vec3{7, 11, 0};  // wherever it got to
    // The place is checked right after this call, with no frame between, so the actor has to
    // restore itself while being disabled. A tween left running could still pull it away later,
    // hence the check for tweens and the second look after 3 seconds.
    o->SetActive(false);
    EXPECT_LT(Vec3::Distance(o->Position(), Vec3(c.home)), 0.01f);
    EXPECT_FALSE(e.Tweens().IsTweened(o->Id()));
    world.Seconds(3.0);
    EXPECT_LT(Vec3::Distance(o->Position(), Vec3(c.home)), 0.01f);
}

// The gift's object is its bow, 24 above the middle of the box.
INSTANTIATE_TEST_SUITE_P(Actors, ActorsRestore,
                         testing::Values(RestoreCase{"Hat", true, HatSpot().position},
                                         RestoreCase{"Gift", false, GiftSpot().position + Vec2{0, 24}}),
                         [](const auto& row) { return std::string(row.param.name); });

// Frames until `done` holds, at most `seconds`; -1 when it never did.
template <class F>
int FramesUntil(TestWorld& world, double seconds, F done) {
    // The frame runs before the test, so 0 means that the condition held after the first frame.
    // 13.5 seconds allow 810 frames.
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
        world.Frames(1);
        if (done()) return i;
    }
    return -1;
}

TEST_F(Actors, TheHatIsPulledUpAndDroppedAgain) {
    GameObject* hat = Find<Hat>()->gameObject();
    const float top = hat->localPosition.y;
    world.Seconds(2.5);
    EXPECT_NEAR(hat->localPosition.y, top - 30.f, 0.5f);
    // Pulled up within 2.1 + 9 s of the drop's end and up 2 s later; dropped again 2 to 4 s after it began to
    // rise.
    EXPECT_GE(FramesUntil(world, 13.5, [&] { return hat->localPosition.y > top - 0.5f; }), 0) << "never rose";
    // Being 25 of the 30 units down is enough, so the drop need not have settled.
    EXPECT_GE(FramesUntil(world, 4.0, [&] { return hat->localPosition.y < top - 25.f; }), 0)
        << "never dropped again";
}

TEST_F(Actors, AnOwlPressedWhileSquashingDoesNotStartAgain) {
    Owl* owl = Find<Owl>();
    LookAtOwl(owl->gameObject());
    Played("owl");
    Press();
    EXPECT_TRUE(owl->Animating);
    EXPECT_GT(owl->gameObject()->localScale.x, 1.f);
    EXPECT_EQ(Played("owl"), 1);
    Press();  // still squashing: 0.4 s in all
    EXPECT_EQ(Played("owl"), 0);
    // Together with the presses this outlasts the 0.4 s squash. The third press must then hoot,
    // which shows that the owl accepts presses again.
    world.Seconds(0.5);
    EXPECT_FALSE(owl->Animating);
    EXPECT_NEAR(owl->gameObject()->localScale.x, 1.f, 0.001f);
    Press();
    EXPECT_EQ(Played("owl"), 1);
}

TEST_F(Actors, TheOwlRocksAndHootsNowAndThen) {
    Owl* owl = Find<Owl>();
    Played("owl");
    float low = 0.f, high = 0.f;
    // The rotation is read every frame, because the ends of the swing are held only briefly and a
    // coarser sample could miss them.
    for (int i = 0; i < 120 * 60; ++i) {
        world.Frames(1);
        low = std::min(low, owl->gameObject()->localRotation);
        high = std::max(high, owl->gameObject()->localRotation);
    }
    EXPECT_NEAR(low, -3.f, 0.01f);
    EXPECT_NEAR(high, 3.f, 0.01f);
    // About 24 rounds of 4 to 6 s in two minutes, three in ten hooting: never none, never every round.
    const int hoots = Played("owl");
    // About 7 hoots are expected (24 × 0.3), so both limits leave wide room for chance.
    EXPECT_GT(hoots, 0);
    EXPECT_LT(hoots, 20);
}

// Speed 600 moves a cloud 1 unit in a 1/60 s frame, which is 60 units a second, a tenth of the
// number.
struct CloudCase {
    const char* name;
    float startX;
    float speed;
    float expectedX;  // after one 1/60 s frame
};
void PrintTo(const CloudCase& c, std::ostream* os) {
    *os << c.name;
}

class Clouds : public testing::TestWithParam<CloudCase> {};

TEST_P(Clouds, DriftRightAndWrapPastTheRightEdge) {
    const CloudCase& c = GetParam();
    TestWorld world;
    GameObject* o = world.GetEngine().CreateObject("Cloud");
    o->localPosition = {c.startX, 2900, 0};
    auto* cloud = o->AddComponent<Cloud>();
    cloud->Speed = c.speed;
    cloud->LeftX = -200;
    cloud->RightX = 1200;
    world.Frames(1);
    EXPECT_NEAR(o->localPosition.x, c.expectedX, 0.01f);
    EXPECT_EQ(o->localPosition.y, 2900.f);
}

// The wrap is decided after the move. 1198.5 becomes 1199.5, still short of 1200, and stays;
// 1199.5 becomes 1200.5 and is set to exactly -200, without carrying over the extra half unit.
INSTANTIATE_TEST_SUITE_P(Actors, Clouds,
                         testing::Values(CloudCase{"Drifts", 100.f, 600.f, 101.f},
                                         CloudCase{"NearTheEdgeDoesNotJump", 1198.5f, 600.f, 1199.5f},
                                         CloudCase{"PastTheEdgeJumpsToTheLeft", 1199.5f, 600.f, -200.f}),
                         [](const auto& row) { return std::string(row.param.name); });

// The range is only 10 units wide, so twenty seeds are likely to touch its ends. The start is a
// whole number from -200 to -191, and the right edge itself is not drawn.
TEST(CloudsStart, ARandomStartLiesBetweenTheEdges) {
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        TestWorld world(seed);
        GameObject* o = world.GetEngine().CreateObject("Cloud");
        auto* cloud = o->AddComponent<Cloud>();
        cloud->LeftX = -200;
        cloud->RightX = -190;
        cloud->StartRandom = true;
        world.Frames(1);  // Start places it, then the frame moves it by Speed 0
        EXPECT_GE(o->localPosition.x, -200.f) << "seed " << seed;
        EXPECT_LE(o->localPosition.x, -191.f) << "seed " << seed;
        EXPECT_EQ(o->localPosition.x, std::floor(o->localPosition.x)) << "seed " << seed;
    }
}

// The rotation is in degrees from upright, with a turn to the right negative, and scaleY is the
// length divided by 100.
struct ThreadCase {
    const char* name;
    Vec3 from, to;
    float rotation;
    float scaleY;
};
void PrintTo(const ThreadCase& c, std::ostream* os) {
    *os << c.name;
}

class Threads : public testing::TestWithParam<ThreadCase> {};

TEST_P(Threads, SpanTheirTwoPoints) {
    const ThreadCase& c = GetParam();
    TestWorld world;
    Engine& e = world.GetEngine();
    GameObject* map = e.CreateObject("Map");
    map->localPosition = {300, -50, 0};  // the map need not sit at the world's origin
    GameObject* thread = e.CreateObject("Thread", map);
    StretchThread(thread, c.from, c.to);
    // The two points are given in world coordinates, so StretchThread has to allow for the map's
    // offset; using them as local positions would put the thread off by (300, -50).
    EXPECT_LT(Vec3::Distance(thread->Position(), (c.from + c.to) * 0.5f), 0.01f);
    EXPECT_NEAR(thread->localRotation, c.rotation, 0.01f);
    EXPECT_NEAR(thread->localScale.y, c.scaleY, 0.001f);
}

// The angles equal atan2(dy, dx) less 90 degrees: straight down is -90 - 90 = -180. The sign
// matters, since the test compares plain numbers and +180 would fail.
INSTANTIATE_TEST_SUITE_P(Actors, Threads,
                         testing::Values(ThreadCase{"Upright", {0, 0, 0}, {0, 50, 0}, 0.f, 0.5f},
                                         ThreadCase{"HangingDown", {10, 200, 0}, {10, 0, 0}, -180.f, 2.f},
                                         ThreadCase{"Sideways", {0, 0, 0}, {100, 0, 0}, -90.f, 1.f}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace mw::test
