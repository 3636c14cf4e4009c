// Language table and clock texts of GameUtils.
#include "app/GameUtils.h"

#include <array>
#include <cctype>
#include <cstdio>

#include "platform/Engine.h"

namespace mw {

namespace {

// Maps languages to names, codes and flags through one table, and writes seconds as clock texts.
// Lookups by GameLanguage go through LanguageRowOf, which checks the range; lookups by name first
// go through AsGameLanguage, which falls back to English. The table's rows must stay in the order
// of the enum's values, because the value itself is the index.
struct LanguageRow {
    const char* name;
    const char* code;
    const char* flag;
};

// Indexed by GameLanguage.
constexpr std::array<LanguageRow, 12> kLanguageRows = {{
    {"", "lang", "Usa"},
    {"English", "en", "Usa"},
    {"French", "fr", "France"},
    {"German", "de", "Germany"},
    {"Portuguese", "ptbr", "Brazil"},
    {"Spanish", "es", "Spain"},
    {"Italian", "it", "Italy"},
    {"Dutch", "nl", "Netherlands"},
    {"Polish", "pl", "Poland"},
    {"Czech", "cz", "Czech-Republic"},
    {"Russian", "ru", "Russia"},
    {"Japanese", "ja", "Japan"},
}};

// Gives nullptr for a value outside the table, which a cast from a stored number can produce;
// AsLanguageName and AsLanguageCode turn that into "".
const LanguageRow* LanguageRowOf(GameLanguage language) {
    const int index = static_cast<int>(language);
    if (index < 0 || index >= static_cast<int>(kLanguageRows.size())) return nullptr;
    return &kLanguageRows[static_cast<std::size_t>(index)];
}

// A pattern with two fields leaves c unused, which printf formatting allows. The buffer holds
// three ints of any size with their colons.
std::string Format(const char* pattern, int a, int b, int c = 0) {
    char text[48];
    std::snprintf(text, sizeof text, pattern, a, b, c);
    return text;
}

}  // namespace

std::string GameUtils::AsLanguageName(GameLanguage language) {
    const LanguageRow* row = LanguageRowOf(language);
    return row ? row->name : "";
}

std::string GameUtils::AsLanguageCode(GameLanguage language) {
    const LanguageRow* row = LanguageRowOf(language);
    return row ? row->code : "";
}

GameLanguage GameUtils::AsGameLanguage(const std::string& name) {
    // The order matters for names that contain two of these words.
    static constexpr std::array<std::pair<const char*, GameLanguage>, 11> kOrder = {{
        {"english", GameLanguage::English},
        {"french", GameLanguage::French},
        {"portuguese", GameLanguage::Portuguese},
        {"german", GameLanguage::German},
        {"spanish", GameLanguage::Spanish},
        {"italian", GameLanguage::Italian},
        {"dutch", GameLanguage::Dutch},
        {"polish", GameLanguage::Polish},
        {"czech", GameLanguage::Czech},
        {"russian", GameLanguage::Russian},
        {"japanese", GameLanguage::Japanese},
    }};
    std::string lower = name;
    // tolower is undefined for negative values, and a char of a non-ASCII name can be negative,
    // hence the cast to unsigned char first.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& [word, language] : kOrder) {
        if (lower.find(word) != std::string::npos) return language;
    }
    return GameLanguage::English;
}

std::string GameUtils::AsFlagSprite(const std::string& name) {
    // The row needs no null check: AsGameLanguage returns only languages that have one, and never
    // AutoDetect.
    return LanguageRowOf(AsGameLanguage(name))->flag;
}

std::string GameUtils::SecondsToTimeText(int seconds) {
    if (seconds < 0) seconds = 0;  // a countdown that overshoots shows zero, not "-0:-1"
    // 3725 seconds are 62 minutes, and 62 % 60 leaves "2:05".
    return Format("%d:%02d", (seconds / 60) % 60, seconds % 60);
}

std::string GameUtils::SecondsToTimeTextWithOutLabels(int seconds) {
    if (seconds < 0) seconds = 0;
    const int hours = seconds / 3600;
    // The minutes need no % 60 here, as they stay below 60: 3599 gives "59:59".
    if (hours < 1) return Format("%02d:%02d", seconds / 60, seconds % 60);
    // From one hour on the hours show even when the minutes are zero (01:00:30, not 00:30).
    return Format("%02d:%02d:%02d", hours, (seconds / 60) % 60, seconds % 60);
}

// Asks for the live engine on each call; the nullptr given without one makes Shuffle leave its
// list alone.
Random* GameUtils::GlobalRandom() {
    Engine* engine = Engine::Current();
    return engine ? &engine->Random().Looks() : nullptr;
}

}  // namespace mw
