// What the game may ask about the system it runs on.
#pragma once

#include <string>

namespace mw {

// The operating system's own description ("Linux", "Windows", "iPhone OS 17.1" ...).
std::string OperatingSystemName();

}  // namespace mw
