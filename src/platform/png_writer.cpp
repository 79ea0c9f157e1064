/*
 * Builds a complete PNG in memory. Both public encoders go through one routine that checks the
 * sizes, writes the header and any palette chunks, then puts a filter byte before each row and
 * compresses all rows into one IDAT chunk. Compression is a single forward pass of literals and
 * distance-1 matches, sent through a bit writer and closed with the zlib checksum.
 */
#include "platform/png_writer.h"

namespace {

class Bits {
public:
    std::vector<uint8_t> out;
    void Put(uint32_t v, int n) {  // LSB first
        for (int i = 0; i < n; ++i) {
            if (bit == 0) out.push_back(0);
            if (v >> i & 1) out.back() |= uint8_t(1 << bit);
            bit = (bit + 1) & 7;
        }
    }
    void Huff(uint32_t code, int n) {  // Huffman codes go MSB first
        for (int i = n - 1; i >= 0; --i) Put(code >> i & 1, 1);
    }

private:
    // Next free bit of out's last byte; 0 makes the next Put append a byte, which is why whole
    // bytes may be pushed to out directly only before the first Put or after the last.
    int bit = 0;
};

void Literal(Bits& b, int v) {
    if (v < 144)
        b.Huff(0x30 + v, 8);
    else
        b.Huff(0x190 + v - 144, 9);
}

void Symbol(Bits& b, int code) {  // 256..287
    if (code < 280)
        b.Huff(code - 256, 7);
    else
        b.Huff(0xc0 + code - 280, 8);
}

// Needs len in 3..258, or the search for the largest base not above it would run off the table.
// For len 20, i stops at 12 (base 19), giving symbol 269 and then the value 1 in two extra bits.
void Match(Bits& b, int len) {
    static const int base[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    static const int extra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    int i = 28;
    while (base[i] > len) --i;
    Symbol(b, 257 + i);
    b.Put(uint32_t(len - base[i]), extra[i]);
    b.Huff(0, 5);  // distance 1
}

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& raw) {
    Bits b;
    b.out = {0x78, 0x01};
    b.Put(1, 1);  // final block
    b.Put(1, 2);  // fixed codes
    size_t i = 0;
    while (i < raw.size()) {
        if (i > 0 && raw[i] == raw[i - 1]) {
            // A run is measured against the byte before it, so its first byte goes out as a
            // literal: 300 equal bytes become one literal, a match of 258 and one of 41.
            size_t r = 0;
            while (i + r < raw.size() && raw[i + r] == raw[i - 1] && r < 258) ++r;
            if (r >= 3) {
                Match(b, int(r));
                i += r;
                continue;
            }
        }
        Literal(b, raw[i++]);
    }
    Symbol(b, 256);
    uint32_t a = 1, s = 0;
    for (uint8_t v : raw) a = (a + v) % 65521, s = (s + a) % 65521;
    uint32_t adler = s << 16 | a;
    // Starting on a fresh byte leaves the unused bits of the last one zero, the padding zlib has
    // before its big-endian Adler-32.
    for (int k = 3; k >= 0; --k) b.out.push_back(uint8_t(adler >> (8 * k)));
    return b.out;
}

void PutBigEndian(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

void Chunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
    PutBigEndian(png, uint32_t(data.size()));
    size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    PutBigEndian(png, Crc32(png.data() + start, png.size() - start));
}

}  // namespace

uint32_t Crc32(const uint8_t* data, size_t length, uint32_t crc) {
    static uint32_t table[256];
    static bool ready = false;
    if (!ready) {
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
        ready = true;
    }
    // The inversions here and at the return cancel between calls, so passing an earlier result as
    // crc continues that checksum over further data.
    crc = ~crc;
    for (size_t i = 0; i < length; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

namespace {

std::vector<uint8_t> Encode(int width, int height, const std::vector<uint8_t>& pixels,
                            const std::vector<uint8_t>* palette, bool keyTransparent) {
    const size_t bytesPerPixel = palette ? 1 : 3;
    if (width <= 0 || height <= 0 || pixels.size() < size_t(width) * size_t(height) * bytesPerPixel) return {};
    const size_t rowBytes = size_t(width) * bytesPerPixel;
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> ihdr;
    PutBigEndian(ihdr, uint32_t(width));
    PutBigEndian(ihdr, uint32_t(height));
    ihdr.insert(ihdr.end(), {8, uint8_t(palette ? 3 : 2), 0, 0, 0});
    Chunk(png, "IHDR", ihdr);
    if (palette) {
        std::vector<uint8_t> plte(256 * 3, 0);
        // A short palette is padded with black and a long one cut, so PLTE has 256 entries and any
        // 8-bit index is defined.
        for (size_t i = 0; i < plte.size() && i < palette->size(); ++i) plte[i] = (*palette)[i];
        Chunk(png, "PLTE", plte);
        if (keyTransparent) Chunk(png, "tRNS", {0});
    }
    std::vector<uint8_t> raw;
    raw.reserve((rowBytes + 1) * size_t(height));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // filter: none
        const auto row = pixels.begin() + long(size_t(y) * rowBytes);
        raw.insert(raw.end(), row, row + long(rowBytes));
    }
    Chunk(png, "IDAT", Deflate(raw));
    Chunk(png, "IEND", {});
    return png;
}

}  // namespace

std::string EncodePng(int width, int height, const std::vector<uint8_t>& rgb) {
    const std::vector<uint8_t> png = Encode(width, height, rgb, nullptr, false);
    return std::string(png.begin(), png.end());
}

std::vector<uint8_t> EncodeIndexedPng(int width, int height, const std::vector<uint8_t>& indices,
                                      const std::vector<uint8_t>& palette, bool keyTransparent) {
    return Encode(width, height, indices, &palette, keyTransparent);
}
