// Scenery: background objects and the five worlds' parallax strips, the map
// tiles, the train and the planets of the starry stages.
#include <cmath>
#include <functional>

#include "pictures/art.h"

namespace pic {

constexpr int kHorizonWidth = 400, kHorizonHeight = 128;  // the game tiles it across the field

namespace {
constexpr float kPi = 3.14159265f;
constexpr float kRad = kPi / 180.0f;
constexpr int kStripW = 512;

// ----- strips -----
// A strip is centred on y 599, so only its upper half shows: the picture's
// rows 0..H/2 are the view from the skyline down to the screen bottom.
struct Wave {
    int k;  // whole periods across the strip, so it tiles
    float amp, phase;
};

float Height(const std::vector<Wave>& ws, float x) {
    float h = 0;
    for (auto& w : ws) h += w.amp * std::sin(2 * kPi * w.k * x / kStripW + w.phase);
    return h;
}

// Fills from the skyline (y = top(x)) down: edge colour on the rim, then a
// dithered blend from `a` to `b` over `depth` pixels.
void Land(Canvas& c, const std::function<float(int)>& top, uint8_t rim, uint8_t a, uint8_t b, float depth, int bottom) {
    for (int x = 0; x < c.w; ++x) {
        int t = int(std::floor(top(x)));
        for (int y = std::max(0, t); y < bottom; ++y) {
            float f = std::clamp((y - t) / depth, 0.0f, 1.0f);
            c.Set(x, y, y - t < 2 ? rim : Dither(x, y, f, a, b));
        }
    }
}

// Draws a shape at x and at its wrapped copies so strips tile seamlessly.
void Wrapped(Canvas& c, float x, const std::function<void(Canvas&, float)>& draw) {
    for (float dx : {-float(kStripW), 0.0f, float(kStripW)}) draw(c, x + dx);
}

Canvas Strip(int world, int layer) {
    // Visible heights (skyline above the screen bottom) far, middle, near.
    const int vis[3] = {270, 210, 160};
    const int half = vis[layer] + 2;
    Canvas c(kStripW, half * 2);
    const int bottom = half + 1;
    Rng rng(uint32_t(world * 10 + layer + 1));
    auto base = [&](float b, std::vector<Wave> ws) {
        return [=](int x) { return b - Height(ws, float(x)); };
    };
    switch (world) {
        case 0: {  // meadow
            if (layer == 0) {
                auto top = base(40, {{1, 18, 0.3f}, {3, 10, 1.1f}, {5, 5, 2.0f}});
                Land(c, top, kPale, kGreyLight, kTeal, 160, bottom);
                for (int i = 0; i < 5; ++i) {  // cloud bank on the horizon
                    float x = float(i * 103 + rng.Int(0, 40)), y = 22 + rng.Float(0, 10);
                    Wrapped(c, x, [&](Canvas& cc, float xx) { Oval(cc, xx, y, 28, 9, kWhite); });
                }
            } else if (layer == 1) {
                auto top = base(70, {{2, 20, 0.5f}, {4, 8, 2.2f}});
                Land(c, top, kLime, kGreen, kTeal, 50, bottom);
                for (int i = 0; i < 9; ++i) {
                    float x = float(i * 57 + rng.Int(0, 20));
                    float y = top(int(x) & (kStripW - 1)) + 4;
                    Wrapped(c, x, [&](Canvas& cc, float xx) {
                        FillRect(cc, int(xx) - 1, int(y) - 10, 3, 12, kBrownDark);
                        Oval(cc, xx, y - 16, 10, 11, kForest);
                        Oval(cc, xx - 2, y - 18, 7, 7, kTeal);
                    });
                }
            } else {
                auto top = base(40, {{4, 6, 0.2f}, {9, 3, 1.0f}});
                Land(c, top, kLime, kGreen, kForest, 24, bottom);
                for (int i = 0; i < 7; ++i) {  // bushes
                    float x = float(i * 73 + rng.Int(0, 20)), y = top(int(x)) + 6;
                    Wrapped(c, x, [&](Canvas& cc, float xx) {
                        Oval(cc, xx, y, 16, 10, kForest);
                        Oval(cc, xx - 4, y - 3, 9, 6, kGreen);
                    });
                }
                for (int i = 0; i < 26; ++i) {
                    float x = float(rng.Int(0, kStripW - 1)), y = top(int(x)) + rng.Float(6, 60);
                    uint8_t col = i % 3 == 0 ? kYellow : i % 3 == 1 ? kPink : kWhite;
                    Wrapped(c, x, [&](Canvas& cc, float xx) {
                        Disc(cc, xx, y, 1.6f, col);
                        cc.Set(int(xx), int(y) + 2, kForest);
                    });
                }
            }
            break;
        }
        case 1: {  // seaside
            if (layer == 0) {
                for (int y = 40; y < bottom; ++y)
                    for (int x = 0; x < kStripW; ++x) c.Set(x, y, Dither(x, y, std::min(1.0f, (y - 40) / 200.0f), kSteel, kIndigo));
                for (int i = 0; i < 3; ++i) {
                    float x = float(i * 170 + 40), w = 40 + rng.Float(0, 30);
                    Wrapped(c, x, [&](Canvas& cc, float xx) {
                        Mask m(cc.w, cc.h);
                        m.Ellipse(xx, 41, w, 12).Rect(0, 41, float(cc.w), 40, true);
                        Fill(cc, m, kSlate);
                    });
                }
                for (int i = 0; i < 40; ++i) {
                    int x = rng.Int(0, kStripW - 8), y = rng.Int(48, bottom - 4);
                    FillRect(c, x, y, rng.Int(3, 8), 1, kSky);
                }
            } else if (layer == 1) {
                auto top = base(30, {{8, 3, 0.0f}, {3, 2, 1.0f}});
                Land(c, top, kCyan, kSteel, kBlue, 160, bottom);
                for (int r = 0; r < 6; ++r)
                    for (int x = 0; x < kStripW; ++x) {
                        float y = 46 + r * 22 + 3 * std::sin(2 * kPi * (8 + r) * x / kStripW + r);
                        if ((x / 6 + r) % 4 != 0) c.Set(x, int(y), kSky);
                    }
            } else {
                auto top = base(44, {{2, 10, 1.0f}, {5, 4, 0.5f}});
                Land(c, top, kSkin, kTan, kBrown, 70, bottom);
                for (int i = 0; i < 3; ++i) {
                    float x = float(i * 171 + 60), y = top(int(x)) + 6;
                    Wrapped(c, x, [&](Canvas& cc, float xx) {
                        Line(cc, xx, y, xx + 6, y - 40, kBrownDark, 4);
                        for (int k = 0; k < 5; ++k) {
                            float a = (k * 45 - 10) * kRad;
                            Oval(cc, xx + 6 + std::cos(a) * 11, y - 40 - std::sin(a) * 6, 12, 4, kForest, k * 45.0f - 10);
                        }
                    });
                    float rx = float(i * 171 + 140);
                    Wrapped(c, rx, [&](Canvas& cc, float xx) {
                        Oval(cc, xx, top(int(rx) & (kStripW - 1)) + 12, 16, 9, kGreyDark);
                        Oval(cc, xx - 3, top(int(rx) & (kStripW - 1)) + 9, 9, 5, kGrey);
                    });
                }
            }
            break;
        }
        case 2: {  // volcano
            if (layer == 0) {
                auto top = [&](int x) {
                    float d = std::fabs(std::fmod(float(x) + kStripW, 256.0f) - 128.0f);
                    return 30 + std::max(0.0f, d - 14) * 0.9f - 10 * std::sin(2 * kPi * 3 * x / kStripW);
                };
                Land(c, top, kPlum, kBrownDark, kPlum, 180, bottom);
                for (float x : {128.0f, 384.0f})
                    for (int k = 0; k < 4; ++k) Oval(c, x + k * 9 - 10, 26 - k * 9.0f, 12 + k * 3.0f, 6 + k, kGreyDarker);
                for (float x : {128.0f, 384.0f}) Oval(c, x, 33, 14, 3, kRed);
            } else if (layer == 1) {
                auto top = base(70, {{3, 16, 0.7f}, {7, 7, 2.0f}, {13, 3, 0.4f}});
                Land(c, top, kBrown, kBrownDark, kPlum, 80, bottom);
                for (int i = 0; i < 4; ++i) {
                    float x = float(i * 128 + 40);
                    for (int y = int(top(int(x))) + 6; y < bottom; y += 2) c.Set(int(x + 3 * std::sin(y * 0.2f)), y, kOrange);
                }
            } else {
                auto top = base(40, {{5, 8, 0.2f}, {11, 4, 1.3f}});
                Land(c, top, kPlum, kInk, kBlack, 40, bottom);
                for (int i = 0; i < 8; ++i) {
                    float x = float(rng.Int(0, kStripW - 1)), y = top(int(x)) + rng.Float(12, 70);
                    Wrapped(c, x, [&](Canvas& cc, float xx) {
                        Line(cc, xx - 10, y, xx, y + 3, kRed, 1.5f);
                        Line(cc, xx, y + 3, xx + 9, y - 1, kOrange, 1.5f);
                    });
                }
            }
            break;
        }
        case 3: {  // night of the mice
            if (layer == 0) {
                auto top = base(60, {{1, 14, 2.0f}, {3, 9, 0.4f}});
                Land(c, top, kIndigo, kNight, kSpace, 200, bottom);
                for (int i = 0; i < 14; ++i) {
                    int x = rng.Int(0, kStripW - 4);
                    int y = int(top(x)) + rng.Int(10, 60);
                    FillRect(c, x, y, 2, 2, kOchre);
                }
            } else if (layer == 1) {
                auto top = base(100, {{2, 6, 0.0f}});
                Land(c, top, kIndigo, kNight, kSpace, 120, bottom);
                for (int i = 0; i < 6; ++i) {
                    float x = float(i * 85 + rng.Int(0, 20)), w = 34 + rng.Float(0, 16), h = 30 + rng.Float(0, 30);
                    float y = top(int(x) & (kStripW - 1)) + 8;
                    Wrapped(c, x, [&](Canvas& cc, float xx) {
                        FillRect(cc, int(xx - w / 2), int(y - h), int(w), int(h) + 4, kNight);
                        FlatPoly(cc, {{xx - w / 2 - 4, y - h}, {xx, y - h - 20}, {xx + w / 2 + 4, y - h}}, kPurple);
                        FillRect(cc, int(xx - 6), int(y - h + 8), 5, 6, kYellow);
                        FillRect(cc, int(xx + 4), int(y - h + 8), 5, 6, kOchre);
                        // A round mouse-hole door.
                        Oval(cc, xx, y, 5, 7, kSpace);
                    });
                }
            } else {
                auto top = base(40, {{6, 4, 0.0f}, {13, 2, 1.0f}});
                Land(c, top, kSlate, kSpace, kBlack, 50, bottom);
                for (int x = 0; x < kStripW; x += 16) {
                    FillRect(c, x + 2, 12, 4, 34, kPlum);
                    FlatPoly(c, {{float(x + 2), 12}, {float(x + 4), 8}, {float(x + 6), 12}}, kPlum);
                }
                FillRect(c, 0, 20, kStripW, 3, kPlum);
                FillRect(c, 0, 36, kStripW, 3, kPlum);
                for (int i = 0; i < 4; ++i) {  // cheese wedges
                    float x = float(i * 128 + 70), y = top(int(x)) + 20;
                    FlatPoly(c, {{x - 12, y + 8}, {x + 12, y + 8}, {x + 12, y - 4}}, kOchre);
                    Disc(c, x + 6, y + 3, 1.5f, kOliveDark);
                }
            }
            break;
        }
        default: {  // snowfield
            if (layer == 0) {
                auto top = [&](int x) {
                    float d = std::fabs(std::fmod(float(x) + kStripW, 170.67f) - 85.3f);
                    return 28 + d * 0.8f - 8 * std::sin(2 * kPi * 2 * x / kStripW);
                };
                Land(c, top, kWhite, kPale, kSky, 150, bottom);
                for (int x = 0; x < kStripW; ++x) {
                    int t = int(top(x));
                    float d = std::fmod(float(x) + kStripW, 170.67f) - 85.3f;
                    if (d > 0)  // the shaded side of each peak, fading into the snowfield below
                        for (int y = t + 2; y < bottom; ++y) {
                            float f = (y - t) / 140.0f;
                            if (f < 1.0f) c.Set(x, y, Dither(x, y, f * f, kGreyLight, c.Get(x, y)));
                        }
                }
            } else if (layer == 1) {
                auto top = base(110, {{2, 6, 0.4f}});
                Land(c, top, kWhite, kPale, kGreyLight, 60, bottom);
                for (int i = 0; i < 10; ++i) {
                    float x = float(i * 51 + rng.Int(0, 14)), h = 40 + rng.Float(0, 30);
                    float y = top(int(x) & (kStripW - 1)) + 6;
                    Wrapped(c, x, [&](Canvas& cc, float xx) {
                        FlatPoly(cc, {{xx - 13, y}, {xx, y - h}, {xx + 13, y}}, kSlate);
                        FlatPoly(cc, {{xx - 9, y - h * 0.45f}, {xx, y - h}, {xx + 9, y - h * 0.45f}}, kTeal);
                        FlatPoly(cc, {{xx - 5, y - h * 0.75f}, {xx, y - h}, {xx + 5, y - h * 0.75f}}, kWhite);
                    });
                }
            } else {
                auto top = base(36, {{3, 8, 0.9f}, {7, 4, 0.1f}});
                Land(c, top, kWhite, kWhite, kPale, 50, bottom);
                for (int x = 0; x < kStripW; ++x) {
                    int t = int(top(x));
                    if (Height({{3, 8, 0.9f}, {7, 4, 0.1f}}, float(x + 3)) < Height({{3, 8, 0.9f}, {7, 4, 0.1f}}, float(x)))
                        for (int y = t + 3; y < t + 12; ++y) c.Set(x, y, kPale);
                }
            }
            break;
        }
    }
    // Everything below the screen is never seen: leave it transparent.
    for (int y = bottom; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) c.Set(x, y, kKey);
    return c;
}

// ----- the train: lower body, upper body, four wheel frames -----
Canvas Train() {
    Canvas c(256, 256);
    // Upper body (0, 160, 128, 32), drawn over the actors: transparent above,
    // then the roof's front lip (the feet stand at its row 24) and the top of the car side.
    FillRect(c, 0, 178, 128, 14, kSteel);
    FillRect(c, 0, 178, 128, 2, kPale);
    FillRect(c, 0, 180, 128, 2, kSky);
    FillRect(c, 0, 183, 128, 1, kIndigo);
    FillRect(c, 0, 186, 128, 4, kCream);
    FillRect(c, 0, 190, 128, 2, kTan);
    for (int x = 4; x < 128; x += 16) FillRect(c, x, 184, 2, 1, kPale);
    // Lower body (0, 128, 128, 32): windows, a red stripe and the undercarriage.
    FillRect(c, 0, 128, 128, 32, kSteel);
    for (int i = 0; i < 4; ++i) {
        int x = 7 + i * 32;
        FillRect(c, x - 1, 129, 20, 13, kInk);
        FillRect(c, x, 130, 18, 11, kYellow);
        FillRect(c, x, 130, 18, 3, kCream);
        FillRect(c, x + 8, 130, 2, 11, kOchre);
    }
    FillRect(c, 0, 144, 128, 5, kRed);
    FillRect(c, 0, 144, 128, 1, kRose);
    FillRect(c, 0, 149, 128, 1, kPlum);
    FillRect(c, 0, 150, 128, 10, kIndigo);
    for (int i = 0; i < 8; ++i) FillRect(c, i * 16 + 6, 153, 3, 2, kSky);
    FillRect(c, 0, 158, 128, 2, kInk);
    // Wheels: four frames of one turn.
    for (int f = 0; f < 4; ++f) {
        Canvas w(48, 48);
        Ball(w, 24, 24, 22, 22, ramp::Dark);
        Disc(w, 24, 24, 17, kGrey);
        Disc(w, 24, 24, 15, kGreyDarker);
        for (int k = 0; k < 3; ++k) {
            float a = (k * 60 + f * 15) * kRad;
            Line(w, 24 - std::cos(a) * 15, 24 - std::sin(a) * 15, 24 + std::cos(a) * 15, 24 + std::sin(a) * 15, kGreyLight, 2.5f);
        }
        float a = f * 15 * kRad;
        Disc(w, 24 + std::cos(a) * 19, 24 + std::sin(a) * 19, 2.5f, kRed);
        Disc(w, 24, 24, 4.5f, kPale);
        Disc(w, 24, 24, 2, kGreyDark);
        Blit(c, w, f * 64, 192);
    }
    // Keep the unused corner free of stray pixels (and distinct from the key).
    return c;
}

// ----- map tiles: platforms (cargo on the roof) and their supports -----
Canvas MapChip() {
    Canvas c(256, 256);
    auto tile = [&](int t) { return V2{float(32 * (t % 8)), float(32 * (t / 8))}; };
    // 0..3: plank platforms (left, middle, right, single), 4..7: metal girders (single, left, middle, right).
    auto planks = [&](int t, bool capL, bool capR, bool metal) {
        V2 o = tile(t);
        Canvas p(32, 32);
        Mask m(32, 32);
        float x0 = capL ? 2.0f : -2.0f, x1 = capR ? 30.0f : 34.0f;
        m.Rect(x0, 2, x1 - x0, metal ? 10.0f : 13.0f);
        // Girders in a deep blue with a dark underside, so they read on the
        // night sky and on the snowfield alike.
        Paint(p, m, metal ? ramp::Blue : ramp::Orange);
        if (!metal) {
            Line(p, x0, 8, x1, 8, kBrown);
            for (int x = 4; x < 32; x += 10) {
                p.Set(x, 5, kBrownDark);
                p.Set(x, 11, kBrownDark);
            }
            Line(p, std::max(0.0f, x0), 2, std::min(31.0f, x1), 2, kLime, 1);
        } else {
            for (int x = 3; x < 32; x += 8) Line(p, float(x), 4.5f, float(x + 5), 9.5f, kIndigo);
            Line(p, std::max(0.0f, x0), 10, std::min(31.0f, x1), 10, kIndigo);
            Line(p, std::max(0.0f, x0), 11, std::min(31.0f, x1), 11, kInk);
            Line(p, std::max(0.0f, x0), 2, std::min(31.0f, x1), 2, kPale);
        }
        Blit(c, p, int(o.x), int(o.y));
    };
    planks(0, true, false, false);
    planks(1, false, false, false);
    planks(2, false, true, false);
    planks(3, true, true, false);
    planks(4, true, true, true);
    planks(5, true, false, true);
    planks(6, false, false, true);
    planks(7, false, true, true);
    auto post = [&](int t, float x) {
        V2 o = tile(t);
        Canvas p(32, 32);
        Mask m(32, 32);
        m.Rect(x, 0, 6, 32);
        Paint(p, m, ramp::Brown);
        for (int y = 6; y < 32; y += 12) FillRect(p, int(x) + 1, y, 4, 2, kPlum);
        Blit(c, p, int(o.x), int(o.y));
    };
    post(8, 4);
    post(9, 13);
    post(10, 13);
    post(11, 22);
    // 12..15: crossed braces and a ladder.
    for (int t = 12; t <= 15; ++t) {
        V2 o = tile(t);
        Canvas p(32, 32);
        if (t == 15) {
            Line(p, 8, 0, 8, 32, kBrown, 2);
            Line(p, 24, 0, 24, 32, kBrown, 2);
            for (int y = 4; y < 32; y += 8) Line(p, 8, float(y), 24, float(y), kTan, 2);
        } else {
            Line(p, 2, 2, 30, 30, kBrown, 3);
            if (t != 13) Line(p, 30, 2, 2, 30, kBrownDark, 3);
        }
        Blit(c, p, int(o.x), int(o.y));
    }
    // 16, 17: cargo on the floor: a crate and a milk can.
    {
        Canvas p(32, 32);
        Mask m(32, 32);
        m.Rect(2, 6, 28, 26);
        Paint(p, m, ramp::Orange);
        Line(p, 4, 8, 28, 30, kBrown, 2);
        Line(p, 28, 8, 4, 30, kBrown, 2);
        V2 o = tile(16);
        Blit(c, p, int(o.x), int(o.y));
        Canvas q(32, 32);
        Mask can(32, 32);
        can.Rect(8, 10, 16, 22).Ellipse(16, 10, 8, 3);
        Paint(q, can, ramp::Grey);
        Ball(q, 16, 5, 5, 3, ramp::Grey);
        FillRect(q, 8, 18, 16, 3, kRed);
        o = tile(17);
        Blit(c, q, int(o.x), int(o.y));
    }
    return c;
}

// ----- planets of the starry stages -----
// Each world's first stage is told apart by what drifts in behind the field:
// a ringed planet with its moon, a sea world passed by a comet, a red planet in
// a nebula, a violet planet before distant galaxies, an ice giant under its
// aurora (and a spare cratered one).

// Smooth deterministic noise in 0..1: a lattice of random values, blended.
float Noise(float x, float y, uint32_t seed) {
    auto at = [seed](int i, int j) {
        uint32_t h = uint32_t(i) * 374761393u + uint32_t(j) * 668265263u + seed * 2246822519u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return float((h ^ (h >> 16)) & 0xffff) / 65535.0f;
    };
    int i = int(std::floor(x)), j = int(std::floor(y));
    float fx = x - i, fy = y - j;
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    float a = at(i, j) + (at(i + 1, j) - at(i, j)) * fx;
    float b = at(i, j + 1) + (at(i + 1, j + 1) - at(i, j + 1)) * fx;
    return a + (b - a) * fy;
}

float Cloudy(float x, float y, uint32_t seed) {
    return (Noise(x / 24, y / 24, seed) * 0.55f + Noise(x / 11, y / 11, seed + 1) * 0.3f +
            Noise(x / 5, y / 5, seed + 2) * 0.15f);
}

// A glow that thins out towards the edge of the picture, so no square shows:
// colours by density, the thin parts dithered against the transparent key.
void Nebula(Canvas& c, uint32_t seed, const uint8_t (&cols)[3], float reach) {
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            float dx = (x + 0.5f - c.w / 2.0f) / (c.w / 2.0f), dy = (y + 0.5f - c.h / 2.0f) / (c.h / 2.0f);
            float fall = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy) / reach, 0.0f, 1.0f);
            float d = Cloudy(float(x), float(y), seed) * fall * 2.2f;
            if (d < 0.18f) continue;
            uint8_t col = d > 0.75f ? cols[2] : d > 0.5f ? cols[1] : cols[0];
            c.Set(x, y, d < 0.32f ? Dither(x, y, (d - 0.18f) / 0.14f, kKey, cols[0]) : col);
        }
}

