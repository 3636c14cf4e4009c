// What the game may ask about the system it runs on.
#include "platform/SystemInfo.h"

#include <SDL.h>

namespace mw {

std::string OperatingSystemName() {
    const char* name = SDL_GetPlatform();
    return name ? name : "";
}

}  // namespace mw
