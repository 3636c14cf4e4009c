// Tapes: any text is read or refused naming the line, within the limits, and a read tape writes back
// to a text that reads the same.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "headless/InputTape.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string why;
    const auto tape = mw::InputTape::Read(text, &why);
    if (!tape) {
        mw::fuzz::Check(why.compare(0, 5, "line ") == 0, "a refused tape names the line");
        return 0;
    }
    const int64_t lastFrame = mw::InputTape::kMaxSeconds * tape->framesPerSecond;
    mw::fuzz::Check(!tape->dumps.empty() && tape->dumps.back() <= lastFrame, "a tape ends within the limit");
    mw::fuzz::Check(tape->events.size() <= mw::InputTape::kMaxEvents, "events are bounded");
    const std::string written = tape->Write();
    const auto back = mw::InputTape::Read(written, &why);
    mw::fuzz::Check(back.has_value(), "a written tape reads back");
    mw::fuzz::Check(back->Write() == written, "a written tape reads back the same");
    return 0;
}
