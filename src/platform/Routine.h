// Waiting routines as C++20 coroutines, resumed by the engine after each frame's updates.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "ObjectId.h"

namespace mw {

class Engine;
struct RoutineState;

// The coroutine type. A routine starts when handed to Component::StartRoutine or Routines::Start (it runs at
// once up to its first wait), or when another routine co_awaits it (then the caller resumes after it ends).
//
//   Routine Blink(GameObject* o) { co_await Wait(0.3f); co_await NextFrame(); co_await Until(pred); }
//
// Destroying a Routine that was never started destroys its frame; a started one belongs to the runner.
class [[nodiscard]] Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        RoutineState* state = nullptr;   // the runner's record of the root routine
        std::coroutine_handle<> parent;  // the routine awaiting this one, if nested

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(h_); }

    // co_await on a nested routine: runs it to its end, then resumes the caller.
    struct NestedAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> caller) noexcept {
            return Enter(caller, caller.promise().state);
        }
        void await_resume() const noexcept {}
        std::coroutine_handle<> Enter(std::coroutine_handle<> caller, RoutineState* state) noexcept;
    };
    NestedAwaiter operator co_await() && noexcept { return NestedAwaiter{h_}; }

  private:
    friend class Routines;
    Handle Release() {
        Handle h = h_;
        h_ = {};
        return h;
    }
    Handle h_;
};

enum class WaitKind { None, Seconds, UnscaledSeconds, NextFrame, Until };

// What the routine waits for now; the runner checks it once per frame.
struct RoutineState {
    uint64_t id = 0;
    ObjectId owner;
    Routine::Handle root;
    std::coroutine_handle<> current;  // innermost running routine
    WaitKind wait = WaitKind::None;
    float remaining = 0.f;
    std::function<bool()> until;
    bool stopped = false;
    bool running = false;
    bool done = false;
    uint64_t lastFrame = 0;  // frame it last ran in; its wait counts from the frame after
};

namespace detail {
struct WaitAwaiter {
    WaitKind kind;
    float seconds;
    std::function<bool()> until;
    bool await_ready() const { return kind == WaitKind::Until && until && until(); }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resumes after `seconds` of scaled time have passed, at the earliest in the next frame.
inline detail::WaitAwaiter Wait(float seconds) {
    return {WaitKind::Seconds, seconds, {}};
}
// Same with unscaled time (waits that must run while the game is paused).
inline detail::WaitAwaiter WaitUnscaled(float seconds) {
    return {WaitKind::UnscaledSeconds, seconds, {}};
}
// Resumes in the next frame.
inline detail::WaitAwaiter NextFrame() {
    return {WaitKind::NextFrame, 0.f, {}};
}
// Goes on at once when pred() holds already, otherwise checks it once per frame.
inline detail::WaitAwaiter Until(std::function<bool()> pred) {
    return {WaitKind::Until, 0.f, std::move(pred)};
}

// Names one started routine; stays harmless after the routine ended.
struct RoutineHandle {
    uint64_t id = 0;
    bool Valid() const { return id != 0; }
};

// The runner. Every routine has an owner object; it is stopped (its frames destroyed, never resumed) when
// that object is deactivated, destroyed or returned to a pool.
class Routines {
  public:
    explicit Routines(Engine& engine) : engine_(engine) {}
    ~Routines();
    Routines(const Routines&) = delete;
    Routines& operator=(const Routines&) = delete;

    // Runs the routine at once up to its first wait. An owner that is missing or inactive refuses it
    // (logged warning, invalid handle).
    RoutineHandle Start(ObjectId owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(ObjectId owner);
    void StopEverything();
    bool IsRunning(RoutineHandle handle) const;
    size_t Count() const;

    // Called by the engine once per frame, after the updates and tweens.
    void Update(float dt, float unscaledDt);

  private:
    void Resume(RoutineState& s);
    void Finish(RoutineState& s);
    Engine& engine_;
    std::vector<std::unique_ptr<RoutineState>> states_;
    uint64_t nextId_ = 1;
    bool updating_ = false;
};

}  // namespace mw
