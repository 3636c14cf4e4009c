// A field of a cell or token that the move finder's kept snapshot copies.
#pragma once

#include <type_traits>

namespace mw {

// Reads are plain; a write that changes the value calls `owner->SnapshotFieldChanged()`, which marks
// the owner's cell for re-reading at the next search. Every write, wherever it is made, is seen: no
// caller has to remember to tell the snapshot.
template <class Owner, class T>
class SnapshotField {
  public:
    SnapshotField(Owner* owner, T value) : owner_(owner), value_(value) {}
    SnapshotField(const SnapshotField&) = delete;
    SnapshotField& operator=(const SnapshotField& o) { return *this = o.value_; }

    SnapshotField& operator=(T v) {
        if (!(value_ == v)) {
            value_ = v;
            owner_->SnapshotFieldChanged();
        }
        return *this;
    }
    SnapshotField& operator+=(T d) { return *this = static_cast<T>(value_ + d); }
    SnapshotField& operator-=(T d) { return *this = static_cast<T>(value_ - d); }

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
