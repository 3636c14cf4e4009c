// A field that a resting component's Update reads: a write that changes it wakes the component.
#pragma once

#include <type_traits>

#include "Component.h"

namespace mw {

// Reads are plain; a write of a new value calls `owner->WakeUp()` (see Component::Rest), so no
// writer has to remember that the owner may be resting.
template <class T>
class WakeField {
  public:
    WakeField(Component* owner, T value) : owner_(owner), value_(value) {}
    WakeField(const WakeField&) = delete;
    WakeField& operator=(const WakeField& o) { return *this = o.value_; }

    WakeField& operator=(T v) {
        if (!(value_ == v)) {
            value_ = v;
            owner_->WakeUp();
        }
        return *this;
    }
    WakeField& operator+=(T d) { return *this = static_cast<T>(value_ + d); }
    WakeField& operator-=(T d) { return *this = static_cast<T>(value_ - d); }

    operator T() const { return value_; }
    T get() const { return value_; }
    template <class U = T, class = std::enable_if_t<std::is_pointer_v<U>>>
    U operator->() const {
        return value_;
    }

  private:
    Component* owner_;
    T value_;
};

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
