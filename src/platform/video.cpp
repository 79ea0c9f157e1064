#include "platform/video.h"

#include <SDL.h>
#include <SDL_ttf.h>
#if defined(__unix__)
#include <unistd.h>
#endif

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/bmp_file.h"
#include "platform/canvas.h"
#include "platform/data_paths.h"
#include "platform/error_report.h"
#include "platform/keyboard.h"
#include "platform/nearest_scaler.h"
#include "platform/os.h"
#include "platform/pads.h"
#include "platform/png_writer.h"
#include "platform/text_queue.h"
#include "platform/x11_window_size.h"

namespace Video {
namespace {

// Pixels of a loaded image, shared by the image and every rectangle cut from it.
// An 8-bit picture is checked from its file's start when loaded and its pixels
// are read and turned into ARGB only when it is first drawn: a picture never
// drawn costs a kilobyte, and loading one costs no more than its header.
struct Pixels {
    std::unique_ptr<uint32_t[]> argb;  // null until first drawn, for an 8-bit picture
    int width = 0;
    int height = 0;
    Canvas::Runs runs;
    // An 8-bit picture not drawn yet: the start of its file as it was checked
    // (or all of it, when it had to be read whole), where its rows lie and
    // the ARGB of each palette entry.
    bool pending = false;
    std::string path;
    BmpBytes start;
    size_t topAt = 0;
    ptrdiff_t stride = 0;
    uint32_t argbOf[256] = {};

