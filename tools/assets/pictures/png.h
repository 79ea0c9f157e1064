#pragma once
// Minimal PNG writer for review sheets: 8-bit indexed colour, deflate with
// run-length matches only (fixed Huffman codes), own CRC-32 and Adler-32.
#include <cstdint>
#include <string>
#include <vector>

#include "pictures/canvas.h"

namespace pic {

// keyTransparent: palette entry 0 (the key) is written fully transparent (tRNS),
// for pictures shown outside the game, such as the desktop icons.
std::vector<uint8_t> EncodePng(const Canvas& c, const std::vector<Rgb>& palette, bool keyTransparent = false);

}  // namespace pic