// A spiral galaxy seen at a slant: two dithered arms round a bright core.
void Galaxy(Canvas& c, float cx, float cy, float r, float tilt, float turn) {
    for (int arm = 0; arm < 2; ++arm)
        for (int k = 0; k < 70; ++k) {
            float t = k / 70.0f, a = turn + arm * 180 + t * 300;
            float rr = r * (0.15f + t);
            float ex = std::cos(a * kRad) * rr, ey = std::sin(a * kRad) * rr * tilt;
            uint8_t col = t < 0.35f ? kPale : t < 0.7f ? kSky : kBlue;
            Disc(c, cx + ex, cy + ey, std::max(0.6f, (1 - t) * r * 0.12f), col);
        }
    Oval(c, cx, cy, r * 0.28f, r * 0.28f * tilt + 0.6f, kCream);
    Oval(c, cx, cy, r * 0.13f, r * 0.13f * tilt + 0.5f, kWhite);
}

// A comet: a bright head with a warm tail streaming to the upper right.
void Comet(Canvas& c, float hx, float hy, float len, float deg) {
    const float a = deg * kRad, ux = std::cos(a), uy = -std::sin(a);
    for (int k = int(len); k >= 0; --k) {
        float t = k / len, w = 1.5f + t * len * 0.1f;
        float x = hx + ux * k, y = hy + uy * k;
        uint8_t col = t < 0.15f ? kCream : t < 0.45f ? kYellow : t < 0.75f ? kOrange : kRose;
        for (int j = -int(w); j <= int(w); ++j) {
            float px = x - uy * j, py = y + ux * j;
            float edge = std::fabs(float(j)) / (w + 0.5f);
            if (Dither(int(px), int(py), std::min(1.0f, t * 0.6f + edge * 0.5f), 1, 0) == 1) c.Set(int(px), int(py), col);
        }
    }
    Disc(c, hx, hy, 3.2f, kYellow);
    Disc(c, hx, hy, 2.2f, kWhite);
}

