// A field whose every changing write tells its owner: the one mechanism behind the move finder's
// snapshot marks and the waking of resting components, so no writer has to remember either.
#pragma once

#include <type_traits>

namespace mw {

// Reads are plain; a write of a new value calls `Notify::Changed(owner)`.
template <class Owner, class T, class Notify>
class NotifyingField {
  public:
    NotifyingField(Owner* owner, T value) : owner_(owner), value_(value) {}
    NotifyingField(const NotifyingField&) = delete;
    NotifyingField& operator=(const NotifyingField& o) { return *this = o.value_; }

    NotifyingField& operator=(T v) {
        if (!(value_ == v)) {
            value_ = v;
            Notify::Changed(owner_);
        }
        return *this;
    }
    NotifyingField& operator+=(T d) { return *this = static_cast<T>(value_ + d); }
    NotifyingField& operator-=(T d) { return *this = static_cast<T>(value_ - d); }

    operator T() const { return value_; }
    T get() const { return value_; }
    template <class U = T, class = std::enable_if_t<std::is_pointer_v<U>>>
    U operator->() const {
        return value_;
    }

  private:
    Owner* owner_;
    T value_;
};

}  // namespace mw
