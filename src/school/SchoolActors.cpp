// The ambient actors of the school map.
#include "school/SchoolActors.h"

#include <cmath>

#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Platform.h"
#include "platform/Routine.h"
#include "platform/Sprite.h"
#include "school/SchoolMapLayout.h"

namespace mw {
namespace {

// The thread's length at scale 1. StretchThread divides by it, so a thread 250 long gets a
// vertical scale of 2.5.
constexpr float kThreadPictureLength = 100.f;

void PlayActorSound(const char* name) {
    if (Platform* p = Platform::Get()) p->GetAudio().Play(name);
}

// Actors hold their thread and its end point by id rather than by pointer; callers test for null
// and skip the drawing.
GameObject* Resolve(Engine& e, ObjectId id) {
    return id.Valid() ? e.Resolve(id) : nullptr;
}

// The hat's routine: drop, then forever wait, rise, wait, drop.
Routine HatLoop(GameObject* hat) {
    Engine& e = *Engine::Current();
    Random& random = e.Random().Looks();
    // The first drop takes the hat from its resting place to 30 below, and the loop then moves it
    // between those two heights. The moves are relative, so rises and drops must alternate and one
    // must end before the next begins. A drop lasts 2 s and is followed by waits of at least 0.5 +
    // 1.6 + 3 = 5.1 s; a rise also lasts 2 s, and the wait after it is drawn from 2 s upward.
    e.Tweens().MoveLocalY(hat, -30.f, 2.f).SetRelative().SetEase(Ease::OutBounce);
    for (;;) {
        co_await Wait(0.5f);
        co_await Wait(1.6f);
        co_await Wait(static_cast<float>(random.Range(3, 10)));
        e.Tweens().MoveLocalY(hat, 30.f, 2.f).SetRelative().SetEase(Ease::InOutSine);
        co_await Wait(static_cast<float>(random.Range(2, 5)));
        e.Tweens().MoveLocalY(hat, -30.f, 2.f).SetRelative().SetEase(Ease::OutBounce);
    }
}

// A tilt goes to 3 degrees and back in two loops of 2 s, 4 s in all, and the wait is never shorter
// than that, so tilts do not overlap. The handle is kept in Tweener for Owl::OnDisable to kill.
// After a tilt the owl hoots about 30 times in 100.
Routine OwlLoop(GameObject* owl, Owl* self) {
    Engine& e = *Engine::Current();
    Random& random = e.Random().Looks();
    for (;;) {
        self->Tweener = e.Tweens().Rotate(owl, 3.f, 2.f).SetLoops(2, LoopType::Yoyo).SetEase(Ease::InOutSine);
        co_await Wait(static_cast<float>(4 + random.Range(0, 3)));
        if (random.Range(0, 100) < 30) PlayActorSound("owl");
    }
}

void DrawThread(Engine& e, ObjectId teia, Vec3 from, Vec3 to) {
    if (GameObject* thread = Resolve(e, teia)) StretchThread(thread, from, to);
}

}  // namespace

// Lays the thread between two world points by setting its middle, angle and length. The ends are
// first brought into the parent's space, because the fields written are local. From (0, 0) to (0,
// -200) under an unmoved parent, the middle is (0, -100), the angle -90 - 90 = -180 and the
// vertical scale 2. Two equal ends give a scale of 0.
void StretchThread(GameObject* thread, Vec3 from, Vec3 to) {
    GameObject* parent = thread->Parent();
    const Vec3 a = parent ? parent->InverseTransformPoint(from) : from;
    const Vec3 b = parent ? parent->InverseTransformPoint(to) : to;
    const Vec3 d = b - a;
    thread->localPosition = (a + b) * 0.5f;
    // The picture stands upright: turn it from "up" to the direction a -> b.
    thread->localRotation = std::atan2(d.y, d.x) / kDegToRad - 90.f;
    thread->localScale = {1.f, std::hypot(d.x, d.y) / kThreadPictureLength, 1.f};
}

void Hat::OnCreate() {
    OriginalPosition = gameObject()->localPosition;
}

void Hat::OnEnable() {
    engine()
        .Tweens()
        .Rotate(gameObject(), -5.f, 1.5f)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo)
        .SetDelay(0.5f);
    StartRoutine(HatLoop(gameObject()));
}

