#pragma once
// 8-bit palette BMP (bottom-up rows, 256-entry palette) as the game loads them.
#include <cstdint>
#include <string>
#include <vector>

#include "pictures/canvas.h"

namespace pic {

std::vector<uint8_t> EncodeBmp(const Canvas& c);
// Reads back an 8-bit uncompressed BMP; the palette goes to palette (256 x RGB) if given.
bool DecodeBmp(const std::vector<uint8_t>& bytes, Canvas& out, std::vector<Rgb>* palette, std::string& error);

}  // namespace pic
