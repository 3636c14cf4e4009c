// A field that a resting component's Update reads: a write that changes it wakes the component.
#pragma once

#include "Component.h"
#include "NotifyingField.h"

namespace mw {

// A write of a new value calls `owner->WakeUp()` (see Component::Rest), so no writer has to remember
// that the owner may be resting.
struct WakeNotify {
    static void Changed(Component* owner) { owner->WakeUp(); }
};

template <class T>
using WakeField = NotifyingField<Component, T, WakeNotify>;

// A pointer to the component a resting component's Update looks for (the token under the pointer):
// the component it comes to name is woken.
template <class T>
class WakeTarget {
  public:
    WakeTarget() = default;
    WakeTarget(const WakeTarget&) = delete;
    WakeTarget& operator=(const WakeTarget& o) { return *this = o.value_; }
    WakeTarget& operator=(T* v) {
        if (v != value_ && v) v->WakeUp();
        value_ = v;
        return *this;
    }
    operator T*() const { return value_; }
    T* operator->() const { return value_; }

  private:
    T* value_ = nullptr;
};

}  // namespace mw
