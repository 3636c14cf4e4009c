// Tweens, sequences, delayed calls, shakes and paths, advanced in the frame step.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "Ease.h"
#include "Math.h"
#include "ObjectId.h"

namespace mw {

class UIRect;

class Engine;
class GameObject;
class TweenManager;
struct TweenCore;
struct TweenData;
struct SequenceData;

enum class LoopType {
    Restart,      // each loop starts again from the start value
    Yoyo,         // every second loop runs backwards
    Incremental,  // each loop continues from where the last ended
};

// A handle to one tween. The default ease is OutQuad (shakes: Linear). Setters return a copy so calls chain;
// on a tween that ended they do nothing. Set everything in the frame the tween is made: the start value is
// read when its delay is over.
class TweenHandle {
  public:
    TweenHandle() = default;

    TweenHandle SetEase(Ease ease) const;
    TweenHandle SetDelay(float seconds) const;
    // loops: number of runs, -1 endless.
    TweenHandle SetLoops(int loops, LoopType type = LoopType::Restart) const;
    // The target value is an offset from the start value.
    TweenHandle SetRelative(bool relative = true) const;
    // Advances with unscaled time (runs while the game is paused).
    TweenHandle SetIgnoreTimeScale(bool ignore = true) const;
    TweenHandle OnStart(std::function<void()> fn) const;     // when the delay is over, before the first value
    TweenHandle OnUpdate(std::function<void()> fn) const;    // after each applied value
    TweenHandle OnComplete(std::function<void()> fn) const;  // after the last value; not on a plain Kill

    void Kill(bool complete = false) const;
    void Complete() const { Kill(true); }
    void Pause() const;
    void Play() const;
    bool IsActive() const;   // not yet ended or killed
    bool IsPlaying() const;  // active, not paused, delay over
    // One run's duration, without delay and loops.
    float Duration() const;
    ObjectId Target() const;

  private:
    friend class TweenManager;
    friend class Sequence;
    TweenHandle(TweenManager* m, uint32_t slot, uint32_t gen) : mgr_(m), slot_(slot), gen_(gen) {}
    TweenData* Data() const;
    TweenManager* mgr_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t gen_ = 0;
};

// A timeline of tweens and callbacks. Tweens put in a sequence are run by it, not on their own.
class Sequence {
  public:
    Sequence() = default;

    // After everything appended so far.
    Sequence Append(TweenHandle t) const;
    // At the same start as the last appended or joined item.
    Sequence Join(TweenHandle t) const;
    // At `atTime` seconds from the sequence's start.
    Sequence Insert(float atTime, TweenHandle t) const;
    Sequence AppendInterval(float seconds) const;
    Sequence AppendCallback(std::function<void()> fn) const;
    Sequence InsertCallback(float atTime, std::function<void()> fn) const;
    Sequence SetDelay(float seconds) const;
    Sequence SetIgnoreTimeScale(bool ignore = true) const;
    Sequence OnComplete(std::function<void()> fn) const;

    void Kill(bool complete = false) const;
    bool IsActive() const;
    float Duration() const;

  private:
    friend class TweenManager;
    Sequence(TweenManager* m, uint32_t slot, uint32_t gen) : mgr_(m), slot_(slot), gen_(gen) {}
    SequenceData* Data() const;
    TweenManager* mgr_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t gen_ = 0;
};

// Every tween holds its target's ObjectId: when that life ends (destroy, despawn) the tween is dropped
// without acting. Tweens made during an update (also inside completion actions) start in the next frame.
class TweenManager {
  public:
    explicit TweenManager(Engine& engine);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Object tweens. Positions and scales are Vec3; rotations degrees about z.
    TweenHandle Move(GameObject* obj, Vec3 to, float duration);  // world position
    TweenHandle MoveX(GameObject* obj, float to, float duration);
    TweenHandle MoveY(GameObject* obj, float to, float duration);
    TweenHandle MoveLocal(GameObject* obj, Vec3 to, float duration);
    TweenHandle MoveLocalX(GameObject* obj, float to, float duration);
    TweenHandle MoveLocalY(GameObject* obj, float to, float duration);
    TweenHandle Scale(GameObject* obj, Vec3 to, float duration);           // local scale
    TweenHandle Scale(GameObject* obj, float to, float duration);          // uniform x and y (z stays)
    TweenHandle Rotate(GameObject* obj, float toDegrees, float duration);  // local rotation
    // On the object's Graphic (its first component deriving from Graphic).
    TweenHandle Fade(GameObject* obj, float toAlpha, float duration);
    TweenHandle ColorTo(GameObject* obj, Color to, float duration);