    const uint32_t* Argb() {
        if (pending) Expand();
        return argb.get();
    }
    void Expand() {
        pending = false;
        BmpBytes file;
        const uint8_t* data = start.data.get();
        if (start.size < start.fileSize) {
            // The file must still be the one that was checked; if not, the
            // picture draws nothing and is named once.
            std::string why;
            if (!ReadBmpBytes(path, file, why) || file.size != start.fileSize ||
                std::memcmp(file.data.get(), start.data.get(), start.size) != 0) {
                start = BmpBytes{};
                ReportUnusableFile(path);
                return;
            }
            data = file.data.get();
        }
        // Written straight into the final buffer: no zero-fill, no second copy.
        argb.reset(new uint32_t[static_cast<size_t>(width) * height]);
        for (int y = 0; y < height; ++y) {
            const uint8_t* in = data + static_cast<ptrdiff_t>(topAt) + stride * y;
            uint32_t* out = argb.get() + static_cast<size_t>(y) * width;
            for (int x = 0; x < width; ++x) out[x] = argbOf[in[x]];
        }
        runs.Build(argb.get(), width, height);
        start = BmpBytes{};
    }
};

struct Image {
    std::shared_ptr<Pixels> pixels;
    SDL_Rect rect{0, 0, 0, 0};
    int source = -1;  // -1 for a loaded image; else the image it was cut from
    bool live = false;
};

struct CachedText {
    Pixels pixels;
    int width = 0;  // the text's advance, which alignment uses
    uint64_t lastUsed = 0;
};

struct CachedWidth {
    int width = 0;
    uint64_t lastUsed = 0;
};

// How a frame reaches the window. Where there is no GPU the canvas is drawn
// straight into the window's framebuffer (or scaled into it), with no SDL
// renderer at all; where a GPU drives the display it goes through SDL's
// accelerated renderer as a streaming texture.
enum class Path { kHeadless, kFramebuffer, kRenderer };

Canvas* canvas = nullptr;
SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* screen = nullptr;  // the canvas on its way to the window (renderer path)
Path path = Path::kHeadless;
bool rendererIsGl = false;
bool headless = false;
bool open = false;
bool vsyncPaces = false;
bool shown = false;  // the window is made hidden and shown with its first frame
int alpha = 255;
std::vector<Image> images;

TTF_Font* font = nullptr;
TTF_Font* edgeFont = nullptr;
std::unordered_map<std::string, CachedText> textCache;
std::unordered_map<std::string, CachedWidth> widthCache;
uint64_t frameCounter = 0;

// The picture's place in the window. Recomputed only when the window's size
// changes; the black bars beside it are painted only then (and when the
// window was uncovered), never under the picture.
struct Output {
    bool dirty = true;        // size to be looked at again before the next frame
    bool barsDirty = true;    // bars to be painted at the next present
    int width = 0, height = 0;  // what the window really shows
    SDL_Rect box{0, 0, 0, 0};   // the picture, in the target's coordinates
    SDL_Surface* surface = nullptr;  // framebuffer path: this frame's window surface
    int surfaceWidth = 0, surfaceHeight = 0;
    bool direct = false;      // framebuffer path: the canvas is drawn in place
    bool locked = false;      // renderer path: the canvas is the locked texture
    // Framebuffer path, scaled: the window's memory still holds the last frame
    // scaled, whose picture is the other of `frames`; only the rows that
    // changed since are scaled and sent.
    bool lastFrameKept = false;
    std::vector<NearestScaler::RowRun> written;
    int realWidth = 0, realHeight = 0;  // the X server's size of the window, 0 unknown
};
Output output;
NearestScaler scaler;
// Framebuffer path, scaled: the canvas is drawn into these by turns, so that
// the last frame is there to be compared with.
std::unique_ptr<uint32_t[]> frames[2];
int frameBuffer = 0;
constexpr uint64_t kRealSizeEvery = 30;  // frames between asking the X server

// The largest 4:3 rectangle that fits, centred.
SDL_Rect Letterbox(int w, int h) {
    SDL_Rect box{0, 0, w, h};
    if (w * kCanvasHeight > h * kCanvasWidth) {
        box.w = h * kCanvasWidth / kCanvasHeight;
        box.x = (w - box.w) / 2;
    } else {
        box.h = w * kCanvasHeight / kCanvasWidth;
        box.y = (h - box.h) / 2;
    }
    return box;
}

bool IsXrgb(const SDL_PixelFormat* format) {
    return format->BytesPerPixel == 4 && format->Rmask == 0x00FF0000u && format->Gmask == 0x0000FF00u &&
           format->Bmask == 0x000000FFu;
}
constexpr uint64_t kTextCacheAge = 120;  // frames a rendering stays unused before it goes

#ifndef __EMSCRIPTEN__
bool IsSoftwareGl() {
    // glGetString(GL_RENDERER) of the context SDL just made for its renderer.
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return false;
    const unsigned char* name = getString(0x1F01);
    if (!name) return false;
    const char* text = reinterpret_cast<const char*>(name);
    return std::strstr(text, "llvmpipe") || std::strstr(text, "softpipe") || std::strstr(text, "Software");
}
#endif

// SDL falls back to drivers that draw nowhere anyone can see when there is no
// display (offscreen; dummy and evdev when named): the game would run
// invisibly. Such a driver is taken only when SDL_VIDEODRIVER names it.
bool ShowsNothing(const char* driver) {
    for (const char* invisible : {"offscreen", "dummy", "evdev"})
        if (driver && SDL_strcasecmp(driver, invisible) == 0) return true;
    return false;
}

bool AskedFor(const char* driver) {
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);  // the variable, or a hint set in code
    if (!asked || !driver) return false;
    std::string list = asked;  // SDL takes a comma-separated list
    for (size_t begin = 0; begin <= list.size();) {
        size_t comma = list.find(',', begin);
        if (comma == std::string::npos) comma = list.size();
        if (SDL_strcasecmp(list.substr(begin, comma - begin).c_str(), driver) == 0) return true;
        begin = comma + 1;
    }
    return false;
}

std::string NoDisplay(const std::string& why) {
    std::string where;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = SDL_getenv(name);
        if (value && *value) where += (where.empty() ? "" : " ") + std::string(name) + "=" + value + " did not answer";
    }
    if (where.empty()) where = "neither DISPLAY nor WAYLAND_DISPLAY is set";
    return "no display could be opened (" + where + (why.empty() ? "" : "; " + why) +
           "): start the game from a desktop session";
}

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
bool OnPath(const char* program) {
    const char* list = SDL_getenv("PATH");
    std::string paths = list ? list : "";
    for (size_t begin = 0; begin <= paths.size();) {
        size_t colon = paths.find(':', begin);
        if (colon == std::string::npos) colon = paths.size();
        std::string dir = paths.substr(begin, colon - begin);
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
        begin = colon + 1;
    }
    return false;
}
#endif

// Two searches SDL's X11 start makes that cost the game time and give it
// nothing, put out of its way before SDL starts:
// - Without a session bus to be found, SDL's D-Bus library forks a
//   dbus-launch to start one. Where that program is not installed, the fork
//   can only fail: the library is told there is no bus instead. A desktop's
//   bus (named, at $XDG_RUNTIME_DIR/bus, or one dbus-launch starts) is found
//   as ever.
// - The X input method SDL opens reads the locale's whole Compose table
//   (thousands of lines, a fifth of the start's work) for composing typed
//   text; the game takes keys, never text. An XCOMPOSEFILE set by the user
//   is kept.
void QuickerSdlStart() {
#if defined(__unix__) && !defined(__EMSCRIPTEN__)
    const char* compose = SDL_getenv("XCOMPOSEFILE");
    if (!compose || !*compose) setenv("XCOMPOSEFILE", "/dev/null", 1);
    const char* address = SDL_getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address) return;
    const char* runtime = SDL_getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime && access((std::string(runtime) + "/bus").c_str(), F_OK) == 0) return;
    if (OnPath("dbus-launch")) return;
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/no-session-bus", 1);
#endif
}

