#include "platform/video.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/pads.h"
#include "platform/png_writer.h"

namespace Video {
namespace {

struct Image {
    SDL_Texture* texture = nullptr;  // shared by an image and its derived rectangles
    SDL_Rect rect{0, 0, 0, 0};
    int source = -1;                 // -1 for a loaded image; else the image it was cut from
    bool live = false;
};

struct CachedText {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    uint64_t lastUsed = 0;
};

SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Surface* canvasSurface = nullptr;  // headless canvas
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
    return true;
}

void DestroyWindowAndRenderer() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    renderer = nullptr;
    window = nullptr;
}

void SetIcon(const std::string& path) {
    if (path.empty() || !window) return;
    SDL_Surface* icon = SDL_LoadBMP(path.c_str());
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
    if (file.empty())
        error = "the font IPAGothic was not found; install the package fonts-ipafont-gothic";
    return file;
}

void EvictOldTexts() {
    for (auto it = textCache.begin(); it != textCache.end();) {
        if (frameCounter - it->second.lastUsed > kTextCacheAge) {
            SDL_DestroyTexture(it->second.texture);
            it = textCache.erase(it);
        } else {
            ++it;
        }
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
    if (!edge || !glyphs) {
        if (edge) SDL_FreeSurface(edge);
        if (glyphs) SDL_FreeSurface(glyphs);
        return nullptr;
    }
    SDL_Rect at{1, 1, glyphs->w, glyphs->h};
    SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_BLEND);
    SDL_BlitSurface(glyphs, nullptr, edge, &at);
    CachedText entry;
    entry.texture = SDL_CreateTextureFromSurface(renderer, edge);
    entry.width = edge->w;
    entry.height = edge->h;
    entry.lastUsed = frameCounter;
    SDL_FreeSurface(edge);
    SDL_FreeSurface(glyphs);
    if (!entry.texture) return nullptr;
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    return &textCache.emplace(std::move(key), entry).first->second;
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
        canvasSurface = SDL_CreateRGBSurfaceWithFormat(0, kCanvasWidth, kCanvasHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = canvasSurface ? SDL_CreateSoftwareRenderer(canvasSurface) : nullptr;
        if (!renderer) {
            error = std::string("could not create the drawing surface: ") + SDL_GetError();
            return false;
        }
    } else {
        SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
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
    SDL_RenderSetLogicalSize(renderer, kCanvasWidth, kCanvasHeight);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    open = true;
    return true;
}

void Close() {
    for (auto& entry : textCache) SDL_DestroyTexture(entry.second.texture);
    textCache.clear();
    if (font) TTF_CloseFont(font);
    if (edgeFont) TTF_CloseFont(edgeFont);
    font = edgeFont = nullptr;
    if (TTF_WasInit()) TTF_Quit();
    for (Image& image : images)
        if (image.live && image.source < 0 && image.texture) SDL_DestroyTexture(image.texture);
    images.clear();
    if (!headless) Pads::Close();
    DestroyWindowAndRenderer();
    if (canvasSurface) SDL_FreeSurface(canvasSurface);
    canvasSurface = nullptr;
    open = false;
    SDL_Quit();
}

bool IsOpen() { return open; }
bool IsHeadless() { return headless; }
bool VsyncPaces() { return vsyncPaces; }

void Clear(uint8_t r, uint8_t g, uint8_t b) {
    if (!renderer) return;
    if (headless) {
        // No letterbox bars in memory: one fill does it.
        SDL_SetRenderDrawColor(renderer, r, g, b, 255);
        SDL_RenderClear(renderer);
        return;
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);  // the letterbox bars
    SDL_SetRenderDrawColor(renderer, r, g, b, 255);
    SDL_Rect all{0, 0, kCanvasWidth, kCanvasHeight};
    SDL_RenderFillRect(renderer, &all);
}

void Present() {
    if (!renderer) return;
    if (!headless) SDL_RenderPresent(renderer);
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
                break;
            case SDL_WINDOWEVENT:
                // The software renderer picks up a resized window late; set the letterbox again.
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    SDL_RenderSetLogicalSize(renderer, kCanvasWidth, kCanvasHeight);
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
    if (!renderer) return -1;
    SDL_Surface* loaded = SDL_LoadBMP(path.c_str());
    if (!loaded) return -1;
    // Converting first makes every pixel of the key colour transparent, whichever
    // palette entry it came from.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return -1;
    if (useColorKey) SDL_SetColorKey(rgba, SDL_TRUE, SDL_MapRGB(rgba->format, r, g, b));
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, rgba);
    int width = rgba->w;
    int height = rgba->h;
    SDL_FreeSurface(rgba);
    if (!texture) return -1;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    int handle = NewHandle();
    images[handle] = Image{texture, SDL_Rect{0, 0, width, height}, -1, true};
    return handle;
}

