// The preference file: any text gives a store (empty when broken) whose values read as their kind.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "platform/Prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    mw::fuzz::QuietLog quiet;
    mw::Prefs prefs;  // memory only: Save() writes nothing
    std::string error;
    const bool ok = prefs.LoadText(std::string_view(reinterpret_cast<const char*>(data), size), error);
    mw::fuzz::Check(ok || !error.empty(), "a refused store says why");
    for (const char* key : {"MusicVolume", "SfxVolume", "Language", "Localization.Language", "StartCount"}) {
        (void)prefs.HasKey(key);
        (void)prefs.GetInt(key, -1);
        (void)prefs.GetFloat(key, -1.f);
        (void)prefs.GetString(key, "none");
    }
    // Changing a loaded store compares the old value with the new one.
    prefs.SetString("Language", "French");
    prefs.SetFloat("MusicVolume", 0.5f);
    mw::fuzz::Check(prefs.GetString("Language") == "French", "a set text reads back");
    mw::fuzz::Check(prefs.GetFloat("MusicVolume") == 0.5f, "a set number reads back");
    prefs.DeleteKey("StartCount");
    mw::fuzz::Check(!prefs.HasKey("StartCount"), "a deleted key is gone");
    return 0;
}