bool MakeWindow(const Options& options, std::string& error) {
#ifdef __EMSCRIPTEN__
    // The page scales the 800x600 canvas itself and offers its own full screen.
    (void)options;
    Uint32 flags = 0;
#else
    // Hidden until the first frame is ready, so that it never shows an empty window.
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
#endif
    if (options.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window = SDL_CreateWindow("ペルモカ！", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kCanvasWidth,
                              kCanvasHeight, flags);
    if (!window) {
        error = std::string("could not open the window: ") + SDL_GetError();
        return false;
    }
    shown = false;
    return true;
}

// Our own drawing straight into the window's framebuffer, which SDL must not
// back with an OpenGL texture of its own.
bool UseFramebuffer() {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!SDL_GetWindowSurface(window)) return false;
    path = Path::kFramebuffer;
    return true;
}

bool UseRenderer() {
    Uint32 flags = SDL_RENDERER_ACCELERATED | (vsyncPaces ? SDL_RENDERER_PRESENTVSYNC : 0);
    renderer = SDL_CreateRenderer(window, -1, flags);
    if (!renderer) return false;
    // The canvas is always opaque: a texture without alpha carries the same
    // bits and needs no blending.
    screen = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, kCanvasWidth,
                               kCanvasHeight);
    if (!screen) {
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
        return false;
    }
    SDL_SetTextureBlendMode(screen, SDL_BLENDMODE_NONE);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    rendererIsGl = info.name && std::strncmp(info.name, "opengl", 6) == 0;
    path = Path::kRenderer;
    return true;
}

void DestroyWindowAndRenderer() {
    if (canvas) canvas->Target(nullptr, 0);
    output = Output{};
    if (screen) SDL_DestroyTexture(screen);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    screen = nullptr;
    renderer = nullptr;
    window = nullptr;
}

void SetIcon(const std::string& path) {
    if (path.empty() || !window) return;
    SDL_Surface* icon = LoadBmpFile(path);
    if (!icon) return;
    if (icon->format->palette && icon->format->palette->ncolors > 0) {
        SDL_Color key = icon->format->palette->colors[0];
        SDL_SetColorKey(icon, SDL_TRUE, SDL_MapRGB(icon->format, key.r, key.g, key.b));
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

// Handles are never reused: a stale handle kept somewhere draws nothing
// instead of another picture.
int NewHandle() {
    images.emplace_back();
    return static_cast<int>(images.size()) - 1;
}

const Image* Get(int handle) {
    if (handle < 0 || handle >= static_cast<int>(images.size()) || !images[handle].live) return nullptr;
    return &images[handle];
}

Canvas::Source SourceOf(const Image& image) {
    Canvas::Source s;
    s.pixels = image.pixels->Argb();
    s.pitch = image.pixels->width;
    s.x = image.rect.x;
    s.y = image.rect.y;
    s.width = image.rect.w;
    s.height = image.rect.h;
    s.runs = &image.pixels->runs;
    return s;
}

// ARGB pixels of a surface (any format), converted once.
bool ToPixels(SDL_Surface* surface, Pixels& out) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return false;
    out.width = argb->w;
    out.height = argb->h;
    out.argb.reset(new uint32_t[static_cast<size_t>(argb->w) * argb->h]);
    for (int y = 0; y < argb->h; ++y)
        std::memcpy(out.argb.get() + static_cast<size_t>(y) * argb->w,
                    static_cast<uint8_t*>(argb->pixels) + y * argb->pitch, static_cast<size_t>(argb->w) * 4);
    SDL_FreeSurface(argb);
    return true;
}

SDL_Color ToColor(uint32_t rgb) {
    return SDL_Color{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb), 255};
}

void EvictOldTexts() {
    for (auto it = textCache.begin(); it != textCache.end();) {
        if (frameCounter - it->second.lastUsed > kTextCacheAge) it = textCache.erase(it);
        else ++it;
    }
    for (auto it = widthCache.begin(); it != widthCache.end();) {
        if (frameCounter - it->second.lastUsed > kTextCacheAge) it = widthCache.erase(it);
        else ++it;
    }
}

// The glyphs over their edge, one pixel in from its corner. Our own blend
// rather than SDL's blitter, whose rounding depends on the SIMD the machine
// has: the arithmetic of SDL's x86-64 path, so that a text looks the same on
// every target (the browser's included) and as it always did on the desktop.
void PutGlyphsOnEdge(const Pixels& glyphs, Pixels& edge) {
    const int w = std::min(glyphs.width, edge.width - 1), h = std::min(glyphs.height, edge.height - 1);
    for (int y = 0; y < h; ++y) {
        const uint32_t* from = &glyphs.argb[static_cast<size_t>(y) * glyphs.width];
        uint32_t* to = &edge.argb[static_cast<size_t>(y + 1) * edge.width + 1];
        for (int x = 0; x < w; ++x) {
            const uint32_t s = from[x], a = s >> 24;
            if (a == 0) continue;
            if (a == 255) {
                to[x] = s;
                continue;
            }
            const uint32_t d = to[x];
            uint32_t out = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const uint32_t sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
                const uint32_t weight = shift == 24 ? 255 : a;  // alpha itself: a*255 + dst*(255-a)
                out |= std::min<uint32_t>(((sc * weight) >> 8) + ((dc * (255 - a)) >> 8), 255) << shift;
            }
            to[x] = out;
        }
    }
}

