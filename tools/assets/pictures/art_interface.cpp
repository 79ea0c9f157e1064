// HUD pictures, the title screen's pictures and the window icon.
#include <cmath>

#include "pictures/art.h"
#include "pictures/bmp.h"
#include "pictures/text.h"

namespace pic {

namespace {
// Draws the lives pictures, charge ring, window icon, progress bar and title screen pictures, and
// hands each to AddPicture under its file name. BuildInterface drives the work, the helpers before
// it draw single pieces, and the characters come from DrawPlayer. The title background reads the
// meadow strips and the train back out of the same DataFiles map, so those must be in it before
// this runs. A text rendering error ends the build with false and leaves the pictures added so far
// in the map.
constexpr float kRad = 3.14159265f / 180.0f;

// The character's head for the lives display and the icon.
Canvas Head(int ch, int size) {
    Canvas c(size, size);
    float k = size / 24.0f;
    // For the two humans the body is drawn too, but shifted so that little more than the head
    // lands inside: at size 24, k is 1 and the rig's head centre (25, 15) moves to (12, 13). Space
    // is nearly all head, so it is shrunk to 0.62 and shown whole.
    if (ch == 2) DrawPlayer(c, 2, 2, 0, 0.62f * k, 0, -0.5f * k);
    else DrawPlayer(c, ch, 2, 0, k, -13 * k, -2 * k);
    // Close the cut at the bottom edge with the outline colour.
    for (int x = 0; x < size; ++x)
        if (c.Get(x, size - 1) != kKey) c.Set(x, size - 1, kInk);
    return c;
}

uint8_t Darker(uint8_t c) {
    // Filled on the first call and then reused, so a later palette change would not show here.
    // Blue keeps 0.55 against 0.42 for red and green, which pushes shades towards blue, and the
    // key colour maps to itself so that cut-out areas stay cut out.
    static uint8_t table[256];
    static bool ready = false;
    if (!ready) {
        for (int i = 0; i < 256; ++i) {
            const Rgb& e = Palette()[size_t(i)];
            table[i] = uint8_t(i) == kKey ? kKey : Nearest(int(e.r * 0.42f), int(e.g * 0.42f), int(e.b * 0.55f));
        }
        ready = true;
    }
    return table[c];
}

// Sky gradient stops (top to bottom) for the title's evening sky.
void Sky(Canvas& c) {
    const uint8_t stops[] = {kSpace, kNight, kIndigo, kPurple, kRose, kTan};
    const int n = int(sizeof stops);
    for (int y = 0; y < c.h; ++y) {
        // The cap at 0.999 keeps i at 4 or less, so rows below 470 hold the last blend. Row 235
        // gives f = 2.5, an even mix of kIndigo and kPurple.
        float f = std::min(0.999f, y / 470.0f) * (n - 1);
        int i = int(f);
        for (int x = 0; x < c.w; ++x) c.Set(x, y, Dither(x, y, f - i, stops[i], stops[std::min(n - 1, i + 1)]));
    }
    // A crescent moon in the corner the logo leaves free.
    Mask moon(c.w, c.h);
    // The second ellipse, passed with true, is cut out of the first and leaves the crescent.
    moon.Ellipse(92, 92, 38, 38).Ellipse(110, 80, 34, 34, 0, true);
    Paint(c, moon, ramp::Yellow);
    Rng rng(77);
    for (int i = 0; i < 90; ++i) {
        int x = rng.Int(0, c.w - 1), y = rng.Int(0, 260);
        c.Set(x, y, i % 5 == 0 ? kWhite : kPale);
        if (i % 9 == 0) {
            c.Set(x - 1, y, kGreyLight), c.Set(x + 1, y, kGreyLight);
            c.Set(x, y - 1, kGreyLight), c.Set(x, y + 1, kGreyLight);
        }
    }
}

bool Logo(Canvas& out, std::string& error) {
    out = Canvas(472, 232);
    // The title letter by letter, each bobbing a little, over a train on its rail.
    const char* letters[5] = {"ペ", "ル", "モ", "カ", "！"};
    const int bob[5] = {6, -4, 8, -6, 2};
    std::vector<Coverage> glyphs(5);
    int px = 118, total = 0;
    // Tries sizes from 118 down in steps of 4 until the row leaves 14 pixels free on each side,
    // that is, until total is at most 444. If none fits, glyphs keeps the last size tried, 42.
    for (; px > 40; px -= 4) {
        total = 0;
        for (int i = 0; i < 5; ++i) {
            if (!RenderText(letters[i], px, 0, glyphs[size_t(i)], error)) return false;
            total += glyphs[size_t(i)].w + (i ? 2 : 0);
        }
        if (total + 28 <= out.w) break;
    }
    // Rail and a little train running under the letters.
    const int railY = 206;
    FillRect(out, 8, railY, 456, 4, kInk);
    FillRect(out, 9, railY + 1, 454, 2, kGreyLight);
    for (int x = 14; x < 460; x += 14) FillRect(out, x, railY + 4, 6, 3, kBrownDark);
    auto car = [&](int x, int w, bool loco) {
        Mask body(out.w, out.h);
        body.Rect(float(x), railY - 26.0f, float(w), 20);
        if (loco) body.Ellipse(float(x + w), railY - 16.0f, 9, 10).Rect(float(x + 8), railY - 36.0f, 8, 12);
        Paint(out, body, ramp::Cyan);
        FillRect(out, x, railY - 12, w + (loco ? 6 : 0), 3, kRed);
        // Windows step by 14 as long as they start before x + w - 6, so the 56 wide car gets four,
        // at 306, 320, 334 and 348.
        for (int wx = x + 6; wx < x + w - 6; wx += 14) FillRect(out, wx, railY - 22, 8, 7, kYellow);
        Ball(out, float(x + 8), railY - 3.0f, 5, 5, ramp::Dark);
        Ball(out, float(x + w - 8), railY - 3.0f, 5, 5, ramp::Dark);
    };
    car(300, 56, false);
    car(362, 64, true);
    // The puffs start above the funnel (x 370 to 378) and grow as they drift up and to the left,
    // because the train heads right.
    for (int i = 0; i < 3; ++i) Ball(out, 382.0f - i * 16, 150.0f - i * 10, 7.0f + i * 2, 6.0f + i * 2, ramp::White);
    int x = (out.w - total) / 2;
    // The white backing goes down for all five letters first. They stand only 2 pixels apart, so
    // finishing them one by one would let each backing cover the edge of the letter before it.
    for (int i = 0; i < 5; ++i) {
        const Coverage& g = glyphs[size_t(i)];
        int y = 96 - g.h / 2 + bob[i] - 8;
        DrawText(out, g, x, y, TextStyle{{kWhite}, kWhite, 10, kKey});
        x += g.w + 2;
    }
    x = (out.w - total) / 2;
    for (int i = 0; i < 5; ++i) {
        const Coverage& g = glyphs[size_t(i)];
        // Has to be the same sum as in the first pass, or the letter slides off its backing. A
        // glyph 100 high with bob -4 lands at 96 - 50 - 4 - 8 = 34.
        int y = 96 - g.h / 2 + bob[i] - 8;
        DrawText(out, g, x, y, TextStyle{{kCream, kYellow, kYellow, kOrange, kOrange, kRed}, kInk, 6, kWhite});
        x += g.w + 2;
    }
    auto star = [&](float sx, float sy, float r) { Poly(out, Star(sx, sy, r, r * 0.45f, 5, 0), ramp::Yellow); };
    star(20, 22, 15);
    star(452, 20, 12);
    star(44, 176, 9);
    star(250, 178, 7);
    return true;
}

Canvas Plate(const Ramp& r) {
    Canvas c(336, 72);
    Mask m(c.w, c.h);
    m.Rect(12, 4, 312, 62).Ellipse(14, 35, 12, 31).Ellipse(322, 35, 12, 31);
    Paint(c, m, r);
    Mask in(c.w, c.h);
    in.Rect(16, 10, 304, 50).Ellipse(18, 35, 9, 25).Ellipse(318, 35, 9, 25);
    // Lights a pixel that is inside the inner shape while the one two rows up is not, which leaves
    // a shine 2 pixels thick along the top edge.
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x)
            if (in.Get(x, y) && !in.Get(x, y - 2)) c.Set(x, y, r.hi);
    return c;
}

}  // namespace

