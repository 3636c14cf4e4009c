// Waiting routines as C++20 coroutines, resumed by the engine after each frame's updates.
#include "Routine.h"

#include <algorithm>
#include <exception>
#include <string>

#include "Engine.h"
#include "Log.h"

namespace mw {

// Drives coroutines from a list of states, each holding the root frame it owns and the innermost
// handle to resume. A wait stores its condition in the state and suspends; Update tests the
// conditions each frame and resumes the routines whose wait is over. A nested routine that ends
// passes control to its parent, while the end of the root marks the state done for Resume to clean
// up. During Update, finished states are only marked, and they are erased after the loop.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (p.parent) {
        if (p.state) p.state->current = p.parent;
        return p.parent;  // the caller goes on at once, in the same frame
    }
    if (p.state) p.state->done = true;
    // Nothing is left to run, so control returns to the resume call in Routines::Resume.
    return std::noop_coroutine();
}

// After this returns the coroutine goes on to its final suspend, so a parent resumes as if the
// nested routine had ended normally.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("A routine stopped on an exception: ") + e.what());
    } catch (...) {
        Log::Error("A routine stopped on an unknown exception");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

std::coroutine_handle<> Routine::NestedAwaiter::Enter(std::coroutine_handle<> caller,
                                                      RoutineState* state) noexcept {
    // Both links must be in place before the child runs: its end needs the parent, and its waits
    // need the state.
    child.promise().parent = caller;
    child.promise().state = state;
    if (state) state->current = child;
    return child;
}

void detail::WaitAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    RoutineState* s = h.promise().state;
    if (!s) return;
    s->wait = kind;
    s->remaining = seconds;
    s->until = std::move(until);
    s->current = h;
}

Routines::~Routines() {
    StopEverything();
}

RoutineHandle Routines::Start(ObjectId owner, Routine routine) {
    GameObject* o = engine_.Resolve(owner);
    if (!o || !o->ActiveInHierarchy()) {
        Log::Warning(std::string("StartRoutine: the owner ") +
                     (o ? "\"" + o->name + "\" is inactive" : "is gone") + "; the routine does not run");
        return {};
    }
    // From here the state owns the frame and Finish destroys it. On the refusal above, the Routine
    // parameter still owns it and frees it.
    Routine::Handle h = routine.Release();
    if (!h) return {};
    // Each state has its own allocation, so references to it stay valid when a routine starts
    // another and states_ grows.
    auto state = std::make_unique<RoutineState>();
    RoutineState& s = *state;
    s.id = nextId_++;
    s.owner = owner;
    s.root = h;
    s.current = h;
    h.promise().state = &s;
    states_.push_back(std::move(state));
    const RoutineHandle handle{s.id};
    Resume(s);  // may finish and drop s
    return handle;
}

void Routines::Resume(RoutineState& s) {
    s.wait = WaitKind::None;
    s.running = true;
    s.current.resume();
    s.running = false;
    s.lastFrame = engine_.GetClock().frameCount;
    // A stop requested while the routine was running takes effect here, once its frame is
    // suspended and can be destroyed.
    if (s.done || s.stopped) Finish(s);
}

void Routines::Finish(RoutineState& s) {
    // Marked before the frame goes, so a Stop called by a destructor inside it passes this state
    // over.
    s.stopped = true;
    s.done = true;
    // Destroying the root destroys the nested routines it awaits (they live in its frame).
    if (s.root) {
        Routine::Handle root = s.root;
        s.root = {};
        root.destroy();
    }
    s.until = nullptr;
    // Outside Update this frees s, so callers must not touch it afterwards.
    if (!updating_) std::erase_if(states_, [&](const auto& p) { return p.get() == &s; });
}

void Routines::Stop(RoutineHandle handle) {
    if (!handle.Valid()) return;
    for (auto& p : states_)
        if (p->id == handle.id && !p->done) {
            if (p->running)
                p->stopped = true;  // it is on the stack right now; dropped when it next suspends
            else
                Finish(*p);
            return;
        }
}

void Routines::StopAll(ObjectId owner) {
    // Collected first, because Finish may erase from states_ and would invalidate a loop over it.
    std::vector<RoutineState*> hit;
    for (auto& p : states_)
        if (p->owner == owner && !p->done) hit.push_back(p.get());
    for (RoutineState* s : hit) {
        if (s->running)
            s->stopped = true;
        else
            Finish(*s);
    }
}

void Routines::StopEverything() {
    std::vector<RoutineState*> all;
    for (auto& p : states_)
        all.push_back(p.get());
    for (RoutineState* s : all)
        if (!s->done && !s->running) Finish(*s);
    if (!updating_) std::erase_if(states_, [](const auto& p) { return p->done && !p->running; });
}

// Turns false as soon as a stop is requested, even while the routine is still on the stack.
bool Routines::IsRunning(RoutineHandle handle) const {
    for (const auto& p : states_)
        if (p->id == handle.id) return !p->done && !p->stopped;
    return false;
}

size_t Routines::Count() const {
    return static_cast<size_t>(
        std::count_if(states_.begin(), states_.end(), [](const auto& p) { return !p->done; }));
}

void Routines::Update(float dt, float unscaledDt) {
    updating_ = true;
    const uint64_t frame = engine_.GetClock().frameCount;
    // Routines started during the loop land beyond n; Start has already run them to their first
    // wait. Indexing is needed because such an append may move the vector's storage.
    const size_t n = states_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineState& s = *states_[i];
        if (s.done || s.stopped) continue;
        GameObject* o = engine_.Resolve(s.owner);
        if (!o || !o->ActiveInHierarchy()) {
            Finish(s);
            continue;
        }
        // A wait begun in this frame counts from the next one.
        if (s.lastFrame == frame) continue;
        bool go = false;
        switch (s.wait) {
            case WaitKind::Seconds:
                s.remaining -= dt;
                // The tolerance absorbs rounding, so a tiny remainder after many subtractions does
                // not cost another frame.
                go = s.remaining <= 1e-6f;
                break;
            case WaitKind::UnscaledSeconds:
                s.remaining -= unscaledDt;
                go = s.remaining <= 1e-6f;
                break;
            case WaitKind::Until:
                // An empty predicate counts as fulfilled.
                go = !s.until || s.until();
                break;
            case WaitKind::NextFrame:
            case WaitKind::None:
                go = true;
                break;
        }
        if (go) Resume(s);
    }
    updating_ = false;
    std::erase_if(states_, [](const auto& p) { return p->done && !p->running; });
}

}  // namespace mw