// Bands across a shaded disc, following its shading.
void Bands(Canvas& c, float cx, float cy, float r, const Ramp& body, uint8_t band, uint32_t seed, int count) {
    Rng rng(seed);
    for (int k = 0; k < count; ++k) {
        float yy = cy - r + (k + 0.7f) * (2 * r / (count + 0.5f)) + rng.Float(-4, 4);
        for (int y = int(yy); y < int(yy + 4 + k % 2 * 3); ++y)
            for (int x = 0; x < c.w; ++x) {
                float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
                uint8_t cur = c.Get(x, y);
                if (dx * dx + dy * dy < (r - 2) * (r - 2) && cur != body.dark && cur != body.hi)
                    c.Set(x, y, Dither(x, y, 0.6f, cur, band));
            }
    }
}

// A tilted ring round (cx, cy): the half behind the planet or the half in front.
void Ring(Canvas& c, float cx, float cy, float rIn, float rOut, float tiltDeg, float flat, const Ramp& r, bool front) {
    const float cs = std::cos(tiltDeg * kRad), sn = std::sin(tiltDeg * kRad);
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            float u = dx * cs - dy * sn, v = (dx * sn + dy * cs) * flat;
            float d = std::sqrt(u * u + v * v);
            if (d <= rIn || d >= rOut || (v > 0) != front) continue;
            float f = (d - rIn) / (rOut - rIn);
            c.Set(x, y, f < 0.25f ? r.light : f < 0.45f ? r.dark : f < 0.8f ? r.mid : r.light);
        }
}

