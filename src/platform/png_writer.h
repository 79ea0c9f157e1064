#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// PNG encoding for the game's screenshots and the data generator's sheets and
// icons (tools/assets links this file alone, without the rest of the
// platform). Deflate with run-length matches and fixed Huffman codes: no
// library needed, and flat pictures come out small.

// The CRC-32 of PNG and zlib (the replays' check line uses it too).
uint32_t Crc32(const uint8_t* data, size_t length, uint32_t crc = 0);

// 8-bit RGB pixels (width * height * 3 bytes, rows top to bottom) as the bytes
// of a PNG. Empty when the sizes do not fit the pixels.
std::string EncodePng(int width, int height, const std::vector<uint8_t>& rgb);

// 8-bit palette indices (width * height bytes) with their palette (up to 256
// RGB triples); keyTransparent writes palette entry 0 fully transparent (tRNS).
std::vector<uint8_t> EncodeIndexedPng(int width, int height, const std::vector<uint8_t>& indices,
                                      const std::vector<uint8_t>& palette, bool keyTransparent);