// Reused for every lookup, so that finding a text allocates nothing.
std::string lookupKey;

const CachedText* RenderText(const char* text, uint32_t color, uint32_t edgeColor) {
    lookupKey.assign(text);
    lookupKey.push_back('\0');
    lookupKey.append(reinterpret_cast<const char*>(&color), sizeof color);
    lookupKey.append(reinterpret_cast<const char*>(&edgeColor), sizeof edgeColor);
    auto found = textCache.find(lookupKey);
    if (found != textCache.end()) {
        found->second.lastUsed = frameCounter;
        return &found->second;
    }
    // The edge is the glyphs grown by one pixel in the edge colour, under the glyphs.
    SDL_Surface* edge = TTF_RenderUTF8_Blended(edgeFont, text, ToColor(edgeColor));
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, text, ToColor(color));
    CachedText entry;
    Pixels glyphPixels;
    bool ok = edge && glyphs && ToPixels(edge, entry.pixels) && ToPixels(glyphs, glyphPixels);
    if (ok) PutGlyphsOnEdge(glyphPixels, entry.pixels);
    if (edge) SDL_FreeSurface(edge);
    if (glyphs) SDL_FreeSurface(glyphs);
    int height = 0;
    if (!ok || TTF_SizeUTF8(font, text, &entry.width, &height) != 0) return nullptr;
    entry.pixels.runs.Build(entry.pixels.argb.get(), entry.pixels.width, entry.pixels.height);
    entry.lastUsed = frameCounter;
    return &textCache.emplace(lookupKey, std::move(entry)).first->second;
}

// What the X server says the window's size is; it is asked now and then and
// whenever the window changed, as a round trip costs more than a frame's
// worth of anything else here.
void AskRealSize() {
    int w = 0, h = 0;
#ifndef __EMSCRIPTEN__
    if (!X11WindowSize(window, w, h)) w = h = 0;
#endif
    if (w != output.realWidth || h != output.realHeight) {
        output.realWidth = w;
        output.realHeight = h;
        output.dirty = true;
    }
}

// The size to letterbox into: the target's, cut to what the window really shows.
void SetOutputSize(int w, int h) {
    if (output.realWidth > 0) {
        w = std::min(w, output.realWidth);
        h = std::min(h, output.realHeight);
    }
    output.width = w;
    output.height = h;
    output.box = Letterbox(w, h);
    output.barsDirty = true;
    output.dirty = false;
}

// The window's framebuffer and the picture's place in it.
void PickSurface() {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    output.direct = false;
    if (surface != output.surface || !surface || surface->w != output.surfaceWidth ||
        surface->h != output.surfaceHeight)
        output.dirty = true;
    output.surface = surface;
    if (!surface || !output.dirty) return;
    output.surfaceWidth = surface->w;
    output.surfaceHeight = surface->h;
    SetOutputSize(surface->w, surface->h);
    scaler.Prepare(kCanvasWidth, kCanvasHeight, output.box.w, output.box.h);
}

// Picks where this frame is drawn.
void BeginFrame() {
    if (path == Path::kHeadless) return;
    if (output.dirty || frameCounter % kRealSizeEvery == 0) AskRealSize();
    if (path == Path::kFramebuffer) {
        canvas->Target(nullptr, 0);
        PickSurface();
        SDL_Surface* surface = output.surface;
        if (!surface) return;
        const SDL_Rect& box = output.box;
        // The first frame is drawn aside: the window is put on the screen only
        // once there is a picture for it, and its surface may change then.
        output.direct = shown && box.w == kCanvasWidth && box.h == kCanvasHeight && IsXrgb(surface->format) &&
                        !SDL_MUSTLOCK(surface);
        if (output.direct) {
            canvas->Target(reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + box.y * surface->pitch) +
                               box.x,
                           surface->pitch / 4);
            output.lastFrameKept = false;
        } else if (shown && IsXrgb(surface->format) && !SDL_MUSTLOCK(surface)) {
            if (!frames[frameBuffer]) frames[frameBuffer].reset(new uint32_t[static_cast<size_t>(kCanvasWidth) * kCanvasHeight]);
            canvas->Target(frames[frameBuffer].get(), kCanvasWidth);
        }
        return;
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    if (output.dirty || w != output.surfaceWidth || h != output.surfaceHeight) {
        output.surfaceWidth = w;
        output.surfaceHeight = h;
        SetOutputSize(w, h);
        // OpenGL counts from the bottom: of a drawable taller than the window
        // really is, the window shows the bottom part.
        if (rendererIsGl && output.height < h) output.box.y += h - output.height;
    }
    void* memory = nullptr;
    int pitch = 0;
#ifdef __EMSCRIPTEN__
    // Drawn in the canvas's own buffer and uploaded, so that the page can
    // read the last picture back (its tests do).
    (void)memory;
    output.locked = false;
#else
    output.locked = SDL_LockTexture(screen, nullptr, &memory, &pitch) == 0;
#endif
    canvas->Target(output.locked ? static_cast<uint32_t*>(memory) : nullptr, pitch / 4);
}

