/*
 * Holds the command line's overrides and opens links. UpdateUrl and CaFile prefer an override to
 * the configuration, and OpenLink passes a link on only after IsAllowedLink accepts it, recording
 * it in a list kept for the run.
 */
#include "crosspromo/CrossLinks.h"

#include "app/GameConfig.h"
#include "crosspromo/CrossGames.h"
#include "platform/Log.h"
#include "platform/Platform.h"

namespace mw::crosspromo {
namespace {
std::vector<std::string>& Opened() {
    static std::vector<std::string> opened;
    return opened;
}
}  // namespace

Overrides& CommandLineOverrides() {
    static Overrides overrides;
    return overrides;
}

std::string UpdateUrl(const GameConfig& config) {
    // An override that is set but empty still wins, and an empty address means no update is begun.
    return CommandLineOverrides().url.value_or(config.CrossPromoUrl);
}

std::string CaFile(const GameConfig& config) {
    return CommandLineOverrides().caFile.value_or(config.CrossPromoCaFile);
}

bool OpenLink(const std::string& url, const GameConfig& config) {
    if (!IsAllowedLink(url, config.CrossPromoHosts)) {
        Log::Warning("CrossPromotion - link \"" + LogPrefix(url) +
                     "\" is not https to an allowed host; not opened");
        return false;
    }
    // Recorded whether or not there is a platform to open it.
    Opened().push_back(url);
    if (Platform* p = Platform::Get()) p->OpenUrl(url);
    return true;
}

const std::vector<std::string>& OpenedLinks() {
    return Opened();
}

void ClearOpenedLinks() {
    Opened().clear();
}

}  // namespace mw::crosspromo