void Craters(Canvas& c, float cx, float cy, float r, int n, uint8_t dark, uint8_t rim, uint32_t seed) {
    Rng rng(seed);
    for (int k = 0; k < n; ++k) {
        float a = rng.Float(0, 360) * kRad, d = rng.Float(0, r * 0.7f), cr = rng.Float(r * 0.06f, r * 0.14f);
        float x = cx + std::cos(a) * d, y = cy + std::sin(a) * d;
        Oval(c, x + 0.8f, y + 0.8f, cr, cr * 0.75f, rim);
        Oval(c, x, y, cr, cr * 0.75f, dark);
    }
}

Canvas Planet(int i) {
    Canvas c(160, 160);
    switch (i) {
        case 0: {  // a golden ringed planet and its small grey moon
            Ring(c, 76, 84, 62, 76, -20, 4, ramp::Gold, false);
            Ball(c, 76, 84, 48, 48, ramp::Gold);
            Bands(c, 76, 84, 48, ramp::Gold, kOrange, 3, 4);
            Ring(c, 76, 84, 62, 76, -20, 4, ramp::Gold, true);
            Ball(c, 138, 26, 13, 13, ramp::Grey);
            Craters(c, 138, 26, 13, 4, kGreyDark, kGreyLight, 11);
            break;
        }
        case 1: {  // a sea world with green lands and white weather, a comet passing
            Comet(c, 12, 44, 80, 12);
            Ball(c, 92, 86, 52, 52, ramp::Blue);
            for (int y = 0; y < 160; ++y)
                for (int x = 0; x < 160; ++x) {
                    float dx = x + 0.5f - 92, dy = y + 0.5f - 86;
                    if (dx * dx + dy * dy > 49 * 49) continue;
                    uint8_t cur = c.Get(x, y);
                    float land = Cloudy(float(x), float(y), 21), cloud = Noise(x / 9.0f, y / 4.0f, 33);
                    if (land > 0.6f) c.Set(x, y, cur == kIndigo ? kForest : cur == kPale || cur == kSky ? kLime : kGreen);
                    if (cloud > 0.72f) c.Set(x, y, cur == kIndigo ? kGreyLight : kWhite);
                }
            break;
        }
        case 2: {  // a red cratered planet wrapped in a nebula
            const uint8_t glow[3] = {kPurple, kRose, kPink};
            Nebula(c, 41, glow, 1.0f);
            const uint8_t blue[3] = {kIndigo, kSteel, kBlue};
            Canvas far(160, 160);
            Nebula(far, 47, blue, 0.85f);
            for (size_t k = 0; k < c.p.size(); ++k)
                if (c.p[k] == kKey) c.p[k] = far.p[k];
            Ball(c, 80, 84, 46, 46, ramp::Red);
            Bands(c, 80, 84, 46, ramp::Red, kOrange, 5, 3);
            Craters(c, 80, 84, 46, 7, kPlum, kRose, 5);
            for (int k = 0; k < 14; ++k) {  // young stars inside the cloud
                Rng rng(uint32_t(60 + k));
                float x = rng.Float(12, 148), y = rng.Float(12, 148);
                float dx = x - 80, dy = y - 84;
                if (dx * dx + dy * dy < 50 * 50) continue;
                c.Set(int(x), int(y), kWhite);
                if (k % 3 == 0) {
                    c.Set(int(x) - 1, int(y), kPale);
                    c.Set(int(x) + 1, int(y), kPale);
                    c.Set(int(x), int(y) - 1, kPale);
                    c.Set(int(x), int(y) + 1, kPale);
                }
            }
            break;
        }
        case 3: {  // a violet planet before a spiral galaxy and far-off smudges
            Galaxy(c, 40, 34, 30, 0.45f, 20);
            Galaxy(c, 140, 140, 10, 0.6f, 120);
            Oval(c, 146, 22, 4, 1.6f, kSteel, -20);
            Oval(c, 146, 22, 1.6f, 0.8f, kPale, -20);
            Oval(c, 16, 120, 3, 1.2f, kSteel, 30);
            Ball(c, 92, 94, 52, 52, ramp::Purple);
            Bands(c, 92, 94, 52, ramp::Purple, kPink, 7, 5);
            Ball(c, 70, 122, 9, 5, ramp::Pink, -10, false);  // a storm
            break;
        }
        case 4: {  // an ice giant with a thin ring and an aurora over its pole
            Ring(c, 80, 86, 56, 70, 15, 5, ramp::Cyan, false);
            Ball(c, 80, 86, 46, 46, ramp::Cyan);
            Bands(c, 80, 86, 46, ramp::Cyan, kSky, 9, 4);
            Oval(c, 74, 46, 20, 7, kWhite);
            // Curtains of light hanging over the pole, thinning upwards.
            for (int y = 0; y < 160; ++y)
                for (int x = 0; x < 160; ++x) {
                    float dx = x + 0.5f - 80, dy = y + 0.5f - 86, d = std::sqrt(dx * dx + dy * dy);
                    float ang = std::atan2(-dy, dx) / kRad;
                    if (d < 47 || d > 74 || ang < 30 || ang > 150 || c.Get(x, y) != kKey) continue;
                    float curtain = Noise(ang / 5.0f, 0.5f, 77);
                    float t = (d - 47) / 27 + (1 - curtain) * 0.45f + std::fabs(ang - 90) / 160;
                    if (t < 1.0f) c.Set(x, y, Dither(x, y, t, t < 0.35f ? kLime : kGreen, kKey));
                }
            Ring(c, 80, 86, 56, 70, 15, 5, ramp::Cyan, true);
            break;
        }
        default: {  // a spare: a cratered olive moon
            Ball(c, 80, 80, 62, 62, ramp::Olive);
            Bands(c, 80, 80, 62, ramp::Olive, kTan, 8, 4);
            Craters(c, 80, 80, 62, 9, kOliveDark, kTan, 8);
            break;
        }
    }
    Outline(c, kInk);
    return c;
}


