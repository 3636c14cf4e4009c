// Reading the build configuration file.
#include "app/GameConfig.h"

#include "platform/Files.h"
#include "platform/Json.h"
#include "platform/Log.h"

namespace mw {

// Parses the file's text over a GameConfig that already holds the default values, with
// kMaxFileBytes as the read's limit, so a caller gets a configuration back even when the read
// fails.
GameConfig GameConfig::LoadFile(const std::string& path) {
    GameConfig config;
    std::string error;
    const auto text = Files::Read(path, &error, kMaxFileBytes);
    if (!text) {
        Log::Error("Build configuration not read: " + error + "; using the defaults");
        return config;
    }
    if (!FromJson(*text, config, &error)) {
        Log::Error("Build configuration \"" + path + "\" is broken: " + error + "; using the defaults");
    }
    return config;
}

}  // namespace mw
