// The start-up figure: how long the program took to show its first frame that takes input.
#pragma once

#include <optional>

namespace mw::StartupTime {

// Milliseconds since the program's own code started (its first static constructor, so after the
// dynamic linker has loaded the libraries the program is linked with).
double SinceStart();
// Marks a frame shown: presented by the window, or stepped by a headless run (which presents
// nothing); both poll their input first. The first call logs the figure, and prints it to stderr
// when asked (--startup-time).
void FrameShown();
void PrintFigure(bool print);
// The figure once a frame was shown.
std::optional<double> FirstFrame();

}  // namespace mw::StartupTime