// The far horizon of a world's first two areas, drawn low behind the field and
// tiled across it: in the A stage the world's rim seen from above the clouds
// (a curved band in the world's colours with its own lights), in the B stage
// the world's skyline at dusk against a glowing horizon. Muted, so nothing in
// front of it is lost; the tile wraps at its width.
Canvas Horizon(int world, bool dusk) {
    const int w = kHorizonWidth, h = kHorizonHeight;
    Canvas c(w, h);
    const float tau = 6.2831853f;
    auto wave = [&](float x, int n, float phase) { return std::sin(tau * (x * n / float(w)) + phase); };
    Rng rng(0x4852u + uint32_t(world) * 7u + (dusk ? 100u : 0u));
    if (!dusk) {
        // Ground, rim light and haze above it.
        const uint8_t ground[5] = {kForest, kIndigo, kPlum, kNight, kSteel};
        const uint8_t deep[5] = {kOliveDark, kSpace, kBrownDark, kSpace, kSlate};
        const uint8_t rim[5] = {kLime, kCyan, kOrange, kPurple, kPale};
        const uint8_t haze[5] = {kGreen, kSky, kRed, kPlum, kSky};
        const uint8_t light[5] = {kCream, kWhite, kYellow, kYellow, kWhite};
        for (int x = 0; x < w; ++x) {
            const int top = int(h * 0.55f + 6.0f * wave(float(x), 1, 0.0f) + 2.0f * wave(float(x), 3, 1.0f));
            for (int y = top - 14; y < top; ++y)
                if (Dither(x, y, float(top - y) / 14.0f, haze[world], kKey) == haze[world]) c.Set(x, y, haze[world]);
            c.Set(x, top, rim[world]);
            c.Set(x, top + 1, rim[world]);
            for (int y = top + 2; y < h; ++y)
                c.Set(x, y, Dither(x, y, float(y - top) / float(h - top), ground[world], deep[world]));
        }
        // Each world's own marks on its face: cloud banks, islands, lava, town lights, ice cracks.
        for (int k = 0; k < 26; ++k) {
            const float x = rng.Float(0, float(w)), y = rng.Float(h * 0.68f, h - 6.0f);
            if (world == 0 || world == 1)
                Oval(c, x, y, rng.Float(5, 12), rng.Float(1.2f, 2.4f), world == 0 ? kGreen : kPale);
            else if (world == 2)
                Disc(c, x, y, rng.Float(0.8f, 1.8f), k % 3 ? kRed : kYellow);
            else if (world == 3)
                for (int d = 0; d < 4; ++d) c.Set(int(x) + d * 3 % w, int(y) + d % 2, light[world]);
            else
                Line(c, x, y, x + rng.Float(6, 14), y + rng.Float(-1.5f, 1.5f), kPale);
        }
        return c;
    }
    // Dusk: a glowing horizon line and the skyline standing on it.
    const uint8_t glow[5] = {kOchre, kRose, kRed, kPurple, kSky};
    const uint8_t land[5] = {kOliveDark, kSlate, kBrownDark, kInk, kIndigo};
    const int base = h - 26;
    for (int x = 0; x < w; ++x) {
        for (int y = base - 10; y < base; ++y)
            if (Dither(x, y, float(base - y) / 10.0f, glow[world], kKey) == glow[world]) c.Set(x, y, glow[world]);
        for (int y = base; y < h; ++y) c.Set(x, y, land[world]);
    }
    auto column = [&](int x, int top, uint8_t col) {
        int xx = ((x % w) + w) % w;
        for (int y = top; y < h; ++y) c.Set(xx, y, col);
    };
    switch (world) {
        case 0:  // rolling hills with round trees
            for (int x = 0; x < w; ++x) column(x, int(base - 14 - 10 * wave(float(x), 2, 0.5f) - 5 * wave(float(x), 5, 2.0f)), land[0]);
            for (int k = 0; k < 9; ++k) {
                float x = rng.Float(0, float(w));
                int top = int(base - 14 - 10 * wave(x, 2, 0.5f) - 5 * wave(x, 5, 2.0f));
                column(int(x), top - 10, land[0]);
                for (int d = -1; d <= 1; d++) {
                    Disc(c, std::fmod(x + d * 400.0f + w, float(w)), float(top - 14), 7.0f, land[0]);
                }
            }
            break;
        case 1:  // the sea's edge with islands and palms
            for (int k = 0; k < 3; ++k) {
                float cx = 60.0f + k * 140.0f + rng.Float(-20, 20);
                Oval(c, cx, float(base), rng.Float(30, 50), rng.Float(8, 14), land[1]);
                float px = cx + rng.Float(-10, 10);
                Line(c, px, float(base - 8), px + 4, float(base - 30), land[1], 2.0f);
                for (int f = 0; f < 5; ++f) Line(c, px + 4, float(base - 30), px + 4 + std::cos(f * 1.2f + 0.3f) * 12, float(base - 30) + std::fabs(std::sin(f * 1.2f + 0.3f)) * 6 - 2, land[1], 2.0f);
            }
            for (int x = 0; x < w; x += 7) c.Set(x, base + 6 + (x / 7) % 3 * 5, kSky);
            break;
        case 2:  // smoking cones with glowing tops
            for (int k = 0; k < 3; ++k) {
                float cx = 70.0f + k * 130.0f, hgt = rng.Float(40, 70), half = hgt * 1.3f;
                FlatPoly(c, {{cx - half, float(base + 1)}, {cx - 8, float(base) - hgt}, {cx + 8, float(base) - hgt}, {cx + half, float(base + 1)}}, land[2]);
                Line(c, cx - 7, float(base) - hgt, cx + 7, float(base) - hgt, kRed, 2.0f);
                for (int p = 0; p < 6; ++p) Disc(c, cx + p * 3.0f, float(base) - hgt - 6 - p * 6, 3.0f + p * 0.8f, p % 2 ? kGreyDarker : kGreyDark);
            }
            break;
        case 3:  // a row of roofs with lit windows
            for (int x = 0; x < w;) {
                int bw = 24 + rng.Int(0, 20), bh = 16 + rng.Int(0, 26);
                for (int xx = x; xx < x + bw && xx < w; ++xx) column(xx, base - bh + std::abs(xx - x - bw / 2) / 2, land[3]);
                for (int k = 0; k < 2; ++k)
                    if (x + 6 + k * 10 < w - 3) FillRect(c, x + 6 + k * 10, base - bh / 2, 3, 4, kYellow);
                x += bw + 2;
            }
            break;
        default:  // snowy peaks
            for (int k = 0; k < 5; ++k) {
                float cx = 40.0f + k * 80.0f + rng.Float(-15, 15), hgt = rng.Float(35, 75);
                FlatPoly(c, {{cx - hgt, float(base + 1)}, {cx, float(base) - hgt}, {cx + hgt, float(base + 1)}}, land[4]);
                FlatPoly(c, {{cx - hgt * 0.25f, float(base) - hgt * 0.75f}, {cx, float(base) - hgt}, {cx + hgt * 0.25f, float(base) - hgt * 0.75f}}, kPale);
            }
            break;
    }
    return c;
}
}  // namespace

