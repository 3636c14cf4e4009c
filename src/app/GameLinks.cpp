// The web pages the game opens.
#include "app/GameLinks.h"

#include <algorithm>

#include "app/Main.h"
#include "platform/Log.h"
#include "platform/Platform.h"

namespace mw {

namespace {

// Builds web addresses from the configuration's patterns and decides which of them may be opened.
// OpenGameLink hands an address to the platform only after LinkRefusal has found it, character for
// character, in the list from ConfiguredLinks. RatePageUrl and MoreGamesUrl pick a page by channel
// and open nothing; they fill their patterns with the same values as ConfiguredLinks, so a filled
// address they return is also in that list.
std::string Fill(std::string pattern, const std::string& value) {
    const std::size_t at = pattern.find("{0}");
    // Only the first "{0}" is replaced, and a pattern without one comes back as it is, so an empty
    // setting stays empty and can be left out later.
    if (at != std::string::npos) pattern.replace(at, 3, value);
    return pattern;
}

// Every channel but iOSFree gets the full game's id, also those outside the App Store, because
// ConfiguredLinks fills the iOS patterns whatever the channel is.
std::string AppId(const GameConfig& c) {
    return c.Publisher == Publisher::iOSFree ? c.iOSAppIDFree : c.iOSAppIDFull;
}

}  // namespace

std::vector<std::string> ConfiguredLinks(const GameConfig& c) {
    const std::string& bundle = c.DefaultBundleIdentifier;
    // A page added to RatePageUrl or MoreGamesUrl must be listed here too, with the same fill
    // value, or OpenGameLink will refuse it.
    const std::vector<std::string> all{c.PrivacyUrl,
                                       c.TermsUrl,
                                       c.SocialUrl,
                                       Fill(c.iOSProductPageUrl, AppId(c)),
                                       Fill(c.iOSReviewPageUrl, AppId(c)),
                                       Fill(c.GooglePlayPageUrl, bundle),
                                       Fill(c.AmazonPageUrl, bundle),
                                       Fill(c.MacAppStoreMakerUrl, bundle),
                                       Fill(c.WindowsStoreSearchUrl, bundle),
                                       Fill(c.GooglePlaySearchUrl, bundle),
                                       Fill(c.iOSArtistUrl, bundle),
                                       Fill(c.AmazonMakerUrl, bundle),
                                       c.MakerUrl};
    std::vector<std::string> links;
    for (const std::string& link : all)
        if (!link.empty()) links.push_back(link);
    return links;
}

std::string LinkRefusal(const GameConfig& config, const std::string& url) {
    if (url.rfind("https://", 0) != 0 || url.size() == 8) return "not an https address";
    // The address goes to the desktop's handler as it is: nothing that could read as more than one.
    for (const char ch : url)
        if (static_cast<unsigned char>(ch) <= ' ' || ch == 0x7F) return "a space or control character in it";
    const std::vector<std::string> links = ConfiguredLinks(config);
    // Whole strings are compared, so an extra slash or query at the end already makes it another
    // address.
    if (std::find(links.begin(), links.end(), url) == links.end())
        return std::string("not a page of ") + GameConfig::kBuildFile;
    return {};
}

bool OpenGameLink(const std::string& url) {
    Main* m = Main::main();
    // Without a controller there is no configuration to check against, and the link is refused.
    const std::string refusal = m ? LinkRefusal(m->Config, url) : "no game configuration loaded";
    if (!refusal.empty()) {
        Log::Error("Link \"" + url + "\" refused: " + refusal);
        return false;
    }
    Platform* p = Platform::Get();
    return p && p->OpenUrl(url);
}

std::string RatePageUrl(const GameConfig& c, float iosVersion) {
    switch (c.Publisher) {
        case Publisher::iOSFree:
        case Publisher::iOSFull:
            // Both iOS pages take the app id, not the bundle identifier. A version of -1, which
            // ParseOsMajorVersion gives for unreadable text, selects the review page.
            return Fill(iosVersion >= 7.f ? c.iOSProductPageUrl : c.iOSReviewPageUrl, AppId(c));
        case Publisher::GoogleAndroidFree:
        case Publisher::GoogleAndroidFull:
            return Fill(c.GooglePlayPageUrl, c.DefaultBundleIdentifier);
        case Publisher::AmazonAndroidFree:
        case Publisher::AmazonAndroidFull:
            return Fill(c.AmazonPageUrl, c.DefaultBundleIdentifier);
        default:
            return {};
    }
}

std::string MoreGamesUrl(const GameConfig& c) {
    const std::string& bundle = c.DefaultBundleIdentifier;
    switch (c.Publisher) {
        case Publisher::MacAppStore:
            return Fill(c.MacAppStoreMakerUrl, bundle);
        case Publisher::WindowsStore:
            return Fill(c.WindowsStoreSearchUrl, bundle);
        case Publisher::GoogleAndroidFree:
        case Publisher::GoogleAndroidFull:
            return Fill(c.GooglePlaySearchUrl, bundle);
        case Publisher::iOSFree:
        case Publisher::iOSFull:
            return Fill(c.iOSArtistUrl, bundle);
        case Publisher::AmazonAndroidFree:
        case Publisher::AmazonAndroidFull:
            return Fill(c.AmazonMakerUrl, bundle);
        default:
            return c.MakerUrl;
    }
}

float ParseOsMajorVersion(std::string description) {
    const std::string prefix = "iPhone OS ";
    if (description.rfind(prefix, 0) == 0) description.erase(0, prefix.size());
    // The whole number before the first dot: "10.0.2" is system 10, not 1.
    int major = 0;
    std::size_t digits = 0;
    for (; digits < description.size() && description[digits] >= '0' && description[digits] <= '9';
         ++digits) {
        // Tested before the multiplication, so major is at most 100000 here and the next step
        // cannot overflow an int.
        if (major > 100000) return -1.f;
        major = major * 10 + (description[digits] - '0');
    }
    // No leading digit is told apart from a real 0: "0.9" gives 0, while "" and "beta 10" give -1.
    if (digits == 0) return -1.f;
    return static_cast<float>(major);
}

}  // namespace mw
