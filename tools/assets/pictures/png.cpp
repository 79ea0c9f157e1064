/*
 * Flattens the palette into consecutive r, g, b bytes and hands them to the encoder with the
 * canvas's indexed pixels.
 */
#include "pictures/png.h"

#include "platform/png_writer.h"

namespace pic {

std::vector<uint8_t> EncodePng(const Canvas& c, const std::vector<Rgb>& palette, bool keyTransparent) {
    std::vector<uint8_t> triples;
    triples.reserve(palette.size() * 3);
    for (const Rgb& e : palette) triples.insert(triples.end(), {e.r, e.g, e.b});
    return EncodeIndexedPng(c.w, c.h, c.p, triples, keyTransparent);
}

}  // namespace pic
