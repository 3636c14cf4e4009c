// Switches the interface's pointer input off and on, counted: as many Enable(true) as Disable turn it
// back on.
#pragma once

#include <vector>

#include "platform/ObjectId.h"

namespace mw {

class UIDisableInput {
  public:
    // The event systems whose pointer input this switched off (by handle: they may be gone).
    static inline std::vector<ObjectId> disabled;
    static inline int disableCount = 0;
    static inline bool _enabled = true;

    // The property counts only changes: false, false, true is one Disable and one Enable.
    static bool Enabled() { return _enabled; }
    static void SetEnabled(bool value);
    // Enable(false) is Disable(); Enable(true) undoes one Disable (a warning when there was none, and
    // the count stays below 0, so the next Disable does not switch input off).
    static void Enable(bool enable);
    static void Disable();
    // Pointer input and keyboard navigation of the current event system on or off now.
    static void UpdateState(bool enabled);
    // Stuck pointer state cleared after `delay` seconds, on the controller (a routine that outlives any
    // screen); at once without a controller.
    static void ResetEventSystem(float delay);
    // The start state of a run, with every module it switched off back on.
    static void Reset();
};

}  // namespace mw
