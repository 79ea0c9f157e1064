#include "platform/video.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/bmp_file.h"
#include "platform/canvas.h"
#include "platform/keyboard.h"
#include "platform/pads.h"
#include "platform/png_writer.h"

namespace Video {
namespace {

// Pixels of a loaded image, shared by the image and every rectangle cut from it.
struct Pixels {
    std::vector<uint32_t> argb;
    int width = 0;
    int height = 0;
};

struct Image {
    std::shared_ptr<const Pixels> pixels;
    SDL_Rect rect{0, 0, 0, 0};
    int source = -1;  // -1 for a loaded image; else the image it was cut from
    bool live = false;
};

struct CachedText {
    Pixels pixels;
    uint64_t lastUsed = 0;
};

Canvas* canvas = nullptr;
SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* screen = nullptr;  // the canvas on its way to the window
bool headless = false;
bool open = false;
bool vsyncPaces = false;
int alpha = 255;
std::vector<Image> images;

TTF_Font* font = nullptr;
TTF_Font* edgeFont = nullptr;
std::unordered_map<std::string, CachedText> textCache;
uint64_t frameCounter = 0;
constexpr uint64_t kTextCacheAge = 120;  // frames a rendering stays unused before it goes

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

bool CreateWindowAndRenderer(const Options& options, bool software, std::string& error) {
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window = SDL_CreateWindow("ペルモカ！", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kCanvasWidth,
                              kCanvasHeight, flags);
    if (!window) {
        error = std::string("could not open the window: ") + SDL_GetError();
        return false;
    }
    Uint32 rendererFlags = software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
    if (!software && vsyncPaces) rendererFlags |= SDL_RENDERER_PRESENTVSYNC;
    renderer = SDL_CreateRenderer(window, -1, rendererFlags);
    if (!renderer && !software) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        error = std::string("could not create a renderer: ") + SDL_GetError();
        return false;
    }
    screen = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kCanvasWidth,
                               kCanvasHeight);
    if (!screen) {
        error = std::string("could not create the screen texture: ") + SDL_GetError();
        return false;
    }
    return true;
}

void DestroyWindowAndRenderer() {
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
    s.pixels = image.pixels->argb.data();
    s.pitch = image.pixels->width;
    s.x = image.rect.x;
    s.y = image.rect.y;
    s.width = image.rect.w;
    s.height = image.rect.h;
    return s;
}

// ARGB pixels of a surface (any format), converted once.
bool ToPixels(SDL_Surface* surface, Pixels& out) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return false;
    out.width = argb->w;
    out.height = argb->h;
    out.argb.resize(static_cast<size_t>(argb->w) * argb->h);
    for (int y = 0; y < argb->h; ++y)
        std::memcpy(&out.argb[static_cast<size_t>(y) * argb->w], static_cast<uint8_t*>(argb->pixels) + y * argb->pitch,
                    static_cast<size_t>(argb->w) * 4);
    SDL_FreeSurface(argb);
    return true;
}

SDL_Color ToColor(uint32_t rgb) {
    return SDL_Color{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb), 255};
}

std::string FindFontFile(std::string& error) {
    if (!FcInit()) {
        error = "fontconfig could not start";
        return {};
    }
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("IPAGothic"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string file;
    if (match) {
        FcChar8* family = nullptr;
        FcChar8* path = nullptr;
        bool isIpa = false;
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
            const char* name = reinterpret_cast<const char*>(family);
            if (std::strstr(name, "IPAGothic") || std::strstr(name, "IPAゴシック")) isIpa = true;
        }
        if (isIpa && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
            file = reinterpret_cast<const char*>(path);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    if (file.empty()) error = "the font IPAGothic was not found; install the package fonts-ipafont-gothic";
    return file;
}

void EvictOldTexts() {
    for (auto it = textCache.begin(); it != textCache.end();) {
        if (frameCounter - it->second.lastUsed > kTextCacheAge) it = textCache.erase(it);
        else ++it;
    }
}

const CachedText* RenderText(const char* text, uint32_t color, uint32_t edgeColor) {
    std::string key(text);
    key.push_back('\0');
    key.append(reinterpret_cast<const char*>(&color), sizeof color);
    key.append(reinterpret_cast<const char*>(&edgeColor), sizeof edgeColor);
    auto found = textCache.find(key);
    if (found != textCache.end()) {
        found->second.lastUsed = frameCounter;
        return &found->second;
    }
    // The edge is the glyphs grown by one pixel in the edge colour, under the glyphs.
    SDL_Surface* edge = TTF_RenderUTF8_Blended(edgeFont, text, ToColor(edgeColor));
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, text, ToColor(color));
    CachedText entry;
    bool ok = edge && glyphs;
    if (ok) {
        SDL_Rect at{1, 1, glyphs->w, glyphs->h};
        SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_BLEND);
        SDL_BlitSurface(glyphs, nullptr, edge, &at);
        ok = ToPixels(edge, entry.pixels);
    }
    if (edge) SDL_FreeSurface(edge);
    if (glyphs) SDL_FreeSurface(glyphs);
    if (!ok) return nullptr;
    entry.lastUsed = frameCounter;
    return &textCache.emplace(std::move(key), std::move(entry)).first->second;
}

}  // namespace

