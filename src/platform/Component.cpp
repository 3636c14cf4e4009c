// Base of every component: enabling, routines and the engine reach.
#include "Component.h"

#include "Engine.h"
#include "GameObject.h"
#include "Graphic.h"

namespace mw {

void PointerTargetNotify::Changed(Graphic* graphic) {
    if (GameObject* o = graphic->gameObject()) o->PointerTargetsChanged();
}

Engine& Component::engine() const {
    return object_->GetEngine();
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && !destroyed_ && object_ && object_->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // A canvas keeps the graphics that may take the pointer between questions.
    if (object_ && AsGraphic()) object_->PointerTargetsChanged();
    Sync();
}

void Component::Sync() {
    const bool want = IsActiveAndEnabled();
    if (want && !enabledCalled_) {
        enabledCalled_ = true;
        engine().Listen(this);
        OnEnable();
    } else if (!want && enabledCalled_) {
        enabledCalled_ = false;
        engine().Unlisten(this);
        OnDisable();
    }
}

void Component::SetUpdating(bool on) {
    SetWant(wantsUpdate_, on);
}

void Component::SetFixedUpdating(bool on) {
    SetWant(wantsFixedUpdate_, on);
}

void Component::Rest() {
    if (resting_) return;
    resting_ = true;
    SetUpdating(false);
    engine().NoteResting(this, true);
}

void Component::WakeUp() {
    if (!resting_) return;
    EndRest();
    SetUpdating(true);  // listed again at its place
}

void Component::EndRest() {
    resting_ = false;
    engine().NoteResting(this, false);
    OnWakeUp();
}

void Component::SetWant(bool& flag, bool on) {
    if (flag == on) return;
    flag = on;
    // Back in: listed again at its place; out: the pass drops the entry when it reaches it.
    if (on && enabledCalled_) engine().Listen(this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    Routines& r = engine().Routines();
    // Forget handles of routines that ended, so the list stays as long as what runs.
    std::erase_if(routines_, [&](const RoutineHandle& h) { return !r.IsRunning(h); });
    RoutineHandle h = r.Start(object_->Id(), std::move(routine));
    if (h.Valid()) routines_.push_back(h);
    return h;
}

void Component::StopRoutine(RoutineHandle handle) {
    engine().Routines().Stop(handle);
}

void Component::StopAllRoutines() {
    for (const RoutineHandle& h : routines_)
        engine().Routines().Stop(h);
    routines_.clear();
}

}  // namespace mw
