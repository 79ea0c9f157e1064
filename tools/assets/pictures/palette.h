#pragma once
// The one palette every picture shares. Entry 0 is the colour key (magenta) and
// is never used for a visible pixel; the rest is a 32-colour base set plus a few
// extras for bullets, fire cores and deep skies.
#include <array>
#include <cstdint>

namespace pic {

struct Rgb {
    uint8_t r, g, b;
};

inline constexpr uint8_t kKey = 0;
inline constexpr uint8_t kBlack = 1;
inline constexpr uint8_t kInk = 2;
inline constexpr uint8_t kPlum = 3;
inline constexpr uint8_t kBrownDark = 4;
inline constexpr uint8_t kBrown = 5;
inline constexpr uint8_t kOrange = 6;
inline constexpr uint8_t kTan = 7;
inline constexpr uint8_t kSkin = 8;
inline constexpr uint8_t kYellow = 9;
inline constexpr uint8_t kLime = 10;
inline constexpr uint8_t kGreen = 11;
inline constexpr uint8_t kTeal = 12;
inline constexpr uint8_t kForest = 13;
inline constexpr uint8_t kOliveDark = 14;
inline constexpr uint8_t kSlate = 15;
inline constexpr uint8_t kIndigo = 16;
inline constexpr uint8_t kSteel = 17;
inline constexpr uint8_t kBlue = 18;
inline constexpr uint8_t kSky = 19;
inline constexpr uint8_t kCyan = 20;
inline constexpr uint8_t kPale = 21;
inline constexpr uint8_t kWhite = 22;
inline constexpr uint8_t kGreyLight = 23;
inline constexpr uint8_t kGrey = 24;
inline constexpr uint8_t kGreyDark = 25;
inline constexpr uint8_t kGreyDarker = 26;
inline constexpr uint8_t kPurple = 27;
inline constexpr uint8_t kRed = 28;
inline constexpr uint8_t kRose = 29;
inline constexpr uint8_t kPink = 30;
inline constexpr uint8_t kOlive = 31;
inline constexpr uint8_t kOchre = 32;
inline constexpr uint8_t kHotPink = 33;
inline constexpr uint8_t kCream = 34;
inline constexpr uint8_t kSpace = 35;
inline constexpr uint8_t kNight = 36;
inline constexpr uint8_t kColourCount = 37;

const std::array<Rgb, 256>& Palette();
int PaletteSize();  // entries in use (the rest of the 256 are black)

// Dark-to-light shades of one material: shadow, base, lit, highlight.
struct Ramp {
    uint8_t dark, mid, light, hi;
};

namespace ramp {
inline constexpr Ramp Red{kPlum, kRed, kRose, kCream};
inline constexpr Ramp Orange{kBrown, kOrange, kTan, kCream};
inline constexpr Ramp Yellow{kOchre, kYellow, kCream, kWhite};
inline constexpr Ramp Green{kForest, kGreen, kLime, kCream};
inline constexpr Ramp Teal{kSlate, kTeal, kLime, kWhite};
inline constexpr Ramp Blue{kIndigo, kBlue, kSky, kPale};
inline constexpr Ramp Cyan{kSteel, kCyan, kPale, kWhite};
inline constexpr Ramp Purple{kPlum, kPurple, kPink, kPale};
inline constexpr Ramp Pink{kPurple, kRose, kPink, kWhite};
inline constexpr Ramp Skin{kBrown, kTan, kSkin, kWhite};
inline constexpr Ramp Brown{kPlum, kBrownDark, kBrown, kTan};
inline constexpr Ramp Grey{kGreyDark, kGrey, kGreyLight, kPale};
inline constexpr Ramp White{kGreyLight, kPale, kWhite, kWhite};
// White things of the snowfield: shaded in blue so they stand off the snow.
inline constexpr Ramp Snow{kBlue, kSky, kPale, kWhite};
inline constexpr Ramp Dark{kInk, kSlate, kGreyDarker, kGreyDark};
inline constexpr Ramp Olive{kOliveDark, kOchre, kOlive, kTan};
inline constexpr Ramp Indigo{kInk, kIndigo, kSteel, kBlue};
inline constexpr Ramp Fire{kRed, kOrange, kYellow, kCream};
inline constexpr Ramp Hot{kRed, kHotPink, kPink, kWhite};
inline constexpr Ramp Gold{kBrown, kOchre, kYellow, kCream};
}  // namespace ramp

// Nearest palette entry (never 0) to a colour.
uint8_t Nearest(int r, int g, int b);
// A lighter entry for hit flashes.
uint8_t Lighter(uint8_t c);

}  // namespace pic
