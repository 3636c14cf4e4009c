// Reduced motion lives in the preference store, so it belongs to the device, not to a profile.
#include "ui/Motion.h"

#include "platform/Platform.h"

namespace mw::Motion {

bool Reduced() {
    Platform* p = Platform::Get();
    return p && p->GetPrefs().GetInt(kPrefKey, 0) != 0;
}

void SetReduced(bool reduced) {
    if (Platform* p = Platform::Get()) p->GetPrefs().SetInt(kPrefKey, reduced ? 1 : 0);
}

}  // namespace mw::Motion
