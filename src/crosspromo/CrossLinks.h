// Where the other games' catalogue comes from and where its links may lead.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace mw {

struct GameConfig;

namespace crosspromo {

// The command line's say over the build configuration (--crosspromo-url, --crosspromo-ca).
struct Overrides {
    std::optional<std::string> url;
    std::optional<std::string> caFile;
};
Overrides& CommandLineOverrides();

std::string UpdateUrl(const GameConfig& config);
std::string CaFile(const GameConfig& config);

// Opens `url` in the desktop's handler when it is an https link to one of the configuration's hosts
// (logged and ignored otherwise). True when it was handed on.
bool OpenLink(const std::string& url, const GameConfig& config);
// The links handed on in this run, oldest first.
const std::vector<std::string>& OpenedLinks();
void ClearOpenedLinks();

}  // namespace crosspromo
}  // namespace mw
