/*
 * Draws the desktop icons and stores each one as a PNG. WriteIcons goes through kIconSizes, has
 * DrawIcon paint a new canvas for the size and encodes it with the shared palette. DrawIcon passes
 * sizes below 24 to SmallIcon; larger ones get the player's own drawing, made on a separate canvas
 * and laid over a gold ball. The first failure ends the run, and icons already written stay on
 * disk.
 */
#include "icons/icons.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include "pictures/art.h"
#include "pictures/png.h"

namespace icons {

using namespace pic;

namespace {

// Below 24 pixels the character's own drawing turns to mud (every part carries an
// outline), so the smallest icon is laid out pixel by pixel in flat colours.
Canvas SmallIcon(int size) {
    Canvas icon(size, size);
    // u is one sixteenth of the icon, so at size 16 the numbers below are plain pixel positions.
    float s = float(size), u = s / 16;
    Ball(icon, s / 2 - 0.5f, s / 2 - 0.5f, s / 2 - 1, s / 2 - 1, ramp::Gold, 0, false);
    Ball(icon, 7.5f * u, 9.5f * u, 5.2f * u, 4.4f * u, Ramp{kBrown, kTan, kSkin, kSkin}, 0, false);
    Mask cap(size, size);
    // The rectangle cuts the ellipse off below 7.2 u, which leaves the face free; the peak is
    // added afterwards so that the cut cannot remove it.
    cap.Ellipse(7.5f * u, 7.0f * u, 5.8f * u, 4.6f * u).Rect(0, 7.2f * u, s, s, true);
    cap.Rect(8 * u, 6 * u, 6 * u, 1.6f * u);
    Fill(icon, cap, kRed);
    for (int x = 0; x < size; ++x)
        for (int y = 0; y < size; ++y)
            if (cap.Get(x, y) && !cap.Get(x, y - 1) && x < 10 * u) icon.Set(x, y, kRose);
            else if (!cap.Get(x, y) && cap.Get(x, y - 1) && icon.Get(x, y) != kKey) icon.Set(x, y, kPlum);
    icon.Set(int(6 * u), int(3 * u), kCream);
    for (int dy = 0; dy < 2; ++dy) {
        icon.Set(int(6 * u), int(9 * u) + dy, kInk);
        icon.Set(int(10 * u), int(9 * u) + dy, kInk);
    }
    icon.Set(int(11 * u), int(11 * u), kRose);
    Outline(icon, kInk);
    return icon;
}

}  // namespace

Canvas DrawIcon(int size) {
    if (size < 24) return SmallIcon(size);
    Canvas icon(size, size);
    float s = float(size);
    float centre = s / 2 - 0.5f;
    Ball(icon, centre, centre, s / 2 - 1.5f, s / 2 - 1.5f, ramp::Gold);
    // Integer division: size 32 gives a head of 28 with a margin of 2, size 48 gives 42 and 3.
    int headSize = size * 7 / 8, margin = (size - headSize) / 2;
    Canvas head(headSize, headSize);
    float k = headSize / 24.0f;
    DrawPlayer(head, 0, 2, 0, k, -13 * k, -2 * k);
    // The canvas edge cuts the figure off here, so its bottom row is inked to close the outline.
    for (int x = 0; x < headSize; ++x)
        if (head.Get(x, headSize - 1) != kKey) head.Set(x, headSize - 1, kInk);
    Blit(icon, head, margin, margin);
    Outline(icon, kInk);
    return icon;
}

bool WriteIcons(const std::string& dir, std::string& error) {
    namespace fs = std::filesystem;
    std::vector<Rgb> palette(Palette().begin(), Palette().end());
    for (int size : kIconSizes) {
        std::string name = std::to_string(size) + "x" + std::to_string(size);
        fs::path folder = fs::path(dir) / name / "apps";
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (ec) {
            error = "cannot create " + folder.string() + ": " + ec.message();
            return false;
        }
        std::vector<uint8_t> png = EncodePng(DrawIcon(size), palette, true);
        fs::path file = folder / "permoka.png";
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        // A failed open or write leaves the stream in a failed state, so this one test covers
        // both.
        if (!out.flush()) {
            error = "cannot write " + file.string();
            return false;
        }
    }
    return true;
}

}  // namespace icons
