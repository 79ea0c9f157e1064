#include "platform/x_connection.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>

namespace XConnection {
namespace {

// Xlib's own types, without its headers: SDL loads libX11 at run time, and so
// do we; it is the same library, so the handler set here is the one Xlib calls
// for SDL's connection too.
using IOErrorHandler = int (*)(void* display);
using SetIOErrorHandler = IOErrorHandler (*)(IOErrorHandler);

void (*lostHook)() = nullptr;

int Lost(void*) {
    void (*hook)() = lostHook;
    lostHook = nullptr;  // once, even if the hook itself meets the dead connection
    if (hook) hook();
    // Xlib's own handler would call exit(), whose clean-up may wait on locks
    // that this very call (perhaps on another thread) holds: end at once.
    _exit(1);
}

}  // namespace

void OnLost(void (*onLost)()) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !display[0]) return;  // no X server to lose
    // Kept open for the life of the process.
    void* x11 = dlopen("libX11.so.6", RTLD_LAZY);
    if (!x11) return;
    auto set = reinterpret_cast<SetIOErrorHandler>(dlsym(x11, "XSetIOErrorHandler"));
    if (!set) return;
    lostHook = onLost;
    set(&Lost);
}

}  // namespace XConnection

#else
// A page has no display connection to lose.
void XConnection::OnLost(void (*)()) {}
#endif