// The parts of a w x h target outside the picture.
int Bars(const SDL_Rect& box, int w, int h, SDL_Rect (&bars)[4]) {
    int n = 0;
    if (box.y > 0) bars[n++] = SDL_Rect{0, 0, w, box.y};
    if (box.y + box.h < h) bars[n++] = SDL_Rect{0, box.y + box.h, w, h - box.y - box.h};
    if (box.x > 0) bars[n++] = SDL_Rect{0, box.y, box.x, box.h};
    if (box.x + box.w < w) bars[n++] = SDL_Rect{box.x + box.w, box.y, w - box.x - box.w, box.h};
    return n;
}

SDL_Surface* canvasView = nullptr;  // the canvas's own buffer as a surface, for SDL's converting scaler

void PresentFramebuffer() {
    SDL_Surface* surface = output.surface;
    if (!surface) return;
    canvas->Settle();
    const SDL_Rect& box = output.box;
    bool byRows = false;  // output.written says which rows of the box were written
    if (!output.direct && box.w > 0 && box.h > 0) {
        if (IsXrgb(surface->format) && !SDL_MUSTLOCK(surface)) {
            byRows = true;
            uint32_t* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + box.y * surface->pitch) +
                           box.x;
            // Drawn into one of `frames`: the other holds the last frame, which
            // the window still shows unless it was resized, uncovered or moved
            // to another surface since (the bars are repainted then).
            const bool inFrames = frames[frameBuffer] && canvas->Row(0) == frames[frameBuffer].get();
            const uint32_t* last = output.lastFrameKept && !output.barsDirty && inFrames ? frames[1 - frameBuffer].get()
                                                                                          : nullptr;
            output.written.clear();
            scaler.ScaleChanges(canvas->Row(0), last, canvas->Stride(), to, surface->pitch / 4, &output.written);
            output.lastFrameKept = inFrames && frames[1 - frameBuffer];
            if (inFrames) frameBuffer = 1 - frameBuffer;
        } else {
            output.lastFrameKept = false;
            // Another pixel layout: SDL converts as it scales.
            if (!canvasView)
                canvasView = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(canvas->Row(0)), kCanvasWidth,
                                                                kCanvasHeight, 32, kCanvasWidth * 4,
                                                                SDL_PIXELFORMAT_RGB888);
            if (canvasView) {
                SDL_Rect to = box;
                SDL_BlitScaled(canvasView, nullptr, surface, &to);
            }
        }
    }
    if (output.barsDirty) {
        SDL_Rect bars[4];
        int n = Bars(box, surface->w, surface->h, bars);
        if (n > 0) SDL_FillRects(surface, bars, n, SDL_MapRGB(surface->format, 0, 0, 0));
        SDL_UpdateWindowSurface(window);
        output.barsDirty = false;
    } else if (box.w > 0 && box.h > 0 && !byRows) {
        SDL_UpdateWindowSurfaceRects(window, &box, 1);
    } else if (box.w > 0 && box.h > 0) {
        // Only the rows that changed; a few unchanged rows between two runs
        // are sent along rather than as another request.
        constexpr int kJoinGap = 8;
        constexpr int kMostRects = 64;
        SDL_Rect rects[kMostRects];
        int n = 0;
        for (const NearestScaler::RowRun& rows : output.written) {
            if (n > 0 && (rows.first - (rects[n - 1].y - box.y + rects[n - 1].h) <= kJoinGap || n == kMostRects)) {
                rects[n - 1].h = box.y + rows.first + rows.count - rects[n - 1].y;
                continue;
            }
            rects[n++] = SDL_Rect{box.x, box.y + rows.first, box.w, rows.count};
        }
        SDL_UpdateWindowSurfaceRects(window, rects, n);
    }
    // The surface may go with the next window event; nothing draws before the
    // next frame picks it again. A frame drawn aside stays readable.
    if (output.direct) canvas->Target(nullptr, 0);
}

void PresentRenderer() {
    canvas->Settle();
    if (output.locked) SDL_UnlockTexture(screen);
    else SDL_UpdateTexture(screen, nullptr, canvas->Row(0), canvas->Stride() * 4);
    output.locked = false;
    canvas->Target(nullptr, 0);
    // The renderer's back buffers keep nothing between frames: the bars are
    // painted every frame there is any, the picture covers the rest.
    SDL_Rect bars[4];
    int n = Bars(output.box, output.surfaceWidth, output.surfaceHeight, bars);
    if (n > 0) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderFillRects(renderer, bars, n);
    }
    SDL_RenderCopy(renderer, screen, nullptr, &output.box);
    SDL_RenderPresent(renderer);
}

}  // namespace

