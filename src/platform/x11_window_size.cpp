#include "platform/x11_window_size.h"

#include <SDL.h>
#include <SDL_syswm.h>

// Kept apart from video.cpp: Xlib's headers define macros (None, Status, Bool...)
// that have no business anywhere else. libX11 is the one SDL has already
// loaded; it is looked up at run time, so the game needs no X11 at build time
// beyond SDL's own headers and runs where there is none.
bool X11WindowSize(SDL_Window* window, int& width, int& height) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (!window) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    using GetGeometry = Status (*)(Display*, Drawable, Window*, int*, int*, unsigned*, unsigned*, unsigned*, unsigned*);
    static GetGeometry getGeometry = [] {
        void* library = SDL_LoadObject("libX11.so.6");
        return library ? reinterpret_cast<GetGeometry>(SDL_LoadFunction(library, "XGetGeometry")) : nullptr;
    }();
    if (!getGeometry) return false;
    Window root = 0;
    int x = 0, y = 0;
    unsigned w = 0, h = 0, border = 0, depth = 0;
    if (!getGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &w, &h, &border, &depth)) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return width > 0 && height > 0;
#else
    (void)window;
    (void)width;
    (void)height;
    return false;
#endif
}
