// The web pages the game opens: only https addresses named by the build's own configuration.
#pragma once

#include <string>
#include <vector>

#include "app/GameConfig.h"

namespace mw {

// Every address the configuration names, with "{0}" filled in; empty settings left out.
std::vector<std::string> ConfiguredLinks(const GameConfig& config);
// Why `url` may not be opened (empty when it may): not https, odd characters, or not configured.
std::string LinkRefusal(const GameConfig& config, const std::string& url);
// Opens `url` in the desktop's browser when the running configuration allows it; else logs the
// refusal. False when refused or nothing could take it.
bool OpenGameLink(const std::string& url);

// The game's own store page for rating on this build's channel ("" when it has none). The App Store
// has a product page from system 7 on and a review page before.
std::string RatePageUrl(const GameConfig& config, float iosVersion);
// The maker's catalogue on this build's channel: a store's list of the maker's games, else the web site.
std::string MoreGamesUrl(const GameConfig& config);

// The major number of an operating-system description ("iPhone OS 10.0.2" gives 10); -1 when the
// text does not start with a number.
float ParseOsMajorVersion(std::string description);

}  // namespace mw