bool Open(const Options& options, std::string& error) {
    headless = options.headless;
    path = Path::kHeadless;
    output = Output{};
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    if (headless) {
        if (SDL_Init(0) != 0) {
            error = std::string("SDL could not start: ") + SDL_GetError();
            return false;
        }
    } else {
        // With no display named and no driver asked for, there is nothing to
        // try: saying so at once also spares the player the display
        // libraries' own complaints.
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
        const char* x = SDL_getenv("DISPLAY");
        const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
        if ((!x || !*x) && (!wayland || !*wayland) && !SDL_GetHint(SDL_HINT_VIDEODRIVER)) {
            error = NoDisplay("");
            return false;
        }
#endif
        QuickerSdlStart();
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            error = NoDisplay(SDL_GetError());
            return false;
        }
        const char* videoDriver = SDL_GetCurrentVideoDriver();
        if (ShowsNothing(videoDriver) && !AskedFor(videoDriver)) {
            error = NoDisplay("");
            SDL_QuitSubSystem(SDL_INIT_VIDEO);  // the message box then goes straight to X11, or nowhere
            return false;
        }
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_TIMER) != 0) {
            error = std::string("SDL could not start: ") + SDL_GetError();
            return false;
        }
        SDL_DisplayMode mode{};
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0) vsyncPaces = mode.refresh_rate >= 59 && mode.refresh_rate <= 61;
        // Without a GPU our own drawing into the framebuffer is the cheapest
        // way by far; a render driver named in SDL_RENDER_DRIVER is obeyed.
        const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
        bool driverNamed = driver && *driver;
#ifdef __EMSCRIPTEN__
        // WebGL is the browser's business: a streaming texture costs least there.
        bool software = driverNamed && SDL_strcasecmp(driver, "software") == 0;
#else
        bool software = driverNamed ? SDL_strcasecmp(driver, "software") == 0 : !Os::GpuDeviceExists();
#endif
        if (!MakeWindow(options, error)) return false;
        bool ready = software && UseFramebuffer();
        if (!ready) {
            ready = UseRenderer();
#ifndef __EMSCRIPTEN__
            if (ready && rendererIsGl && !driverNamed && IsSoftwareGl()) {
                // A GPU device with only a software GL rasteriser behind it
                // (a virtual machine): that costs several times our own drawing.
                DestroyWindowAndRenderer();
                if (!MakeWindow(options, error)) return false;
                ready = UseFramebuffer() || UseRenderer();
            }
#endif
        }
        if (!ready && !software) ready = UseFramebuffer();
        if (!ready) {
            error = std::string("could not show a picture in the window: ") + SDL_GetError();
            return false;
        }
        SetIcon(options.iconPath);
        SDL_ShowCursor(SDL_DISABLE);
        Pads::Open();
    }
    canvas = new Canvas();
    open = true;
    return true;
}

void Close() {
    textCache.clear();
    widthCache.clear();
    if (font) TTF_CloseFont(font);
    if (edgeFont) TTF_CloseFont(edgeFont);
    font = edgeFont = nullptr;
    if (TTF_WasInit()) TTF_Quit();
    images.clear();
    if (!headless && open) Pads::Close();
    if (canvasView) SDL_FreeSurface(canvasView);
    canvasView = nullptr;
    DestroyWindowAndRenderer();
    frames[0].reset();
    frames[1].reset();
    frameBuffer = 0;
    path = Path::kHeadless;
    delete canvas;
    canvas = nullptr;
    open = false;
    SDL_Quit();
}

bool IsOpen() { return open; }
bool IsHeadless() { return headless; }
bool VsyncPaces() { return vsyncPaces; }

void Clear(uint8_t r, uint8_t g, uint8_t b) {
    if (!canvas) return;
    BeginFrame();
    canvas->Fill((static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | b);
}

void Present() {
    if (!canvas) return;
    if (window && !shown) {
        canvas->Settle();
        SDL_ShowWindow(window);
        shown = true;
        if (path == Path::kFramebuffer) {
            AskRealSize();
            PickSurface();  // the frame, drawn aside, is copied or scaled into it
            output.barsDirty = true;
        }
    }
    if (path == Path::kFramebuffer) PresentFramebuffer();
    else if (path == Path::kRenderer) PresentRenderer();
    ++frameCounter;
    if (frameCounter % 60 == 0) EvictOldTexts();
}

bool PumpEvents() {
    if (headless) return true;
    bool running = true;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT: running = false; break;
            case SDL_WINDOWEVENT:
                // Resized, uncovered, shown again: look at the size and repaint the bars.
                if (event.window.event != SDL_WINDOWEVENT_MOVED) output.dirty = output.barsDirty = true;
                break;
            case SDL_KEYDOWN:
                if (event.key.keysym.scancode == SDL_SCANCODE_F11 && !event.key.repeat) ToggleFullScreen();
                Keyboard::NoteKeyDown(event.key.keysym.scancode);
                break;
            case SDL_CONTROLLERDEVICEADDED: Pads::DeviceAdded(event.cdevice.which); break;
            case SDL_CONTROLLERDEVICEREMOVED: Pads::DeviceRemoved(event.cdevice.which); break;
            default: break;
        }
    }
    return running;
}

