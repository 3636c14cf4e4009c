// Level files: any text is read or refused with a reason, and what is read writes back unchanged.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "board/BoardSaveLoad.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    mw::fuzz::QuietLog quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto level = mw::BoardSaveLoad::Parse(text, "fuzz.txt", error);
    if (!level) {
        mw::fuzz::Check(!error.empty(), "a refused level says why");
        return 0;
    }
    // Everything read has been repaired already: writing and reading again changes nothing.
    const std::string written = level->ToJsonText();
    const auto again = mw::BoardSaveLoad::Parse(written, "fuzz.txt", error);
    mw::fuzz::Check(again.has_value(), "a written level reads back");
    mw::fuzz::Check(again->ToJsonText() == written, "a written level reads back the same");
    return 0;
}