    // Any value through a getter and a setter; `target` ties the tween to that object's life (may be {}).
    TweenHandle To(ObjectId target, std::function<float()> getter, std::function<void(float)> setter,
                   float to, float duration);
    TweenHandle To(ObjectId target, std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 to,
                   float duration);
    TweenHandle To(ObjectId target, std::function<Color()> getter, std::function<void(Color)> setter,
                   Color to, float duration);

    // An interface rectangle's anchoredPosition (the tween's target is the rectangle's object).
    TweenHandle MoveAnchored(UIRect* rect, Vec2 to, float duration);

    // Through the points (world positions, or local ones when `local`), Catmull-Rom from the current
    // position; each segment gets time in proportion to its length.
    TweenHandle Path(GameObject* obj, std::vector<Vec3> points, float duration, bool local = false);

    // Shakes around the value at their start and end back on it. vibrato: moves per second; randomness:
    // degrees (0..180) the direction may turn from plain back-and-forth; fadeOut: strength falls to 0.
    TweenHandle ShakePosition(GameObject* obj, float duration, float strength = 1.f, int vibrato = 10,
                              float randomness = 90.f, bool fadeOut = true);
    TweenHandle ShakePosition(GameObject* obj, float duration, Vec3 strength, int vibrato = 10,
                              float randomness = 90.f, bool fadeOut = true);
    TweenHandle ShakeRotation(GameObject* obj, float duration, float strengthDegrees = 90.f, int vibrato = 10,
                              float randomness = 90.f, bool fadeOut = true);
    TweenHandle ShakeScale(GameObject* obj, float duration, float strength = 1.f, int vibrato = 10,
                           float randomness = 90.f, bool fadeOut = true);

    // Calls fn after `delay` seconds; with an owner it dies with that object's life.
    TweenHandle DelayedCall(float delay, std::function<void()> fn, ObjectId owner = {});

    Sequence CreateSequence();

    // Kills every tween (and delayed call) whose target is this life; with complete they jump to their end
    // value and run their completion actions. Returns how many were killed.
    int Kill(ObjectId target, bool complete = false);
    int Kill(const GameObject* obj, bool complete = false);
    void KillAll(bool complete = false);
    bool IsTweened(ObjectId target) const;
    bool IsTweened(const GameObject* obj) const;

    // Reserves room; more is allowed, with one logged warning the first time a limit is passed.
    void SetCapacity(int tweens, int sequences);
    int ActiveTweens() const;
    int ActiveSequences() const;

    // Called by the engine in the frame step.
    void Update(float dt, float unscaledDt);

  private:
    friend class TweenHandle;
    friend class Sequence;
    TweenHandle Make(ObjectId target, std::unique_ptr<TweenCore> core, float duration);
    TweenData* Get(uint32_t slot, uint32_t gen) const;
    SequenceData* GetSeq(uint32_t slot, uint32_t gen) const;
    // Advances one tween by dt; returns false once it has ended.
    bool Step(TweenData& t, float dt);
    bool StepSequence(SequenceData& s, float dt);
    void Finish(TweenData& t, bool complete);
    void FinishSequence(SequenceData& s, bool complete);
    bool Alive(const TweenData& t) const;
    void Compact();
    void ApplyAt(TweenData& t, float k, int loop);
    void Begin(TweenData& t);

    Engine& engine_;
    std::vector<std::unique_ptr<TweenData>> tweens_;
    std::vector<uint32_t> freeTweens_;
    std::vector<std::unique_ptr<SequenceData>> sequences_;
    std::vector<uint32_t> freeSequences_;
    std::vector<uint32_t> running_;     // slots of tweens advanced on their own
    std::vector<uint32_t> runningSeq_;  // slots of sequences
    std::vector<uint32_t> deadTweens_;  // ended, freed at the end of Update
    std::vector<uint32_t> deadSequences_;
    int tweenCapacity_ = 200;
    int sequenceCapacity_ = 50;
    bool warnedTweens_ = false;
    bool warnedSequences_ = false;
    int liveTweens_ = 0;
    int liveSequences_ = 0;
    // Live tweens per target life, so IsTweened and Kill need not sift every slot: components ask
    // it each frame.
    std::unordered_map<ObjectId, int> perTarget_;
    // Ended value tweens' cores by kind (float, Vec3, Color), reused by the next ones.
    std::vector<std::unique_ptr<TweenCore>> spareCores_[3];
};

}  // namespace mw
