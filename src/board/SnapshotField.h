// A field of a cell or token that the move finder's kept snapshot copies.
#pragma once

#include "platform/NotifyingField.h"

namespace mw {

// A write that changes the value calls `owner->SnapshotFieldChanged()`, which marks the owner's cell
// for re-reading at the next search. Every write, wherever it is made, is seen.
struct SnapshotNotify {
    template <class Owner>
    static void Changed(Owner* owner) {
        owner->SnapshotFieldChanged();
    }
};

template <class Owner, class T>
using SnapshotField = NotifyingField<Owner, T, SnapshotNotify>;

}  // namespace mw
