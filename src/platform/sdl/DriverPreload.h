// The GL driver loaded on a thread of its own while the program starts, so that the window's renderer
// finds it in memory. Mesa's driver and the LLVM it brings take over a hundred milliseconds to map and
// relocate; the platform's and SDL's video start run meanwhile.
#pragma once

namespace mw::DriverPreload {

// Starts the loading, once; does nothing in the browser, without a display, or where the driver
// cannot be found the way the GL library would find it.
void Start();
// Waits until the loading is done (at once when it never started).
void Finish();

}  // namespace mw::DriverPreload
