// The save file: any text is read or refused, counters come back into range, and a read save
// writes back to a text that reads the same.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "app/SaveData.h"
#include "platform/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    mw::fuzz::QuietLog quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    mw::SaveData save;
    std::string error;
    if (!mw::FromJson(text, save, &error)) {
        mw::fuzz::Check(!error.empty(), "a refused save says why");
        return 0;
    }
    save.ClampCounters();
    for (const mw::Player& player : save.playerList) {
        mw::fuzz::Check(player.SaveData.Gold >= 0 && player.SaveData.Diamond >= 0, "counters are clamped");
    }
    const std::string written = mw::ToJson(save);
    mw::SaveData back;
    mw::fuzz::Check(mw::FromJson(written, back, &error), "a written save reads back");
    mw::fuzz::Check(mw::ToJson(back) == written, "a written save reads back the same");
    return 0;
}