int Derive(int x, int y, int width, int height, int source) {
    const Image* parent = Get(source);
    if (!parent || width <= 0 || height <= 0) return -1;
    // A rectangle that leaves its image draws nothing rather than stray pixels.
    if (x < 0 || y < 0 || x + width > parent->rect.w || y + height > parent->rect.h) return -1;
    SDL_Texture* texture = parent->texture;
    SDL_Rect rect{parent->rect.x + x, parent->rect.y + y, width, height};
    int root = parent->source < 0 ? source : parent->source;
    int handle = NewHandle();
    images[handle] = Image{texture, rect, root, true};
    return handle;
}

void Free(int handle) {
    if (!Get(handle)) return;
    Image& image = images[handle];
    if (image.source < 0) {
        // Rectangles cut from it go with it.
        for (size_t i = 0; i < images.size(); ++i) {
            if (images[i].live && images[i].source == handle) {
                images[i] = Image{};
            }
        }
        SDL_DestroyTexture(image.texture);
    }
    image = Image{};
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
    if (!image) return;
    SDL_SetTextureAlphaMod(image->texture, static_cast<Uint8>(alpha));
    SDL_Rect destination{x, y, image->rect.w, image->rect.h};
    SDL_RenderCopyEx(renderer, image->texture, &image->rect, &destination, 0.0, nullptr,
                     mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
}

void DrawRotated(int handle, int cx, int cy, float scale, float radiansClockwise, bool mirrored) {
    const Image* image = Get(handle);
    if (!image) return;
    SDL_SetTextureAlphaMod(image->texture, static_cast<Uint8>(alpha));
    float w = image->rect.w * scale;
    float h = image->rect.h * scale;
    SDL_FRect destination{cx - w / 2.0f, cy - h / 2.0f, w, h};
    double degrees = radiansClockwise * 180.0 / 3.14159265358979;
    SDL_RenderCopyExF(renderer, image->texture, &image->rect, &destination, degrees, nullptr,
                      mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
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
    if (!font || !renderer || !utf8 || !utf8[0]) return;
    const CachedText* text = RenderText(utf8, color, edgeColor);
    if (!text) return;
    SDL_SetTextureAlphaMod(text->texture, static_cast<Uint8>(alpha));
    SDL_Rect destination{x - 1, y - 1, text->width, text->height};
    SDL_RenderCopy(renderer, text->texture, nullptr, &destination);
}

int CachedTextCount() { return static_cast<int>(textCache.size()); }

bool SaveCanvas(const std::string& path) {
    if (!renderer) return false;
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, kCanvasWidth, kCanvasHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) return false;
    SDL_Rect all{0, 0, kCanvasWidth, kCanvasHeight};
    bool ok = SDL_RenderReadPixels(renderer, &all, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
    if (ok) {
        bool png = path.size() > 4 && path.compare(path.size() - 4, 4, ".png") == 0;
        if (png) {
            std::vector<uint8_t> rgb(static_cast<size_t>(kCanvasWidth) * kCanvasHeight * 3);
            for (int y = 0; y < kCanvasHeight; ++y) {
                const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(shot->pixels) + y * shot->pitch);
                for (int x = 0; x < kCanvasWidth; ++x) {
                    uint8_t* out = &rgb[(static_cast<size_t>(y) * kCanvasWidth + x) * 3];
                    out[0] = static_cast<uint8_t>(row[x] >> 16);
                    out[1] = static_cast<uint8_t>(row[x] >> 8);
                    out[2] = static_cast<uint8_t>(row[x]);
                }
            }
            ok = WritePng(path, kCanvasWidth, kCanvasHeight, rgb);
        } else {
            ok = SDL_SaveBMP(shot, path.c_str()) == 0;
        }
    }
    SDL_FreeSurface(shot);
    return ok;
}

uint32_t CanvasPixel(int x, int y) {
    if (!renderer) return 0;
    uint32_t pixel = 0;
    SDL_Rect one{x, y, 1, 1};
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    return pixel & 0xFFFFFFu;
}

}  // namespace Video
