// The three player characters: アル (Boy), ハコビ (Girl) and モッチョリ (Space).
// Drawn from one small rig in 48-pixel design units, facing right.
#include <cmath>

#include "pictures/art.h"
#include "pictures/catalogue.h"

namespace pic {

namespace {

// Draws the three player characters in a given pose and packs their animations. PoseFor turns a
// pose id and frame number into a Pose of angles and offsets, and DrawPlayer passes that to Human
// for characters 0 and 1 or to Mochi for 2. Both map rig units to pixels through an Xf and paint
// from back to front. BuildPlayers does this at scale 1 for each motion, while DrawPlayer and
// Enlarge also serve pictures that need other sizes. The frame count of a motion lives in its
// duration list and must agree with what PoseFor handles.
constexpr float kRad = 3.14159265f / 180.0f;

// The defaults make a relaxed standing figure, so PoseFor sets only what differs. Human reads all
// the fields; Mochi ignores armB and the knees, and uses legF and legB as switches for its jet
// flame as well.
struct Pose {
    float bob = 0;          // body raised (negative) or lowered
    float legF = 0, legB = 0;  // leg angles from vertical, degrees, + forward
    float kneeF = 0, kneeB = 0;  // extra bend (shortens the leg)
    float armF = -70, armB = -110;  // arm angles (0 right, 90 up)
    float lean = 0;         // torso lean forward, pixels at the head
    int eyes = 0;           // 0 open, 1 shut, 2 hurt, 3 wide
    float squash = 1.0f;    // vertical scale about the feet
    bool aiming = false;    // the front arm holds the weapon out
    float glow = 0;         // charging aura 0..1
    bool lookBack = false;
    bool flash = false;     // muzzle flash at the weapon
};

// Maps rig units to canvas pixels: s is pixels per unit, and (ox, oy) is where the rig's top left
// corner lands when squash is 1.
struct Xf {
    float s, ox, oy, squash;
    V2 P(float x, float y) const {
        // Squash about the feet (design y 46).
        float yy = 46 + (y - 46) * squash;
        // The figure widens as it gets lower. With squash 0.84, a point 31 units above the feet
        // drops to 26 and one 10 units from the middle line moves out to 10.9. Squash has to be
        // above zero for the root and the division.
        float xx = 24 + (x - 24) / std::sqrt(squash);
        return {ox + xx * s, oy + yy * s};
    }
    // Lengths ignore squash, so limbs and lines keep their thickness in a crouch; BallU applies it
    // to its radii itself.
    float L(float v) const { return v * s; }
};

void Limb(Canvas& c, const Xf& x, V2 a, V2 b, float r, const Ramp& rp) {
    V2 p = x.P(a.x, a.y), q = x.P(b.x, b.y);
    Stick(c, p.x, p.y, q.x, q.y, x.L(r), rp);
}

void BallU(Canvas& c, const Xf& x, float cx, float cy, float rx, float ry, const Ramp& rp, float rot = 0) {
    V2 p = x.P(cx, cy);
    // The radii get the same stretch that P gives to positions, so round parts deform together
    // with the points they are attached to.
    Ball(c, p.x, p.y, x.L(rx) / std::sqrt(x.squash), x.L(ry) * x.squash, rp, rot);
}

// The minus makes 90 point up, as canvas y grows downward: Dir(90, 7.5) is (0, -7.5). Leg angles
// do not use this; they are measured from straight down.
V2 Dir(float deg, float len) { return {std::cos(deg * kRad) * len, -std::sin(deg * kRad) * len}; }

void Face(Canvas& c, const Xf& x, float hx, float hy, int eyes, bool back, float er) {
    float dir = back ? -1.0f : 1.0f;
    // Both eyes sit towards the side being faced, e1 leading. With hx 25 they are at 29.5 and 24,
    // or at 20.5 and 26 when looking back.
    V2 e1 = x.P(hx + 4.5f * dir, hy + 1.5f), e2 = x.P(hx - 1.0f * dir, hy + 1.5f);
    // Sizes the crosses and the shut eyes only; open eyes have their own fixed radii further down.
    float r = x.L(er);
    if (eyes == 2) {
        XEye(c, e1.x, e1.y, r * 0.9f);
        XEye(c, e2.x, e2.y, r * 0.8f);
    } else if (eyes == 1) {
        Line(c, e1.x - r, e1.y, e1.x + r, e1.y, kInk, x.s > 1.5f ? x.L(1.0f) : 1.0f);
        Line(c, e2.x - r * 0.8f, e2.y, e2.x + r * 0.8f, e2.y, kInk, x.s > 1.5f ? x.L(1.0f) : 1.0f);
    } else {
        // Bead eyes with a glint; wide open when startled.
        float ry = x.L(eyes == 3 ? 2.4f : 1.9f), rx = x.L(eyes == 3 ? 1.5f : 1.1f);
        Oval(c, e1.x, e1.y, rx, ry, kInk);
        Oval(c, e2.x, e2.y, rx * 0.9f, ry * 0.9f, kInk);
        // At scale 1 the glint would be 0.6 pixels and the int cast would turn it into nothing, so
        // it is held at one pixel or more.
        float g = std::max(1.0f, x.L(0.6f));
        FillRect(c, int(e1.x - rx * 0.4f), int(e1.y - ry * 0.5f), int(g), int(g), kWhite);
        FillRect(c, int(e2.x - rx * 0.4f), int(e2.y - ry * 0.5f), int(g), int(g), kWhite);
    }
    V2 ch = x.P(hx + 6.0f * dir, hy + 5.0f);
    Oval(c, ch.x, ch.y, x.L(1.6f), x.L(0.9f), kRose);
}

struct Look {
    Ramp skin, hair, top, bottom, shoe, gear;
};

// Paints in a fixed order: aura, backpack, far arm, far leg, torso, near leg, head, face, near
// arm. Later parts cover earlier ones, so moving a call changes what is in front.
void Human(Canvas& c, int who, const Pose& p, float s, float ox, float oy) {
    const Look boy{ramp::Skin, ramp::Brown, ramp::Blue, ramp::Indigo, ramp::Red, ramp::Orange};
    const Look girl{ramp::Skin, ramp::Pink, ramp::Teal, ramp::Skin, ramp::Purple, ramp::Yellow};
    const Look& lk = who == 0 ? boy : girl;
    Xf x{s, ox, oy, p.squash};
    // bob goes into hips, shoulders and head alike, and the feet hang from the hips, so it moves
    // the whole figure, feet included. lean shifts only the parts above the hips.
    const float hipY = 35 + p.bob, shY = 27 + p.bob;
    const float hx = 25 + p.lean, hy = 15 + p.bob;
    // Charging aura behind everything.
    if (p.glow > 0) {
        V2 cc = x.P(24, 28);
        Oval(c, cc.x, cc.y, x.L(15 + 3 * p.glow), x.L(18 + 3 * p.glow), kCream);
        Oval(c, cc.x, cc.y, x.L(13 + 3 * p.glow), x.L(16 + 3 * p.glow), kYellow);
    }
    // Girl's backpack (she carries things: ハコビ).
    if (who == 1) {
        V2 a = x.P(13.5f + p.lean * 0.4f, 21 + p.bob), b = x.P(21 + p.lean * 0.4f, 35 + p.bob);
        Mask m(c.w, c.h);
        m.Rect(a.x, a.y, b.x - a.x, b.y - a.y);
        Paint(c, m, ramp::Orange);
        Line(c, a.x + x.L(1), a.y + x.L(5), b.x - x.L(1), a.y + x.L(5), kBrown, x.L(1));
    }
    auto leg = [&](float ang, float knee, float dx, const Ramp& rp, const Ramp& shoe) {
        // There is no real joint: a bend of 30 only shortens the leg from 10.5 to 8.7 units.
        float len = 10.5f - knee * 0.06f;
        V2 hip{24 + dx, hipY};
        V2 foot{hip.x + std::sin(ang * kRad) * len, hip.y + std::cos(ang * kRad) * len};
        Limb(c, x, hip, foot, 2.6f, rp);
        BallU(c, x, foot.x + 1.6f, foot.y + 0.4f, 3.6f, 2.4f, shoe);
    };
    auto arm = [&](float ang, float dx, const Ramp& rp, bool weapon) {
        V2 sh{23 + dx + p.lean * 0.5f, shY};
        V2 d = Dir(ang, 7.5f);
        V2 hand{sh.x + d.x, sh.y + d.y};
        Limb(c, x, sh, hand, 2.3f, rp);
        if (weapon) {
            // The weapon continues the line of the arm, so ang alone sets the aim. The hand is
            // drawn after it and covers the grip.
            V2 g = Dir(ang, 6.0f);
            if (who == 0) {
                Limb(c, x, hand, {hand.x + g.x, hand.y + g.y}, 2.1f, ramp::Grey);
                V2 tip{hand.x + g.x * 1.05f, hand.y + g.y * 1.05f};
                BallU(c, x, tip.x, tip.y, 1.6f, 1.6f, lk.gear);
                if (p.flash) {
                    V2 f = x.P(tip.x + g.x * 0.6f, tip.y + g.y * 0.6f);
                    FlatPoly(c, Star(f.x, f.y, x.L(4.5f), x.L(1.6f), 4, ang), kYellow);
                    FlatPoly(c, Star(f.x, f.y, x.L(2.6f), x.L(1.0f), 4, ang), kWhite);
                }
            } else {
                // The Girl's star wand.
                V2 tip{hand.x + g.x * 1.2f, hand.y + g.y * 1.2f};
                Limb(c, x, hand, tip, 1.0f, ramp::Brown);
                V2 t = x.P(tip.x, tip.y);
                if (p.flash) Disc(c, t.x, t.y, x.L(5.5f), kCream);
                Poly(c, Star(t.x, t.y, x.L(4.2f), x.L(2.0f), 5, ang), ramp::Yellow);
            }
        }
        BallU(c, x, hand.x, hand.y, 2.4f, 2.4f, lk.skin);
    };
    arm(p.armB, -3, who == 0 ? ramp::Indigo : ramp::Teal, false);
    leg(p.legB, p.kneeB, -2, lk.bottom, lk.shoe);
    // Torso: jacket (Boy) or dress (Girl).
    if (who == 0) {
        BallU(c, x, 24 + p.lean * 0.4f, 29 + p.bob, 7, 7.5f, lk.top);
        // Scarf.
        V2 a = x.P(19 + p.lean * 0.5f, 22.5f + p.bob), b = x.P(29 + p.lean * 0.5f, 22.5f + p.bob);
        Stick(c, a.x, a.y, b.x, b.y, x.L(2.0f), ramp::Yellow);
        V2 t = x.P(17 + p.lean * 0.3f, 25 + p.bob);
        Stick(c, a.x, a.y, t.x, t.y, x.L(1.6f), ramp::Yellow);
    } else {
        std::vector<V2> dress;
        // The lean fades from 0.4 of its value at the neckline (y 21) to nothing at the hem (y
        // 37): a lean of 3 moves the top by 1.2 units and leaves the hem where it is.
        for (V2 q : std::vector<V2>{{20, 21}, {28, 21}, {33, 37}, {15, 37}})
            dress.push_back(x.P(q.x + p.lean * 0.4f * (37 - q.y) / 16, q.y + p.bob));
        Poly(c, dress, lk.top);
        V2 a = x.P(16 + p.lean * 0.1f, 35.5f + p.bob), b = x.P(32 + p.lean * 0.1f, 35.5f + p.bob);
        Line(c, a.x, a.y, b.x, b.y, kCream, x.L(1.0f));
    }
    leg(p.legF, p.kneeF, 2, lk.bottom, lk.shoe);
    // Head.
    if (who == 1) {
        // Twin tails behind the head.
        BallU(c, x, hx - 9, hy + 2, 3.6f, 5.5f, lk.hair, 20);
        BallU(c, x, hx + 9.5f, hy + 2, 3.0f, 5.0f, lk.hair, -20);
    }
    BallU(c, x, hx, hy, 9.5f, 9.0f, lk.skin);
    if (who == 0) {
        // Red cap with its peak forward, hair tufts at the back.
        Mask cap(c.w, c.h);
        V2 cc = x.P(hx - 0.5f, hy - 2.5f);
        cap.Ellipse(cc.x, cc.y, x.L(10.2f), x.L(8.0f));
        V2 cut = x.P(0, hy - 1.5f);
        // Removes the ellipse below the rim so that only the dome remains. The rectangle spans the
        // whole canvas width, so only cut.y matters.
        cap.Rect(0, cut.y, float(c.w), float(c.h), true);
        Paint(c, cap, ramp::Red);
        V2 v = x.P(hx + (p.lookBack ? -9.5f : 9.5f), hy - 2.0f);
        Ball(c, v.x, v.y, x.L(5.0f), x.L(1.8f), ramp::Red);
        V2 b = x.P(hx - 1, hy - 8.5f);
        Disc(c, b.x, b.y, x.L(1.4f), kCream);
        V2 t1 = x.P(hx - 9, hy - 1), t2 = x.P(hx - 12.5f, hy + 1.5f), t3 = x.P(hx - 8, hy + 3);
        Poly(c, {t1, t2, t3}, lk.hair);
    } else {
        // Fringe and a bow.
        Mask hair(c.w, c.h);
        V2 cc = x.P(hx - 1, hy - 3);
        hair.Ellipse(cc.x, cc.y, x.L(10.0f), x.L(7.5f));
        V2 cut = x.P(0, hy - 2.5f);
        hair.Rect(0, cut.y, float(c.w), float(c.h), true);
        V2 sideA = x.P(hx - 10, hy - 3), sideB = x.P(hx - 6, hy + 6);
        // The side lock and the bangs reach below the cut at hy - 2.5, so they have to be added
        // after it or it would remove them. Sharing one mask, they are painted as one piece with
        // the rest of the hair.
        hair.Rect(sideA.x, sideA.y, sideB.x - sideA.x, sideB.y - sideA.y);
        // Bangs: a few points hanging over the forehead.
        for (float bx : {-4.0f, 0.0f, 4.0f}) {
            V2 l = x.P(hx + bx - 2.2f, hy - 2.6f), r = x.P(hx + bx + 2.2f, hy - 2.6f), tip = x.P(hx + bx + 0.8f, hy - 1.0f);
            hair.Poly({l, r, tip});
        }
        Paint(c, hair, lk.hair);
        V2 bw = x.P(hx - 2, hy - 9.5f);
        Poly(c, {{bw.x, bw.y}, {bw.x - x.L(5), bw.y - x.L(3)}, {bw.x - x.L(5), bw.y + x.L(3)}}, ramp::Yellow);
        Poly(c, {{bw.x, bw.y}, {bw.x + x.L(5), bw.y - x.L(3)}, {bw.x + x.L(5), bw.y + x.L(3)}}, ramp::Yellow);
    }
    Face(c, x, hx, hy, p.eyes, p.lookBack, 1.9f);
    // The near arm comes last so that a raised weapon passes in front of the head. The Boy carries
    // his in every pose, the Girl shows her wand only while aiming.
    arm(p.armF, 2, who == 0 ? ramp::Blue : ramp::Teal, p.aiming || who == 0);
}

// モッチョリ: a round squishy space mochi with a jet pack and an antenna.
void Mochi(Canvas& c, const Pose& p, float s, float ox, float oy) {
    // Design units are 40 wide here; reuse the 48 rig by centring.
    Xf x{s, ox - 4 * s, oy - 8 * s, p.squash};
    const float cy = 33 + p.bob;
    if (p.glow > 0) {
        V2 cc = x.P(24, cy);
        Oval(c, cc.x, cc.y, x.L(14 + 2 * p.glow), x.L(14 + 2 * p.glow), kCream);
        Oval(c, cc.x, cc.y, x.L(12.5f + 2 * p.glow), x.L(12.5f + 2 * p.glow), kSky);
    }
    // Jet pack and its flame when airborne.
    V2 jp = x.P(13.5f, cy - 1);
    // The test looks at legF alone. PoseFor sets 45 for Space in poses 5 and 6, but run frame 0
    // (42) and miss frame 1 (40) pass it too.
    if (p.legF > 30) {
        V2 f = x.P(12.5f, cy + 9);
        // A legB above 0 lengthens the flame from 4.5 to 6 units; poses 5 and 6 alternate it
        // between frames, which makes the flame flicker.
        Ball(c, f.x, f.y, x.L(2.6f), x.L(4.5f + (p.legB > 0 ? 1.5f : 0)), ramp::Fire);
    }
    Mask pack(c.w, c.h);
    pack.Capsule(jp.x - x.L(0.5f), jp.y - x.L(3.5f), jp.x - x.L(0.5f), jp.y + x.L(3.0f), x.L(3.8f));
    Paint(c, pack, ramp::Orange);
    V2 nz = x.P(12.5f, cy + 6);
    Ball(c, nz.x, nz.y, x.L(2.6f), x.L(1.6f), ramp::Grey);
    // Feet stubs.
    float sw = std::sin(p.legF * kRad) * 3;
    BallU(c, x, 20 - sw, 43.6f, 3.6f, 2.4f, ramp::Purple);
    BallU(c, x, 29 + sw, 43.6f, 3.6f, 2.4f, ramp::Purple);
    // Body.
    BallU(c, x, 24.5f, cy, 11.5f, 10.5f, ramp::White);
    // Antenna with a bulb.
    V2 a0 = x.P(25, cy - 10), a1 = x.P(27 + p.lean * 0.6f, cy - 16);
    Line(c, a0.x, a0.y, a1.x, a1.y, kInk, x.L(1.2f));
    Ball(c, a1.x, a1.y, x.L(2.4f), x.L(2.4f), p.glow > 0 ? ramp::Yellow : ramp::Pink);
    // The arm nub points where it fires.
    V2 d = Dir(p.armF, 8.5f);
    V2 sh = x.P(27, cy + 5);
    V2 hand = x.P(27 + d.x, cy + 5 + d.y);
    if (p.aiming) {
        Stick(c, sh.x, sh.y, hand.x, hand.y, x.L(2.3f), ramp::White);
        if (p.flash) Disc(c, hand.x, hand.y, x.L(3.8f), kCream);
        Ball(c, hand.x, hand.y, x.L(2.2f), x.L(2.2f), ramp::Cyan);
    } else {
        // At rest the nub only shifts sideways, by 0.3 of the arm's horizontal reach; the arm's
        // height plays no part.
        V2 n = x.P(28 + d.x * 0.3f, cy + 5);
        Ball(c, n.x, n.y, x.L(2.6f), x.L(2.2f), ramp::White);
    }
    // Face: bead eyes, a little mouth, blush.
    float dir = p.lookBack ? -1.0f : 1.0f;
    V2 e1 = x.P(24.5f + 6 * dir, cy - 1.5f), e2 = x.P(24.5f + 0.5f * dir, cy - 1.5f);
    float r = x.L(2.4f);
    if (p.eyes == 2) {
        XEye(c, e1.x, e1.y, r * 0.9f);
        XEye(c, e2.x, e2.y, r * 0.9f);
    } else if (p.eyes == 1) {
        Line(c, e1.x - r, e1.y, e1.x + r, e1.y, kInk);
        Line(c, e2.x - r, e2.y, e2.x + r, e2.y, kInk);
    } else {
        float ry = x.L(p.eyes == 3 ? 2.8f : 2.2f), rx = x.L(1.3f);
        Oval(c, e1.x, e1.y, rx, ry, kInk);
        Oval(c, e2.x, e2.y, rx * 0.9f, ry * 0.9f, kInk);
        float g = std::max(1.0f, x.L(0.7f));
        FillRect(c, int(e1.x - rx * 0.4f), int(e1.y - ry * 0.5f), int(g), int(g), kWhite);
        FillRect(c, int(e2.x - rx * 0.4f), int(e2.y - ry * 0.5f), int(g), int(g), kWhite);
    }
    V2 m = x.P(24.5f + 3.5f * dir, cy + 3.5f);
    // The mouth opens to twice its height for the wide and hurt eyes.
    Oval(c, m.x, m.y, x.L(1.5f), x.L(p.eyes == 3 || p.eyes == 2 ? 1.4f : 0.7f), kInk);
    V2 ch = x.P(24.5f + 9 * dir, cy + 2.5f);
    Oval(c, ch.x, ch.y, x.L(1.6f), x.L(0.9f), kPink);
}

// t is not checked: poses 3 and 4 use it as an index into tables of four, so it must be 0 to 3
// there. Ids without a case and outside 10 to 25 get the standing pose.
Pose PoseFor(int character, int id, int t) {
    Pose p;
    // Near leg angles over one stride: forward, passing, back, passing. The far leg takes the
    // negated value.
    const float walkL[4] = {25, 0, -25, 0}, runL[4] = {42, 10, -42, -10};
    switch (id) {
        case 3:  // walk
            p.legF = walkL[t];
            p.legB = -walkL[t];
            // The arms swing about straight down, -90: at t 0 the near arm is at -60 and the far
            // arm at -120.
            p.armF = -90 + walkL[t] * 1.2f;
            p.armB = -90 - walkL[t] * 1.2f;
            p.bob = (t % 2) ? -1.0f : 0.0f;
            break;
        case 4:  // run
            p.legF = runL[t];
            p.legB = -runL[t];
            p.kneeF = t == 1 ? 30 : 0;
            p.kneeB = t == 3 ? 30 : 0;
            p.armF = -20 + runL[t];
            p.armB = -160 - runL[t] * 0.6f;
            p.lean = 3;
            p.bob = (t % 2) ? -1.5f : 0.0f;
            break;
        case 5:  // take-off: crouch, then stretch
            if (t == 0) {
                p.squash = 0.84f;
                p.legF = 20, p.legB = -15;
                p.armF = -40, p.armB = -140;
            } else {
                p.squash = 1.1f;
                p.legF = 5, p.legB = -10;
                p.armF = 80, p.armB = 110;
            }
            break;
        case 6:  // airborne
            p.legF = 35 + 5.0f * t, p.legB = -20;
            p.kneeF = 40;
            p.armF = 40 - 10.0f * t, p.armB = 150;
            p.bob = -2.0f + t;
            break;
        case 8:  // miss: the hit, then tumbling
            p.eyes = t == 0 ? 3 : 2;
            p.armF = t == 0 ? 60 : (t == 1 ? 100 : 20);
            p.armB = t == 0 ? 120 : (t == 1 ? 160 : 80);
            p.legF = t == 1 ? 40 : -20;
            p.legB = t == 1 ? -40 : 30;
            p.squash = t == 0 ? 0.9f : 1.0f;
            break;
        case 9:  // charging
            // Gives 0.2, 0.7 and 1.2. The offset matters because the aura is drawn only when glow
            // is above 0, so it shows from the first frame.
            p.glow = float(t) / 2.0f + 0.2f;
            p.aiming = true;
            p.armF = 30;
            p.armB = -120;
            p.eyes = t == 2 ? 1 : 0;
            break;
        default:
            if (id >= 10 && id <= 25) {
                // Two runs of eight ids share the same directions, 45 degrees apart. Id 21 gives k
                // = 3, so the arm points to 135, up and behind, and the head turns back; straight
                // up (k 2) and straight down (k 6) keep it facing forward.
                int k = (id - 10) % 8;
                p.aiming = true;
                p.armF = 45.0f * k;
                p.lookBack = k >= 3 && k <= 5;
                p.armB = -120;
                p.lean = k >= 3 && k <= 5 ? -1.0f : 1.0f;
                // Frame 0 is the shot, with the flash and a dip of half a unit; later frames hold
                // the same aim without them.
                p.bob = t == 0 ? 0.5f : 0.0f;
                p.flash = t == 0;
                p.legF = 8, p.legB = -8;
            } else {  // stand (and the unused ids)
                // Breathing: down and up again with the arms swaying.
                p.bob = (t == 2 || t == 3) ? 0.5f : 0.0f;
                p.eyes = t == 1 ? 1 : 0;
                p.legF = 4, p.legB = -4;
                if (t == 2) p.armF = -64, p.armB = -116;
                if (t == 3) p.armF = -76, p.armB = -104;
            }
    }
    // Must stay after the switch, since it replaces the leg values set there. For Space they steer
    // the jet: 45 lights the flame and legB, 0 then 1, changes its length.
    if (character == 2 && (id == 6 || id == 5)) p.legF = 45, p.legB = t ? 1.0f : 0.0f;
    return p;
}

}  // namespace

void DrawPlayer(Canvas& c, int character, int pose, int t, float scale, float ox, float oy) {
    Pose p = PoseFor(character, pose, t);
    if (character == 2) {
        // Space walks with a squash bounce instead of legs.
        if (pose == 3 || pose == 4) p.squash = (t % 2) ? 0.92f : 1.04f;
        Mochi(c, p, scale, ox, oy);
    } else {
        Human(c, character, p, scale, ox, oy);
    }
}

// Repeats each pixel f times in both directions without blending, so the result holds only palette
// indices from the source and edges stay hard. With f 3, output column 7 reads source column 7 / 3
// = 2.
Canvas Enlarge(const Canvas& c, int f) {
    Canvas o(c.w * f, c.h * f);
    for (int y = 0; y < o.h; ++y)
        for (int x = 0; x < o.w; ++x) o.p[size_t(y) * o.w + x] = c.p[size_t(y / f) * c.w + x / f];
    return o;
}

bool BuildPlayers(DataFiles& out, std::string&) {
    const char* stems[3] = {"Boy", "Girl", "Space"};
    for (int ch = 0; ch < 3; ++ch) {
        // The smaller cell goes with the shift at the top of Mochi; change one and the other has
        // to follow.
        const int size = ch == 2 ? 40 : 48;
        MotionBuilder mb(stems[ch], 512);
        // Draws one frame per duration, so the length of the list decides which values of t
        // PoseFor receives.
        auto frames = [&](int id, std::vector<int> durations) {
            std::vector<Frame> f;
            for (size_t t = 0; t < durations.size(); ++t) {
                Canvas c(size, size);
                DrawPlayer(c, ch, id, int(t), 1.0f, 0, 0);
                f.push_back({c, durations[t]});
            }
            return f;
        };
        // Stand, walk and run keep their frame index when switching: four frames each.
        mb.AddSame({2, 0, 1, 7}, frames(2, {40, 6, 30, 12}));
        mb.Add(3, frames(3, {7, 7, 7, 7}));
        mb.Add(4, frames(4, {5, 5, 5, 5}));
        mb.Add(5, frames(5, {4, 5}));
        mb.Add(6, frames(6, {8, 8}));
        {
            // Miss: the hit shows as a white flash ringed in red, blinking over
            // the hit pose, then the tumble. Long enough that it does not come
            // round again before the miss is over (150 frames).
            std::vector<Frame> hit = frames(8, {3, 6, 6});
            Canvas flash = hit[0].pic;
            // The fill comes before the red outline, because it would turn the outline white as
            // well.
            for (auto& v : flash.p)
                if (v != kKey) v = kWhite;
            Outline(flash, kRed);
            // The blinking part lasts 5 * 3 + 20 = 35 and the ten tumbles 10 * (6 + 6) = 120, so
            // the motion runs for 155, just over the 150 it has to cover. Shortening either part
            // can make the flash come round again.
            std::vector<Frame> miss = {{flash, 3}, hit[0], {flash, 3}, hit[0], {flash, 3}, {hit[0].pic, 20}};
            for (int k = 0; k < 10; ++k) miss.insert(miss.end(), {hit[1], hit[2]});
            mb.Add(8, miss);
        }
        mb.Add(9, frames(9, {4, 4, 4}));
        // PoseFor gives both ids the same pose, so each direction is drawn once and stored for the
        // pair: 4 with the flash, then 10 without.
        for (int k = 0; k < 8; ++k) mb.AddSame({10 + k, 18 + k}, frames(10 + k, {4, 10}));
        mb.Finish(out);
    }
    return true;
}

}  // namespace pic
