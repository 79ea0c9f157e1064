#pragma once
// The desktop icons: the Boy's head on a gold badge, drawn anew on the pixel grid
// of every size the desktop asks for, so none is a blurred rescale of another.
#include <array>
#include <string>

#include "pictures/canvas.h"

namespace icons {

inline constexpr std::array<int, 6> kIconSizes = {16, 32, 48, 64, 128, 256};

// The icon drawn at size x size pixels (palette entry 0 is the transparent key).
pic::Canvas DrawIcon(int size);

// Writes DIR/<N>x<N>/apps/permoka.png for every size (the hicolor theme layout).
bool WriteIcons(const std::string& dir, std::string& error);

}  // namespace icons
