#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

struct SDL_Surface;

// BMP pictures, checked before they are decoded: a header that claims more
// than any picture of the game could be, or more pixels than the file holds,
// makes the file unusable instead of costing gigabytes.

// Largest picture accepted: 8192 pixels a side and 16 M pixels in all (the
// game's largest is about 1000 × 600).
constexpr int32_t kBmpMaxSide = 8192;
constexpr int64_t kBmpMaxPixels = int64_t(1) << 24;
// No BMP of that size can be larger than this.
constexpr size_t kBmpMaxFileBytes = (size_t(1) << 26) + 4096;

// Checks the headers of the BMP in data[0..size): "BM", a known header form,
// 1/4/8/16/24/32 bits, a size within the limits above and, uncompressed,
// pixel rows that fit in the file. false with the reason otherwise.
bool CheckBmp(const uint8_t* data, size_t size, std::string& why);
// The same from the file's start alone: `available` bytes of a file of `fileSize`.
bool CheckBmpStart(const uint8_t* data, size_t available, size_t fileSize, std::string& why);
// Enough of a BMP's start for any header and a full palette.
constexpr size_t kBmpStartBytes = 14 + 124 + 256 * 4;

// Decodes a BMP from memory after CheckBmp; nullptr when it is unusable.
// The surface is the caller's to free (SDL_FreeSurface).
SDL_Surface* DecodeBmp(const uint8_t* data, size_t size, std::string& why);

// Reads and decodes the BMP at path (a regular file only); nullptr when it is
// missing or unusable, with the reason.
SDL_Surface* LoadBmpFile(const std::string& path, std::string& why);
SDL_Surface* LoadBmpFile(const std::string& path);

// A BMP file read whole, straight into a buffer of its size (no zero-fill,
// no growing copies), or only its first `prefix` bytes: a regular file only,
// at most kBmpMaxFileBytes.
struct BmpBytes {
    std::unique_ptr<uint8_t[]> data;
    size_t size = 0;      // bytes read
    size_t fileSize = 0;  // bytes in the file
};
bool ReadBmpBytes(const std::string& path, BmpBytes& out, std::string& why, size_t prefix = 0);

// The game's own form, an uncompressed 8-bit BMP with a palette, read in place:
// rows of palette indices in the file. ViewIndexedBmp is true only for that
// form, after CheckBmpStart, from `available` bytes of the file's start (a
// palette of fewer than 256 entries needs the whole file, to see that no pixel
// lies past it); anything else goes through DecodeBmp.
struct IndexedBmp {
    size_t topAt = 0;      // where in the file the first row shown starts (BMP rows run bottom-up)
    ptrdiff_t stride = 0;  // bytes from one shown row to the next, negative when bottom-up
    int width = 0, height = 0;
    int colors = 0;                // palette entries in the file (1..256)
    uint32_t rgb[256] = {};        // 0xRRGGBB of each entry; 0 past `colors`
};
bool ViewIndexedBmp(const uint8_t* data, size_t available, size_t fileSize, IndexedBmp& out);
