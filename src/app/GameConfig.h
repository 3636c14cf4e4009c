// The build configuration: distribution channel, fixed language, version and store identifiers.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "app/GameDate.h"
#include "app/GameLanguage.h"
#include "app/GameVersion.h"
#include "app/Publisher.h"

namespace mw {

// Authored per build and read once at start from the assets' "config/build.json"; never changed
// while the game runs. Fields marked "not read" are carried for the build tools.
struct GameConfig {
    static constexpr const char* kBuildFile = "config/build.json";
    // The shipped file is under 1 KB of settings.
    static constexpr std::size_t kMaxFileBytes = std::size_t{64} << 10;

    std::string BuildFolderName;  // not read
    bool UseEditorPlayer = true;
    mw::Publisher Publisher = mw::Publisher::Default;
    mw::GameLanguage GameLanguage = mw::GameLanguage::AutoDetect;
    bool CheatMode = false;
    bool UseAchievements = true;  // not read
    bool FreeToPlay = false;      // not read
    bool NoCustomCursor = false;
    bool LogLevelsInfo = true;
    bool LevelEditor = false;
    // Set by the program's --editor option before any controller exists: LevelEditor on for the run.
    static inline bool LevelEditorFromCommandLine = false;
    bool ExternalTranslation = false;
    mw::GameVersion GameVersion;
    GameDate VersionDate;
    std::string DefaultBundleIdentifier;   // not read
    std::string GameName;                  // not read
    std::string GameNameJapanese;          // not read
    std::string GameNameWSA;               // not read
    std::string AndroidFull, AndroidFree;  // not read
    std::string IOSFull, IOSFree;          // not read
    std::string iOSAppIDFree, iOSAppIDFull;
    std::string AmazonFull, AmazonFree;  // not read
    // The maker's privacy-policy and terms-of-use pages; empty: the pages shipped in the assets.
    std::string PrivacyUrl, TermsUrl;
    // The maker's social-network page; empty: the extras form leaves its button out.
    std::string SocialUrl;
    // The store pages ("{0}": the app id on the App Store, else DefaultBundleIdentifier) and the maker's
    // catalogues, by channel; an empty one is a page this build does not have.
    std::string iOSProductPageUrl, iOSReviewPageUrl, GooglePlayPageUrl, AmazonPageUrl;
    std::string MacAppStoreMakerUrl, WindowsStoreSearchUrl, GooglePlaySearchUrl, iOSArtistUrl, AmazonMakerUrl;
    std::string MakerUrl;
    // The local stand-in ad service; off: no ad is ever ready.
    bool LocalAds = true;
    // The server folder of the other games' catalogue (https only); empty: the shipped catalogue only.
    std::string CrossPromoUrl;
    // A PEM bundle the catalogue's server must chain to; empty: the system's.
    std::string CrossPromoCaFile;
    // The hosts the catalogue's links may lead to; links elsewhere are not opened.
    std::vector<std::string> CrossPromoHosts;

    template <class V>
    void Fields(V& v) {
        v("BuildFolderName", BuildFolderName);
        v("UseEditorPlayer", UseEditorPlayer);
        v("Publisher", Publisher);
        v("GameLanguage", GameLanguage);
        v("CheatMode", CheatMode);
        v("UseAchievements", UseAchievements);
        v("FreeToPlay", FreeToPlay);
        v("NoCustomCursor", NoCustomCursor);
        v("LogLevelsInfo", LogLevelsInfo);
        v("LevelEditor", LevelEditor);
        v("ExternalTranslation", ExternalTranslation);
        v("GameVersion", GameVersion);
        v("VersionDate", VersionDate);
        v("DefaultBundleIdentifier", DefaultBundleIdentifier);
        v("GameName", GameName);
        v("GameNameJapanese", GameNameJapanese);
        v("GameNameWSA", GameNameWSA);
        v("AndroidFull", AndroidFull);
        v("AndroidFree", AndroidFree);
        v("IOSFull", IOSFull);
        v("IOSFree", IOSFree);
        v("iOSAppIDFree", iOSAppIDFree);
        v("iOSAppIDFull", iOSAppIDFull);
        v("AmazonFull", AmazonFull);
        v("AmazonFree", AmazonFree);
        v("PrivacyUrl", PrivacyUrl);
        v("TermsUrl", TermsUrl);
        v("SocialUrl", SocialUrl);
        v("iOSProductPageUrl", iOSProductPageUrl);
        v("iOSReviewPageUrl", iOSReviewPageUrl);
        v("GooglePlayPageUrl", GooglePlayPageUrl);
        v("AmazonPageUrl", AmazonPageUrl);
        v("MacAppStoreMakerUrl", MacAppStoreMakerUrl);
        v("WindowsStoreSearchUrl", WindowsStoreSearchUrl);
        v("GooglePlaySearchUrl", GooglePlaySearchUrl);
        v("iOSArtistUrl", iOSArtistUrl);
        v("AmazonMakerUrl", AmazonMakerUrl);
        v("MakerUrl", MakerUrl);
        v("LocalAds", LocalAds);
        v("CrossPromoUrl", CrossPromoUrl);
        v("CrossPromoCaFile", CrossPromoCaFile);
        v("CrossPromoHosts", CrossPromoHosts);
    }

    bool PublisherIsGoogleAndroid() const {
        return Publisher == mw::Publisher::GoogleAndroidFree || Publisher == mw::Publisher::GoogleAndroidFull;
    }
    bool PublisherIsiOS() const {
        return Publisher == mw::Publisher::iOSFree || Publisher == mw::Publisher::iOSFull;
    }

    // The configuration in the file; a missing or broken file is logged (naming the file and the
    // cause) and the defaults above are used.
    static GameConfig LoadFile(const std::string& path);
};

}  // namespace mw
