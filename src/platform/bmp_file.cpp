/*
 * Turns BMP files into pictures, measuring the headers against the real number of bytes before any
 * pixel is touched. One path reads a whole file and hands it through DecodeBmp to SDL; the other
 * fetches a file or just its start with ReadBmpBytes, and ViewIndexedBmp then describes the rows
 * of an 8-bit picture in place, without decoding. Decoding and viewing both pass through
 * CheckBmpStart first, and their later reads and sums rely on its limits. No state is kept between
 * calls: a failure is a false or a nullptr, with the reason in `why` where there is one.
 */
#include "platform/bmp_file.h"

#include <SDL.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstring>

#include "platform/data_paths.h"
#include "platform/os.h"

namespace {

// Builds the number from the last byte down, so the host's byte order and the pointer's alignment
// don't matter: 36 04 00 00 (hex) gives 0x436, or 1078. The caller makes sure the bytes are there.
uint32_t Little(const uint8_t* p, int bytes) {
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | p[i];
    return value;
}

}  // namespace

bool CheckBmp(const uint8_t* data, size_t size, std::string& why) { return CheckBmpStart(data, size, size, why); }

bool CheckBmpStart(const uint8_t* data, size_t available, size_t size, std::string& why) {
    // 26 bytes are the file header and the smallest picture header, enough for every field read
    // before the longer form is tested.
    if (!data || available < 14 + 12 || size < available) {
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
        // The fields below reach up to byte 34, past the 26 already known to be there, so the
        // claimed header must be present first.
        if (available < 14 + size_t(headerSize)) {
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
    // The sides are limited before they are multiplied. The pixel limit is the tighter one: 8192 ×
    // 2048 is exactly 16777216 and passes, 8192 × 8192 does not.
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
        // Rows are padded to whole 4-byte units: 10 pixels of 24 bits are 240 bits, rounded up to
        // 8 units, or 32 bytes.
        const int64_t stride = ((width * bits + 31) / 32) * 4;
        if (int64_t(pixelsAt) + stride * height > int64_t(size)) {
            why = "the file is shorter than the pixels it claims";
            return false;
        }
    } else if (compression != 1 && compression != 2) {
        // Forms 1 and 2 are run-length coded, so their size can't be told from the header and is
        // left to the decoder.
        why = "an unknown compression";
        return false;
    }
    return true;
}

SDL_Surface* DecodeBmp(const uint8_t* data, size_t size, std::string& why) {
    if (!CheckBmp(data, size, why)) return nullptr;
    // SDL reads from this memory without copying it, so `data` has to stay alive until the picture
    // is loaded.
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw) {
        why = SDL_GetError();
        return nullptr;
    }
    // The 1 makes SDL close `rw` itself, on failure too.
    SDL_Surface* surface = SDL_LoadBMP_RW(rw, 1);
    if (!surface) why = SDL_GetError();
    return surface;
}

