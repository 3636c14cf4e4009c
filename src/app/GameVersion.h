// The version number shown in the build text and compared by the rating prompt.
#pragma once

#include <string>

namespace mw {

struct GameVersion {
    int Major = 0;
    int Minor = 1;
    int Build = 0;

    template <class V>
    void Fields(V& v) {
        v("Major", Major);
        v("Minor", Minor);
        v("Build", Build);
    }

    // "Major.Minor", or "Major.Minor.Build" when Build is above 0.
    std::string GameVersionAsText() const {
        std::string text = std::to_string(Major) + "." + std::to_string(Minor);
        if (Build > 0) text += "." + std::to_string(Build);
        return text;
    }
    // Versions before 1 are betas.
    std::string GameVersionAsTextWithBetaLabel() const {
        return Major <= 0 ? GameVersionAsText() + " Beta" : GameVersionAsText();
    }
};

}  // namespace mw
