#pragma once
// Review sheets and icons as 8-bit indexed PNGs, through the game's own
// encoder (src/platform/png_writer.h).
#include <cstdint>
#include <string>
#include <vector>

#include "pictures/canvas.h"

namespace pic {

// keyTransparent: palette entry 0 (the key) is written fully transparent (tRNS),
// for pictures shown outside the game, such as the desktop icons.
std::vector<uint8_t> EncodePng(const Canvas& c, const std::vector<Rgb>& palette, bool keyTransparent = false);

}  // namespace pic