// Everything drawn in a frame must stay within half of this, 32, of its centre or it spills into
// the next frame. The beads reach furthest: 24.7 + 4.2 = 28.9.
constexpr int kChargeRingSize = 64;  // one frame; the player draws it centred on the character

bool BuildInterface(DataFiles& out, std::string& error) {
    const char* stems[3] = {"Boy", "Girl", "Space"};
    for (int ch = 0; ch < 3; ++ch) AddPicture(out, std::string("Life_") + stems[ch] + ".bmp", Head(ch, 24));
    {  // charge full: a ring in each character's colour (Boy blue, Girl pink, Space cyan), held while the
       // shot button is; ringed with ink so it reads on any sky and never looks like a star or a shot
        Canvas ring(3 * kChargeRingSize, kChargeRingSize);
        const uint8_t outer[3] = {kBlue, kHotPink, kCyan};
        const uint8_t inner[3] = {kSky, kPink, kPale};
        const float c = kChargeRingSize / 2.0f;
        for (int ch = 0; ch < 3; ++ch) {
            const float ox = float(ch * kChargeRingSize) + c;
            for (int y = 0; y < kChargeRingSize; ++y)
                for (int x = 0; x < kChargeRingSize; ++x) {
                    // The centre, 32, lies on the border between pixels 31 and 32, so distances
                    // are taken from pixel middles to keep the ring symmetric.
                    float dx = float(x) + 0.5f - c, dy = float(y) + 0.5f - c;
                    float d = std::sqrt(dx * dx + dy * dy);
                    uint8_t col = kKey;
                    if (d >= 27.0f && d < 28.5f) col = kInk;
                    else if (d >= 24.5f && d < 27.0f) col = outer[ch];
                    else if (d >= 23.0f && d < 24.5f) col = inner[ch];
                    else if (d >= 22.0f && d < 23.0f) col = kWhite;
                    else if (d >= 21.0f && d < 22.0f) col = kInk;
                    if (col != kKey) ring.Set(ch * kChargeRingSize + x, y, col);
                }
            // Three beads on the ring: turned by the game, they show the ring spinning.
            for (int k = 0; k < 3; ++k) {
                // A third of a turn in radians. The sine is subtracted below because y grows
                // downward, and 24.7 puts the beads about midway across the band from 21 to 28.5.
                float a = float(k) * 2.0943951f;
                float bx = ox + std::cos(a) * 24.7f, by = c - std::sin(a) * 24.7f;
                Disc(ring, bx, by, 4.2f, kInk);
                Disc(ring, bx, by, 3.2f, kWhite);
                Disc(ring, bx - 0.8f, by - 0.8f, 1.4f, inner[ch]);
            }
        }
        AddPicture(out, "Charge.bmp", ring);
    }
    {  // window icon: the Boy on a round badge
        Canvas icon(64, 64);
        Ball(icon, 32, 32, 30, 30, ramp::Gold);
        Blit(icon, Head(0, 56), 4, 4);
        // Runs after the head is in place, so the ink follows the joint shape of badge and head.
        Outline(icon, kInk);
        AddPicture(out, "Icon.bmp", icon);
    }
    {  // area progress: a rail with sleepers, and the train marker
        Canvas bar(160, 16);
        Mask m(160, 16);
        m.Rect(4, 3, 152, 10).Ellipse(4, 8, 4, 5).Ellipse(156, 8, 4, 5);
        Paint(bar, m, ramp::Dark);
        for (int x = 8; x < 152; x += 8) FillRect(bar, x, 6, 3, 5, kBrown);
        FillRect(bar, 6, 7, 148, 1, kGreyLight);
        FillRect(bar, 6, 10, 148, 1, kGrey);
        Disc(bar, 152, 8, 3.5f, kYellow);
        Disc(bar, 152, 8, 2, kWhite);
        AddPicture(out, "Rest_BG.bmp", bar);
        Canvas tr(24, 16);
        Mask body(24, 16);
        body.Rect(2, 4, 17, 8).Ellipse(19, 8, 4, 4);
        Paint(tr, body, ramp::Cyan);
        FillRect(tr, 5, 5, 4, 3, kYellow);
        FillRect(tr, 11, 5, 4, 3, kYellow);
        FillRect(tr, 2, 9, 21, 1, kRed);
        Ball(tr, 6, 13, 2.2f, 2.2f, ramp::Dark);
        Ball(tr, 16, 13, 2.2f, 2.2f, ramp::Dark);
        FillRect(tr, 4, 1, 3, 3, kGreyDark);
        AddPicture(out, "Rest_Train.bmp", tr);
    }
    // Title background: evening sky, hills, the train with the three friends on its roof.
    Canvas bg(800, 600);
    Sky(bg);
    {
        // Reuse the generated meadow strips and train so the title matches the game.
        auto load = [&](const std::string& name, Canvas& c) {
            // The decoder's message is dropped on purpose of the fallback: if one of the three
            // pictures is absent or unreadable, the title keeps a bare sky without hills, train or
            // crew, and the build goes on.
            std::string e;
            auto it = out.find(name);
            return it != out.end() && DecodeBmp(it->second, c, nullptr, e);
        };
        Canvas far, mid, train;
        if (load("img/BG_World1_1.bmp", far) && load("img/BG_World1_2.bmp", mid) && load("img/Train.bmp", train)) {
            // Far comes before mid so that the nearer hills cover the distant ones.
            for (auto* s : {&far, &mid}) {
                // Dusk tint on the hills: every other pixel one step darker.
                for (int y = 0; y < s->h; ++y)
                    for (int x = 0; x < s->w; ++x)
                        if ((x + y) % 2 && s->Get(x, y) != kKey) s->Set(x, y, Darker(s->Get(x, y)));
                // Half of the strip's height hangs below the canvas: one 400 high would start at
                // 399 and show its top 201 rows.
                for (int x = -100; x < 800; x += s->w) Blit(bg, *s, x, 599 - s->h / 2);
            }
            // The train is layered from back to front: these cells, the car row at y 528, the
            // crew, then the strip at y 496. Cells and cars are laid past x 800, which relies on
            // Set ignoring points off the canvas.
            for (int i = 0; i < 16; ++i)
                for (int j = 0; j < 48; ++j)
                    for (int k = 0; k < 48; ++k)
                        if (train.Get(k, 192 + j) != kKey) bg.Set(64 * i + k, 522 + j, train.Get(k, 192 + j));
            for (int j = 0; j < 7; ++j)
                for (int y = 0; y < 32; ++y)
                    for (int x = 0; x < 128; ++x) {
                        if (train.Get(x, 128 + y) != kKey) bg.Set(128 * j + x, 528 + y, train.Get(x, 128 + y));
                    }
            Canvas crew(800, 600);
            // Space needs a larger y than the others because Mochi moves its rig up by 8 units:
            // its feet come to 442 - 16 + 92 = 518, the humans' to 424 + 92 = 516.
            DrawPlayer(crew, 2, 2, 0, 2.0f, 480, 442);
            DrawPlayer(crew, 1, 10, 1, 2.0f, 560, 424);
            DrawPlayer(crew, 0, 11, 1, 2.0f, 650, 424);
            Blit(bg, crew, 0, 0);
            // Drawn after the crew so that its opaque pixels, in rows 496 to 527, cover their
            // feet.
            for (int j = 0; j < 7; ++j)
                for (int y = 0; y < 32; ++y)
                    for (int x = 0; x < 128; ++x)
                        if (train.Get(x, 160 + y) != kKey) bg.Set(128 * j + x, 496 + y, train.Get(x, 160 + y));
        }
    }
    AddPicture(out, "Title_BG.bmp", bg);
    Canvas dark = bg;
    // This darkens every pixel, not every other one, so hill pixels already tinted above go down a
    // second step.
    for (auto& v : dark.p) v = Darker(v);
    AddPicture(out, "Title_BG_Dark.bmp", dark);

    Canvas logo;
    if (!Logo(logo, error)) return false;
    AddPicture(out, "Title_Logo.bmp", logo);

    const char* names[3] = {"アル", "ハコビ", "モッチョリ"};
    const Ramp plates[3] = {ramp::Red, ramp::Pink, ramp::Cyan};
    const Ramp bursts[3] = {ramp::Blue, ramp::Teal, ramp::Purple};
    for (int ch = 0; ch < 3; ++ch) {
        // Portrait: the character at 4x, enlarged 3x for chunky pixels, over a ray burst.
        Canvas pic(800, 600);
        const float cx = 596, cy = 220;
        for (int y = 0; y < 600; ++y)
            for (int x = 340; x < 800; ++x) {
                float dx = x - cx, dy = y - cy, d = std::sqrt(dx * dx + dy * dy);
                if (d > 250) continue;
                // Moves the angle into 0 to 360, which the next line cuts into 24 rays of 15
                // degrees. The count is even, so light and dark still alternate where 360 meets 0.
                float a = std::atan2(dy, dx) / kRad + 180;
                bool ray = int(a / 15) % 2 == 0;
                uint8_t col = ray ? bursts[ch].mid : bursts[ch].dark;
                // From 220 to 250 the burst thins out into the key colour; d = 235 is half and
                // half.
                if (d > 220) col = Dither(x, y, (d - 220) / 30, col, kKey);
                pic.Set(x, y, col);
            }
        Canvas small(200, 200);
        const int pose[3] = {11, 9, 2};
        float sc = ch == 2 ? 4.4f : 3.7f;
        DrawPlayer(small, ch, pose[ch], 0, sc, ch == 2 ? 10.0f : 10.0f, ch == 2 ? 0.0f : 20.0f);
        Canvas big = Enlarge(small, 3);
        // big is 600 square, so it lands at y -70 and runs past the right edge. The Girl's head
        // centre comes to x 290 + 3 * (10 + 25 * 3.7) = 597.5, over the burst's centre at 596.
        Blit(pic, big, 290, 600 - big.h - 70);
        AddPicture(out, std::string("Title_") + stems[ch] + ".bmp", pic);

        Canvas plate = Plate(plates[ch]);
        Coverage t;
        if (!RenderText(names[ch], 46, 0, t, error)) return false;
        DrawText(plate, t, (plate.w - t.w) / 2, (plate.h - t.h) / 2 - 1, TextStyle{{kWhite, kWhite, kPale}, kInk, 3, kKey});
        AddPicture(out, std::string("Title_") + stems[ch] + "_Plate.bmp", plate);
    }
    return true;
}

}  // namespace pic
