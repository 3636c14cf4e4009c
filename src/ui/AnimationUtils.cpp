// Animation sounds.
#include "ui/AnimationUtils.h"

#include "platform/Platform.h"

namespace mw {

// Plays a named sound through the platform's audio, if one is running.
void AnimationUtils::PlaySound(std::string Sound) {
    if (Platform* p = Platform::Get()) p->GetAudio().Play(Sound);
}

}  // namespace mw
