#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Writes 8-bit RGB pixels (width * height * 3 bytes, rows top to bottom) as a
// PNG with uncompressed deflate blocks: large, but needs no library.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb);
