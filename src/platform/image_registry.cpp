/*
 * Hands out integer handles for image files and for rectangles cut from them, with lookup tables
 * in front of the Video calls. LoadImage records a file in byPath and byHandle. DeriveImage
 * accepts a source only when byHandle knows it, so the load has to come first, and keeps its own
 * results in byRegion.
 */
#include "platform/image_registry.h"

#include <cstdio>
#include <map>
#include <tuple>

#include "platform/data_paths.h"
#include "platform/error_report.h"
#include "platform/video.h"

namespace {

using RegionKey = std::tuple<int, int, int, int, int>;  // source, x, y, width, height

std::map<std::string, int> byPath;
std::map<int, std::string> byHandle;
std::map<RegionKey, int> byRegion;
int fileLoads = 0;
bool closing = false;

// Goes from the highest byte down, so the bytes 08 00 give 8.
uint32_t ReadLittle(const unsigned char* p, int bytes) {
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | p[i];
    return value;
}

}  // namespace

int ReadColorKey(const std::string& path, int& red, int& green, int& blue) {
    // Only a regular file: a FIFO in the picture's place must not hang the game.
    std::string start;
    // A 14-byte file header, a 40-byte info header and one 4-byte palette entry; a shorter file
    // has no colour to give.
    if (!ReadRegularFile(path, 14 + 40 + 4, start) || start.size() < 14 + 40 + 4) return -1;
    const auto* header = reinterpret_cast<const unsigned char*>(start.data());
    if (header[0] != 'B' || header[1] != 'M' || ReadLittle(header + 28, 2) != 8) return -1;
    blue = header[54];
    green = header[55];
    red = header[56];
    return 0;
}

int LoadImage(const std::string& name) {
    std::string path = DataPath("img/" + name);
    auto found = byPath.find(path);
    if (found != byPath.end()) return found->second;
    int red = 0, green = 0, blue = 0;
    bool keyed = ReadColorKey(path, red, green, blue) == 0;
    ++fileLoads;
    int handle = Video::LoadBmp(path, keyed, static_cast<uint8_t>(red), static_cast<uint8_t>(green),
                                static_cast<uint8_t>(blue));
    byPath[path] = handle;
    byHandle[handle] = path;
    if (handle < 0 && Video::IsOpen()) ReportUnusableFile(path);
    return handle;
}

int DeriveImage(int x, int y, int width, int height, int source) {
    RegionKey key{source, x, y, width, height};
    auto found = byRegion.find(key);
    if (found != byRegion.end()) return found->second;
    if (byHandle.find(source) == byHandle.end()) {
        // Nothing is cached on this path, so the same request can succeed once the source has been
        // loaded.
        ErrorReport(true, "未登録の領域から画像を作成しようとしました");
        return -1;
    }
    // A rectangle that leaves its image is refused here, compared so that no
    // sum can overflow (a motion file may ask for x = 0x7FFFFF00).
    int sourceWidth = 0, sourceHeight = 0;
    bool inside = Video::ImageSize(source, sourceWidth, sourceHeight) && RectangleInside(x, y, width, height, sourceWidth, sourceHeight);
    int handle = inside ? Video::Derive(x, y, width, height, source) : -1;
    // A refusal is kept as -1 too, so asking again costs only the lookup.
    byRegion[key] = handle;
    return handle;
}

void UnloadImage(int handle) {
    auto found = byHandle.find(handle);
    if (found == byHandle.end()) {
        ErrorReport(false, "未登録のデータを削除");
        return;
    }
    Video::Free(handle);
    // The path is read through found, so this must come before that entry is erased.
    byPath.erase(found->second);
    byHandle.erase(found);
}

bool RectangleInside(int x, int y, int width, int height, int sourceWidth, int sourceHeight) {
    // The subtractions run only once x and y are known to lie within 0 and the source size. With a
    // source 640 wide, x = 600 leaves 40: width 40 passes, 41 does not.
    return x >= 0 && y >= 0 && width > 0 && height > 0 && x <= sourceWidth && y <= sourceHeight &&
           width <= sourceWidth - x && height <= sourceHeight - y;
}

int ImageFileLoads() { return fileLoads; }

void ResetImageRegistry() {
    byPath.clear();
    byHandle.clear();
    byRegion.clear();
    fileLoads = 0;
}

void SetImagesClosing(bool flag) { closing = flag; }
bool ImagesClosing() { return closing; }