SDL_Surface* LoadBmpFile(const std::string& path, std::string& why) {
    std::string bytes;
    // One byte over the limit is asked for, so that a file too large can be told from one that
    // just fits.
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

bool ReadBmpBytes(const std::string& path, BmpBytes& out, std::string& why, size_t prefix) {
    // Emptied first, so a failed call never leaves an earlier file's bytes behind.
    out = BmpBytes{};
#ifdef _WIN32
    // No non-blocking open here: the OS layer reads regular files only.
    const long long claimed = Os::RegularFileSize(path);
    if (claimed < 0) {
        why = Os::Exists(path) ? "not a regular file" : "missing";
        return false;
    }
    if (static_cast<uint64_t>(claimed) > kBmpMaxFileBytes) {
        why = "larger than any picture could be";
        return false;
    }
    const size_t fileSize = static_cast<size_t>(claimed);
    const bool whole = prefix == 0 || prefix >= fileSize;
    const size_t capacity = whole ? fileSize + 1 : prefix;
    std::string text;
    if (!Os::ReadRegularFile(path, capacity, text)) {
        why = "could not be read";
        return false;
    }
    const size_t size = text.size();
    std::unique_ptr<uint8_t[]> data(new uint8_t[capacity]);
    std::memcpy(data.get(), text.data(), size);
#else
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        why = errno == ENOENT ? "missing" : std::strerror(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        why = "not a regular file";
        return false;
    }
    // Non-blocking: a FIFO swapped in after the check still opens at once, and fstat refuses it.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    // The path may name something else by now, so the type and the size are taken from the file
    // actually opened.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        why = "not a regular file";
        return false;
    }
    if (st.st_size < 0 || static_cast<uint64_t>(st.st_size) > kBmpMaxFileBytes) {
        close(fd);
        why = "larger than any picture could be";
        return false;
    }
    const size_t fileSize = static_cast<size_t>(st.st_size);
    // The whole file: one byte more than it claims, so that a file still growing is seen.
    const bool whole = prefix == 0 || prefix >= fileSize;
    // A file of 1000 bytes read whole gets room for 1001; a prefix of 100 gets exactly 100.
    const size_t capacity = whole ? fileSize + 1 : prefix;
    std::unique_ptr<uint8_t[]> data(new uint8_t[capacity]);
    size_t size = 0;
    // A read may bring fewer bytes than asked or be interrupted by a signal, so it goes on until
    // the buffer is full or the file ends.
    while (size < capacity) {
        ssize_t n = read(fd, data.get() + size, capacity - size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Taken before close, which may change errno.
            why = std::strerror(errno);
            close(fd);
            return false;
        }
        if (n == 0) break;
        size += static_cast<size_t>(n);
    }
    close(fd);
#endif
    // Read whole, a full buffer means the spare byte was used and the file grew. Read as a prefix,
    // a buffer not filled means the file shrank.
    if (whole ? size == capacity : size < capacity) {
        why = "it changed while it was read";
        return false;
    }
    out.data = std::move(data);
    out.size = size;
    out.fileSize = whole ? size : fileSize;
    return true;
}

bool ViewIndexedBmp(const uint8_t* data, size_t available, size_t fileSize, IndexedBmp& out) {
    std::string why;
    if (!CheckBmpStart(data, available, fileSize, why)) return false;
    const uint32_t headerSize = Little(data + 14, 4);
    // The header size is tested first: the 12-byte form need not have any bytes at 28 and 30.
    if (headerSize < 40 || Little(data + 28, 2) != 8 || Little(data + 30, 4) != 0) return false;
    uint32_t colors = Little(data + 46, 4);
    // Zero stands for the full palette of the depth.
    if (colors == 0) colors = 256;
    if (colors > 256) return false;
    const size_t paletteAt = 14 + size_t(headerSize);
    const uint32_t pixelsAt = Little(data + 10, 4);
    // With a 40-byte header and 256 colors the palette ends at 54 + 1024 = 1078, the earliest
    // place for the pixels.
    if (paletteAt + size_t(colors) * 4 > pixelsAt) return false;  // the palette and the pixels overlap
    if (paletteAt + size_t(colors) * 4 > available) return false;
    if (colors < 256 && available < fileSize) return false;  // every pixel to be looked at
    const int32_t width = int32_t(Little(data + 18, 4));
    const int32_t height = int32_t(Little(data + 22, 4));
    // From here on `out` is being filled, and the index scan can still refuse the file, so `out`
    // counts only when the result is true.
    out.width = width;
    out.height = height < 0 ? -height : height;
    out.colors = static_cast<int>(colors);
    for (uint32_t i = 0; i < 256; ++i) {
        const uint8_t* c = data + paletteAt + size_t(i) * 4;  // blue, green, red, unused
        out.rgb[i] = i < colors ? (uint32_t(c[2]) << 16) | (uint32_t(c[1]) << 8) | c[0] : 0u;
    }
    const ptrdiff_t stride = ((ptrdiff_t(width) * 8 + 31) / 32) * 4;  // CheckBmp made sure every row is in the file
    if (colors < 256) {
        const uint8_t* pixels = data + pixelsAt;
        // An index past the palette: left to SDL's decoder, which refuses it.
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < width; ++x)
                if (pixels[y * stride + x] >= colors) return false;
    }
    // Bottom-up files store the shown top row last. With pixels at 1078, 3 rows and a stride of 8,
    // the top row is at 1078 + 16 = 1094 and each next one lies 8 bytes earlier.
    if (height < 0) {
        out.topAt = pixelsAt;
        out.stride = stride;
    } else {
        out.topAt = pixelsAt + size_t(stride) * size_t(out.height - 1);
        out.stride = -stride;
    }
    return true;
}
