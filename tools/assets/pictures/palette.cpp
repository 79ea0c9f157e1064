/*
 * Holds the fixed colour table and the operations on its indices. Pictures store indices, so
 * Palette turns them into colours, Nearest goes from a colour to an index, and Lighter maps one
 * index to another.
 */
#include "pictures/palette.h"

namespace pic {

namespace {
// An entry's position is its index, so moving one recolours whatever was drawn with it.
constexpr Rgb kEntries[kColourCount] = {
    {255, 0, 255},                                                  // key
    {0x00, 0x00, 0x00}, {0x22, 0x20, 0x34}, {0x45, 0x28, 0x3c}, {0x66, 0x39, 0x31},
    {0x8f, 0x56, 0x3b}, {0xdf, 0x71, 0x26}, {0xd9, 0xa0, 0x66}, {0xee, 0xc3, 0x9a},
    {0xfb, 0xf2, 0x36}, {0x99, 0xe5, 0x50}, {0x6a, 0xbe, 0x30}, {0x37, 0x94, 0x6e},
    {0x4b, 0x69, 0x2f}, {0x52, 0x4b, 0x24}, {0x32, 0x3c, 0x39}, {0x3f, 0x3f, 0x74},
    {0x30, 0x60, 0x82}, {0x5b, 0x6e, 0xe1}, {0x63, 0x9b, 0xff}, {0x5f, 0xcd, 0xe4},
    {0xcb, 0xdb, 0xfc}, {0xff, 0xff, 0xff}, {0x9b, 0xad, 0xb7}, {0x84, 0x7e, 0x87},
    {0x69, 0x6a, 0x6a}, {0x59, 0x56, 0x52}, {0x76, 0x42, 0x8a}, {0xac, 0x32, 0x32},
    {0xd9, 0x57, 0x63}, {0xd7, 0x7b, 0xba}, {0x8f, 0x97, 0x4a}, {0x8a, 0x6f, 0x30},
    {0xff, 0x2a, 0x6d}, {0xff, 0xf3, 0xb0}, {0x14, 0x10, 0x28}, {0x2a, 0x2c, 0x58},
};

std::array<Rgb, 256> Build() {
    std::array<Rgb, 256> p{};
    // Indices past the listed colours stay black from the value initialisation.
    for (int i = 0; i < kColourCount; ++i) p[i] = kEntries[i];
    return p;
}
}  // namespace

const std::array<Rgb, 256>& Palette() {
    static const std::array<Rgb, 256> palette = Build();
    return palette;
}

int PaletteSize() { return kColourCount; }

// The search starts at 1 so that no colour turns into the transparent key. A difference of 10
// costs 400 in green, 300 in red and 200 in blue. On a tie the lower index wins.
uint8_t Nearest(int r, int g, int b) {
    int best = 1;
    long bestD = -1;
    for (int i = 1; i < kColourCount; ++i) {
        const Rgb& e = kEntries[i];
        // Weighted distance: the eye is most sensitive to green.
        long dr = r - e.r, dg = g - e.g, db = b - e.b;
        long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (bestD < 0 || d < bestD) {
            bestD = d;
            best = i;
        }
    }
    return static_cast<uint8_t>(best);
}

// The key maps to itself, so a brightened sprite keeps its shape. Repeated steps end at white, as
// in kInk, kSlate, kSteel, kSky, kPale, kWhite. Several colours share a result, so a step cannot
// be undone.
uint8_t Lighter(uint8_t c) {
    switch (c) {
        case kKey: return kKey;
        case kBlack: case kInk: case kSpace: return kSlate;
        case kPlum: return kRose;
        case kBrownDark: case kBrown: return kTan;
        case kOrange: return kCream;
        case kTan: case kSkin: return kCream;
        case kYellow: case kCream: return kWhite;
        case kLime: case kGreen: return kCream;
        case kTeal: case kForest: return kLime;
        case kOliveDark: case kOchre: return kOlive;
        case kSlate: case kIndigo: case kNight: return kSteel;
        case kSteel: case kBlue: return kSky;
        case kSky: case kCyan: return kPale;
        case kPale: case kWhite: case kGreyLight: return kWhite;
        case kGrey: case kGreyDark: case kGreyDarker: return kGreyLight;
        case kPurple: return kPink;
        case kRed: case kRose: case kHotPink: return kPink;
        case kPink: return kWhite;
        case kOlive: return kTan;
        default: return c;
    }
}

}  // namespace pic
