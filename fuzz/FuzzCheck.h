// What the fuzz targets share: a quiet log and a check that stops the run with a message.
#pragma once

#include <cstdio>
#include <cstdlib>

#include "platform/Log.h"

namespace mw::fuzz {

// Broken input is logged by design; a capture keeps it off stderr (and the run fast) and is freed
// with each input, so nothing piles up.
using QuietLog = LogCapture;

// A broken promise of the reader, not of the input: libFuzzer keeps the input that caused it.
inline void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

}  // namespace mw::fuzz