bool Open(const Options& options, std::string& error) {
    headless = options.headless;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    if (headless) {
        if (SDL_Init(0) != 0) {
            error = std::string("SDL could not start: ") + SDL_GetError();
            return false;
        }
    } else {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_TIMER) != 0) {
            error = std::string("SDL could not start: ") + SDL_GetError();
            return false;
        }
        SDL_DisplayMode mode{};
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0) vsyncPaces = mode.refresh_rate >= 59 && mode.refresh_rate <= 61;
        if (!CreateWindowAndRenderer(options, false, error)) return false;
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer, &info);
        bool glRenderer = info.name && std::strncmp(info.name, "opengl", 6) == 0;
        if (glRenderer && IsSoftwareGl()) {
            // A software GL rasteriser costs several times what SDL's own software renderer does.
            DestroyWindowAndRenderer();
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            if (!CreateWindowAndRenderer(options, true, error)) return false;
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
    if (font) TTF_CloseFont(font);
    if (edgeFont) TTF_CloseFont(edgeFont);
    font = edgeFont = nullptr;
    if (TTF_WasInit()) TTF_Quit();
    images.clear();
    if (!headless && open) Pads::Close();
    DestroyWindowAndRenderer();
    delete canvas;
    canvas = nullptr;
    open = false;
    SDL_Quit();
}

bool IsOpen() { return open; }
bool IsHeadless() { return headless; }
bool VsyncPaces() { return vsyncPaces; }

void Clear(uint8_t r, uint8_t g, uint8_t b) {
    if (canvas) canvas->Fill((static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | b);
}

void Present() {
    if (!canvas) return;
    if (renderer && screen) {
        SDL_UpdateTexture(screen, nullptr, canvas->Pixels(), kCanvasWidth * 4);
        // Letterbox: the largest 4:3 rectangle that fits the window, centred.
        int w = kCanvasWidth, h = kCanvasHeight;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        SDL_Rect box{0, 0, w, h};
        if (w * kCanvasHeight > h * kCanvasWidth) {
            box.w = h * kCanvasWidth / kCanvasHeight;
            box.x = (w - box.w) / 2;
        } else {
            box.h = w * kCanvasHeight / kCanvasWidth;
            box.y = (h - box.h) / 2;
        }
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, screen, nullptr, &box);
        SDL_RenderPresent(renderer);
    }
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
}

int LoadBmp(const std::string& path, bool useColorKey, uint8_t r, uint8_t g, uint8_t b) {
    if (!open) return -1;
    SDL_Surface* loaded = LoadBmpFile(path);
    if (!loaded) return -1;
    auto pixels = std::make_shared<Pixels>();
    bool ok = ToPixels(loaded, *pixels);
    SDL_FreeSurface(loaded);
    if (!ok) return -1;
    // Every pixel of the key colour is transparent, whichever palette entry it came from.
    uint32_t key = (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | b;
    for (uint32_t& p : pixels->argb) p = (useColorKey && (p & 0xFFFFFFu) == key) ? 0u : (p | 0xFF000000u);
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
    std::string file = FindFontFile(error);
    if (file.empty()) return false;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        error = std::string("the font renderer could not start: ") + TTF_GetError();
        return false;
    }
    font = TTF_OpenFont(file.c_str(), 20);
    edgeFont = TTF_OpenFont(file.c_str(), 20);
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
    int width = 0;
    int height = 0;
    if (TTF_SizeUTF8(font, utf8, &width, &height) != 0) return 0;
    return width;
}

void DrawText(int x, int y, const char* utf8, uint32_t color, uint32_t edgeColor) {
    if (!font || !canvas || !utf8 || !utf8[0]) return;
    const CachedText* text = RenderText(utf8, color, edgeColor);
    if (!text) return;
    Canvas::Source s;
    s.pixels = text->pixels.argb.data();
    s.pitch = text->pixels.width;
    s.width = text->pixels.width;
    s.height = text->pixels.height;
    canvas->Blit(s, x - 1, y - 1, false, alpha);
}

int CachedTextCount() { return static_cast<int>(textCache.size()); }

bool SaveCanvas(const std::string& path) {
    if (!canvas) return false;
    bool png = path.size() > 4 && path.compare(path.size() - 4, 4, ".png") == 0;
    if (png) {
        std::vector<uint8_t> rgb(static_cast<size_t>(kCanvasWidth) * kCanvasHeight * 3);
        const uint32_t* p = canvas->Pixels();
        for (size_t i = 0; i < static_cast<size_t>(kCanvasWidth) * kCanvasHeight; ++i) {
            rgb[i * 3] = static_cast<uint8_t>(p[i] >> 16);
            rgb[i * 3 + 1] = static_cast<uint8_t>(p[i] >> 8);
            rgb[i * 3 + 2] = static_cast<uint8_t>(p[i]);
        }
        return WritePng(path, kCanvasWidth, kCanvasHeight, rgb);
    }
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(canvas->Pixels()), kCanvasWidth,
                                                           kCanvasHeight, 32, kCanvasWidth * 4,
                                                           SDL_PIXELFORMAT_ARGB8888);
    if (!shot) return false;
    bool ok = SDL_SaveBMP(shot, path.c_str()) == 0;
    SDL_FreeSurface(shot);
    return ok;
}

uint32_t CanvasPixel(int x, int y) {
    if (!canvas || x < 0 || y < 0 || x >= kCanvasWidth || y >= kCanvasHeight) return 0;
    return canvas->Pixel(x, y) & 0xFFFFFFu;
}

}  // namespace Video
