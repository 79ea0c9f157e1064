// Feeds bytes to the picture reader behind the image registry: a file is
// either refused with a reason or decoded into a picture no larger than the
// game allows, which then converts to the canvas's pixel format as a loaded
// picture does, without reading outside the buffer or asking for absurd memory.
#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/bmp_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string why;
    SDL_Surface* surface = DecodeBmp(data, size, why);
    if (!surface) {
        if (why.empty()) std::abort();
        return 0;
    }
    if (surface->w <= 0 || surface->h <= 0 || surface->w > kBmpMaxSide || surface->h > kBmpMaxSide) std::abort();
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb) SDL_FreeSurface(argb);
    SDL_FreeSurface(surface);
    return 0;
}
