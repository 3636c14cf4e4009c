// The catalogue of the studio's other games: its records, and the checks every downloaded catalogue,
// picture name and link goes through before the game uses it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "app/Publisher.h"
#include "platform/Json.h"

namespace mw {

struct cross_game_platform {
    mw::Publisher GamePlatform = mw::Publisher::Default;
    std::string Link;
    bool Free = false;

    template <class V>
    void Fields(V& v) {
        v("GamePlatform", GamePlatform);
        v("Link", Link);
        v("Free", Free);
    }
};

struct cross_game {
    std::string AvatarImageName;
    std::string BannerImageName;
    std::string DefaultLink;
    int DiscountPorcentage = 0;
    std::string Name;
    bool New = false;
    std::vector<cross_game_platform> Platforms;

    cross_game() = default;
    // A game the program lists on its own: free on the maker's site.
    cross_game(std::string name, std::string avatar, bool isNew, int discount, const std::string& makerUrl);

    template <class V>
    void Fields(V& v) {
        v("AvatarImageName", AvatarImageName);
        v("BannerImageName", BannerImageName);
        v("DefaultLink", DefaultLink);
        v("DiscountPorcentage", DiscountPorcentage);
        v("Name", Name);
        v("New", New);
        v("Platforms", Platforms);
    }

    bool HavePlatform(mw::Publisher p) const;
    // The link for the build's channel, else DefaultLink.
    std::string GetLink(mw::Publisher build) const;
    // Whether the game is free on the build's channel; true when it is not listed there.
    bool IsFree(mw::Publisher build) const;
};

struct cross_games {
    std::vector<cross_game> Games;

    template <class V>
    void Fields(V& v) {
        v("Games", Games);
    }
};

namespace crosspromo {

// A catalogue is a few kilobytes; anything near these is not one of ours.
inline constexpr std::size_t kMaxCatalogueBytes = std::size_t{256} << 10;
inline constexpr std::size_t kMaxPictureBytes = std::size_t{2} << 20;
inline constexpr std::size_t kMaxMoreGamesBytes = std::size_t{16} << 10;
inline constexpr std::size_t kMaxGames = 24;
inline constexpr std::size_t kMaxMoreGames = 16;
// Icons are 128 a side and banners 946 x 400; a picture past this is refused before it is decoded.
inline constexpr int kMaxPictureSide = 2048;
// How much of a downloaded text reaches the log.
inline constexpr std::size_t kLogPrefixBytes = 120;

// A picture name as the catalogue may give it: [A-Za-z0-9_-]{1,64}. Anything else (a path, "..",
// a NUL) would be joined into a save-folder path and an address, so it is never used.
bool IsSafePictureName(std::string_view name);

// An https:// link whose host is one of `hosts` (compared without case), with no user part, no
// control characters and no spaces. Every other link (javascript:, file:, intent:, http:) is ignored.
bool IsAllowedLink(std::string_view url, const std::vector<std::string>& hosts);

// At most kLogPrefixBytes of `text`, with control characters shown as '?', for a log line.
std::string LogPrefix(std::string_view text);

// Reads a catalogue text. False (with `error` naming `source`, the place and the cause) when it is not
// valid JSON of a catalogue; then `out` is untouched. Games past kMaxGames are dropped, and picture
// names that are not safe are cleared (the game stays, without that picture), each with a warning.
bool ReadCatalogue(std::string_view text, const std::string& source, cross_games& out, std::string& error);

// The picture names of a catalogue in file order (icon, then banner, for each game), safe and
// non-empty ones only, each once.
std::vector<std::string> PictureNames(const cross_games& games);

// One line of the rotating banner's list: "picture;link".
struct MoreGamesLine {
    std::string Picture;
    std::string Link;
};
// Lines that are not exactly two non-empty fields around one ';' are skipped with a warning naming
// `source` and the line; so are picture names that are not safe and lines past kMaxMoreGames.
std::vector<MoreGamesLine> ReadMoreGames(std::string_view text, const std::string& source);

}  // namespace crosspromo
}  // namespace mw
