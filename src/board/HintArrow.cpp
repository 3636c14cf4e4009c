// The hint arrow: points at the best move, bobs towards the swap and fades in, then out.
#include "board/HintArrow.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Sprite.h"
#include "platform/Tween.h"

namespace mw {

HintArrow* HintArrow::instance = nullptr;

namespace {

constexpr int kArrowOrder = 60;  // above the tokens and their shuffle flights
constexpr float kBob = 50.0f;

}  // namespace

HintArrow* HintArrow::Create(GameObject* parent) {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    GameObject* root = e->CreateObject("HintArrow", parent);
    // The tiles' own layer: on the board's (lower) layer the tiles would cover the arrow. The children
    // take the layer over when they are created.
    root->layer = "Board";
    GameObject* arrow = e->CreateObject("Arrow", root);
    GameObject* glow = e->CreateObject("Glow", arrow);
    auto* h = root->AddComponent<HintArrow>();
    h->Glow = glow->AddComponent<Sprite>("hint_arrow_glow", kArrowOrder - 1);
    h->Arrow = arrow->AddComponent<Sprite>("hint_arrow", kArrowOrder);
    h->Glow->color = Color{255.0f / 255.0f, 195.0f / 255.0f, 0, 0};
    h->Arrow->color = Color{1, 1, 1, 0};
    root->SetActive(false);
    instance = h;
    return h;
}

void HintArrow::OnDestroy() {
    if (instance == this) instance = nullptr;
}

GameObject* HintArrow::ArrowObject() const {
    return Arrow ? Arrow->gameObject() : nullptr;
}

bool HintArrow::Shown() const {
    return gameObject()->ActiveSelf();
}

float HintArrow::RotationFor(HintArrowDirection dir) {
    switch (dir) {
        case HintArrowDirection::Left:
            return 180;
        case HintArrowDirection::Right:
            return 0;
        case HintArrowDirection::Up:
            return 90;
        case HintArrowDirection::Down:
            return 270;
    }
    return 0;
}

void HintArrow::Show(HintArrowDirection dir, Vec3 position) {
    Direction = dir;
    GameObject* o = gameObject();
    o->SetPosition(position);
    o->SetActive(true);
    GameObject* a = ArrowObject();
    if (!a) return;
    Arrow->color = Color{1, 1, 1, 0};
    TickCount = 0;
    auto& tw = engine().Tweens();
    tw.Kill(a->Id());
    // Each show starts from the cell, so a restarted hint does not drift by the last bob.
    a->localPosition = {0, 0, 0};
    a->localRotation = RotationFor(dir);
    TweenHandle t;
    switch (dir) {
        case HintArrowDirection::Left:
            t = tw.MoveLocalX(a, -kBob, 1);
            break;
        case HintArrowDirection::Right:
            t = tw.MoveLocalX(a, kBob, 1);
            break;
        case HintArrowDirection::Up:
            t = tw.MoveLocalY(a, kBob, 1);
            break;
        case HintArrowDirection::Down:
            t = tw.MoveLocalY(a, -kBob, 1);
            break;
    }
    t.SetRelative().SetLoops(10, LoopType::Yoyo).SetEase(Ease::InOutSine);
}

void HintArrow::Hide() {
    if (GameObject* a = ArrowObject()) engine().Tweens().Kill(a->Id());
    gameObject()->SetActive(false);
}

void HintArrow::Update(float dt) {
    if (!Arrow) return;
    float alpha = Arrow->color.a + (TickCount < kShownSeconds ? dt : -dt);
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    Arrow->color.a = alpha;
    if (Glow) Glow->color = Color{1, 195.0f / 255.0f, 0, std::round(alpha * kGlowAlpha) / 255.0f};
    if (TickCount > kShownSeconds && alpha <= 0) {
        Hide();
        return;
    }
    TickCount += dt;
}

}  // namespace mw
