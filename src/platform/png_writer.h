#pragma once
#include <cstdint>
#include <string>
#include <vector>

// 8-bit RGB pixels (width * height * 3 bytes, rows top to bottom) as the bytes
// of a PNG with uncompressed deflate blocks: large, but needs no library.
// Empty when the sizes do not fit the pixels.
std::string EncodePng(int width, int height, const std::vector<uint8_t>& rgb);
