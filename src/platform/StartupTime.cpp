/*
 * Measures the time from program start to the first frame shown, once per process. A clock reading
 * taken during static initialisation is the zero point; the first FrameShown stores and logs the
 * milliseconds since then. PrintFigure has to be called before that frame for the figure to reach
 * stderr as well.
 */
#include "platform/StartupTime.h"

#include <chrono>
#include <cstdio>
#include <string>

#include "platform/Log.h"

namespace mw::StartupTime {
namespace {

// Before every other static of the program, so the figure covers their constructors too.
__attribute__((init_priority(101))) const std::chrono::steady_clock::time_point kStart =
    std::chrono::steady_clock::now();
bool print = false;
std::optional<double> first;

}  // namespace

double SinceStart() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kStart).count();
}

void FrameShown() {
    if (first) return;
    first = SinceStart();
    char figure[32];
    std::snprintf(figure, sizeof figure, "%.1f", *first);
    Log::Info(std::string("Start-up: the first frame that takes input was shown ") + figure +
              " ms after the program started");
    if (print) std::fprintf(stderr, "startup-time: %s ms to the first interactive frame\n", figure);
}

void PrintFigure(bool on) {
    print = on;
}

std::optional<double> FirstFrame() {
    return first;
}

}  // namespace mw::StartupTime
