// Fixed lists of the languages offered and of the download-site publishers.
#pragma once

#include <vector>

#include "app/GameLanguage.h"
#include "app/Publisher.h"

namespace mw {

struct PublisherAndLanguageExternsions {
    // Polish, Czech, Russian and Japanese are not offered here.
    static inline const std::vector<GameLanguage> ListLanguages = {
        GameLanguage::AutoDetect, GameLanguage::English, GameLanguage::French,  GameLanguage::German,
        GameLanguage::Spanish,    GameLanguage::Dutch,   GameLanguage::Italian, GameLanguage::Portuguese,
    };
    static inline const std::vector<Publisher> SitePublishers = {
        Publisher::Harrowmere, Publisher::BigFish,     Publisher::GameHouse,
        Publisher::SAD,        Publisher::IWIN,        Publisher::Alawar,
        Publisher::Immanitas,  Publisher::Wildtangent, Publisher::Intenium,
    };
};

}  // namespace mw
