/*
 * Turns a canvas of palette indices into the bytes of an 8-bit BMP and back. EncodeBmp appends
 * headers, colour table and rows in file order through the little-endian Put helpers, while
 * DecodeBmp reads fixed offsets with the Get helpers. Both convert between the canvas's top-down
 * rows and the file's bottom-up rows, padded to four bytes.
 */
#include "pictures/bmp.h"

namespace pic {

namespace {
void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v & 0xffff);
    Put16(b, v >> 16);
}
// Does no bounds check; DecodeBmp first requires 54 bytes, which covers each header field it
// reads.
uint32_t Get32(const std::vector<uint8_t>& b, size_t o) {
    return uint32_t(b[o]) | uint32_t(b[o + 1]) << 8 | uint32_t(b[o + 2]) << 16 | uint32_t(b[o + 3]) << 24;
}
uint16_t Get16(const std::vector<uint8_t>& b, size_t o) { return uint16_t(b[o] | b[o + 1] << 8); }
}  // namespace

std::vector<uint8_t> EncodeBmp(const Canvas& c) {
    // Rows are padded to a multiple of four bytes: width 5 gives (5 + 3) & ~3 = 8.
    const uint32_t stride = (uint32_t(c.w) + 3) & ~3u;
    const uint32_t imageSize = stride * uint32_t(c.h);
    const uint32_t offset = 14 + 40 + 256 * 4;
    std::vector<uint8_t> b;
    b.reserve(offset + imageSize);
    b.push_back('B');
    b.push_back('M');
    Put32(b, offset + imageSize);
    Put32(b, 0);
    Put32(b, offset);
    Put32(b, 40);
    Put32(b, uint32_t(c.w));
    Put32(b, uint32_t(c.h));
    Put16(b, 1);
    Put16(b, 8);
    Put32(b, 0);
    Put32(b, imageSize);
    Put32(b, 2835);
    Put32(b, 2835);
    Put32(b, 256);
    Put32(b, 0);
    // Entries are stored blue, green, red, zero; offset is right only if Palette() yields 256 of
    // them.
    for (const Rgb& e : Palette()) {
        b.push_back(e.b);
        b.push_back(e.g);
        b.push_back(e.r);
        b.push_back(0);
    }
    for (int y = c.h - 1; y >= 0; --y) {
        for (int x = 0; x < c.w; ++x) b.push_back(c.p[size_t(y) * c.w + x]);
        for (uint32_t x = uint32_t(c.w); x < stride; ++x) b.push_back(0);
    }
    return b;
}

bool DecodeBmp(const std::vector<uint8_t>& b, Canvas& out, std::vector<Rgb>* palette, std::string& error) {
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return error = "not a BMP", false;
    uint32_t offset = Get32(b, 10), headerSize = Get32(b, 14);
    // Read as signed, so a top-down file, which has a negative height, fails the size check below.
    int32_t w = int32_t(Get32(b, 18)), h = int32_t(Get32(b, 22));
    if (headerSize < 40 || Get16(b, 28) != 8 || Get32(b, 30) != 0) return error = "not an uncompressed 8-bit BMP", false;
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return error = "bad BMP size", false;
    uint32_t colours = Get32(b, 46);
    if (colours == 0) colours = 256;
    size_t palOff = 14 + headerSize;
    if (colours > 256 || palOff + colours * 4 > b.size()) return error = "bad BMP palette", false;
    uint32_t stride = (uint32_t(w) + 3) & ~3u;
    if (size_t(offset) + size_t(stride) * h > b.size()) return error = "truncated BMP", false;
    // Neither palette nor out is written until the checks above pass. Entries beyond the file's
    // own colours stay black.
    if (palette) {
        palette->assign(256, Rgb{0, 0, 0});
        for (uint32_t i = 0; i < colours; ++i)
            (*palette)[i] = Rgb{b[palOff + i * 4 + 2], b[palOff + i * 4 + 1], b[palOff + i * 4]};
    }
    out = Canvas(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) out.p[size_t(h - 1 - y) * w + x] = b[offset + size_t(y) * stride + x];
    return true;
}

}  // namespace pic
