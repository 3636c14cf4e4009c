/*
 * Checks and reads texts downloaded for the cross promotion. ReadCatalogue parses JSON into a
 * local catalogue, caps it, clears picture names that IsSafePictureName refuses, and only then
 * hands it over; PictureNames lists what remains to be fetched. ReadMoreGames does the same job
 * for the banner's plain "picture;link" lines. Links are stored as they came and meet
 * IsAllowedLink only when one is to be opened. Bad entries are dropped with a warning, their text
 * passed through LogPrefix.
 */
#include "crosspromo/CrossGames.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "platform/Log.h"

namespace mw {

// GetLink returns `makerUrl` for every build, but HavePlatform is true for GoogleAndroidFree
// alone. BannerImageName stays empty.
cross_game::cross_game(std::string name, std::string avatar, bool isNew, int discount,
                       const std::string& makerUrl)
    : AvatarImageName(std::move(avatar)),
      DefaultLink(makerUrl),
      DiscountPorcentage(discount),
      Name(std::move(name)),
      New(isNew),
      Platforms{cross_game_platform{mw::Publisher::GoogleAndroidFree, makerUrl, true}} {}

bool cross_game::HavePlatform(mw::Publisher p) const {
    return std::any_of(Platforms.begin(), Platforms.end(),
                       [p](const cross_game_platform& e) { return e.GamePlatform == p; });
}

// The first entry for the build wins, even when its Link is empty; DefaultLink serves only builds
// that have no entry.
std::string cross_game::GetLink(mw::Publisher build) const {
    for (const auto& e : Platforms) {
        if (e.GamePlatform == build) return e.Link;
    }
    return DefaultLink;
}

bool cross_game::IsFree(mw::Publisher build) const {
    for (const auto& e : Platforms) {
        if (e.GamePlatform == build) return e.Free;
    }
    return true;
}

namespace crosspromo {

bool IsSafePictureName(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        // The test below 0x80 comes first so that a locale cannot let accented letters through
        // isalnum.
        return (u < 0x80 && std::isalnum(u)) || c == '_' || c == '-';
    });
}

bool IsAllowedLink(std::string_view url, const std::vector<std::string>& hosts) {
    static constexpr std::string_view kScheme = "https://";
    // At least one character must follow the scheme, which also keeps `url[i]` in range in the
    // loop below.
    if (url.size() <= kScheme.size() || url.size() > 2048) return false;
    for (std::size_t i = 0; i < kScheme.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return false;
    }
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        // Browsers commonly read a backslash as '/', so with one in the link they could see
        // another host than the one compared here.
        if (u <= 0x20 || u == 0x7f || c == '\\') return false;
    }
    const std::string_view rest = url.substr(kScheme.size());
    const std::size_t end = rest.find_first_of("/?#");
    const std::string_view authority = rest.substr(0, end);
    // "https://good.example@elsewhere/" goes to elsewhere.
    if (authority.find('@') != std::string_view::npos) return false;
    // The port takes no part in the comparison: "shop.example:8443/x" is compared as
    // "shop.example".
    std::string_view host = authority.substr(0, authority.find(':'));
    if (host.empty()) return false;
    return std::any_of(hosts.begin(), hosts.end(), [host](const std::string& allowed) {
        return allowed.size() == host.size() &&
               std::equal(host.begin(), host.end(), allowed.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) ==
                          std::tolower(static_cast<unsigned char>(b));
               });
    });
}

std::string LogPrefix(std::string_view text) {
    std::string out(text.substr(0, kLogPrefixBytes));
    for (char& c : out) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) c = '?';
    }
    // A text of 300 bytes gives its first 120 and then "... (300 bytes)".
    if (text.size() > kLogPrefixBytes) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

bool ReadCatalogue(std::string_view text, const std::string& source, cross_games& out, std::string& error) {
    cross_games read;
    std::string why;
    if (!FromJson(text, read, &why)) {
        error = source + ": " + why;
        return false;
    }
    // Cut before the names are checked, so dropped games cause no picture warnings.
    if (read.Games.size() > kMaxGames) {
        Log::Warning(source + ": " + std::to_string(read.Games.size()) + " games, only the first " +
                     std::to_string(kMaxGames) + " are kept");
        read.Games.resize(kMaxGames);
    }
    for (std::size_t i = 0; i < read.Games.size(); ++i) {
        cross_game& g = read.Games[i];
        for (std::string* name : {&g.AvatarImageName, &g.BannerImageName}) {
            if (name->empty() || IsSafePictureName(*name)) continue;
            Log::Warning(source + ": Games[" + std::to_string(i) + "]: picture name \"" + LogPrefix(*name) +
                         "\" is not letters, digits, '_' and '-' (at most 64); skipped");
            name->clear();
        }
    }
    out = std::move(read);
    return true;
}

std::vector<std::string> PictureNames(const cross_games& games) {
    std::vector<std::string> names;
    std::set<std::string> seen;
    for (const auto& g : games.Games) {
        for (const std::string* name : {&g.AvatarImageName, &g.BannerImageName}) {
            // The set only detects repeats; the vector keeps the file order, which the set would
            // sort away.
            if (IsSafePictureName(*name) && seen.insert(*name).second) names.push_back(*name);
        }
    }
    return names;
}

std::vector<MoreGamesLine> ReadMoreGames(std::string_view text, const std::string& source) {
    std::vector<MoreGamesLine> lines;
    std::size_t number = 0;
    while (!text.empty()) {
        const std::size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        // The last line has no '\n'; npos + 1 would wrap to 0 and read the same text again without
        // end.
        text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
        // Blank lines count too, so the number in a warning is the line's number in the text.
        ++number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        const std::string where = source + ":" + std::to_string(number) + ": ";
        const std::size_t semi = line.find(';');
        // Refuses "a.png", ";link", "a.png;" and "a.png;b;c".
        if (semi == std::string_view::npos || semi == 0 || semi + 1 == line.size() ||
            line.find(';', semi + 1) != std::string_view::npos) {
            Log::Warning(where + "not \"picture;link\"; line skipped");
            continue;
        }
        std::string_view picture = line.substr(0, semi);
        // More than four characters are required, so ".png" alone fails and the substr start
        // cannot wrap.
        const bool png = picture.size() > 4 && picture.substr(picture.size() - 4) == ".png";
        if (!png || !IsSafePictureName(picture.substr(0, picture.size() - 4))) {
            Log::Warning(where + "picture \"" + LogPrefix(picture) +
                         "\" is not a plain name ending \".png\"; line skipped");
            continue;
        }
        // Tested only once another good line is at hand, so a list of exactly kMaxMoreGames lines
        // gives no warning.
        if (lines.size() == kMaxMoreGames) {
            Log::Warning(source + ": more than " + std::to_string(kMaxMoreGames) +
                         " lines; the rest is skipped");
            break;
        }
        lines.push_back({std::string(picture), std::string(line.substr(semi + 1))});
    }
    return lines;
}

}  // namespace crosspromo
}  // namespace mw
