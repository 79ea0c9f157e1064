// Shots, bullets, bursts, items, guides and the effect set with its text labels.
#include <cmath>

#include "pictures/art.h"
#include "pictures/catalogue.h"
#include "pictures/text.h"

namespace pic {

namespace {
// Turns degrees into radians. Picture rows count downwards, so the code below subtracts the sine
// from y, and growing angles turn anticlockwise on screen.
constexpr float kRad = 3.14159265f / 180.0f;

std::vector<Frame> One(const Canvas& c, int d) { return {{c, d}}; }

// Four-point twinkle.
void Twinkle(Canvas& c, float cx, float cy, float r, float rot, uint8_t outer, uint8_t inner) {
    // The waist is much narrower than the tips, 0.28 of the radius, which gives the thin rays. The
    // inner star is drawn second and smaller, so the outer colour stays visible as an edge.
    FlatPoly(c, Star(cx, cy, r, r * 0.28f, 4, rot), outer);
    FlatPoly(c, Star(cx, cy, r * 0.6f, r * 0.18f, 4, rot), inner);
}

// ----- shots: the game spins them, so each is a round-ish emblem -----
Canvas ShotPic(int kind, int t) {
    // The canvas size comes from the catalogue, but the radii below are fixed numbers. Another
    // size in the catalogue moves the centre m without scaling the emblem; only the default ball
    // takes its radius from m.
    int s = CatalogueSize("Shot.bin", kind).w;
    Canvas c(s, s);
    float m = s / 2.0f;
    switch (kind) {
        case 1:  // Boy: a golden star pellet
            Disc(c, m, m, 9.5f + t, kCream);
            Poly(c, Star(m, m, 13, 6, 5, 0), ramp::Yellow);
            Disc(c, m - 2, m - 2, 2, kWhite);
            break;
        case 2:  // Boy charged: big star in a ring
            Disc(c, m, m, 22, kInk);
            Disc(c, m, m, 21, t ? kYellow : kOrange);
            Disc(c, m, m, 17, kCream);
            Poly(c, Star(m, m, 19, 8, 5, 0), ramp::Orange);
            Disc(c, m - 3, m - 3, 3, kWhite);
            break;
        case 3:  // Girl: a cyan star sparkle
            Disc(c, m, m, 11 + t, kPale);
            Poly(c, Star(m, m, 17, 6, 4, 0), ramp::Cyan);
            Poly(c, Star(m, m, 11, 4, 4, 45), ramp::White);
            break;
        case 4:  // Girl charged: a comet star with a halo
            Disc(c, m, m, 19, kInk);
            Disc(c, m, m, 18, kSky);
            Disc(c, m, m, 15 - t, kPale);
            Poly(c, Star(m, m, 17, 7, 6, 0), ramp::White);
            Disc(c, m, m, 3, kCyan);
            break;
        case 5:  // Space: a lime plasma ring
            Disc(c, m, m, 15, kInk);
            Disc(c, m, m, 14, kLime);
            Disc(c, m, m, 10, kCream);
            Disc(c, m, m, 6.5f, t ? kGreen : kLime);
            Disc(c, m - 5, m - 6, 2, kWhite);
            break;
        case 6:  // Space charged: a big orb with orbiting sparks
            Disc(c, m, m, 17, kInk);
            Ball(c, m, m, 16, 16, ramp::Green, 0, false);
            Disc(c, m, m, 8, kCream);
            for (int i = 0; i < 3; ++i) {
                // Three sparks stand 120 degrees apart, and the second frame turns them by 40: 0,
                // 120 and 240 become 40, 160 and 280.
                float a = (i * 120 + t * 40) * kRad;
                // All of a spark's ink goes down before its smaller yellow disc, which leaves a
                // dark edge one pixel wide.
                Disc(c, m + std::cos(a) * 20, m - std::sin(a) * 20, 3.2f, kInk);
                Disc(c, m + std::cos(a) * 20, m - std::sin(a) * 20, 2.2f, kYellow);
            }
            break;
        default:
            Ball(c, m, m, m - 3 - t, m - 3 - t, ramp::White);
    }
    return c;
}

// ----- enemy bullet: hot pink rim, white core, dark edge: stands out everywhere -----
Canvas BulletPic(int t) {
    Canvas c(20, 20);
    Disc(c, 10, 10, 9.5f, kInk);
    Disc(c, 10, 10, 8.5f, kHotPink);
    // Only the two inner discs pulse. The ink and hot pink discs keep their radii, so the bullet's
    // outer shape is the same in both frames.
    Disc(c, 10, 10, t ? 6.0f : 5.0f, kPink);
    Disc(c, 10, 10, t ? 4.0f : 3.5f, kWhite);
    return c;
}

// ----- bursts: a fireball that grows, cools and breaks up -----
Canvas Explosion(int size, int f, int n, uint32_t seed, const Ramp& hot, bool smoke) {
    Canvas c(size, size);
    // p is the age of the burst, from 0 in the first frame to 1 in the last. A burst of a single
    // frame stays at 0, which avoids a division by zero.
    float p = n > 1 ? float(f) / float(n - 1) : 0.0f;
    float m = size / 2.0f, R = m - 3;
    // Growth is fast at first and then slows: r is 0.4 R at p = 0, already 0.85 R at p = 0.5, and
    // R at p = 1.
    float r = R * (0.4f + 0.6f * (1 - (1 - p) * (1 - p)));
    // The generator starts anew from the seed in each call. Frames drawn with the same seed
    // therefore get the same eleven blobs, and the blobs move from frame to frame instead of
    // jumping about.
    Rng rng(seed);
    struct Blob {
        float a, d, s;
    };
    std::vector<Blob> blobs;
    // Each blob takes its angle, distance and size from the generator in this order; changing the
    // order or adding a draw in between changes the look of the bursts.
    for (int i = 0; i < 11; ++i) blobs.push_back({rng.Float(0, 360), rng.Float(0.25f, 0.6f), rng.Float(0.3f, 0.45f)});
    // Early on one hot fireball; later the blobs drift apart and shrink into puffs.
    const float spread = 1.0f + 0.45f * p, shrink = 1.0f - std::max(0.0f, p - 0.4f) * 1.25f;
    // Soot comes first and the pale middle later. With eight frames p is f / 7, so the cloud turns
    // grey from frame 4 (0.57) and the middle from frame 5 (0.71). Bursts without smoke keep their
    // hot colours to the end.
    const bool cooled = smoke && p > 0.62f, sooty = smoke && p > 0.5f;
    Mask outer(c.w, c.h), mid(c.w, c.h), core(c.w, c.h);
    for (auto& b : blobs) {
        // The last term lifts the blobs as they age, by up to 0.15 R.
        float bx = m + std::cos(b.a * kRad) * b.d * r * spread, by = m - std::sin(b.a * kRad) * b.d * r * spread - p * R * 0.15f;
        // shrink stays at 1 until p = 0.4 and falls to 0.25 at p = 1, so the puffs dwindle while r
        // still grows.
        float br = b.s * r * shrink;
        outer.Ellipse(bx, by, br, br);
        mid.Ellipse(bx - 1, by - 1, br * (0.75f - 0.45f * p), br * (0.75f - 0.45f * p));
        // The white core is gone once p reaches about 0.56. The clamp keeps its radius from going
        // negative after that; the middle layer needs none, as its factor does not fall below 0.3.
        core.Ellipse(bx - 2, by - 2, br * std::max(0.0f, 0.45f - 0.8f * p), br * std::max(0.0f, 0.45f - 0.8f * p));
    }
    // A solid centre closes the gaps between the blobs in the first half. The limit of 0.5 also
    // keeps the factor 0.5 - 0.8 p above 0.1.
    if (p < 0.5f) {
        outer.Ellipse(m, m, r * 0.55f, r * 0.55f);
        mid.Ellipse(m, m, r * (0.5f - 0.8f * p), r * (0.5f - 0.8f * p));
    }
    Ramp cloud = sooty ? ramp::Grey : Ramp{hot.dark, hot.dark, hot.mid, hot.mid};
    Paint(c, outer, cloud);
    // The inner layers are shifted up and to the left as a highlight. Clipping each one to the
    // layer beneath keeps it from spilling past the edge of the cloud.
    mid.Intersect(outer);
    Paint(c, mid, cooled ? Ramp{kGrey, kGreyLight, kPale, kPale} : Ramp{hot.mid, hot.light, hot.hi, hot.hi}, false);
    core.Intersect(mid);
    Fill(c, core, kWhite);
    // A shock ring in the first frames.
    if (p < 0.35f) {
        // The ring runs ahead of the fireball, from 0.6 R to just over R at the cut-off of 0.35.
        // It is 24 dots, 15 degrees apart; in an eight-frame burst it shows in frames 0 to 2.
        float rr = R * (0.6f + p * 1.2f);
        for (int i = 0; i < 24; ++i) {
            float a = i * 15 * kRad;
            Disc(c, m + std::cos(a) * rr, m - std::sin(a) * rr, 1.6f, hot.hi);
        }
    }
    return c;
}

// Builds the frames for one kind of burst. Most kinds are runs of Explosion with their own length
// and colours; kind 3 is drawn by hand, and kind 0 falls to the short default.
std::vector<Frame> Burst(int kind) {
    const int size = CatalogueSize("Burst.bin", kind).w;
    std::vector<Frame> f;
    auto seq = [&](int n, int life, const Ramp& r, bool smoke) {
        for (int i = 0; i < n; ++i) {
            // Shares life out over the frames so that the durations add up to it exactly; the
            // first life % n frames get one more. For 33 over 8 that is one frame of 5 and seven
            // of 4.
            int d = life / n + (i < life % n ? 1 : 0);
            // The seed depends on the kind alone, so all frames of a burst share their blobs while
            // two kinds differ.
            f.push_back({Explosion(size, i, n, uint32_t(kind * 31 + 7), r, smoke), d});
        }
    };
    switch (kind) {
        case 1: seq(8, 33, ramp::Fire, true); break;
        case 2: seq(6, 25, Ramp{kSteel, kSky, kPale, kWhite}, false); break;
        case 4: seq(4, 19, ramp::White, false); break;
        case 5: seq(9, 34, ramp::Fire, true); break;
        case 3:
            for (int i = 0; i < 5; ++i) {  // a small pink puff
                Canvas c(size, size);
                // The ring widens from 5 to 13.8 pixels around the fixed centre (14, 14), while
                // its dots shrink from 3 to 1.5. The last frame keeps just three single pixels.
                // The durations add up to 26.
                float r = 5 + i * 2.2f;
                for (int k = 0; k < 6; ++k) {
                    float a = (k * 60 + i * 12) * kRad;
                    if (i < 4) Disc(c, 14 + std::cos(a) * r, 14 - std::sin(a) * r, 3.0f - i * 0.5f, i < 2 ? kPink : kPale);
                    else if (k % 2 == 0) c.Set(int(14 + std::cos(a) * r), int(14 - std::sin(a) * r), kPale);
                }
                if (i < 2) Disc(c, 14, 14, 5 - i * 2.0f, kWhite);
                Outline(c, kPurple);
                f.push_back({c, i == 4 ? 6 : 5});
            }
            break;
        default: seq(3, 9, ramp::Fire, false); break;
    }
    return f;
}

// ----- items: sweets of rising value -----
void Sparkle(Canvas& c, float x, float y, float r, int t) {
    // Even frames show the full star, odd ones a smaller star turned by 45 degrees, so the sparkle
    // seems to blink.
    if (t % 2 == 0) Twinkle(c, x, y, r, 0, kInk, kWhite);
    else Twinkle(c, x, y, r * 0.6f, 45, kInk, kCream);
}

Canvas ItemPic(int level, int t) {
    Canvas c(64, 64);
    // Odd frames lift the whole sweet by one pixel. A new part has to add b to its y as well, or
    // it would stand still while the rest bobs; the sparkles at the end stay put on purpose.
    float b = (t % 2) ? -1.0f : 0.0f;
    switch (level) {
        case 1:  // wrapped candy
            Poly(c, {{14, 22 + b}, {24, 32 + b}, {14, 42 + b}}, ramp::Pink);
            Poly(c, {{50, 22 + b}, {40, 32 + b}, {50, 42 + b}}, ramp::Pink);
            // The ball goes over the wrapper ends: it spans x 21 to 43 and hides their inner
            // points at 24 and 40.
            Ball(c, 32, 32 + b, 11, 10, ramp::Red);
            Line(c, 26, 28 + b, 36, 38 + b, kCream, 2);
            break;
        case 2:  // cookie
            Ball(c, 32, 33 + b, 17, 16, ramp::Orange);
            for (V2 p : {V2{26, 27}, V2{37, 30}, V2{30, 39}, V2{40, 40}, V2{23, 35}}) Disc(c, p.x, p.y + b, 2.2f, kBrownDark);
            break;
        case 3:  // donut
            Ball(c, 32, 34 + b, 19, 15, ramp::Orange);
            {
                Mask icing(c.w, c.h);
                // The second ellipse is cut out of the first, so the icing is a ring around the
                // hole.
                icing.Ellipse(32, 32 + b, 16, 12).Ellipse(32, 32 + b, 6, 4.5f, 0, true);
                Paint(c, icing, ramp::Pink, false);
                for (int i = 0; i < 7; ++i) {
                    // Seven sprinkles at 51 degrees come close to a full circle, with the last at
                    // 306. They lie on an 11 by 8 ellipse, about midway between the hole and the
                    // rim of the icing.
                    float a = i * 51 * kRad;
                    Line(c, 32 + std::cos(a) * 11, 32 + b - std::sin(a) * 8, 33 + std::cos(a) * 11, 33 + b - std::sin(a) * 8,
                         i % 2 ? kYellow : kCyan, 1.5f);
                }
                Oval(c, 32, 32 + b, 5, 3.5f, kInk);
                // Painting with the key colour opens the hole through dough and icing alike, so it
                // must come last. The ink oval before it is one pixel larger and remains as the
                // edge of the hole.
                Oval(c, 32, 32 + b, 4, 2.5f, kKey);
            }
            break;
        case 4:  // pudding
            Ball(c, 32, 48 + b, 20, 5, ramp::White);
            Poly(c, {{18, 46 + b}, {22, 22 + b}, {42, 22 + b}, {46, 46 + b}}, ramp::Yellow);
            Ball(c, 32, 22 + b, 10, 4, ramp::Brown);
            Disc(c, 34, 14 + b, 3.5f, kInk);
            Disc(c, 34, 14 + b, 2.5f, kRed);
            break;
        case 5:  // ice cream cone
            Poly(c, {{22, 30 + b}, {42, 30 + b}, {32, 58 + b}}, ramp::Orange);
            Line(c, 26, 35 + b, 36, 50 + b, kBrown, 1);
            Line(c, 38, 35 + b, 28, 50 + b, kBrown, 1);
            Ball(c, 32, 22 + b, 12, 11, ramp::Pink);
            Ball(c, 32, 11 + b, 9, 8, ramp::White);
            Disc(c, 33, 3 + b, 2.5f, kRed);
            break;
        case 6:  // strawberry shortcake slice
            Poly(c, {{12, 46 + b}, {40, 52 + b}, {54, 40 + b}, {54, 28 + b}, {26, 22 + b}, {12, 32 + b}}, ramp::White);
            Poly(c, {{12, 32 + b}, {40, 38 + b}, {40, 52 + b}, {12, 46 + b}}, ramp::Yellow);
            Line(c, 12, 39 + b, 40, 45 + b, kRose, 2.5f);
            Ball(c, 34, 22 + b, 7, 7, ramp::Red);
            Stick(c, 33, 15 + b, 36, 12 + b, 1.5f, ramp::Green);
            break;
        case 7:  // parfait
            Poly(c, {{20, 14 + b}, {44, 14 + b}, {38, 44 + b}, {26, 44 + b}}, ramp::Cyan);
            // The two fillings go over the glass and are narrower than it, so a strip of glass
            // shows on both sides.
            Fill(c, Mask(c.w, c.h).Poly({{22, 24 + b}, {42, 24 + b}, {40, 32 + b}, {24, 32 + b}}), kRose);
            Fill(c, Mask(c.w, c.h).Poly({{24, 33 + b}, {40, 33 + b}, {38, 42 + b}, {26, 42 + b}}), kCream);
            Stick(c, 32, 44 + b, 32, 54 + b, 2.5f, ramp::Cyan);
            Ball(c, 32, 57 + b, 11, 3, ramp::Cyan);
            Ball(c, 32, 12 + b, 12, 6, ramp::White);
            Ball(c, 26, 6 + b, 4, 4, ramp::Red);
            Poly(c, {{38, 2 + b}, {45, 12 + b}, {35, 10 + b}}, ramp::Yellow);
            break;
        case 8:  // whole cake
            Ball(c, 32, 48 + b, 26, 8, ramp::Pink);
            {
                Mask cake(c.w, c.h);
                // The side and both round ends form one mask and are painted in one go, so the
                // cake is a single body without seams between its parts.
                cake.Rect(10, 26 + b, 44, 22).Ellipse(32, 26 + b, 22, 7).Ellipse(32, 48 + b, 22, 7);
                Paint(c, cake, ramp::White);
                Line(c, 10, 38 + b, 54, 38 + b, kRose, 2.5f);
            }
            for (int i = 0; i < 4; ++i) Ball(c, 18 + i * 9.5f, 23 + b, 4, 4, ramp::Red);
            Stick(c, 32, 8 + b, 32, 18 + b, 1.6f, ramp::Blue);
            Ball(c, 32, 5 + b, 2.5f, 3.5f, ramp::Fire);
            break;
        default:  // 9: the golden crown cake, worth the most
            Ball(c, 32, 50 + b, 26, 7, ramp::Gold);
            Poly(c, {{8, 48 + b}, {10, 18 + b}, {21, 32 + b}, {32, 10 + b}, {43, 32 + b}, {54, 18 + b}, {56, 48 + b}}, ramp::Gold);
            for (int i = 0; i < 3; ++i) Ball(c, 18 + i * 14.0f, 40 + b, 3.5f, 3.5f, i == 1 ? ramp::Red : ramp::Cyan);
            Ball(c, 32, 9 + b, 4, 4, ramp::Hot);
            for (float gx : {10.0f, 54.0f}) {
                Disc(c, gx, 16 + b, 3, kInk);
                Disc(c, gx, 16 + b, 2, kCream);
            }
            break;
    }
    // Sparkles show the value: more for the richer sweets.
    int n = level >= 7 ? 3 : level >= 4 ? 2 : 1;
    const V2 spots[3] = {{52, 10}, {10, 12}, {54, 52}};
    // Levels 1 to 3 get one sparkle, 4 to 6 two and 7 to 9 three. Adding i puts neighbours in
    // opposite phase: at t = 0 the first and third are large and the second is small.
    for (int i = 0; i < n; ++i) Sparkle(c, spots[i].x, spots[i].y, 6, t + i);
    return c;
}

// ----- effects -----
std::vector<Frame> Twinkles(int size, int n, int d, uint8_t outer, uint8_t inner, float r0, float r1) {
    std::vector<Frame> f;
    for (int i = 0; i < n; ++i) {
        Canvas c(size, size);
        // The radius goes evenly from r0 to r1: four frames from 6.5 to 3.0 give 6.5, 5.33, 4.17
        // and 3.0. The divisor is at least 1, so a single frame keeps r0.
        float r = r0 + (r1 - r0) * i / std::max(1, n - 1);
        // A four-pointed star looks the same after 90 degrees, so with 22.5 a frame the turn runs
        // on smoothly when four frames repeat.
        Twinkle(c, size / 2.0f, size / 2.0f, r, i * 22.5f, outer, inner);
        f.push_back({c, d});
    }
    return f;
}

// Five discs spread outwards from the centre. b is the colour of the first half and a that of the
// second: with four frames p is 0, 0.25, 0.5 and 0.75, so the change comes at frame 2.
std::vector<Frame> Puffs(int size, int n, int d, uint8_t a, uint8_t b, bool outline) {
    std::vector<Frame> f;
    for (int i = 0; i < n; ++i) {
        Canvas c(size, size);
        float m = size / 2.0f, p = float(i) / n;
        float r = m * (0.35f + 0.45f * p);
        for (int k = 0; k < 5; ++k) {
            float ang = (k * 72 + 20) * kRad;
            // The disc's share of r falls while r grows, so the discs keep nearly the same size
            // and the puff loosens as it spreads.
            Disc(c, m + std::cos(ang) * r * 0.6f, m - std::sin(ang) * r * 0.6f, r * (0.55f - 0.3f * p), p < 0.5f ? b : a);
        }
        if (outline) Outline(c, kGreyDark);
        f.push_back({c, d});
    }
    return f;
}

// A flat diamond in colour a with a smaller one in b on top, both shrinking towards the centre.
// The height loses a fifth of its full value per frame and would reach zero at a sixth, so n
// should not exceed 5; the callers use 3 or 4.
std::vector<Frame> Streak(int w, int h, int n, int d, uint8_t a, uint8_t b) {
    std::vector<Frame> f;
    for (int i = 0; i < n; ++i) {
        Canvas c(w, h);
        float len = (w / 2.0f - 1) * (1.0f - 0.18f * i), th = (h / 2.0f - 1) * (1.0f - 0.2f * i);
        FlatPoly(c, {{w / 2.0f - len, h / 2.0f}, {w / 2.0f, h / 2.0f - th}, {w / 2.0f + len, h / 2.0f}, {w / 2.0f, h / 2.0f + th}}, a);
        FlatPoly(c, {{w / 2.0f - len * 0.6f, h / 2.0f}, {w / 2.0f, h / 2.0f - th * 0.5f}, {w / 2.0f + len * 0.6f, h / 2.0f},
                     {w / 2.0f, h / 2.0f + th * 0.5f}},
                 b);
        f.push_back({c, d});
    }
    return f;
}

std::vector<Frame> Rings(int size, int n, int d, uint8_t col, uint8_t in) {
    std::vector<Frame> f;
    for (int i = 0; i < n; ++i) {
        Canvas c(size, size);
        float m = size / 2.0f, r = (m - 2) * (0.4f + 0.6f * i / std::max(1, n - 1));
        Disc(c, m, m, r, col);
        // The key colour clears the inside of the disc and leaves a ring, 3.5 pixels thick at
        // first, then 2.5, then 1.5 from there on.
        Disc(c, m, m, r - std::max(1.5f, 3.5f - i), kKey);
        // The flash in the first frame has to follow the clearing disc, which would wipe it out.
        if (i == 0) Disc(c, m, m, r * 0.5f, in);
        f.push_back({c, d});
    }
    return f;
}

std::vector<Frame> Dust(int w, int h, int n, int d, bool flat) {
    std::vector<Frame> f;
    for (int i = 0; i < n; ++i) {
        Canvas c(w, h);
        float p = float(i) / n;
        for (int k = 0; k < 3; ++k) {
            // Three puffs start at a quarter, half and three quarters of the width. The outer two
            // drift apart while the middle one stays; flat dust sits lower and rises by at most
            // one pixel instead of three.
            float x = w * (0.25f + 0.25f * k) + (k - 1) * p * 4, y = h * (flat ? 0.65f : 0.55f) - p * (flat ? 1 : 3);
            // The comparison counts as 0 or 1, so the middle puff has a radius of 0.40 h and the
            // outer ones 0.28 h before they shrink.
            float r = h * (0.28f + 0.12f * (k == 1)) * (1.0f - 0.35f * p);
            Disc(c, x, y, r, p < 0.5f ? kPale : kGreyLight);
        }
        Outline(c, kGrey);
        f.push_back({c, d});
    }
    return f;
}

// Renders s and makes out just as large as the result, so the size of a label follows its text.
// When the text cannot be rendered, out is left as it was.
bool TextLabel(const std::string& s, int px, const TextStyle& st, Canvas& out, std::string& error) {
    Coverage t;
    if (!RenderText(s, px, st.border + 1, t, error)) return false;
    out = Canvas(t.w, t.h);
    DrawText(out, t, 0, 0, st);
    return true;
}

}  // namespace

// Each block fills one motion file and passes it to out with Finish. Only the text labels of the
// last file, Effect, can fail; the return then comes before its Finish, when the other files are
// already done.
bool BuildEffects(DataFiles& out, std::string& error) {
    {
        MotionBuilder mb("Shot", 512);
        // Kind 0 has no case of its own in ShotPic and gets the plain white ball.
        for (int k = 0; k <= 6; ++k) mb.Add(k, {{ShotPic(k, 0), 4}, {ShotPic(k, 1), 4}});
        mb.Finish(out);
    }
    {
        MotionBuilder mb("Bullet", 256);
        mb.AddSame({1, 0}, {{BulletPic(0), 5}, {BulletPic(1), 5}});
        mb.Finish(out);
    }
    {
        MotionBuilder mb("Burst", 1024);
        for (int k = 0; k <= 5; ++k) mb.Add(k, Burst(k));
        mb.Finish(out);
    }
    {
        MotionBuilder mb("Item", 512);
        Canvas tiny(16, 16);
        Disc(tiny, 8, 8, 6, kInk);
        Disc(tiny, 8, 8, 5, kYellow);
        mb.Add(0, One(tiny, 10));
        for (int k = 1; k <= 9; ++k) mb.Add(k, {{ItemPic(k, 0), 10}, {ItemPic(k, 1), 10}});
        mb.Finish(out);
    }
    {
        MotionBuilder mb("Gid_Boy", 256);
        // Both motions are four ticks around a dot. Motion 26 is yellow, turns twice as fast as
        // motion 2 and moves its ticks in and out by 1.5 pixels.
        for (int id : {2, 26}) {
            std::vector<Frame> f;
            for (int t = 0; t < 4; ++t) {
                Canvas c(24, 24);
                float r = 9 + (id == 26 ? (t % 2) * 1.5f : 0.0f);
                uint8_t col = id == 26 ? kYellow : kCyan;
                for (int k = 0; k < 4; ++k) {
                    // Four ticks look the same after 90 degrees, so the four steps of 22.5 in
                    // motion 26 close without a jump.
                    float a = (k * 90 + 45 + t * (id == 26 ? 22.5f : 11.25f)) * kRad;
                    V2 p{12 + std::cos(a) * r, 12 - std::sin(a) * r};
                    V2 q{12 + std::cos(a) * (r - 5), 12 - std::sin(a) * (r - 5)};
                    // The wide ink line goes first and the thin coloured one over it, which leaves
                    // a dark edge of one pixel on either side.
                    Line(c, p.x, p.y, q.x, q.y, kInk, 3.6f);
                    Line(c, p.x, p.y, q.x, q.y, col, 1.6f);
                }
                Disc(c, 12, 12, 2.5f, kInk);
                Disc(c, 12, 12, 1.5f, kWhite);
                f.push_back({c, 5});
            }
            mb.Add(id, f);
        }
        mb.Finish(out);
    }
    {
        MotionBuilder mb("Gid_Girl", 64);
        Canvas a(12, 12), b(12, 12);
        // One dot of the aim line, pulsing.
        Disc(a, 6, 6, 4.5f, kInk);
        Disc(a, 6, 6, 3.5f, kCyan);
        Disc(a, 5, 5, 1.2f, kWhite);
        Disc(b, 6, 6, 5.5f, kInk);
        Disc(b, 6, 6, 4.5f, kCyan);
        Disc(b, 5, 5, 1.5f, kWhite);
        mb.Add(2, {{a, 8}, {b, 8}});
        mb.Finish(out);
    }

    // The ids in this set are laid out by hand: the loops below fill 18 to 26 with scores and 27
    // to 34 with multipliers, and single effects sit on both sides. A longer loop would run into
    // its neighbours.
    MotionBuilder mb("Effect", 1024);
    mb.Add(1, Twinkles(14, 4, 8, kOrange, kYellow, 6.5f, 3.0f));
    {  // debris chunks tumbling
        std::vector<Frame> f;
        for (int i = 0; i < 4; ++i) {
            Canvas c(12, 12);
            // The chunk turns by 90 degrees per frame about (6, 6), so four frames make a full
            // turn and the loop closes.
            Poly(c, {Rot({2, 4}, {6, 6}, i * 90.0f), Rot({9, 2}, {6, 6}, i * 90.0f), Rot({10, 9}, {6, 6}, i * 90.0f), Rot({4, 10}, {6, 6}, i * 90.0f)},
                 ramp::Brown);
            f.push_back({c, 4});
        }
        mb.Add(2, f);
    }
    mb.Add(3, Twinkles(12, 3, 6, kSteel, kPale, 5.5f, 3.5f));
    mb.Add(4, Puffs(18, 4, 5, kGreyLight, kWhite, true));
    mb.Add(5, Streak(16, 6, 3, 6, kOrange, kCream));
    mb.Add(6, Twinkles(10, 3, 6, kGreyLight, kWhite, 4.5f, 2.5f));
    mb.Add(8, Streak(28, 14, 4, 6, kYellow, kWhite));
    mb.Add(9, Rings(26, 4, 4, kCream, kWhite));
    mb.Add(10, Rings(22, 5, 5, kPale, kWhite));
    mb.Add(11, Twinkles(14, 3, 5, kOrange, kCream, 6.5f, 3.0f));
    mb.Add(12, Twinkles(14, 3, 6, kSky, kWhite, 6.5f, 3.0f));
    mb.Add(13, Streak(26, 10, 4, 5, kSky, kWhite));
    mb.Add(14, Rings(16, 3, 6, kLime, kCream));
    {  // jet flame puff
        std::vector<Frame> f;
        for (int i = 0; i < 4; ++i) {
            Canvas c(16, 16);
            // The flame shrinks from 6.5 to 2.9 while it sinks one pixel per frame, so its lower
            // edge stays at about row 14 and its top burns down.
            float r = 6.5f - i * 1.2f;
            Disc(c, 8, 8 + i, r, i < 2 ? kOrange : kRed);
            Disc(c, 8, 8 + i, r * 0.55f, i < 2 ? kCream : kOrange);
            f.push_back({c, 5});
        }
        mb.Add(15, f);
    }
    mb.Add(16, Twinkles(18, 3, 6, kSky, kWhite, 8.5f, 4.0f));
    mb.Add(17, Twinkles(16, 4, 4, kYellow, kWhite, 7.5f, 3.0f));
    // Score labels for items of level 1..9, then chain multipliers x2..x9.
    const char* scores[9] = {"100", "200", "400", "800", "1600", "3200", "6400", "12800", "25600"};
    // Entry i belongs to item level i + 1 and becomes motion 18 + i, so level 1 is 18 and level 9
    // is 26. The two frames differ only in their colours, which makes the label shimmer in place.
    for (int i = 0; i < 9; ++i) {
        Canvas a, b;
        TextStyle sa{{kWhite, kCream, kYellow}, kInk, 2, kKey};
        TextStyle sb{{kCream, kYellow, kOrange}, kInk, 2, kKey};
        if (!TextLabel(scores[i], 18, sa, a, error) || !TextLabel(scores[i], 18, sb, b, error)) return false;
        mb.Add(18 + i, {{a, 6}, {b, 6}});
    }
    for (int n = 2; n <= 9; ++n) {
        std::string s = "×" + std::to_string(n);
        Canvas a, b;
        TextStyle sa{{kCream, kOrange, kRed}, kInk, 2, kWhite};
        TextStyle sb{{kWhite, kYellow, kOrange}, kInk, 2, kWhite};
        // The text grows with the chain, from 20 for x2 to 34 for x9.
        int px = 20 + (n - 2) * 2;
        if (!TextLabel(s, px, sa, a, error) || !TextLabel(s, px, sb, b, error)) return false;
        // 25 + n continues right after the scores: x2 is motion 27 and x9 is 34.
        mb.Add(25 + n, {{a, 5}, {b, 5}});
    }
    mb.Add(35, Dust(28, 14, 4, 5, false));
    mb.Add(36, Dust(30, 12, 4, 5, true));
    mb.Add(37, Twinkles(16, 3, 6, kWhite, kCream, 7.5f, 4.0f));
    mb.Add(38, Twinkles(16, 4, 5, kYellow, kWhite, 7.5f, 3.0f));
    {  // rising bubble: scenery, so soft and pale: a thin pale rim, a see-through
       // dithered inside and a glint; no dark outline like the bullets have
       // (the game draws it translucent as well)
        std::vector<Frame> f;
        for (int i = 0; i < 2; ++i) {
            Canvas c(18, 18);
            // The bubble wobbles: the second frame is 0.4 wider and 0.4 lower in radius.
            const float rx = 7.0f + i * 0.4f, ry = 7.0f - i * 0.4f;
            for (int y = 0; y < 18; ++y)
                for (int x = 0; x < 18; ++x) {
                    // Half a pixel is added to measure from pixel centres. d is the squared
                    // distance, with 1 at the edge of the ellipse.
                    float dx = (x + 0.5f - 9) / rx, dy = (y + 0.5f - 9) / ry;
                    float d = dx * dx + dy * dy;
                    if (d > 1.0f) continue;
                    // 0.72 is about 0.85 of the radius, so the rim is roughly one pixel wide.
                    // Inside it one diagonal in three is coloured and the others keep the key,
                    // which makes the dither see-through.
                    if (d > 0.72f)
                        c.Set(x, y, kPale);
                    else if ((x + y) % 3 == 0)
                        c.Set(x, y, kCyan);
                }
            Disc(c, 6.2f, 6.2f, 1.6f, kWhite);
            c.Set(11, 12, kWhite);
            f.push_back({c, 12});
        }
        mb.Add(39, f);
    }
    mb.Add(40, Streak(24, 8, 3, 5, kPale, kWhite));
    {  // the title's bobbing arrow (down) and side arrow (left)
        std::vector<Frame> down, left;
        // The two frames differ in colour only, yellow then orange; the arrows do not change place
        // within their pictures.
        for (int i = 0; i < 2; ++i) {
            Canvas c(24, 18);
            Poly(c, {{2, 2}, {22, 2}, {12, 16}}, i ? ramp::Orange : ramp::Yellow);
            down.push_back({c, 15});
            Canvas l(18, 24);
            Poly(l, {{16, 2}, {16, 22}, {2, 12}}, i ? ramp::Orange : ramp::Yellow);
            left.push_back({l, 15});
        }
        mb.Add(41, down);
        mb.Add(42, left);
    }
    mb.Add(43, Twinkles(22, 4, 11, kYellow, kWhite, 10.5f, 4.0f));
    mb.Add(44, Twinkles(14, 4, 11, kCream, kWhite, 6.5f, 2.5f));
    {  // warning: an enemy is about to come in from the left
        Canvas a(32, 32), b(32, 32);
        Poly(a, {{16, 2}, {30, 28}, {2, 28}}, ramp::Red);
        Fill(a, Mask(32, 32).Rect(14.5f, 10, 3, 10), kWhite);
        Fill(a, Mask(32, 32).Rect(14.5f, 22, 3, 3), kWhite);
        // The second triangle is slightly smaller as well as yellow, so the sign pulses while it
        // changes colour.
        Poly(b, {{16, 4}, {28, 27}, {4, 27}}, ramp::Yellow);
        Fill(b, Mask(32, 32).Rect(14.5f, 11, 3, 9), kInk);
        Fill(b, Mask(32, 32).Rect(14.5f, 22, 3, 3), kInk);
        mb.Add(45, {{a, 8}, {b, 8}});
    }
    {  // the menus' hand pointer, pointing right
        std::vector<Frame> f;
        for (int i = 0; i < 2; ++i) {
            Canvas c(32, 24);
            // The second frame moves the whole hand one pixel to the right, the way it points.
            float dx = float(i);
            Stick(c, 3 + dx, 14, 9 + dx, 14, 4.5f, ramp::Blue);
            Mask hand(c.w, c.h);
            // Palm and finger share one mask, so they are painted as one shape. The sleeve is
            // drawn before them and the thumb after, which sets what overlaps what.
            hand.Ellipse(15 + dx, 14, 7, 6.5f).Capsule(15 + dx, 9.5f, 29 + dx, 9.5f, 2.4f);
            Paint(c, hand, ramp::White);
            for (int k = 0; k < 3; ++k) Line(c, 13 + dx + k * 3.0f, 15, 13 + dx + k * 3.0f, 19, kGreyLight);
            Stick(c, 12 + dx, 8, 16 + dx, 5, 2.0f, ramp::White);
            f.push_back({c, 16});
        }
        mb.Add(46, f);
    }
    {
        Canvas c(8, 8);
        Disc(c, 4, 4, 3, kWhite);
        mb.Add(99, One(c, 10));
    }
    mb.Finish(out);
    return true;
}

}  // namespace pic
