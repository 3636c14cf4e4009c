#include "platform/sdl/DriverPreload.h"

#include <cstdlib>
#include <string>
#include <thread>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#include <limits.h>
#define MW_DRIVER_PRELOAD 1
#endif

namespace mw::DriverPreload {
namespace {

std::thread& Loader() {
    // Joined at exit when the window never asked, so no thread outlives main.
    static struct Holder {
        std::thread thread;
        ~Holder() {
            if (thread.joinable()) thread.join();
        }
    } holder;
    return holder.thread;
}

#ifdef MW_DRIVER_PRELOAD
// What the GL library loads on its own later, in the same order and with the same flags: the
// dispatching library, Mesa's GLX, and the Gallium driver, one file under every driver name (so
// the software one stands for any hardware's), from the folder Mesa looks in beside its library.
void Load() {
    if (!dlopen("libGL.so.1", RTLD_NOW | RTLD_LOCAL)) return;
    void* glx = dlopen("libGLX_mesa.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!glx) return;
    std::string folder;
    if (const char* paths = std::getenv("LIBGL_DRIVERS_PATH"); paths && *paths) {
        folder = paths;
        folder = folder.substr(0, folder.find(':'));
    } else {
        char origin[PATH_MAX] = {};
        if (dlinfo(glx, RTLD_DI_ORIGIN, origin) != 0) return;
        folder = std::string(origin) + "/dri";
    }
    dlopen((folder + "/swrast_dri.so").c_str(), RTLD_NOW | RTLD_GLOBAL);
}
#endif

}  // namespace

void Start() {
#ifdef MW_DRIVER_PRELOAD
    static bool started = false;
    const char* display = std::getenv("DISPLAY");
    const char* video = std::getenv("SDL_VIDEODRIVER");
    if (started || !display || !*display || (video && std::string(video) != "x11")) return;
    started = true;
    Loader() = std::thread(Load);
#endif
}

void Finish() {
    std::thread& loader = Loader();
    if (loader.joinable()) loader.join();
}

}  // namespace mw::DriverPreload
