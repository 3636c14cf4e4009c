// Reduced motion: every shake and pulse stays still with it on, and moves as before with it off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>

#include "platform/GameObject.h"
#include "platform/Sprite.h"
#include "tokens/Pictures.h"
#include "tokens/TokenBoards.h"
#include "ui/Glow.h"
#include "ui/Motion.h"
#include "ui/ScaleUpDown.h"

namespace mw::test {
namespace {

struct MotionCase {
    const char* name;
    // Plays the motion on a small board; true when something moved.
    std::function<bool(TestWorld&, Board&)> moves;
};

// Differences up to 0.01 count as standing still, which absorbs float noise.
bool Differs(float a, float b) {
    return std::fabs(a - b) > 0.01f;
}

// Each entry reports whether its motion was visible, and the same entry serves both settings.
const MotionCase kCases[] = {
    {"SelectionPulse",
     [](TestWorld& w, Board&) {
         GameObject* pic = PictureObject(w.TokenAt(2, 2)->tokenSprite);
         w.Tap(2, 2);
         w.Seconds(0.25);
         return Differs(pic->localScale.y, 1.f);
     }},
    {"TokenShake",
     [](TestWorld& w, Board&) {
         Token* t = w.TokenAt(3, 2);
         t->Treme(2.f);
         // A shake swings back through zero, so one sample could miss it; the widest angle over 20
         // frames cannot be fooled that way.
         float widest = 0.f;
         for (int i = 0; i < 20; ++i) {
             w.Frames(1);
             widest = std::max(widest, std::fabs(t->gameObject()->localRotation));
         }
         return widest > 0.5f;
     }},
    {"Glow",
     [](TestWorld& w, Board&) {
         GameObject* o = w.GetEngine().CreateObject("GlowProbe");
         auto* sprite = o->AddComponent<Sprite>("booster_glow");
         // The negative time keeps the glow from ending between the two samples.
         o->AddComponent<Glow>()->Play(-1);
         w.Frames(2);
         const float first = sprite->color.a;
         w.Seconds(0.3);
         return Differs(first, sprite->color.a);
     }},
    {"BreathingScale",
     [](TestWorld& w, Board&) {
         GameObject* o = w.GetEngine().CreateObject("ScaleProbe");
         o->AddComponent<ScaleUpDown>();
         w.Frames(2);
         const float first = o->localScale.x;
         // Three frames are about a quarter of a breath at five a second. A wait of a whole breath
         // could land on the same scale and look still.
         w.Seconds(0.05);
         return Differs(first, o->localScale.x);
     }},
};

void PrintTo(const MotionCase& c, std::ostream* os) {
    *os << c.name;
}

class ReducedMotion : public testing::TestWithParam<std::tuple<MotionCase, bool>> {};

TEST_P(ReducedMotion, StillWhenReducedMovingOtherwise) {
    const auto& [c, reduced] = GetParam();
    TestWorld w;
    Board* b = LoadPainted(w, {"3453", "4534", "5345"});
    ASSERT_NE(b, nullptr);
    // The setting is shared by the whole program and not held by the world, so each row sets it
    // explicitly, before its motion starts, and relies on nothing an earlier test left.
    Motion::SetReduced(reduced);
    ASSERT_EQ(Motion::Reduced(), reduced);
    EXPECT_EQ(c.moves(w, *b), !reduced) << c.name;
}

// Four motions times two settings give eight tests, named like Glow_Reduced and Glow_Full.
INSTANTIATE_TEST_SUITE_P(Sites, ReducedMotion, testing::Combine(testing::ValuesIn(kCases), testing::Bool()),
                         [](const auto& p) {
                             return std::string(std::get<0>(p.param).name) +
                                    (std::get<1>(p.param) ? "_Reduced" : "_Full");
                         });

}  // namespace
}  // namespace mw::test