// The thread's upper end hangs from the holder, which stays put while the hat moves under it. The
// {5, 30} must equal the threadStart that BuildSchoolActors passes for the hat, or the thread
// would leave its anchor.
void Hat::Update(float) {
    GameObject* point = Resolve(engine(), TeiaPonto);
    GameObject* parent = gameObject()->Parent();
    if (!point || !parent) return;
    DrawThread(engine(), Teia, parent->Position() + Vec3{5, 30, 0}, point->Position() + Vec3{0, -10, 0});
}

// The routine is stopped first so that it cannot start another move after the kill. Restoring the
// position matters because HatLoop moves relatively: a drop cut short would otherwise shift the
// hat's whole range at the next enable.
void Hat::OnDisable() {
    StopAllRoutines();
    engine().Tweens().Kill(gameObject()->Id());
    gameObject()->localPosition = OriginalPosition;
}

// Follows the same scheme as the hat, so {5, 30} is again tied to the threadStart given for the
// spider.
void Spider::Update(float) {
    GameObject* point = Resolve(engine(), TeiaPonto);
    GameObject* parent = gameObject()->Parent();
    if (!point || !parent) return;
    DrawThread(engine(), Teia, parent->Position() + Vec3{5, 30, 0}, point->Position() + Vec3{0, -10, 0});
}

void Gift::OnCreate() {
    OriginalPosition = gameObject()->localPosition;
}

