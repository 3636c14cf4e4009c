// The distribution channels one build is made for.
#pragma once

#include <array>

namespace mw {

// Stored and compared as integers: the numbers are fixed and not in declaration order (no 21).
enum class Publisher : int {
    Default = 0,
    BigFish = 1,
    GameHouse = 3,
    SAD = 9,
    IWIN = 4,
    Alawar = 5,
    Immanitas = 6,
    Wildtangent = 10,
    Intenium = 11,
    MacGameStore = 12,
    Harrowmere = 8,  // the maker's own download site
    MacAppStore = 2,
    MacAppStoreFull = 20,
    WindowsStore = 7,
    WindowsStoreFull = 22,
    GoogleAndroidFree = 13,
    GoogleAndroidFull = 14,
    iOSFree = 15,
    iOSFull = 16,
    AmazonAndroidFree = 17,
    AmazonAndroidFull = 18,
    Steam = 19,
};

// Every value in declaration order, for lists by name.
inline constexpr std::array<Publisher, 22> kPublishers = {
    Publisher::Default,
    Publisher::BigFish,
    Publisher::GameHouse,
    Publisher::SAD,
    Publisher::IWIN,
    Publisher::Alawar,
    Publisher::Immanitas,
    Publisher::Wildtangent,
    Publisher::Intenium,
    Publisher::MacGameStore,
    Publisher::Harrowmere,
    Publisher::MacAppStore,
    Publisher::MacAppStoreFull,
    Publisher::WindowsStore,
    Publisher::WindowsStoreFull,
    Publisher::GoogleAndroidFree,
    Publisher::GoogleAndroidFull,
    Publisher::iOSFree,
    Publisher::iOSFull,
    Publisher::AmazonAndroidFree,
    Publisher::AmazonAndroidFull,
    Publisher::Steam,
};

// The value's name as written in code, sent to analytics and shown in the build text; "" for a
// number that names no channel.
constexpr const char* PublisherName(Publisher publisher) {
    switch (publisher) {
        case Publisher::Default:
            return "Default";
        case Publisher::BigFish:
            return "BigFish";
        case Publisher::GameHouse:
            return "GameHouse";
        case Publisher::SAD:
            return "SAD";
        case Publisher::IWIN:
            return "IWIN";
        case Publisher::Alawar:
            return "Alawar";
        case Publisher::Immanitas:
            return "Immanitas";
        case Publisher::Wildtangent:
            return "Wildtangent";
        case Publisher::Intenium:
            return "Intenium";
        case Publisher::MacGameStore:
            return "MacGameStore";
        case Publisher::Harrowmere:
            return "Harrowmere";
        case Publisher::MacAppStore:
            return "MacAppStore";
        case Publisher::MacAppStoreFull:
            return "MacAppStoreFull";
        case Publisher::WindowsStore:
            return "WindowsStore";
        case Publisher::WindowsStoreFull:
            return "WindowsStoreFull";
        case Publisher::GoogleAndroidFree:
            return "GoogleAndroidFree";
        case Publisher::GoogleAndroidFull:
            return "GoogleAndroidFull";
        case Publisher::iOSFree:
            return "iOSFree";
        case Publisher::iOSFull:
            return "iOSFull";
        case Publisher::AmazonAndroidFree:
            return "AmazonAndroidFree";
        case Publisher::AmazonAndroidFull:
            return "AmazonAndroidFull";
        case Publisher::Steam:
            return "Steam";
    }
    return "";
}

}  // namespace mw
