// Tweens, sequences, delayed calls, shakes and paths, advanced in the frame step.
#include "Tween.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>
#include "platform/ui/UIRect.h"

#include "Engine.h"
#include "Graphic.h"
#include "Log.h"

namespace mw {

// What a tween animates: Begin reads the start value, Apply writes the value at an eased fraction.
// `increments` is the number of whole runs to add on top (Incremental loops).
struct TweenCore {
    // Cores are owned and destroyed through this base type, so the destructor has to be virtual.
    virtual ~TweenCore() = default;
    virtual void Begin(bool relative) = 0;
    virtual void Apply(float eased, int increments) = 0;
    // Which list of spare cores an ended one may wait in for the next tween of its kind (-1: none);
    // Clear lets go of what it calls, as its destruction would.
    virtual int SpareKind() const { return -1; }
    virtual void Clear() {}
};

// One slot of the tween pool. Slots are reused, so a handle keeps the slot together with the
// generation it was given, and both must match for Get to return the tween.
struct TweenData {
    uint32_t slot = 0;
    uint32_t gen = 1;
    bool killed = true;  // free slot
    // The object whose life bounds the tween. An id that isn't valid means no owner, and the tween
    // then runs until it ends or is killed.
    ObjectId target;
    std::unique_ptr<TweenCore> core;
    float duration = 0.f;
    // The delay as set, which FullDuration needs; delayLeft is the copy that Step counts down.
    float delay = 0.f;
    float delayLeft = 0.f;
    float elapsed = 0.f;  // within the current run
    // Runs already completed. Its parity gives the direction of a Yoyo run, and its value is the
    // number of whole steps added in an Incremental one.
    int loopIndex = 0;
    // -1 for endless, otherwise at least 1; SetLoops turns 0 into 1.
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    bool relative = false;
    bool ignoreTimeScale = false;
    bool paused = false;
    bool started = false;
    // Set once a sequence holds the tween. Update then leaves it alone, since StepSequence
    // advances it, and no second sequence can take it.
    bool inSequence = false;
    std::function<void()> onStart, onUpdate, onComplete;
};

// A timeline of tweens and callbacks, pooled by slot and generation like TweenData. Items stay in
// the order they were added, which need not be the order of their times.
struct SequenceData {
    struct Item {
        float at = 0.f;
        // A generation is never 0 in the pool, so the zeros of a callback item match no tween.
        uint32_t slot = 0, gen = 0;  // the tween, when not a callback
        std::function<void()> callback;
        // Keeps a callback to one call: StepSequence sets it, and FinishSequence calls just the
        // ones still unset.
        bool fired = false;
    };
    uint32_t slot = 0;
    uint32_t gen = 1;
    bool killed = true;
    std::vector<Item> items;
    // The end of the latest item or interval, and so the place where Append puts the next one.
    float duration = 0.f;
    // Start time of the tween or interval added last, for Join. Callbacks leave it as it is.
    float lastStart = 0.f;
    float elapsed = 0.f;
    float delayLeft = 0.f;
    bool started = false;
    bool ignoreTimeScale = false;
    std::function<void()> onComplete;
};

namespace {

float LerpValue(float a, float b, float t) {
    return a + (b - a) * t;
}
Vec3 LerpValue(Vec3 a, Vec3 b, float t) {
    return Vec3::Lerp(a, b, t);
}
Color LerpValue(Color a, Color b, float t) {
    return Color::Lerp(a, b, t);
}

// Index of the list in spareCores_ that holds cores of this type. Everything but float and Vec3
// gets 2, so a fourth value type needs a number and a list of its own: MakeTweenValueCore casts a
// spare core to ValueCore<T> on the strength of this number alone.
template <class T>
constexpr int kTweenValueKind = std::is_same_v<T, float>  ? 0
                                : std::is_same_v<T, Vec3> ? 1
                                                          : 2;

// Tweens a value through a getter and a setter. The getter is called once, in Begin; after that
// only the setter is used, so changes made to the value by others during the run are overwritten.
template <class T>
struct ValueCore : TweenCore {
    std::function<T()> get;
    std::function<void(T)> set;
    T to, start{}, end{};
    ValueCore(std::function<T()> g, std::function<void(T)> s, T target)
        : get(std::move(g)), set(std::move(s)), to(target) {}
    int SpareKind() const override { return kTweenValueKind<T>; }
    // Drops the closures, and whatever they captured, while the core waits in the spare list.
    void Clear() override {
        get = nullptr;
        set = nullptr;
    }
    // Runs when the delay is over, not when the tween is made, so a tween later in a sequence
    // starts from where the earlier ones left the value. When relative, `to` is a distance: start
    // 10 and to 5 end at 15.
    void Begin(bool relative) override {
        start = get();
        end = relative ? start + to : to;
    }
    // From 10 to 15, the third Incremental run (increments 2) at an eased 0.5 writes 12.5 + 5 * 2
    // = 22.5. With increments 0 the added part is zero.
    void Apply(float e, int increments) override {
        set(LerpValue(start, end, e) + (end - start) * static_cast<float>(increments));
    }
};

// Animates nothing; it lets DelayedCall use the tween machinery for its timing alone.
struct NullCore : TweenCore {
    void Begin(bool) override {}
    void Apply(float, int) override {}
};

// Catmull-Rom through the points; time per segment in proportion to its chord length.
struct PathCore : TweenCore {
    Engine& engine;
    ObjectId id;
    // `given` holds the points as passed in; `pts` is built in Begin and has the object's own
    // position in front.
    std::vector<Vec3> given, pts;
    // Chord length from the start up to each point of pts, so cum[0] is 0 and the last entry is
    // the whole length.
    std::vector<float> cum;
    bool local;
    PathCore(Engine& e, ObjectId o, std::vector<Vec3> p, bool l)
        : engine(e), id(o), given(std::move(p)), local(l) {}
    // With relative set, each point is an offset from the start position, not from the point
    // before it. If the object is gone, pts stays empty and Apply does nothing.
    void Begin(bool relative) override {
        GameObject* o = engine.Resolve(id);
        if (!o) return;
        const Vec3 start = local ? o->localPosition : o->Position();
        pts.assign(1, start);
        for (const Vec3& p : given)
            pts.push_back(relative ? start + p : p);
        cum.assign(1, 0.f);
        for (size_t i = 1; i < pts.size(); ++i)
            cum.push_back(cum.back() + Vec3::Distance(pts[i - 1], pts[i]));
    }
    // Position at a fraction of the total chord length. With cum = {0, 3, 4} and e = 0.5, want is
    // 2, which falls in segment 0 at u = 2/3; the second point is reached at e = 0.75.
    Vec3 At(float e) const {
        if (pts.size() < 2) return pts.empty() ? Vec3{} : pts[0];
        const float total = cum.back();
        const float want = Clamp01(e) * total;
        size_t i = 0;
        // Stops at the last segment at the latest, so that pts[i + 1] and cum[i + 1] exist below.
        while (i + 2 < pts.size() && cum[i + 1] < want)
            ++i;
        const float len = cum[i + 1] - cum[i];
        // A segment of no length can't be divided by: it counts as passed when the path has some
        // length elsewhere, and follows e when all the points coincide.
        const float u = len > 0.f ? (want - cum[i]) / len : (total > 0.f ? 1.f : Clamp01(e));
        const Vec3 p1 = pts[i], p2 = pts[i + 1];
        // The curve needs a neighbour on both sides of the segment; at either end of the path the
        // end point stands in for the one that isn't there.
        const Vec3 p0 = i > 0 ? pts[i - 1] : p1;
        const Vec3 p3 = i + 2 < pts.size() ? pts[i + 2] : p2;
        const float u2 = u * u, u3 = u2 * u;
        // The uniform Catmull-Rom polynomial: it gives p1 at u = 0 and p2 at u = 1, so the path
        // goes through each point.
        return (p1 * 2.f + (p2 - p0) * u + (p0 * 2.f - p1 * 5.f + p2 * 4.f - p3) * u2 +
                (p1 * 3.f - p0 - p2 * 3.f + p3) * u3) *
               0.5f;
    }
    // The loop increments are ignored, so Incremental loops repeat the same path instead of moving
    // on from its end.
    void Apply(float e, int) override {
        GameObject* o = engine.Resolve(id);
        if (!o || pts.empty()) return;
        const Vec3 p = At(e);
        if (local)
            o->localPosition = p;
        else
            o->SetPosition(p);
    }
};

// Picks which value of the object a ShakeCore reads in Begin and writes in Apply.
enum class ShakeKind { Position, Rotation, Scale };

// A zig-zag of offsets around the start value: first and last offsets are zero, so it ends where it began.
struct ShakeCore : TweenCore {
    Engine& engine;
    ObjectId id;
    ShakeKind kind;
    float duration;
    Vec3 strength;
    int vibrato;
    float randomness;
    bool fadeOut;
    Vec3 start;
    float startRot = 0.f;
    // Corner points of the zig-zag, evenly spaced in time and built anew by each Begin.
    std::vector<Vec3> offsets;
    ShakeCore(Engine& e, ObjectId o, ShakeKind k, float d, Vec3 s, int v, float r, bool f)
        : engine(e), id(o), kind(k), duration(d), strength(s), vibrato(v), randomness(r), fadeOut(f) {}
    void Begin(bool) override {
        GameObject* o = engine.Resolve(id);
        if (!o) return;
        start = kind == ShakeKind::Scale ? o->localScale : o->localPosition;
        startRot = o->localRotation;
        Random& rng = engine.Random().Looks();
        // Number of stretches between corners: vibrato 10 over 0.5 seconds gives 5, so 6 offsets
        // with the two zeros. At least 2, or there would be no corner between the zeros and
        // nothing would move.
        const int n = std::max(2, static_cast<int>(std::lround(static_cast<float>(vibrato) * duration)));
        const float spread = std::clamp(randomness, 0.f, 180.f);
        offsets.assign(1, Vec3{});
        float angle = rng.Range(0.f, 360.f);
        for (int i = 1; i < n; ++i) {
            // Falls in a straight line towards the end: with n = 5 the corners get 0.8, 0.6, 0.4
            // and 0.2 of the strength.
            const float fade = fadeOut ? 1.f - static_cast<float>(i) / static_cast<float>(n) : 1.f;
            const float a = angle * kDegToRad;
            // Rotation has one axis, so the cosine of the angle alone gives its sign and size,
            // kept in z.
            if (kind == ShakeKind::Rotation)
                offsets.push_back({0.f, 0.f, strength.z * fade * std::cos(a)});
            else
                offsets.push_back({strength.x * fade * std::cos(a), strength.y * fade * std::sin(a), 0.f});
            // Half a turn sends the next corner to the opposite side, and the random part bends it
            // away from that line. A randomness of 0 shakes back and forth along one line; 180
            // allows every direction.
            angle += 180.f + rng.Range(-spread, spread);
        }
        offsets.push_back(Vec3{});
    }
    // Writes start plus offset, not a change to the current value, so another tween on the same
    // property is overwritten while the shake runs, or overwrites it, whichever is stepped later.
    void Apply(float e, int) override {
        GameObject* o = engine.Resolve(id);
        if (!o || offsets.size() < 2) return;
        // With 6 offsets and e = 0.5, k is 2.5: halfway between offsets 2 and 3.
        const float k = Clamp01(e) * static_cast<float>(offsets.size() - 1);
        // At e = 1, k is the last index; the limit keeps i + 1 in range and the fraction becomes
        // 1, which gives the last offset.
        const size_t i = std::min(static_cast<size_t>(k), offsets.size() - 2);
        const Vec3 off = Vec3::Lerp(offsets[i], offsets[i + 1], k - static_cast<float>(i));
        switch (kind) {
            case ShakeKind::Position:
                o->localPosition = start + off;
                break;
            case ShakeKind::Scale:
                o->localScale = start + off;
                break;
            case ShakeKind::Rotation:
                o->localRotation = startRot + off.z;
                break;
        }
    }
};

// Time a tween takes up in a sequence: delay 0.2, duration 0.5 and 3 loops make 1.7. An endless
// tween counts as one run.
float FullDuration(const TweenData& t) {
    return t.delay + t.duration * static_cast<float>(t.loops > 0 ? t.loops : 1);
}

}  // namespace

// ---- handles ----

TweenData* TweenHandle::Data() const {
    // Null for an empty handle and for a tween that has ended. Each method of the handle goes
    // through here, so calls chained on such a handle do nothing.
    return mgr_ ? mgr_->Get(slot_, gen_) : nullptr;
}

TweenHandle TweenHandle::SetEase(Ease ease) const {
    if (TweenData* t = Data()) t->ease = ease;
    return *this;
}
TweenHandle TweenHandle::SetDelay(float seconds) const {
    if (TweenData* t = Data()) {
        // The stored delay changes at any time, but the countdown only while the tween hasn't
        // begun; a running tween isn't held up.
        t->delay = std::max(0.f, seconds);
        if (!t->started) t->delayLeft = t->delay;
    }
    return *this;
}
TweenHandle TweenHandle::SetLoops(int loops, LoopType type) const {
    if (TweenData* t = Data()) {
        t->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        t->loopType = type;
    }
    return *this;
}
TweenHandle TweenHandle::SetRelative(bool relative) const {
    // Read once, when the tween begins; setting it later has no effect on the run.
    if (TweenData* t = Data()) t->relative = relative;
    return *this;
}
TweenHandle TweenHandle::SetIgnoreTimeScale(bool ignore) const {
    if (TweenData* t = Data()) t->ignoreTimeScale = ignore;
    return *this;
}
TweenHandle TweenHandle::OnStart(std::function<void()> fn) const {
    if (TweenData* t = Data()) t->onStart = std::move(fn);
    return *this;
}
TweenHandle TweenHandle::OnUpdate(std::function<void()> fn) const {
    if (TweenData* t = Data()) t->onUpdate = std::move(fn);
    return *this;
}
TweenHandle TweenHandle::OnComplete(std::function<void()> fn) const {
    if (TweenData* t = Data()) t->onComplete = std::move(fn);
    return *this;
}
void TweenHandle::Kill(bool complete) const {
    if (TweenData* t = Data()) mgr_->Finish(*t, complete);
}
void TweenHandle::Pause() const {
    if (TweenData* t = Data()) t->paused = true;
}
void TweenHandle::Play() const {
    if (TweenData* t = Data()) t->paused = false;
}
bool TweenHandle::IsActive() const {
    return Data() != nullptr;
}
bool TweenHandle::IsPlaying() const {
    const TweenData* t = Data();
    // False during the delay, when the tween is active but not yet started.
    return t && !t->paused && t->started;
}
float TweenHandle::Duration() const {
    const TweenData* t = Data();
    // Length of a single run, without delay or loops.
    return t ? t->duration : 0.f;
}
ObjectId TweenHandle::Target() const {
    const TweenData* t = Data();
    return t ? t->target : ObjectId{};
}

SequenceData* Sequence::Data() const {
    return mgr_ ? mgr_->GetSeq(slot_, gen_) : nullptr;
}

namespace {
// Places a tween on the timeline. Its full duration is read here and not again, so its delay and
// loops have to be set before it is added.
void AddTween(SequenceData& s, TweenData& t, uint32_t slot, float at) {
    t.inSequence = true;
    SequenceData::Item item;
    item.at = at;
    item.slot = slot;
    item.gen = t.gen;
    s.items.push_back(std::move(item));
    s.lastStart = at;
    if (t.loops < 0) Log::Warning("A tween with endless loops in a sequence runs once there");
    s.duration = std::max(s.duration, at + FullDuration(t));
}
}  // namespace

Sequence Sequence::Append(TweenHandle t) const {
    SequenceData* s = Data();
    // Starts the tween at the sequence's present end. One that has ended or already belongs to a
    // sequence is ignored.
    if (TweenData* d = t.Data(); s && d && !d->inSequence) AddTween(*s, *d, t.slot_, s->duration);
    return *this;
}
Sequence Sequence::Join(TweenHandle t) const {
    SequenceData* s = Data();
    // Starts together with the tween or interval added last. After appending tweens of 1 and 2
    // seconds, a joined one starts at 1.
    if (TweenData* d = t.Data(); s && d && !d->inSequence) AddTween(*s, *d, t.slot_, s->lastStart);
    return *this;
}
Sequence Sequence::Insert(float atTime, TweenHandle t) const {
    SequenceData* s = Data();
    if (TweenData* d = t.Data(); s && d && !d->inSequence) AddTween(*s, *d, t.slot_, std::max(0.f, atTime));
    return *this;
}
Sequence Sequence::AppendInterval(float seconds) const {
    if (SequenceData* s = Data()) {
        // The interval counts as the last item, so a Join after it starts with the gap and an
        // Append after it. From a duration of 1, an interval of 0.5 puts Join at 1 and Append at
        // 1.5.
        s->lastStart = s->duration;
        s->duration += std::max(0.f, seconds);
    }
    return *this;
}
Sequence Sequence::AppendCallback(std::function<void()> fn) const {
    if (SequenceData* s = Data()) return InsertCallback(s->duration, std::move(fn));
    return *this;
}
Sequence Sequence::InsertCallback(float atTime, std::function<void()> fn) const {
    if (SequenceData* s = Data()) {
        SequenceData::Item item;
        item.at = std::max(0.f, atTime);
        item.callback = std::move(fn);
        s->items.push_back(std::move(item));
        // Stretches the sequence if the callback lies past its end. lastStart stays, so a
        // following Join still lines up with the tween or interval before the callback.
        s->duration = std::max(s->duration, item.at);
    }
    return *this;
}
Sequence Sequence::SetDelay(float seconds) const {
    // Has no effect once the sequence has started. The delay isn't part of Duration().
    if (SequenceData* s = Data(); s && !s->started) s->delayLeft = std::max(0.f, seconds);
    return *this;
}
Sequence Sequence::SetIgnoreTimeScale(bool ignore) const {
    if (SequenceData* s = Data()) s->ignoreTimeScale = ignore;
    return *this;
}
Sequence Sequence::OnComplete(std::function<void()> fn) const {
    if (SequenceData* s = Data()) s->onComplete = std::move(fn);
    return *this;
}
void Sequence::Kill(bool complete) const {
    if (SequenceData* s = Data()) mgr_->FinishSequence(*s, complete);
}
bool Sequence::IsActive() const {
    return Data() != nullptr;
}
float Sequence::Duration() const {
    const SequenceData* s = Data();
    return s ? s->duration : 0.f;
}

// ---- manager ----

TweenManager::TweenManager(Engine& engine) : engine_(engine) {}
// Defined here because the unique_ptrs to TweenData and SequenceData can only be destroyed where
// those types are complete.
TweenManager::~TweenManager() = default;

TweenData* TweenManager::Get(uint32_t slot, uint32_t gen) const {
    if (slot >= tweens_.size()) return nullptr;
    TweenData* t = tweens_[slot].get();
    // The generation changes only in Compact, so the killed flag has to cover the time between a
    // tween's end and then.
    return (t->gen == gen && !t->killed) ? t : nullptr;
}

SequenceData* TweenManager::GetSeq(uint32_t slot, uint32_t gen) const {
    if (slot >= sequences_.size()) return nullptr;
    SequenceData* s = sequences_[slot].get();
    return (s->gen == gen && !s->killed) ? s : nullptr;
}

// Takes a free slot or adds one. The tween is first stepped by a later Update, or by its sequence;
// it reads no start value here, so the settings chained on the returned handle still count.
TweenHandle TweenManager::Make(ObjectId target, std::unique_ptr<TweenCore> core, float duration) {
    uint32_t slot;
    if (!freeTweens_.empty()) {
        slot = freeTweens_.back();
        freeTweens_.pop_back();
    } else {
        slot = static_cast<uint32_t>(tweens_.size());
        tweens_.push_back(std::make_unique<TweenData>());
    }
    // The slots are held by pointer, so this reference stays good when tweens_ grows.
    TweenData& t = *tweens_[slot];
    const uint32_t gen = t.gen;
    // Clears everything left from the slot's last use except the generation, which must survive so
    // that old handles go on failing to match.
    t = TweenData{};
    t.slot = slot;
    t.gen = gen;
    t.killed = false;
    t.target = target;
    t.core = std::move(core);
    t.duration = std::max(0.f, duration);
    if (target.Valid()) ++perTarget_[target];
    // What this tween writes may be what a resting component's Update reads: its object and those
    // above it come back into the frame pass (a token then stays there while it is tweened).
    if (GameObject* o = engine_.Resolve(target)) o->WakeResting();
    running_.push_back(slot);
    // The capacity is a threshold for one warning, not a limit.
    if (++liveTweens_ > tweenCapacity_ && !warnedTweens_) {
        warnedTweens_ = true;
        Log::Warning("More than " + std::to_string(tweenCapacity_) +
                     " tweens at once; growing past the capacity");
    }
    return TweenHandle(this, slot, gen);
}

namespace {
// A value tween's core, from the spare ones of its kind when there is one: a bot's play makes and
// ends thousands.
template <class T>
std::unique_ptr<TweenCore> MakeTweenValueCore(std::vector<std::unique_ptr<TweenCore>>& spare,
                                              std::function<T()> getter, std::function<void(T)> setter,
                                              T to) {
    if (spare.empty()) return std::make_unique<ValueCore<T>>(std::move(getter), std::move(setter), to);
    std::unique_ptr<TweenCore> core = std::move(spare.back());
    spare.pop_back();
    // Holds because Compact files each core under its own kind, so a list has cores of one type
    // only.
    auto& v = static_cast<ValueCore<T>&>(*core);
    v.get = std::move(getter);
    v.set = std::move(setter);
    v.to = to;
    v.start = T{};
    v.end = T{};
    return core;
}
}  // namespace

TweenHandle TweenManager::To(ObjectId target, std::function<float()> getter,
                             std::function<void(float)> setter, float to, float duration) {
    // The core is taken from, and later returned to, the list for this value type; the Vec3 and
    // Color versions below work the same way with theirs.
    return Make(
        target,
        MakeTweenValueCore(spareCores_[kTweenValueKind<float>], std::move(getter), std::move(setter), to),
        duration);
}
TweenHandle TweenManager::To(ObjectId target, std::function<Vec3()> getter, std::function<void(Vec3)> setter,
                             Vec3 to, float duration) {
    return Make(
        target,
        MakeTweenValueCore(spareCores_[kTweenValueKind<Vec3>], std::move(getter), std::move(setter), to),
        duration);
}
TweenHandle TweenManager::To(ObjectId target, std::function<Color()> getter,
                             std::function<void(Color)> setter, Color to, float duration) {
    return Make(
        target,
        MakeTweenValueCore(spareCores_[kTweenValueKind<Color>], std::move(getter), std::move(setter), to),
        duration);
}

namespace {
bool Missing(const GameObject* obj, const char* what) {
    if (obj) return false;
    Log::Warning(std::string(what) + ": no object to tween");
    return true;
}

// A tween of one value of an object, read and written through its current life only: the
// tween is dropped when that life ends, and get/set never see another use of a pooled object.
// Get and Set hold nothing and are made where they are called, so each std::function holds an
// engine and an id only, which fits inside it (no allocation per tween).
template <class V, class Get, class Set>
TweenHandle ObjectTween(TweenManager& tweens, Engine* e, GameObject* obj, const char* what, V to,
                        float duration, Get, Set) {
    // A captureless lambda can be default-constructed from its type (C++20), which is what Get{}
    // and Set{} below rely on; one with a capture is refused here.
    static_assert(std::is_empty_v<Get> && std::is_empty_v<Set>);
    if (Missing(obj, what)) return {};
    const ObjectId id = obj->Id();
    return tweens.To(id, std::function<V()>([e, id] {
                         GameObject* o = e->Resolve(id);
                         // The value for a missing object is only a filler: the setter writes
                         // nothing in that case.
                         return o ? Get{}(*o) : V{};
                     }),
                     std::function<void(V)>([e, id](V v) {
                         if (GameObject* o = e->Resolve(id)) Set{}(*o, v);
                     }),
                     to, duration);
}

}  // namespace

TweenHandle TweenManager::MoveX(GameObject* obj, float to, float duration) {
    return ObjectTween(
        *this, &engine_, obj, "MoveX", to, duration, [](GameObject& o) { return o.Position().x; },
        [](GameObject& o, float v) {
            // Reads the position afresh at each write and changes one axis, so a MoveY can run on
            // the same object at the same time.
            Vec3 p = o.Position();
            p.x = v;
            o.SetPosition(p);
        });
}

TweenHandle TweenManager::MoveY(GameObject* obj, float to, float duration) {
    return ObjectTween(
        *this, &engine_, obj, "MoveY", to, duration, [](GameObject& o) { return o.Position().y; },
        [](GameObject& o, float v) {
            Vec3 p = o.Position();
            p.y = v;
            o.SetPosition(p);
        });
}

TweenHandle TweenManager::MoveLocalX(GameObject* obj, float to, float duration) {
    return ObjectTween(
        *this, &engine_, obj, "MoveLocalX", to, duration, [](GameObject& o) { return o.localPosition.x; },
        [](GameObject& o, float v) { o.localPosition.x = v; });
}

TweenHandle TweenManager::MoveLocalY(GameObject* obj, float to, float duration) {
    return ObjectTween(
        *this, &engine_, obj, "MoveLocalY", to, duration, [](GameObject& o) { return o.localPosition.y; },
        [](GameObject& o, float v) { o.localPosition.y = v; });
}

TweenHandle TweenManager::Rotate(GameObject* obj, float to, float duration) {
    return ObjectTween(
        *this, &engine_, obj, "Rotate", to, duration, [](GameObject& o) { return o.localRotation; },
        [](GameObject& o, float v) { o.localRotation = v; });
}

TweenHandle TweenManager::Move(GameObject* obj, Vec3 to, float duration) {
    return ObjectTween(
        *this, &engine_, obj, "Move", to, duration, [](GameObject& o) { return o.Position(); },
        [](GameObject& o, Vec3 v) { o.SetPosition(v); });
}

TweenHandle TweenManager::MoveLocal(GameObject* obj, Vec3 to, float duration) {
    return ObjectTween(
        *this, &engine_, obj, "MoveLocal", to, duration, [](GameObject& o) { return o.localPosition; },
        [](GameObject& o, Vec3 v) { o.localPosition = v; });
}

// Carries the two coordinates in a Vec3 with z 0, so the Vec3 cores serve here too. A null rect
// gives an empty handle without a warning.
TweenHandle TweenManager::MoveAnchored(UIRect* rect, Vec2 to, float duration) {
    if (!rect) return {};
    return To(
        rect->gameObject()->Id(),
        [rect] {
            return Vec3{rect->anchoredPosition.x, rect->anchoredPosition.y, 0.f};
        },
        [rect](Vec3 v) {
            rect->anchoredPosition = {v.x, v.y};
        },
        Vec3{to.x, to.y, 0.f}, duration);
}

TweenHandle TweenManager::Scale(GameObject* obj, Vec3 to, float duration) {
    return ObjectTween(
        *this, &engine_, obj, "Scale", to, duration, [](GameObject& o) { return o.localScale; },
        [](GameObject& o, Vec3 v) { o.localScale = v; });
}

// Starts from the x scale and writes the result to x and y alike, so y takes over x's value from
// the first write. z is kept.
TweenHandle TweenManager::Scale(GameObject* obj, float to, float duration) {
    return ObjectTween(
        *this, &engine_, obj, "Scale", to, duration, [](GameObject& o) { return o.localScale.x; },
        [](GameObject& o, float v) {
            o.localScale = {v, v, o.localScale.z};
        });
}

TweenHandle TweenManager::Fade(GameObject* obj, float toAlpha, float duration) {
    if (Missing(obj, "Fade")) return {};
    Graphic* g = obj->GetComponent<Graphic>();
    if (!g) {
        Log::Warning("Fade: \"" + obj->name + "\" has no drawn component to fade");
        return {};
    }
    // The Graphic lives as long as its object's life, which the tween checks before each call.
    return To(
        obj->Id(), [g] { return g->Alpha(); }, [g](float a) { g->SetAlpha(a); }, toAlpha, duration);
}

TweenHandle TweenManager::ColorTo(GameObject* obj, Color to, float duration) {
    if (Missing(obj, "ColorTo")) return {};
    Graphic* g = obj->GetComponent<Graphic>();
    if (!g) {
        Log::Warning("ColorTo: \"" + obj->name + "\" has no drawn component to colour");
        return {};
    }
    return To(
        obj->Id(), [g] { return g->color; }, [g](Color c) { g->color = c; }, to, duration);
}

TweenHandle TweenManager::Path(GameObject* obj, std::vector<Vec3> points, float duration, bool local) {
    if (Missing(obj, "Path")) return {};
    // Linear replaces the default ease, which would spoil the even pace along the path; the caller
    // can still set another one.
    return Make(obj->Id(), std::make_unique<PathCore>(engine_, obj->Id(), std::move(points), local), duration)
        .SetEase(Ease::Linear);
}

TweenHandle TweenManager::ShakePosition(GameObject* obj, float duration, float strength, int vibrato,
                                        float randomness, bool fadeOut) {
    return ShakePosition(obj, duration, Vec3{strength, strength, 0.f}, vibrato, randomness, fadeOut);
}

TweenHandle TweenManager::ShakePosition(GameObject* obj, float duration, Vec3 strength, int vibrato,
                                        float randomness, bool fadeOut) {
    if (Missing(obj, "ShakePosition")) return {};
    // Duration is given twice: the core needs it to work out the number of corners, the tween to
    // time them.
    return Make(obj->Id(),
                std::make_unique<ShakeCore>(engine_, obj->Id(), ShakeKind::Position, duration, strength,
                                            vibrato, randomness, fadeOut),
                duration)
        .SetEase(Ease::Linear);
}

TweenHandle TweenManager::ShakeRotation(GameObject* obj, float duration, float strengthDegrees, int vibrato,
                                        float randomness, bool fadeOut) {
    if (Missing(obj, "ShakeRotation")) return {};
    return Make(obj->Id(),
                std::make_unique<ShakeCore>(engine_, obj->Id(), ShakeKind::Rotation, duration,
                                            Vec3{0.f, 0.f, strengthDegrees}, vibrato, randomness, fadeOut),
                duration)
        .SetEase(Ease::Linear);
}

TweenHandle TweenManager::ShakeScale(GameObject* obj, float duration, float strength, int vibrato,
                                     float randomness, bool fadeOut) {
    if (Missing(obj, "ShakeScale")) return {};
    return Make(obj->Id(),
                std::make_unique<ShakeCore>(engine_, obj->Id(), ShakeKind::Scale, duration,
                                            Vec3{strength, strength, 0.f}, vibrato, randomness, fadeOut),
                duration)
        .SetEase(Ease::Linear);
}

TweenHandle TweenManager::DelayedCall(float delay, std::function<void()> fn, ObjectId owner) {
    // A tween of no length that ends as soon as its delay is over, which runs fn. Even with a
    // delay of 0 the call waits for an Update. If a valid owner goes away first, fn is dropped.
    return Make(owner, std::make_unique<NullCore>(), 0.f).SetDelay(delay).OnComplete(std::move(fn));
}

Sequence TweenManager::CreateSequence() {
    uint32_t slot;
    if (!freeSequences_.empty()) {
        slot = freeSequences_.back();
        freeSequences_.pop_back();
    } else {
        slot = static_cast<uint32_t>(sequences_.size());
        sequences_.push_back(std::make_unique<SequenceData>());
    }
    SequenceData& s = *sequences_[slot];
    const uint32_t gen = s.gen;
    s = SequenceData{};
    s.slot = slot;
    s.gen = gen;
    s.killed = false;
    // A sequence made by a tween's callback during Update is already stepped in that same Update,
    // because its pass over the sequences comes after the tweens.
    runningSeq_.push_back(slot);
    if (++liveSequences_ > sequenceCapacity_ && !warnedSequences_) {
        warnedSequences_ = true;
        Log::Warning("More than " + std::to_string(sequenceCapacity_) +
                     " tween sequences at once; growing past the capacity");
    }
    return Sequence(this, slot, gen);
}

bool TweenManager::Alive(const TweenData& t) const {
    return !t.target.Valid() || engine_.Resolve(t.target) != nullptr;
}

void TweenManager::Begin(TweenData& t) {
    // Set before the callback, so that if onStart completes this tween, Finish doesn't begin it a
    // second time.
    t.started = true;
    t.core->Begin(t.relative);
    if (t.onStart) {
        // Called through a copy, because the callback may set a new onStart through the handle and
        // so destroy the function that is running.
        auto fn = t.onStart;
        fn();
    }
}

// Turns the fraction of one run into an eased value. A Yoyo run on its way back feeds the ease 1 -
// k, so it retraces the same curve: at k = 0.25 it writes what the way out had at 0.75.
void TweenManager::ApplyAt(TweenData& t, float k, int loop) {
    const bool back = t.loopType == LoopType::Yoyo && (loop % 2) == 1;
    const float e = EaseValue(t.ease, back ? 1.f - k : k);
    t.core->Apply(e, t.loopType == LoopType::Incremental ? loop : 0);
}

// Advances one tween by dt and returns whether it is still alive. Update calls it for free tweens,
// StepSequence for those in a sequence.
bool TweenManager::Step(TweenData& t, float dt) {
    if (t.killed) return false;
    // The object's life is over: the tween is dropped without its last value or onComplete.
    if (!Alive(t)) {
        Finish(t, false);
        return false;
    }
    // Comes before the delay, so a paused tween doesn't count that down either.
    if (t.paused) return true;
    if (!t.started) {
        t.delayLeft -= dt;
        if (t.delayLeft > 1e-6f) return true;
        // The time left over from the delay goes into the first run: 0.01 left and a dt of 0.016
        // start the run at 0.006.
        dt = std::max(0.f, -t.delayLeft);
        Begin(t);
        if (t.killed || !Alive(t)) return false;
    }
    t.elapsed += dt;
    // The small tolerance keeps rounding in the summed frame times from costing one more frame.
    if (t.duration <= 0.f || t.elapsed + 1e-6f >= t.duration) {
        // A long frame may pass several runs: duration 0.5 and elapsed 1.2 give 2, which leaves
        // 0.2 of the next run. With no duration a step counts as all the loops, or as one if
        // endless.
        const int passed = t.duration <= 0.f ? (t.loops > 0 ? t.loops : 1)
                                             : static_cast<int>(std::floor((t.elapsed + 1e-6f) / t.duration));
        if (t.loops > 0 && t.loopIndex + passed >= t.loops) {
            Finish(t, true);
            return false;
        }
        t.loopIndex += passed;
        t.elapsed = std::max(0.f, t.elapsed - static_cast<float>(passed) * t.duration);
    }
    ApplyAt(t, t.duration > 0.f ? t.elapsed / t.duration : 1.f, t.loopIndex);
    if (t.onUpdate) {
        auto fn = t.onUpdate;
        fn();
    }
    return !t.killed;
}

void TweenManager::Finish(TweenData& t, bool complete) {
    if (t.killed) return;
    if (complete && Alive(t)) {
        // A tween completed during its delay still has to read its start value and call onStart
        // before the end value can be written.
        if (!t.started) Begin(t);
        if (t.killed) return;
        // Writes the end of the last run: a Yoyo with 2 loops comes back to its start, an
        // Incremental with 3 ends three steps on. An endless tween ends the run it is in.
        ApplyAt(t, 1.f, t.loops > 0 ? t.loops - 1 : t.loopIndex);
        if (t.onUpdate) {
            auto fn = t.onUpdate;
            fn();
        }
    }
    t.killed = true;
    --liveTweens_;
    if (t.target.Valid())
        if (auto it = perTarget_.find(t.target); it != perTarget_.end() && --it->second <= 0)
            perTarget_.erase(it);
    // Taken out and called last, when the tween is already off the counts, so the callback can
    // start a new tween on the same object. The slot isn't reused before Compact.
    auto done = std::move(t.onComplete);
    deadTweens_.push_back(t.slot);
    if (complete && done) done();
}

// Advances the timeline by dt, then goes over the items in the order they were added, firing
// callbacks that are due and stepping tweens whose start has been reached.
bool TweenManager::StepSequence(SequenceData& s, float dt) {
    if (s.killed) return false;
    if (!s.started) {
        s.delayLeft -= dt;
        if (s.delayLeft > 1e-6f) return true;
        dt = std::max(0.f, -s.delayLeft);
        s.started = true;
    }
    const float prev = s.elapsed;
    s.elapsed += dt;
    const float now = s.elapsed;
    // By index and with copies: callbacks may add tweens or kill this sequence.
    for (size_t i = 0; i < s.items.size(); ++i) {
        if (s.items[i].callback) {
            if (!s.items[i].fired && now + 1e-6f >= s.items[i].at) {
                s.items[i].fired = true;
                auto fn = s.items[i].callback;
                fn();
                if (s.killed) return false;
            }
            continue;
        }
        const float at = s.items[i].at;
        if (now + 1e-6f < at) continue;
        TweenData* t = Get(s.items[i].slot, s.items[i].gen);
        if (!t) continue;
        // A tween gets only the time since its own start: with prev 0.9, now 1.1 and at 1.0 that
        // is 0.1, and the whole frame from then on. The sequence's clock is used, whatever the
        // tween's ignoreTimeScale says.
        Step(*t, now - std::max(prev, at));
        if (s.killed) return false;
    }
    if (now + 1e-6f >= s.duration) {
        FinishSequence(s, true);
        return false;
    }
    return true;
}

void TweenManager::FinishSequence(SequenceData& s, bool complete) {
    if (s.killed) return;
    // Set before any callback runs: the handle is inactive from here on, so a Kill from inside one
    // does nothing.
    s.killed = true;
    --liveSequences_;
    const std::vector<SequenceData::Item> items = s.items;
    for (const auto& item : items) {
        if (item.callback) {
            // When completing, callbacks that haven't come due are called too, in item order among
            // the tweens being finished. Otherwise they are dropped and the tweens stop where they
            // are.
            if (complete && !item.fired) item.callback();
            continue;
        }
        if (TweenData* t = Get(item.slot, item.gen)) Finish(*t, complete);
    }
    deadSequences_.push_back(s.slot);
    auto done = std::move(s.onComplete);
    if (complete && done) done();
}

int TweenManager::Kill(ObjectId target, bool complete) {
    // Most objects have no tween, and the count per target spares them the search through all the
    // slots.
    if (!IsTweened(target)) return 0;
    // Collected first, because the callbacks in Finish can make or end tweens. Ones they make for
    // this target are left alone, and ones they end fail the Get below and aren't counted.
    std::vector<std::pair<uint32_t, uint32_t>> hit;
    for (uint32_t i = 0; i < tweens_.size(); ++i) {
        const TweenData& t = *tweens_[i];
        if (!t.killed && t.target == target) hit.push_back({i, t.gen});
    }
    int n = 0;
    for (auto [slot, gen] : hit)
        if (TweenData* t = Get(slot, gen)) {
            Finish(*t, complete);
            ++n;
        }
    return n;
}

int TweenManager::Kill(const GameObject* obj, bool complete) {
    return obj ? Kill(obj->Id(), complete) : 0;
}

void TweenManager::KillAll(bool complete) {
    // Sequences go first and finish their own tweens, so the second loop is left with the free
    // ones. Both go by index, as callbacks may add slots.
    for (uint32_t i = 0; i < sequences_.size(); ++i)
        if (!sequences_[i]->killed) FinishSequence(*sequences_[i], complete);
    for (uint32_t i = 0; i < tweens_.size(); ++i)
        if (!tweens_[i]->killed) Finish(*tweens_[i], complete);
}

bool TweenManager::IsTweened(ObjectId target) const {
    // Also true for tweens that are paused, waiting out a delay or held by a sequence.
    return target.Valid() && perTarget_.count(target) != 0;
}

bool TweenManager::IsTweened(const GameObject* obj) const {
    return obj && IsTweened(obj->Id());
}

void TweenManager::SetCapacity(int tweens, int sequences) {
    // Reserves room and moves the warning threshold; tweens already running are not affected.
    tweenCapacity_ = std::max(1, tweens);
    sequenceCapacity_ = std::max(1, sequences);
    tweens_.reserve(static_cast<size_t>(tweenCapacity_));
    running_.reserve(static_cast<size_t>(tweenCapacity_));
    sequences_.reserve(static_cast<size_t>(sequenceCapacity_));
}

int TweenManager::ActiveTweens() const {
    return liveTweens_;
}
int TweenManager::ActiveSequences() const {
    return liveSequences_;
}

void TweenManager::Update(float dt, float unscaledDt) {
    // The size is taken before the loop, so tweens made by callbacks wait for the next frame, and
    // going by index stays valid when running_ grows.
    const size_t n = running_.size();
    for (size_t i = 0; i < n; ++i) {
        TweenData& t = *tweens_[running_[i]];
        if (t.killed || t.inSequence) continue;
        Step(t, t.ignoreTimeScale ? unscaledDt : dt);
    }
    const size_t m = runningSeq_.size();
    for (size_t i = 0; i < m; ++i) {
        SequenceData& s = *sequences_[runningSeq_[i]];
        if (s.killed) continue;
        StepSequence(s, s.ignoreTimeScale ? unscaledDt : dt);
    }
    Compact();
}

// Runs at the end of Update, when no step is using a slot any more. Ended slots leave the running
// lists before they become free; otherwise a reused slot would be listed, and stepped, twice.
void TweenManager::Compact() {
    std::erase_if(running_,
                  [&](uint32_t slot) { return tweens_[slot]->killed || tweens_[slot]->inSequence; });
    std::erase_if(runningSeq_, [&](uint32_t slot) { return sequences_[slot]->killed; });
    for (uint32_t slot : deadTweens_) {
        TweenData& t = *tweens_[slot];
        // Keeps up to 256 spare cores of each kind; further ones, and paths, shakes and delayed
        // calls with kind -1, are destroyed below.
        if (const int kind = t.core ? t.core->SpareKind() : -1; kind >= 0 && spareCores_[kind].size() < 256) {
            t.core->Clear();
            spareCores_[kind].push_back(std::move(t.core));
        }
        t.core.reset();
        t.onStart = t.onUpdate = t.onComplete = nullptr;
        // Makes all handles to the ended tween stale before the slot is given out again. 0 is
        // skipped on wrap-around, as it is the generation that callback items carry.
        if (++t.gen == 0) t.gen = 1;
        freeTweens_.push_back(slot);
    }
    deadTweens_.clear();
    for (uint32_t slot : deadSequences_) {
        SequenceData& s = *sequences_[slot];
        s.items.clear();
        s.onComplete = nullptr;
        if (++s.gen == 0) s.gen = 1;
        freeSequences_.push_back(slot);
    }
    deadSequences_.clear();
}

}  // namespace mw
