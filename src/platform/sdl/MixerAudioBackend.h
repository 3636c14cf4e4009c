// The window's sound output over SDL_mixer.
#pragma once

#include <memory>

#include "platform/AudioBackend.h"

namespace mw {

// Opens the sound device; nullptr (logged once) when there is none, and the game goes on silently.
std::unique_ptr<AudioBackend> CreateMixerAudioBackend();

}  // namespace mw
