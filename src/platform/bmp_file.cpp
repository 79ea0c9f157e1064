#include "platform/bmp_file.h"

#include <SDL.h>

#include <cerrno>
#include <cstring>

#include "platform/data_paths.h"

namespace {

uint32_t Little(const uint8_t* p, int bytes) {
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | p[i];
    return value;
}

}  // namespace

bool CheckBmp(const uint8_t* data, size_t size, std::string& why) {
    if (!data || size < 14 + 12) {
        why = "too short for a BMP";
        return false;
    }
    if (data[0] != 'B' || data[1] != 'M') {
        why = "not a BMP";
        return false;
    }
    const uint32_t pixelsAt = Little(data + 10, 4);
    const uint32_t headerSize = Little(data + 14, 4);
    int64_t width = 0, height = 0;
    uint32_t bits = 0, compression = 0;
    if (headerSize == 12) {  // the old OS/2 form: 16-bit sizes
        width = Little(data + 18, 2);
        height = Little(data + 20, 2);
        bits = Little(data + 24, 2);
    } else if (headerSize >= 40 && headerSize <= 124) {
        if (size < 14 + size_t(headerSize)) {
            why = "its header is cut short";
            return false;
        }
        width = int32_t(Little(data + 18, 4));
        height = int32_t(Little(data + 22, 4));
        bits = Little(data + 28, 2);
        compression = Little(data + 30, 4);
    } else {
        why = "an unknown BMP header";
        return false;
    }
    if (height < 0) height = -height;  // top-down; an int64 holds -INT32_MIN
    if (width <= 0 || height <= 0 || width > kBmpMaxSide || height > kBmpMaxSide ||
        width * height > kBmpMaxPixels) {
        why = "it claims a size of " + std::to_string(width) + "×" + std::to_string(height) +
              ", larger than any picture could be";
        return false;
    }
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
        why = "an unknown pixel depth";
        return false;
    }
    if (pixelsAt >= size) {
        why = "its pixels lie beyond the end of the file";
        return false;
    }
    // Uncompressed rows (or bit fields): every row must be in the file.
    if (compression == 0 || compression == 3 || compression == 6) {
        const int64_t stride = ((width * bits + 31) / 32) * 4;
        if (int64_t(pixelsAt) + stride * height > int64_t(size)) {
            why = "the file is shorter than the pixels it claims";
            return false;
        }
    } else if (compression != 1 && compression != 2) {
        why = "an unknown compression";
        return false;
    }
    return true;
}

SDL_Surface* DecodeBmp(const uint8_t* data, size_t size, std::string& why) {
    if (!CheckBmp(data, size, why)) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw) {
        why = SDL_GetError();
        return nullptr;
    }
    SDL_Surface* surface = SDL_LoadBMP_RW(rw, 1);
    if (!surface) why = SDL_GetError();
    return surface;
}

SDL_Surface* LoadBmpFile(const std::string& path, std::string& why) {
    std::string bytes;
    if (!ReadRegularFile(path, kBmpMaxFileBytes + 1, bytes)) {
        why = errno == ENOENT ? "missing" : errno == EINVAL ? "not a regular file" : std::strerror(errno);
        return nullptr;
    }
    if (bytes.size() > kBmpMaxFileBytes) {
        why = "larger than any picture could be";
        return nullptr;
    }
    return DecodeBmp(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), why);
}

SDL_Surface* LoadBmpFile(const std::string& path) {
    std::string why;
    return LoadBmpFile(path, why);
}