void ToggleFullScreen() {
    if (!window) return;
    bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    output.dirty = output.barsDirty = true;
}

int LoadBmp(const std::string& path, bool useColorKey, uint8_t r, uint8_t g, uint8_t b) {
    if (!open) return -1;
    BmpBytes file;
    std::string why;
    if (!ReadBmpBytes(path, file, why, kBmpStartBytes)) return -1;
    IndexedBmp indexed;
    bool viewed = ViewIndexedBmp(file.data.get(), file.size, file.fileSize, indexed);
    if (!viewed && file.size < file.fileSize) {
        // Another form, or a palette to hold every pixel against: the whole file.
        if (!ReadBmpBytes(path, file, why)) return -1;
        viewed = ViewIndexedBmp(file.data.get(), file.size, file.fileSize, indexed);
    }
    auto pixels = std::make_shared<Pixels>();
    // Every pixel of the key colour is transparent, whichever palette entry it came from.
    uint32_t key = (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | b;
    if (viewed) {
        // Our pictures: each palette entry's ARGB worked out once; the pixels
        // are read and turned when the picture is first drawn.
        for (int i = 0; i < 256; ++i) {
            uint32_t rgb = indexed.rgb[i];
            pixels->argbOf[i] = (useColorKey && rgb == key) ? 0u : (rgb | 0xFF000000u);
        }
        pixels->width = indexed.width;
        pixels->height = indexed.height;
        pixels->topAt = indexed.topAt;
        pixels->stride = indexed.stride;
        pixels->path = path;
        pixels->start = std::move(file);
        pixels->pending = true;
    } else {
        SDL_Surface* loaded = DecodeBmp(file.data.get(), file.size, why);
        if (!loaded) return -1;
        bool ok = ToPixels(loaded, *pixels);
        SDL_FreeSurface(loaded);
        if (!ok) return -1;
        uint32_t* p = pixels->argb.get();
        for (size_t i = 0, n = static_cast<size_t>(pixels->width) * pixels->height; i < n; ++i)
            p[i] = (useColorKey && (p[i] & 0xFFFFFFu) == key) ? 0u : (p[i] | 0xFF000000u);
        pixels->runs.Build(p, pixels->width, pixels->height);
    }
    int handle = NewHandle();
    images[handle] = Image{pixels, SDL_Rect{0, 0, pixels->width, pixels->height}, -1, true};
    return handle;
}
int Derive(int x, int y, int width, int height, int source) {
    const Image* parent = Get(source);
    if (!parent || width <= 0 || height <= 0) return -1;
    // A rectangle that leaves its image draws nothing rather than stray pixels.
    if (x < 0 || y < 0 || x + width > parent->rect.w || y + height > parent->rect.h) return -1;
    Image derived{parent->pixels, SDL_Rect{parent->rect.x + x, parent->rect.y + y, width, height},
                  parent->source < 0 ? source : parent->source, true};
    int handle = NewHandle();
    images[handle] = derived;
    return handle;
}

void Free(int handle) {
    if (!Get(handle)) return;
    if (images[handle].source < 0) {
        // Rectangles cut from it go with it.
        for (Image& image : images)
            if (image.live && image.source == handle) image = Image{};
    }
    images[handle] = Image{};
}

bool ImageSize(int handle, int& width, int& height) {
    const Image* image = Get(handle);
    if (!image) return false;
    width = image->rect.w;
    height = image->rect.h;
    return true;
}

int LiveImageCount() {
    int n = 0;
    for (const Image& image : images) n += image.live ? 1 : 0;
    return n;
}

void SetAlpha(int value) { alpha = value < 0 ? 0 : (value > 255 ? 255 : value); }

void DrawImage(int handle, int x, int y, bool mirrored) {
    const Image* image = Get(handle);
    if (!image || !canvas) return;
    canvas->Blit(SourceOf(*image), x, y, mirrored, alpha);
}

void DrawRotated(int handle, int cx, int cy, float scale, float radiansClockwise, bool mirrored) {
    const Image* image = Get(handle);
    if (!image || !canvas) return;
    canvas->BlitRotated(SourceOf(*image), static_cast<float>(cx), static_cast<float>(cy), scale, radiansClockwise,
                        mirrored, alpha);
}

bool OpenFont(std::string& error) {
    if (font) return true;
    std::string file = Os::FindFontFile(DataDir(), error);
    if (file.empty()) return false;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        error = std::string("the font renderer could not start: ") + TTF_GetError();
        return false;
    }
    // Both fonts read the one mapping of the file (the stream SDL_ttf opens
    // by name seeks and reads for every glyph table it touches, per font).
    static const void* mapped = nullptr;
    static size_t mappedSize = 0;
    static std::string mappedFile;
    if (!mapped || mappedFile != file) {
        mapped = Os::MapWholeFile(file, mappedSize);
        mappedFile = file;
    }
    if (mapped && mappedSize <= static_cast<size_t>(INT_MAX)) {
        font = TTF_OpenFontRW(SDL_RWFromConstMem(mapped, static_cast<int>(mappedSize)), 1, 20);
        edgeFont = TTF_OpenFontRW(SDL_RWFromConstMem(mapped, static_cast<int>(mappedSize)), 1, 20);
    } else {
        font = TTF_OpenFont(file.c_str(), 20);
        edgeFont = TTF_OpenFont(file.c_str(), 20);
    }
    if (!font || !edgeFont) {
        error = "the font IPAGothic (" + file + ") could not be opened; reinstall the package fonts-ipafont-gothic";
        return false;
    }
    TTF_SetFontOutline(edgeFont, 1);
    return true;
}