void BuildScenery(DataFiles& out) {
    MotionBuilder mb("BGObj", 512);
    {
        Canvas c(12, 12);
        Disc(c, 6, 6, 4, kGreyLight);
        mb.Add(0, {{c, 10}});
    }
    {  // 1: distant star, twinkling through cool and warm tints (stars spawned
       // at different moments twinkle out of step, so the field is many-coloured)
        auto star = [](uint8_t core, uint8_t arm, int reach) {
            Canvas a(7, 7);
            if (reach > 1) {
                FillRect(a, 3 - reach, 3, 2 * reach + 1, 1, arm);
                FillRect(a, 3, 3 - reach, 1, 2 * reach + 1, arm);
            }
            FillRect(a, 2, 3, 3, 1, arm);
            FillRect(a, 3, 2, 1, 3, arm);
            a.Set(3, 3, core);
            return a;
        };
        mb.Add(1, {{star(kPale, kSteel, 1), 18},
                   {star(kWhite, kPale, 2), 6},
                   {star(kPale, kGreyLight, 1), 14},
                   {star(kCream, kOchre, 1), 16},
                   {star(kWhite, kTan, 2), 5},
                   {star(kSky, kBlue, 1), 14}});
    }
    {  // 2: a nearer star: a four-pointed sparkle in a faint halo, turning
        auto sparkle = [](float rot, float arm) {
            Canvas a(15, 15);
            // A thin glow, dithered so the sky shows through (it crosses dusk skies too).
            Canvas glow(15, 15);
            Disc(glow, 7.5f, 7.5f, 4.0f, kSteel);
            for (int y = 0; y < 15; ++y)
                for (int x = 0; x < 15; ++x)
                    if (glow.Get(x, y) != kKey && (x + y) % 2 == 0) a.Set(x, y, kSteel);
            FlatPoly(a, Star(7.5f, 7.5f, arm, 1.5f, 4, rot), kCream);
            FlatPoly(a, Star(7.5f, 7.5f, arm * 0.55f, 1.0f, 4, rot), kWhite);
            Disc(a, 7.5f, 7.5f, 1.4f, kWhite);
            return a;
        };
        mb.Add(2, {{sparkle(0, 7), 10}, {sparkle(0, 5), 6}, {sparkle(45, 4), 6}, {sparkle(0, 5), 6}});
    }
    {  // 3: a far comet: a hair-thin pale streak with a small soft head, nothing
       // like the round, warm shots; the game draws it faint and high in the sky
       // (the canvas keeps its 56x12 size: it decides when the comet has left)
        std::vector<Frame> f;
        for (int k = 0; k < 2; ++k) {
            Canvas a(56, 12);
            for (int x = 5; x < 56; ++x) {
                float t = (x - 5) / 50.0f;
                uint8_t col = t < 0.25f ? kPale : t < 0.6f ? kSky : kSteel;
                // The tail thins out to a broken thread.
                if (Dither(x + k * 2, 6, std::min(1.0f, t * 0.9f), 1, 0) == 1) a.Set(x, 6, col);
                if (t < 0.3f) a.Set(x, 5, kSteel);
            }
            Disc(a, 4.5f, 6, 1.8f, kSky);
            a.Set(4, 6, kWhite);
            a.Set(4, 5, kPale);
            f.push_back({a, 4});
        }
        mb.Add(3, f);
    }
    {  // 4: a small ringed rock tumbling by
        std::vector<Frame> f;
        for (int k = 0; k < 2; ++k) {
            Canvas a(30, 20);
            Oval(a, 15, 11, 14, 3.2f, kOchre, 10);
            Oval(a, 15, 11, 10.5f, 1.8f, kKey, 10);
            Ball(a, 15, 10, 7, 6.5f, ramp::Brown, k * 30.0f);
            Disc(a, 12 + k * 2.0f, 8, 1.6f, kBrownDark);
            Disc(a, 17 - k, 12, 1.2f, kBrownDark);
            // The ring's near half passes in front.
            for (int y = 11; y < 20; ++y)
                for (int x = 0; x < 30; ++x) {
                    float dx = x + 0.5f - 15, dy = y + 0.5f - 11;
                    float u = dx * std::cos(10 * kRad) - dy * std::sin(10 * kRad);
                    float v = dx * std::sin(10 * kRad) + dy * std::cos(10 * kRad);
                    float d = u * u / (14 * 14) + v * v / (3.2f * 3.2f), din = u * u / (10.5f * 10.5f) + v * v / (1.8f * 1.8f);
                    if (v > 0 && d <= 1 && din > 1) a.Set(x, y, d > 0.6f ? kOchre : kTan);
                }
            Outline(a, kInk);
            f.push_back({a, 12});
        }
        mb.Add(4, f);
    }
    {  // 5: a dusk cloud: violet body, its underside lit rose and gold by the low sun
        const int w = 96, h = 40;
        Canvas c(w, h);
        Oval(c, w * 0.5f, h * 0.62f, w * 0.48f, h * 0.34f, kRose);
        Oval(c, w * 0.35f, h * 0.45f, w * 0.2f, h * 0.3f, kRose);
        Oval(c, w * 0.6f, h * 0.38f, w * 0.24f, h * 0.34f, kRose);
        Oval(c, w * 0.5f, h * 0.56f, w * 0.46f, h * 0.3f, kPurple);
        Oval(c, w * 0.35f, h * 0.4f, w * 0.19f, h * 0.27f, kPurple);
        Oval(c, w * 0.6f, h * 0.33f, w * 0.23f, h * 0.31f, kPurple);
        Oval(c, w * 0.18f, h * 0.6f, w * 0.14f, h * 0.22f, kPurple);
        Oval(c, w * 0.8f, h * 0.55f, w * 0.15f, h * 0.24f, kPurple);
        Oval(c, w * 0.36f, h * 0.36f, w * 0.12f, h * 0.16f, kPink);
        Oval(c, w * 0.8f, h * 0.47f, w * 0.08f, h * 0.12f, kPink);
        Oval(c, w * 0.58f, h * 0.27f, w * 0.14f, h * 0.17f, kPink);
        for (int x = 0; x < w; ++x)  // the gold rim along the bottom edge
            for (int y = h - 1; y > 0; --y)
                if (c.Get(x, y) != kKey) {
                    c.Set(x, y, kTan);
                    if (c.Get(x, y - 1) == kRose) c.Set(x, y - 1, kOrange);
                    break;
                }
        mb.Add(5, {{c, 30}});
    }
    {  // 9, 10: falling flakes and petals (layer 10, in front of the actors)
        std::vector<Frame> flake, petal;
        for (int i = 0; i < 4; ++i) {
            Canvas a(8, 8);
            Disc(a, 4, 4, 2.2f, kWhite);
            if (i % 2) {
                FillRect(a, 1, 4, 7, 1, kPale);
                FillRect(a, 4, 1, 1, 7, kPale);
            }
            flake.push_back({a, 8});
            Canvas b(10, 10);
            Oval(b, 5, 5, 4, 2, kPink, i * 45.0f);
            petal.push_back({b, 6});
        }
        mb.Add(9, flake);
        mb.Add(10, petal);
    }
    {  // 11, 12: rising motes and sparks
        std::vector<Frame> leaf, spark;
        for (int i = 0; i < 4; ++i) {
            Canvas a(10, 10);
            Oval(a, 5, 5, 4, 1.8f, i % 2 ? kLime : kCream, i * 45.0f);
            leaf.push_back({a, 5});
            Canvas b(6, 6);
            if (i % 2 == 0) FillRect(b, 2, 2, 2, 2, kCream);
            else FillRect(b, 2, 1, 2, 4, kWhite);
            spark.push_back({b, 4});
        }
        mb.Add(11, leaf);
        mb.Add(12, spark);
    }
    // 6..8 generic strips and 13..27 the worlds' strips.
    for (int w = 0; w < 5; ++w)
        for (int layer = 0; layer < 3; ++layer) {
            Canvas s = Strip(w, layer);
            std::string name = "BG_World" + std::to_string(w + 1) + "_" + std::to_string(layer + 1) + ".bmp";
            int img = mb.AddImage(name, s);
            FrameRect r{img, 0, 0, s.w, s.h, 60};
            mb.AddRects(13 + w * 3 + layer, img, {r});
            if (w == 0) mb.AddRects(6 + layer, img, {r});
        }
    mb.Finish(out);

    AddPicture(out, "MapChip.bmp", MapChip());
    AddPicture(out, "Train.bmp", Train());
    for (int i = 0; i < 6; ++i) AddPicture(out, "Planet_" + std::to_string(i + 1) + ".bmp", Planet(i));
    for (int w = 0; w < 5; ++w)
        for (int dusk = 0; dusk < 2; ++dusk)
            AddPicture(out, "Horizon_" + std::to_string(w + 1) + (dusk ? "B" : "A") + ".bmp", Horizon(w, dusk != 0));
}

}  // namespace pic
