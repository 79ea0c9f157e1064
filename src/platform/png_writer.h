#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// PNG encoding for the game's screenshots and the data generator's sheets and
// icons (tools/assets links this file alone, without the rest of the
// platform). Deflate with run-length matches and fixed Huffman codes: no
// library needed, and flat pictures come out small.

uint32_t Crc32(const uint8_t* data, size_t length, uint32_t crc = 0);

// pixels: rows top to bottom, 3 bytes a pixel (RGB) without a palette, else
// 1 byte a pixel indexing palette (up to 256 RGB triples). keyTransparent
// writes palette entry 0 fully transparent (tRNS). Empty when the sizes do not
// fit the pixels.
std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint8_t>& pixels,
                               const std::vector<uint8_t>* palette = nullptr, bool keyTransparent = false);