bool FontOpen() { return font != nullptr; }

int TextWidth(const char* utf8) {
    if (!font || !utf8 || !utf8[0]) return 0;
    lookupKey.assign(utf8);
    auto found = widthCache.find(lookupKey);
    if (found != widthCache.end()) {
        found->second.lastUsed = frameCounter;
        return found->second.width;
    }
    int width = 0;
    int height = 0;
    if (TTF_SizeUTF8(font, utf8, &width, &height) != 0) return 0;
    widthCache.emplace(lookupKey, CachedWidth{width, frameCounter});
    return width;
}

void DrawText(int x, int y, const char* utf8, uint32_t color, uint32_t edgeColor, int align) {
    if (!font || !canvas || !utf8 || !utf8[0]) return;
    const CachedText* text = RenderText(utf8, color, edgeColor);
    if (!text) return;
    Canvas::Source s;
    s.pixels = text->pixels.argb.get();
    s.pitch = text->pixels.width;
    s.width = text->pixels.width;
    s.height = text->pixels.height;
    s.runs = &text->pixels.runs;
    canvas->Blit(s, TextLeftEdge(x, align, text->width) - 1, y - 1, false, alpha);
}

int CachedTextCount() { return static_cast<int>(textCache.size()); }

bool SaveCanvas(const std::string& path, std::string* error) {
    std::string failure, bytes;
    if (!canvas) failure = "there is no picture";
    bool png = path.size() > 4 && path.compare(path.size() - 4, 4, ".png") == 0;
    if (canvas && png) {
        std::vector<uint8_t> rgb(static_cast<size_t>(kCanvasWidth) * kCanvasHeight * 3);
        for (int y = 0; y < kCanvasHeight; ++y) {
            const uint32_t* p = canvas->Row(y);
            uint8_t* out = &rgb[static_cast<size_t>(y) * kCanvasWidth * 3];
            for (int x = 0; x < kCanvasWidth; ++x) {
                out[x * 3] = static_cast<uint8_t>(p[x] >> 16);
                out[x * 3 + 1] = static_cast<uint8_t>(p[x] >> 8);
                out[x * 3 + 2] = static_cast<uint8_t>(p[x]);
            }
        }
        bytes = EncodePng(kCanvasWidth, kCanvasHeight, rgb);
    } else if (canvas) {
        // SDL writes the BMP into memory; the file is written like every other
        // (ReplaceFile): never through a FIFO or a device, never half.
        SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(canvas->Row(0)), kCanvasWidth,
                                                               kCanvasHeight, 32, canvas->Stride() * 4,
                                                               SDL_PIXELFORMAT_ARGB8888);
        std::vector<char> buffer(1024 + static_cast<size_t>(kCanvasWidth) * kCanvasHeight * 4);
        SDL_RWops* memory = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
        if (shot && memory && SDL_SaveBMP_RW(shot, memory, 0) == 0)
            bytes.assign(buffer.data(), static_cast<size_t>(SDL_RWtell(memory)));
        else
            failure = SDL_GetError();
        if (memory) SDL_RWclose(memory);
        if (shot) SDL_FreeSurface(shot);
    }
    if (failure.empty() && bytes.empty()) failure = "the picture could not be encoded";
    if (failure.empty() && ReplaceFile(path, bytes, failure)) return true;
    if (error) *error = failure;
    return false;
}

uint32_t CanvasPixel(int x, int y) {
    if (!canvas || x < 0 || y < 0 || x >= kCanvasWidth || y >= kCanvasHeight) return 0;
    return canvas->Pixel(x, y) & 0xFFFFFFu;
}

}  // namespace Video