void Gift::Start() {
    // The swing runs from the current angle to 15, so starting at -15 makes it even about the
    // upright.
    gameObject()->localRotation = -15.f;
    engine().Tweens().Rotate(gameObject(), 15.f, 4.f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
}

void Gift::Update(float) {
    GameObject* parent = gameObject()->Parent();
    if (!parent) return;
    // The lower end comes from the gift's position without its rotation, so the thread holds still
    // while the gift turns. Its start, {-5, 35}, matches the threadStart given for the gift.
    DrawThread(engine(), Teia, parent->Position() + Vec3{-5, 35, 0},
               gameObject()->Position() + Vec3{0, -40, 0});
}

void Gift::OnDisable() {
    engine().Tweens().Kill(gameObject()->Id());
    gameObject()->localPosition = OriginalPosition;
}

void Owl::OnEnable() {
    // OwlLoop tilts from the current angle to 3 and back, so this sets the other end of the tilt.
    // It also clears an angle left by a tilt that was cut short.
    gameObject()->localRotation = -3.f;
    StartRoutine(OwlLoop(gameObject(), this));
}

void Owl::OnDisable() {
    // Stopped before the tween is killed, so the loop cannot put a fresh one in Tweener
    // afterwards.
    StopAllRoutines();
    Tweener.Kill();
    // A squash cut short by the owl going away must not leave it unable to hoot again.
    if (Animating) {
        gameObject()->localScale = {1.f, 1.f, 1.f};
        Animating = false;
    }
}

void Owl::OnPointerDown(const PointerEvent&) {
    Press();
}

// Animating drops presses made during the squash, which lasts two loops of 0.2 s, 0.4 s in all. A
// second squash begun midway would take the half-stretched scale as its start and return to that
// instead of 1.
void Owl::Press() {
    if (Animating) return;
    Animating = true;
    PlayActorSound("owl");
    engine()
        .Tweens()
        .Scale(gameObject(), Vec3{1.1f, 1.f, 1.f}, 0.2f)
        .SetEase(Ease::OutBounce)
        .SetLoops(2, LoopType::Yoyo)
        .OnComplete([this] { Animating = false; });
}

void Cloud::Start() {
    if (const Sprite* s = gameObject()->GetComponent<Sprite>()) Nuvem = s->WorldBounds();
    if (StartRandom) {
        // Only x is drawn at random; the height stays as BuildSchoolActors set it.
        gameObject()->localPosition.x = static_cast<float>(engine().Random().Looks().Range(LeftX, RightX));
    }
}

void Cloud::Update(float dt) {
    Vec3& p = gameObject()->localPosition;
    // Speed is in tenths of a unit per second: 50 moves the cloud 5 units in a second.
    p.x += Speed / 10.f * dt;
    // Past the right limit the cloud starts again exactly at LeftX; the distance it overshot is
    // dropped.
    if (p.x > static_cast<float>(RightX)) p.x = static_cast<float>(LeftX);
}

namespace {

GameObject* MakePicture(Engine& e, GameObject* parent, const std::string& name, const std::string& sprite,
                        Vec2 localPos, int order) {
    GameObject* o = e.CreateObject(name, parent);
    o->localPosition = Vec3(localPos);
    o->AddComponent<Sprite>(sprite, order);
    return o;
}

// A holder placed so that its position + `threadStart` is the anchor, the actor under it at its spot,
// the thread beside them under the map (not under the actor, which turns).
struct Hanging {
    GameObject* holder;
    GameObject* actor;
    GameObject* thread;
};

// Subtracting the holder's place from the actor's spot makes the actor land on spot.position in
// the map's coordinates. With anchor (100, 200) and threadStart (5, 30) the holder is at (95,
// 170); a spot at (110, 120) then becomes (15, -50) under it. The thread sits at the anchor until
// the actor's first Update stretches it, and is drawn one order below the actor.
Hanging MakeHanging(Engine& e, GameObject* map, const std::string& name, const std::string& sprite,
                    const HangingSpot& spot, Vec2 threadStart) {
    Hanging h;
    h.holder = e.CreateObject(name + "Holder", map);
    h.holder->localPosition = Vec3(spot.anchor - threadStart);
    h.thread =
        MakePicture(e, map, name + "Thread", "actor_thread", spot.anchor, kSchoolActorsSortingOrder - 1);
    h.actor = MakePicture(e, h.holder, name, sprite, spot.position - (spot.anchor - threadStart),
                          kSchoolActorsSortingOrder);
    return h;
}

}  // namespace

void BuildSchoolActors(Engine& e, GameObject* map) {
    // Components are added after the objects are in place: Hat and Gift remember their position when created.
    {
        const Hanging h = MakeHanging(e, map, "Hat", "actor_hat", HatSpot(), {5, 30});
        GameObject* point = e.CreateObject("TeiaPonto", h.actor);
        point->localPosition = {0, 36, 0};  // the hat's tip, 26 above its centre, plus the thread's 10
        auto* hat = h.actor->AddComponent<Hat>();
        hat->Teia = h.thread->Id();
        hat->TeiaPonto = point->Id();
    }
    {
        const Hanging h = MakeHanging(e, map, "Spider", "actor_spider", SpiderSpot(), {5, 30});
        GameObject* point = e.CreateObject("TeiaPonto", h.actor);
        // Spider::Update takes 10 off this, so the thread ends 12 above the spider's centre.
        point->localPosition = {0, 22, 0};
        auto* spider = h.actor->AddComponent<Spider>();
        spider->Teia = h.thread->Id();
        spider->TeiaPonto = point->Id();
    }
    {
        // The gift turns about its bow, so its object sits at the bow with the box hanging below.
        HangingSpot spot = GiftSpot();
        spot.position.y += 24.f;
        const Hanging h = MakeHanging(e, map, "Gift", "actor_gift", spot, {-5, 35});
        h.actor->GetComponent<Sprite>()->pivot = {0.5f, 0.85f};
        auto* gift = h.actor->AddComponent<Gift>();
        gift->Teia = h.thread->Id();
        gift->TeiaPonto = h.actor->Id();
    }
    {
        GameObject* owl = MakePicture(e, map, "Owl", "actor_owl", OwlSpot(), kSchoolActorsSortingOrder);
        owl->AddComponent<BoxCollider>(Vec2{72, 80});
        owl->AddComponent<Owl>();
    }
    // Clouds take rising orders from just above the actors, so they pass in front of them and a
    // later cloud covers an earlier one.
    int order = kSchoolActorsSortingOrder + 1;
    for (const CloudSpot& spot : CloudSpots()) {
        GameObject* o = MakePicture(e, map, "Cloud", spot.sprite, {0, spot.y}, order++);
        auto* cloud = o->AddComponent<Cloud>();
        cloud->Speed = spot.speed;
        cloud->LeftX = spot.leftX;
        cloud->RightX = spot.rightX;
        // The x of 0 given above is a placeholder: with this set, Cloud::Start picks one between
        // LeftX and RightX, so the limits must be filled in before it runs.
        cloud->StartRandom = true;
    }
}

}  // namespace mw
