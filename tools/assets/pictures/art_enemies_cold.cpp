// Enemies of the night of mice and of the snowfield.
#include <cmath>

#include "pictures/enemies.h"

namespace pic {

namespace {
// Converts degrees to radians for std::cos and std::sin; Rot and the tilt arguments take degrees
// as they are. Picture y grows downwards, so points worked out by hand subtract the sine, and a
// positive angle turns counter-clockwise.
constexpr float kRad = 3.14159265f / 180.0f;

// Callers fill this by position, as in {30, 1, false, true}, so the order of the fields matters.
struct MouseLook {
    float lean = 0;    // body turn, degrees (+ nose up)
    // Both feet move apart or together: at 1 they stand at x -7 and 7, at 0 at -4 and 4, at -1 at
    // -1 and 1.
    float legs = 0;    // stride -1..1
    // The eye tests surprised before scared, while the sweat drop depends on scared alone.
    bool scared = false, surprised = false;
};

// A mouse facing right, its body centred at (cx, cy), s its scale (1 = 36 px frame).
void Mouse(Canvas& c, int id, float cx, float cy, float s, const MouseLook& m) {
    // Maps body coordinates to the picture: scale first, then turn about the centre by the lean.
    // With no lean, scale 1 and centre (16, 22), the nose at (14, -3) lands on (30, 19).
    auto P = [&](float x, float y) { return Rot({cx + x * s, cy + y * s}, {cx, cy}, m.lean); };
    V2 t0 = P(-8, 2), t1 = P(-13, -1), t2 = P(-16, -6);
    // Both ink segments go down before the thinner pink ones, otherwise the second ink stroke
    // would cut across the pink at the bend.
    Line(c, t0.x, t0.y, t1.x, t1.y, kInk, 2.6f * s);
    Line(c, t1.x, t1.y, t2.x, t2.y, kInk, 2.6f * s);
    Line(c, t0.x, t0.y, t1.x, t1.y, kPink, 1.2f * s);
    Line(c, t1.x, t1.y, t2.x, t2.y, kPink, 1.2f * s);
    for (float k : {-1.0f, 1.0f}) {
        V2 a = P(k * 4, 5), b = P(k * 4 + m.legs * k * 3, 9.5f);
        Stick(c, a.x, a.y, b.x, b.y, 1.5f * s, ramp::Pink);
    }
    // Parts are painted back to front: the body covers the tail root and the tops of the legs, and
    // the head later covers the lower part of the ear.
    V2 b = P(0, 0);
    Ball(c, b.x, b.y, 9 * s, 7 * s, ramp::Grey, m.lean);
    V2 belly = P(2, 3);
    Oval(c, belly.x, belly.y, 5 * s, 3 * s, kPale, m.lean);
    V2 e = P(5, -9);
    Ball(c, e.x, e.y, 4.2f * s, 4.2f * s, ramp::Grey);
    Ball(c, e.x + 0.5f * s, e.y + 0.5f * s, 2.4f * s, 2.4f * s, ramp::Pink, 0, false);
    V2 h = P(8, -4);
    Ball(c, h.x, h.y, 6.5f * s, 5.5f * s, ramp::Grey, m.lean);
    V2 n = P(14, -3);
    Disc(c, n.x, n.y, 1.6f * s, kInk);
    Disc(c, n.x, n.y, 1.0f * s, kPink);
    V2 eye = P(10, -6);
    // Id 8 overrides both look flags for the eye.
    if (id == 8) XEye(c, eye.x, eye.y, 1.8f * s);
    else if (m.surprised) Eye(c, eye.x, eye.y, 2.6f * s, 0.2f, -0.2f, false);
    else Eye(c, eye.x, eye.y, 2.0f * s, m.scared ? -0.6f : 0.7f, 0.1f, !m.scared);
    if (m.scared) {
        V2 d = P(4, -13);
        Ball(c, d.x, d.y, 1.6f * s, 2.4f * s, ramp::Cyan);
    }
    // Only the root of the whiskers goes through P. Their far ends are plain picture offsets, so
    // they keep their direction whatever the lean.
    V2 w = P(12, -1);
    Line(c, w.x, w.y, w.x + 4 * s, w.y - 1 * s, kPale);
    Line(c, w.x, w.y + 1, w.x + 4 * s, w.y + 2 * s, kPale);
}

// A mouse curled up into a ball, rolling (one quarter turn per frame).
void MouseBall(Canvas& c, int id, float cx, float cy, float r, int t, bool squash = false) {
    // Negative steps turn clockwise, as a ball rolling right does; frame 4 looks like frame 0
    // again.
    float a = -t * 90.0f;
    float ry = squash ? r * 0.82f : r, rx = squash ? r * 1.12f : r;
    // The centre drops by the height lost, so a squashed ball still touches the ground. With r 15
    // and cy 18, ry is 12.3 and the centre 20.7, which keeps the bottom at 33. The markings still
    // use the round r and the old centre.
    Ball(c, cx, cy + (r - ry), rx, ry, ramp::Grey);
    auto P = [&](float x, float y) { return Rot({cx + x * r, cy + y * r}, {cx, cy}, a); };
    for (int i = 0; i < 3; ++i) {
        V2 p0 = P(-0.75f, -0.35f + i * 0.35f), p1 = P(0.55f, -0.6f + i * 0.45f);
        // The floor keeps the folds visible on small balls: r 11 would give 0.88 and is raised to
        // 1, while r 29 gives 2.32.
        Line(c, p0.x, p0.y, p1.x, p1.y, kGreyDark, std::max(1.0f, r * 0.08f));
    }
    V2 ear = P(0.6f, -0.75f);
    Ball(c, ear.x, ear.y, r * 0.35f, r * 0.35f, ramp::Pink);
    V2 tl = P(-0.9f, 0.5f), tr = P(-1.25f, 0.9f);
    Line(c, tl.x, tl.y, tr.x, tr.y, kPink, std::max(1.5f, r * 0.14f));
    V2 e = P(0.35f, -0.15f);
    if (id == 8) XEye(c, e.x, e.y, r * 0.16f);
    else Eye(c, e.x, e.y, std::max(1.6f, r * 0.17f), 0.5f, 0.0f, true);
    V2 n = P(0.78f, 0.05f);
    Disc(c, n.x, n.y, std::max(1.0f, r * 0.1f), kPink);
}

// Six arms, each with two barbs that leave it at 60% of its length, 40 degrees to either side. The
// shape repeats every 60 degrees, so callers that turn it 20 degrees per frame loop in three
// frames.
void Snowflake(Canvas& c, float cx, float cy, float r, float rot, uint8_t col) {
    for (int i = 0; i < 6; ++i) {
        float a = (rot + i * 60) * kRad;
        float ex = cx + std::cos(a) * r, ey = cy - std::sin(a) * r;
        Line(c, cx, cy, ex, ey, col, r > 6 ? 1.6f : 1.0f);
        float mx = cx + std::cos(a) * r * 0.6f, my = cy - std::sin(a) * r * 0.6f;
        for (float k : {-40.0f, 40.0f}) {
            float b = a + k * kRad;
            Line(c, mx, my, mx + std::cos(b) * r * 0.35f, my - std::sin(b) * r * 0.35f, col, 1.0f);
        }
    }
}
}  // namespace

// The canvas c, the pose id and the frame t come from the macro. Ids 1 and 26 draw their own pose
// and return; every other id falls through to the run at the end.
PERMOKA_ENEMY(SurpriChu) {
    // Hides in its hole peeking, jumps out with a start, then scurries off.
    if (id == 1) {
        Ball(c, 18, 31, 16, 5, ramp::Dark);
        // Head, ears and eyes rise one pixel per frame while the hole stays put.
        Ball(c, 13, 25 - t, 3.5f, 3.5f, ramp::Grey);
        Ball(c, 23, 25 - t, 3.5f, 3.5f, ramp::Grey);
        Ball(c, 18, 30 - t, 6.5f, 3.5f, ramp::Grey);
        Disc(c, 15.5f, 29 - t, 1.2f, kYellow);
        Disc(c, 20.5f, 29 - t, 1.2f, kYellow);
        return;
    }
    if (id == 26) {
        Mouse(c, id, 17, 22, 1.0f, {30, 1, false, true});
        Line(c, 31, 3, 31, 9, kInk, 3.0f);
        Line(c, 31, 3, 31, 8, kYellow, 1.5f);
        Disc(c, 31, 12, 1.6f, kInk);
        c.Set(31, 12, kYellow);
        return;
    }
    // Stride cycle: feet apart, middle, together, middle. The one-pixel bob falls on the odd
    // frames, when the feet are in the middle.
    const float legs[4] = {1, 0, -1, 0};
    Mouse(c, id, 16, 22 + (t % 2), 1.0f, {0, legs[t % 4], false, false});
}

PERMOKA_ENEMY(EscapeChu) {
    const float legs[4] = {1, 0, -1, 0};
    Mouse(c, id, 16, 22 - (t % 2), 1.0f, {5, legs[t % 4], true, false});
}

PERMOKA_ENEMY(JumpChu) {
    if (id == 26) {
        // The leap tilts the nose up, draws the feet together and lifts the centre from 23 to 18.
        Mouse(c, id, 17, 18, 1.0f, {35, -1, false, false});
        return;
    }
    MouseLook m{-5, 0.3f, false, false};
    Mouse(c, id, 16, 23 + (t % 2), 1.0f, m);
}

// The squash shows only on odd frames of id 26, so the ball alternates between flat and round.
PERMOKA_ENEMY(RollChuM) { MouseBall(c, id, 18, 18, 15, t, id == 26 && t % 2); }
PERMOKA_ENEMY(RollChuL) { MouseBall(c, id, 32, 32, 29, t); }
PERMOKA_ENEMY(RollChuS) { MouseBall(c, id, 16, 17, 11, t); }

PERMOKA_ENEMY(ScytheChu) {
    // A hooded mouse with a scythe; it swings it forward as it dashes.
    const bool dash = id == 26;
    float bob = (t % 2) ? -1.0f : 0.0f;
    // The scythe is laid out upright for 70 degrees, and the code below turns it by sa - 70.
    // Resting gives 0, the first dash frame -60 and later ones -100, which swings the blade over
    // to the right and down.
    float sa = dash ? (t ? -30.0f : 10.0f) : 70.0f;
    V2 h0 = Rot({22, 28}, {22, 18}, sa - 70), h1 = Rot({22, 3}, {22, 18}, sa - 70);
    Line(c, h0.x, h0.y + bob, h1.x, h1.y + bob, kInk, 3.0f);
    Line(c, h0.x, h0.y + bob, h1.x, h1.y + bob, kBrown, 1.5f);
    // The blade turns about the handle's top by the handle's own angle, so the two stay rigid. The
    // bob is added after turning, to keep it purely vertical.
    V2 b0 = h1, b1 = Rot({h1.x + 12, h1.y + 4}, h1, sa - 70);
    V2 b2 = Rot({h1.x + 8, h1.y - 1}, h1, sa - 70);
    Poly(c, {{b0.x, b0.y + bob}, {b2.x, b2.y + bob}, {b1.x, b1.y + bob}}, ramp::Grey);
    Mask cloak(c.w, c.h);
    cloak.Poly({{8, 33 + bob}, {12, 12 + bob}, {19, 6 + bob}, {27, 12 + bob}, {28, 33 + bob}, {22, 30 + bob}, {18, 34 + bob}, {13, 30 + bob}});
    Paint(c, cloak, ramp::Purple);
    Ball(c, 20, 16 + bob, 6, 5.5f, ramp::Grey);
    Disc(c, 25.5f, 17 + bob, 1.3f, kPink);
    Mask hood(c.w, c.h);
    // The second ellipse is cut out of the first to leave the face opening. The face must
    // therefore be painted before the hood, and the eye after it.
    hood.Ellipse(19, 13 + bob, 8, 7).Ellipse(21, 17 + bob, 6, 5, 0, true);
    Paint(c, hood, ramp::Purple);
    if (id == 8) XEye(c, 22, 15 + bob, 1.8f);
    else {
        Disc(c, 22, 15 + bob, 1.8f, kYellow);
        Disc(c, 22.5f, 15 + bob, 0.9f, kInk);
    }
    Ball(c, 24, 22 + bob, 2, 2, ramp::Grey);
}

PERMOKA_ENEMY(Penguin) {
    // Hidden in the snow, pops out, waddles; flaps when it falls.
    auto body = [&](float y, float rot, float flip) {
        // The feet ignore y, rot and flip, so they stay on the ground at y 33 while the body
        // moves.
        Ball(c, 12, 33 + 0 * y, 4, 2, ramp::Orange);
        Ball(c, 23, 33, 4, 2, ramp::Orange);
        // Each flipper's centre swings about the body's centre, and its own tilt adds the same
        // rot. The flip value has opposite signs on the two sides, so it spreads them
        // symmetrically.
        V2 fl = Rot({8, 20 + y}, {18, 20 + y}, rot);
        Ball(c, fl.x, fl.y, 3, 7, ramp::Indigo, 20 + flip + rot);
        Ball(c, 18, 20 + y, 10, 12.5f, ramp::Indigo, rot);
        Oval(c, 20, 23 + y, 6.5f, 8.5f, kWhite, rot);
        Oval(c, 20, 23 + y, 5.5f, 7.5f, kPale, rot);
        // Beak and eyes follow y but not rot, which keeps the face level while the body rocks.
        Poly(c, {{24, 15 + y}, {31, 17 + y}, {24, 19 + y}}, ramp::Orange);
        V2 fr = Rot({28, 22 + y}, {18, 20 + y}, rot);
        Ball(c, fr.x, fr.y, 2.6f, 6.5f, ramp::Indigo, -20 - flip + rot);
        EnemyEyes(c, 18, 13 + y, 23, 13 + y, 2.0f, id);
    };
    if (id == 1) {
        // A positive offset sits lower: the body starts 7 pixels down and climbs 2 per frame. The
        // snow is painted afterwards so that it hides whatever has not yet emerged.
        body(7 - t * 2.0f, 0, 0);
        Mask snow(c.w, c.h);
        snow.Ellipse(18, 34, 18, 9);
        Paint(c, snow, ramp::White);
        return;
    }
    if (id == 26) {
        body(6 - t * 4.0f, 0, 20);
        Mask snow(c.w, c.h);
        // This mound tops out at y 30 instead of 25, so more of the bird shows.
        snow.Ellipse(18, 36, 18, 6);
        Paint(c, snow, ramp::White);
        return;
    }
    if (id == 27) {
        body(0, 0, t ? 60.0f : 30.0f);
        return;
    }
    const float rock[4] = {8, 0, -8, 0};
    body(0, rock[t % 4], 0);
}

PERMOKA_ENEMY(Yeti) {
    // A little yeti: white fur, blue face; it throws snowballs and floats off.
    const bool up = id == 26, throwing = id == 27;
    float br = (t % 2) ? -0.5f : 0.0f;
    Ball(c, 12, 32, 4.5f, 3, ramp::White);
    Ball(c, 24, 32, 4.5f, 3, ramp::White);
    // The left arm is painted before the body, which overlaps its shoulder; the right arm comes
    // after the body.
    Ball(c, 7, up ? 10.0f : 22.0f, 3.5f, 7, ramp::White, up ? -30.0f : 15.0f);
    Ball(c, 18, 20 + br, 12, 12, ramp::White);
    for (int i = 0; i < 5; ++i) Line(c, 10 + i * 4.0f, 27 + br, 11 + i * 4.0f, 31 + br, kGreyLight);
    Mask face(c.w, c.h);
    face.Ellipse(20, 17 + br, 7, 5.5f);
    Paint(c, face, ramp::Indigo, false);
    EnemyEyes(c, 18, 16 + br, 23, 16 + br, 1.8f, id);
    Line(c, 18, 20 + br, 23, 20 + br, kInk, 1.2f);
    // The cast truncates -0.5 to 0, so this pixel stays at y 21 while the mouth line moves by half
    // a pixel.
    c.Set(19, 21 + int(br), kWhite);
    if (throwing) {
        Ball(c, 29, 8, 3.5f, 7, ramp::White, -20);
        Ball(c, 31, 3.5f, 3.5f, 3.5f, ramp::Cyan);
    } else {
        Ball(c, 29, up ? 10.0f : 22.0f, 3.5f, 7, ramp::White, up ? 30.0f : -15.0f);
    }
}

PERMOKA_ENEMY(SnowBall) {
    // Blue-shaded and ringed twice so it reads against the snow it flies over.
    float a = -t * 45.0f;
    Disc(c, 18, 18, 15.6f, kInk);
    Ball(c, 18, 18, 14, 14, ramp::White);
    for (int i = 0; i < 4; ++i) {
        V2 p = Rot({18 + 8.0f, 18}, {18, 18}, a + i * 90);
        Disc(c, p.x, p.y, 1.3f, kSky);
    }
    EnemyEyes(c, 16, 16, 23, 16, 2.2f, id);
}

PERMOKA_ENEMY(IceTetran) {
    // An ice crystal creature; it glows, then fires four ways with its spikes out.
    const bool charge = id == 26, fire = id == 27;
    if (fire)
        for (int i = 0; i < 4; ++i) {
            // Starting at 45 degrees puts the spikes on the diagonals, between the crystal's
            // corners. The 0.35 below is already in radians, and the crystal painted later covers
            // the spike bases.
            float a = (45 + i * 90) * kRad;
            Poly(c, {{18 + std::cos(a + 0.35f) * 8, 18 - std::sin(a + 0.35f) * 8}, {18 + std::cos(a) * 17.5f, 18 - std::sin(a) * 17.5f},
                     {18 + std::cos(a - 0.35f) * 8, 18 - std::sin(a - 0.35f) * 8}},
                 ramp::Cyan);
        }
    if (charge) {
        Disc(c, 18, 18, 14.5f + t, kCream);
        Disc(c, 18, 18, 13 + t, kPale);
    }
    // The crystal shrinks while firing; its upper and lower tips reach 2 pixels further than its
    // sides.
    float s = fire ? 11 : 13;
    Poly(c, {{18, 18 - s - 2}, {18 + s, 18}, {18, 18 + s + 2}, {18 - s, 18}}, ramp::Cyan);
    Line(c, 18, 18 - s, 18, 18 + s, kSky, 1.0f);
    Line(c, 18 - s + 3, 18, 18, 18 - s, kWhite, 1.0f);
    // A glint runs over the facets.
    Disc(c, t % 2 ? 23.0f : 12.0f, t % 2 ? 23.0f : 11.0f, 1.2f, kWhite);
    EnemyEyes(c, 15, 17, 21, 17, 2.2f, id);
}

PERMOKA_ENEMY(IceEdge) {
    // An ice spike rising from the ground; a glint runs up it.
    Ball(c, 18, 31, 14, 4, ramp::Snow);
    Poly(c, {{9, 32}, {18, 1}, {27, 32}}, ramp::Cyan);
    Poly(c, {{13, 32}, {18, 14}, {17, 32}}, ramp::White, false);
    Poly(c, {{3, 33}, {7, 17}, {12, 33}}, ramp::Cyan);
    Poly(c, {{25, 33}, {30, 20}, {34, 33}}, ramp::Cyan);
    float gy = t ? 10.0f : 22.0f;
    Disc(c, 17, gy, 1.5f, kWhite);
    EnemyEyes(c, 16, 24, 21, 24, 1.8f, id);
}

PERMOKA_ENEMY(Windy) {
    // The blizzard spirit: a puffed-up storm cloud with a face that blows snow.
    const bool blow = id == 26;
    // Only the main puff swells: by 0 or 1 in turn when idle, by a steady 2 when blowing.
    float pf = blow ? 2.0f : ((t % 2) ? 1.0f : 0.0f);
    Ball(c, 14, 40, 11, 10, ramp::Dark);
    Ball(c, 46, 44, 12, 9, ramp::Dark);
    Ball(c, 16, 22, 10, 9, ramp::Grey);
    Ball(c, 34, 14, 13, 11, ramp::Grey);
    Ball(c, 50, 24, 9, 8, ramp::Grey);
    Ball(c, 30, 34, 24 + pf, 19 + pf, ramp::Grey);
    Oval(c, 19, 40, 4, 2.5f, kPink);
    Oval(c, 43, 40, 4, 2.5f, kPink);
    EnemyEyes(c, 25, 31, 39, 31, 3.8f, id);
    if (blow) {
        Oval(c, 46, 41, 4, 4.5f, kInk);
        Oval(c, 46, 41, 2.5f, 3, kIndigo);
        for (int i = 0; i < 3; ++i) {
            // The three gusts start at 51, 53 and 55 in rotating order and all end at x 63. This
            // repeats every three frames, in step with the turning flakes.
            float y = 35 + i * 6.0f, x0 = 51 + ((t + i) % 3) * 2.0f;
            Line(c, x0, y, 63, y + (i - 1) * 3.0f, kInk, 2.5f);
            Line(c, x0, y, 63, y + (i - 1) * 3.0f, kPale, 1.0f);
            Snowflake(c, x0 + 6, y + (i - 1) * 1.5f, 3.0f, t * 20.0f, kWhite);
        }
    } else {
        Line(c, 29, 43, 35, 42, kInk, 1.5f);
    }
}

PERMOKA_ENEMY(Snow) {
    // A snowflake, turning; a dark rim keeps it readable on the snow.
    Disc(c, 10, 10, 4, kInk);
    // The ink flake and the white one share centre, radius and angle; change them together, or ink
    // arms will show beside the white ones.
    Snowflake(c, 10, 10, 8.5f, t * 20.0f, kInk);
    Outline(c, kIndigo);
    Snowflake(c, 10, 10, 8.5f, t * 20.0f, kWhite);
    Disc(c, 10, 10, 3, kPale);
    if (id == 8) XEye(c, 10, 10, 1.5f);
    else {
        c.Set(9, 10, kInk);
        c.Set(11, 10, kInk);
    }
}

}  // namespace pic
