// One small routine per enemy kind, called first in the enemy's frame update.
// A routine never asks whether its enemy is dying: in the death spin the move
// goes on with the knock-back velocity, and accelerating kinds keep
// accelerating.
#include <algorithm>
#include <cmath>

#include "actor/angles.h"
#include "actor/field.h"
#include "actor/terrain_map.h"
#include "enemy/bullet_proc.h"
#include "enemy/enemy.h"
#include "enemy/enemy_kinds.h"
#include "frame/game_state.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "platform/sound_names.h"
#include "player/effect_proc.h"

namespace {

// Motion ids in every enemy file.
constexpr int kEmerging = 1;
constexpr int kNormal = 2;
constexpr int kAction = 26;
constexpr int kAction2 = 27;

constexpr int kBulletKind = 1;
constexpr float kHalfWidth = 400.0f;
// Screen y grows downwards, so a y above this value means the lower half.
constexpr float kHalfHeight = 260.0f;
constexpr float kDegree = kPi / 180.0f;

Vec2 TargetOf(const Enemy& e) {
    // A target outside the player range falls back to player 0, which keeps the array index valid.
    return IsPlayer(e.target) ? State().playerPosition[e.target] : State().playerPosition[0];
}

// Towards the target; straight right when standing on it.
Vec2 UnitTowards(const Enemy& e) {
    Vec2 v = TargetOf(e) - e.Position();
    // A zero vector has no length to divide by; the nudge turns it into (1, 0) after scaling.
    if (v.x == 0.0f && v.y == 0.0f) v.x = 0.01f;
    return v * (1.0f / v.Length());
}

// Bullet angles run anticlockwise while y grows downwards, hence the minus. A target straight
// above, v = (0, -100), becomes Atan2Of(100, 0), which points up.
float RadiansOf(Vec2 v) { return Atan2Of(-v.y, v.x); }

void FireAimed(const Enemy& e) { SpawnBullet(kBulletKind, e.Position(), RadiansOf(TargetOf(e) - e.Position())); }

void MirrorIfLeft(Enemy& e) {
    // The flip is never cleared here, so a routine that later turns its enemy to the right has to
    // call SetFlip(false) itself.
    if (e.facing == Enemy::kFacingLeft) e.SetFlip(true);
}

void Splash(const Enemy& e) {
    SpawnEffect(kEffectBubble, e.Position(), 0.0f, Vec2(e.Position().x, -100.0f));
}

// The box at p sticks out below the field bottom; push brings it back.
bool MeetsBottom(const Enemy& e, Vec2 p, Vec2& push) {
    return PushIntoField(p, e.Size(), push) && push.y < 0.0f;
}

bool Lands(const Enemy& e, Vec2 next, float& y) {
    // Without a terrain map there are no platforms and walkers have just the field bottom. Callers
    // may read y only after a true result.
    const TerrainMap* map = State().terrainMap;
    return map && map->PlatformLanding(e.Position(), next, e.Size(), y);
}

// Walkers stop checking the ground once they are past the far margin of their travel.
bool BeforeFarMargin(const Enemy& e) {
    return e.facing == Enemy::kFacingLeft ? e.Position().x >= 32.0f : e.Position().x <= kScreenWidth - 32.0f;
}

// A multiple of every 45 frames but not of 180: three children, then a rest.
bool ChildFrame(int timer) { return timer % 45 == 0 && timer % 180 != 0; }

// vel.y gains a sine wobble whose sign flips every 60 frames.
void Wobble(Enemy& e, float strength) {
    // Six degrees a frame make one full sine in 60 frames, so what is added to vel.y cancels out
    // by the end of each period. The body sinks below its course for 60 frames, then the flipped
    // sign lifts it back over the next 60.
    int t = e.timer % 60;
    float sign = (e.timer / 60) % 2 == 1 ? -1.0f : 1.0f;
    e.vel.y += sign * strength * e.Def()->speed * SinOf(float(t) * 6.0f * kDegree);
}

void Accelerate(Enemy& e) {
    // The velocity grows before the move, so an acceleration set in state 0 already counts in that
    // same frame.
    e.vel += e.accel;
    e.Move(e.vel);
}

// Goes on to the next state, its motion played from the start.
void Enter(Enemy& e, int nextState, int motion) {
    // SetState puts timer at 0 and Enemy::Update counts it up after the routine. The new state's
    // next call therefore sees timer 1; only code further down in the same call can see 0.
    e.SetState(nextState);
    e.SetMotion(motion, true);
}

// The timed steps: once the state has run its frames, the next one begins.
void After(Enemy& e, int frames, int nextState, int motion) {
    if (e.timer >= frames) Enter(e, nextState, motion);
}

// The usual first frame: off at vel, the picture turned to its facing.
void SetOff(Enemy& e, Vec2 vel) {
    e.vel = vel;
    MirrorIfLeft(e);
    e.SetState(1);
}

// The Chu jumpers come in falling, drifting at half speed towards their facing.
void DropIn(Enemy& e) {
    const EnemyDef& def = *e.Def();
    MirrorIfLeft(e);
    e.vel = Vec2(e.D() * 0.5f * def.speed, def.speed);
    e.accel.y = def.accel;
    e.SetState(1);
}

// State 1 without a timer reset: it keeps counting from the spawn.
void SetOffCounting(Enemy& e) {
    MirrorIfLeft(e);
    e.state = 1;
}

// A velocity at radians above the level, towards its facing.
Vec2 Heading(const Enemy& e, float radians, float speed) {
    // The minus turns "above the level" into a smaller y. At 0.2 pi facing left the result is
    // about (-0.81, -0.59) times speed, up and to the left; an angle in the last quarter turn,
    // such as 315 degrees, points downwards instead.
    return Vec2(e.D() * CosOf(radians), -SinOf(radians)) * speed;
}

// Homes in on the target; true once it has chased 90 frames and is near.
bool ChasedClose(Enemy& e, float nearX) {
    // The velocity is renewed before the test, so on the frame this returns true vel still points
    // at the target at full speed. BehaveEscaperN reverses it then, while BehaveEscapeChu keeps
    // it.
    e.vel = UnitTowards(e) * e.Def()->speed;
    Vec2 r = TargetOf(e) - e.Position();
    return e.timer >= 90 && std::fabs(r.y) <= 80.0f && std::fabs(r.x) <= nearX;
}

// Walkers stay on the field bottom and on platforms; true when either caught next.
bool KeepOnGround(const Enemy& e, Vec2& next) {
    bool landed = false;
    Vec2 push;
    // The bottom is tested first and the platform afterwards with the corrected next, so a
    // platform's height wins if both catch. vel is not touched: a caller with gravity must stop
    // the fall itself.
    if (MeetsBottom(e, next, push)) {
        next.y += push.y;
        landed = true;
    }
    float y;
    if (Lands(e, next, y)) {
        next.y = y;
        landed = true;
    }
    return landed;
}

}  // namespace

void BehaveSpinnerN(Enemy& e) {
    if (e.state == 0) {
        e.vel = Vec2(-e.Def()->speed, 0.0f);  // leftwards whatever its facing
        e.SetState(1);
    }
    e.Move(e.vel);
}

void BehavePodN(Enemy& e) {
    const EnemyDef& def = *e.Def();
    if (e.state == 0) {
        // Worked out anew each frame until the landing, so a change of verticalScale takes effect
        // during the fall.
        e.accel.y = State().verticalScale * def.extra3;
        Vec2 push;
        if (PushIntoField(e.Position(), e.Size(), push) && push.y != 0.0f) {
            // Both are cleared before the shared code below adds accel to vel, so a landed pod
            // stops moving vertically in this very frame. Either the top or the bottom of the
            // field counts as a landing.
            e.accel.y = 0.0f;
            e.vel.y = 0.0f;
            e.Move(Vec2(0.0f, push.y));
            Enter(e, 1, kAction);
        }
    }
    e.vel += e.accel;
    if (e.drag != 0.0f) e.vel -= e.vel * e.drag;
    // The scroll share goes into the move alone. Added to vel, it would pile up frame after frame.
    e.Move(e.vel + Vec2(-State().scrollVelocity.x * def.extra2, 0.0f));
}

void BehaveEscaperN(Enemy& e) {
    if (e.state == 0) {
        SetOffCounting(e);
    } else if (e.state == 1) {
        if (ChasedClose(e, 200.0f)) {
            // ChasedClose has just set vel to full speed towards the target, so at speed 3 this is
            // a retreat at about 1. State 2 changes nothing more, and the retreat goes on in a
            // straight line.
            e.vel *= -0.33f;  // backs away
            Enter(e, 2, kAction);
            if (State().loop > 0) FireAimed(e);
        }
    }
    e.Move(e.vel);
}

void BehaveHachiN(Enemy& e) {
    if (e.state == 0) {
        e.vel = e.EnemyKind() == kHachiV ? Vec2(0.0f, 1.0f) : Vec2(e.D(), 0.0f);
        e.SetState(1);
    }
    if (e.state == 1) {
        // One frame shorter per loop: 40 at loop 0, 30 at loop 10, and 15 from loop 25 on.
        int period = std::clamp(40 - State().loop, 15, 40);
        // SetState above has left timer at 0, so the first turn comes in the spawn frame itself;
        // the starting velocity mainly gives it a heading to turn from.
        if (e.timer % period == 0) {
            float a = AngleOf(e.vel);
            float b = AngleOf(TargetOf(e) - e.Position());
            float turn = 0.0f;
            // The wrapped difference picks the shorter way round. From heading 350 to a target at
            // 20 it is 30, so the turn is positive and the new heading 380 wraps to 20. An equal
            // heading flies straight on.
            if (a != b) turn = Wrap(b - a) >= 180.0f ? -1.0f : 1.0f;
            float h = Wrap(a + 30.0f * turn);
            e.SetAngle(h);
            e.vel = Direction(h) * e.Def()->speed;
        }
    }
    e.Move(e.vel);
}

void BehaveRocket(Enemy& e) {
    if (e.state == 0) {
        // Neither branch sets vel, so a rocket starts from rest: with an accel of 0.1 it does
        // about 1 pixel per frame after ten frames.
        if (e.EnemyKind() == kRocketV) {
            e.accel = Vec2(0.0f, e.Def()->accel);
        } else {
            e.accel = Vec2(e.D() * e.Def()->accel, 0.0f);
            MirrorIfLeft(e);
        }
        e.SetState(1);
    }
    Accelerate(e);
}

void BehaveFreq(Enemy& e) {
    float speed = e.Def()->speed;
    bool vertical = e.EnemyKind() == kFreqV;
    if (e.state == 0) {
        if (vertical) {
            e.vel = Vec2(0.0f, speed);
        } else {
            e.vel = Vec2(e.D() * speed, 0.0f);
            MirrorIfLeft(e);
        }
        e.SetState(1);
    }
    if (e.state == 1) {
        // Four degrees a frame close a full sine at 90, so the speed has no jump where the
        // remainder wraps. The path swings out to one side, right or down, and is back on its line
        // after each period.
        float s = speed * SinOf(4.0f * kDegree * float(e.timer % 90));
        if (vertical)
            e.vel.x = s;
        else
            e.vel.y = s;
    }
    e.Move(e.vel);
}

void BehaveHoverN(Enemy& e) {
    float speed = e.Def()->speed;
    switch (e.state) {
        case 0:
            e.vel = Vec2(e.D() * speed, 0.0f);
            MirrorIfLeft(e);
            // Tested from the first frame on, so one that starts left of 680 drops at once, while
            // one from further right flies level until it gets there.
            if (e.Position().x < 680.0f) {
                e.vel = Vec2(0.0f, speed);
                Enter(e, 1, kAction);
            }
            break;
        case 1:
            if (e.Position().y > kFieldBottom - 64.0f) {
                // It sinks slowly for 45 frames before it attacks.
                e.vel.y = 0.5f;
                e.SetState(2);
            }
            break;
        case 2:
            if (e.timer >= 45) {
                // Aimed once and not corrected afterwards. Each loop adds a tenth of the speed, so
                // loop 2 attacks at 1.2 times.
                e.vel = UnitTowards(e) * (speed * (1.0f + 0.1f * float(State().loop)));
                Enter(e, 3, kNormal);
            }
            break;
    }
    e.Move(e.vel);
}

void BehaveCarN(Enemy& e) {
    Vec2 next = e.Position() + e.vel;
    if (e.state == 0) {
        float speed = e.Def()->speed;
        // The constant downward part presses it onto the ground, where KeepOnGround takes it back
        // each frame. Past a ledge it simply sinks at that rate, without gathering speed.
        SetOff(e, Vec2(e.D() * speed, speed));
    } else if (e.state == 1) {
        KeepOnGround(e, next);
    }
    e.MoveTo(next);
}

void BehaveFallN(Enemy& e) {
    if (e.state == 0) {
        SetOff(e, Vec2(e.D() * e.Def()->speed, 0.0f));
        // This must follow SetOff, which sets timer to 0 through SetState.
        e.timer = Rand(180);  // a random phase for its dropping
    } else if (e.state == 1) {
        // 180 frames at loop 0, one fewer per loop and never under 60. The bullet's angle of 1.5
        // pi points straight down.
        int period = std::clamp(180 - State().loop, 60, 180);
        if (e.timer % period == 0) SpawnBullet(kBulletKind, e.Position(), 1.5f * kPi);
    }
    e.Move(e.vel);
}

void BehaveMeteoN(Enemy& e) {
    if (e.state == 0) {
        float a = 9.0f * kDegree;
        SetOff(e, Heading(e, a, e.Def()->speed));
    }
    e.Move(e.vel);
}

void BehaveMeteoFN(Enemy& e) {
    // BehaveMeteoN sets off in state 0 and moves in all states, so the switch below only times the
    // shots. One round is 90 frames of cruising, 30 of aiming and 120 of rest, a bullet every 240
    // frames.
    BehaveMeteoN(e);
    switch (e.state) {
        case 1:
            After(e, 90, 2, kAction);
            break;
        case 2:
            if (e.timer >= 30) {
                FireAimed(e);
                Enter(e, 3, kAction2);
            }
            break;
        case 3:
            After(e, 120, 1, kNormal);
            break;
    }
}

// VertDN and VertUN: cruise until above or below the target, then dive or shoot up.
void BehaveVert(Enemy& e, float dive) {
    float speed = e.Def()->speed;
    if (e.state == 0) {
        SetOff(e, Vec2(e.D() * speed * 0.5f, 0.0f));
    } else if (e.state == 1) {
        float x = e.Position().x, px = TargetOf(e).x;
        // Reached means level with the target or past it in the direction of travel. One that
        // spawns already past its target dives on the call after its first.
        bool reached = e.facing == Enemy::kFacingLeft ? x <= px : x >= px;
        if (reached) {
            // With y growing downwards, a dive of 1 goes down and -1 goes up. The sideways speed
            // is dropped.
            e.vel = Vec2(0.0f, dive * speed);
            Enter(e, 2, kAction);
        }
    }
    e.Move(e.vel);
}
void BehaveVertDN(Enemy& e) { BehaveVert(e, 1.0f); }
void BehaveVertUN(Enemy& e) { BehaveVert(e, -1.0f); }

void BehaveFlowerN(Enemy& e) {
    float speed = e.Def()->speed;
    bool low = e.Position().y > kHalfHeight;
    switch (e.state) {
        case 0:
            MirrorIfLeft(e);
            e.vel = Vec2(e.D() * speed, 0.0f);
            e.SetState(1);
            break;
        case 1:
            if (e.timer >= 40) {
                // 333 degrees is 27 below the level, so both choices lead towards the middle
                // height: up from the lower half, down from the upper.
                float a = (low ? 27.0f : 333.0f) * kDegree;
                e.vel = Heading(e, a, speed);
                e.SetState(2);
            }
            break;
        case 2:
            if (e.timer >= 42) {
                e.vel = Vec2(e.D() * speed, 0.0f);
                e.SetState(3);
            }
            break;
        case 3:
            if (e.timer >= 60) {
                // low is worked out afresh each call, so this drift follows the half it is in now,
                // not the one it spawned in.
                e.vel.y = speed * 0.25f * (low ? 1.0f : -1.0f);
                // Each frame takes 0.025 of the speed away, so it stands still sideways after 40
                // frames and then heads back, faster and faster, until it leaves the screen.
                e.accel.x = -e.D() * 0.025f * speed;  // brakes and turns back
                e.SetState(4);
            }
            break;
    }
    Accelerate(e);
}

void BehaveMushN(Enemy& e) {
    float speed = e.Def()->speed;
    e.vel += e.accel;
    // next is taken before the switch, so a velocity set in a case below first moves the enemy on
    // the following call.
    Vec2 next = e.Position() + e.vel;
    Vec2 push;
    switch (e.state) {
        case 0:
            SetOff(e, Vec2(e.D() * speed, 0.0f));
            break;
        case 1:
            if (e.timer >= 45) {
                // Against a pull of 0.2 times speed, this hop rises for 15 frames to about 20
                // times speed in pixels. The bounce at 7 times speed rises for 35 frames to
                // roughly 120 times.
                e.vel.y = -3.0f * speed;
                e.accel.y = 0.2f * speed;
                Enter(e, 2, kAction);
            }
            break;
        case 2:
            if (MeetsBottom(e, next, push)) {
                next.y += push.y;
                e.vel.y = -7.0f * speed;  // the high bounce
                e.SetState(3);
            }
            break;
        case 3:
            if (MeetsBottom(e, next, push)) {
                next.y += push.y;
                // Both must go to zero, or the pull would drag the level walk below the field.
                // vel.x has been kept since the first frame, so it moves on as before.
                e.accel.y = 0.0f;
                e.vel.y = 0.0f;
                Enter(e, 1, kNormal);
            }
            break;
    }
    e.MoveTo(next);
}

void BehaveWindN(Enemy& e) {
    float speed = e.Def()->speed;
    switch (e.state) {
        case 0:
            MirrorIfLeft(e);
            // Leftwards whatever its facing, although the loop in state 2 does follow the facing.
            e.vel = Vec2(-speed, 0.0f);
            e.SetState(1);
            break;
        case 1:
            if (e.timer > 20) {
                e.SetFlip(!e.Flip());
                e.SetState(2);
            }
            break;
        case 2: {
            // Eight degrees a frame make exactly one full circle by frame 45. The equality test
            // there cannot be skipped, as timer grows by one per update.
            float a = float(e.timer) * 8.0f * kDegree;
            e.vel = Heading(e, a, speed);  // a loop
            if (e.timer == 45) {
                // Replaces the loop's velocity from the line above, so the straight run at the
                // target begins in this same frame.
                e.vel = Direction(AngleOf(TargetOf(e) - e.Position())) * speed;
                e.SetState(3);
                e.SetFlip(!e.Flip());
            }
            break;
        }
    }
    e.Move(e.vel);
}

void BehaveCottonN(Enemy& e) {
    switch (e.state) {
        case 0: {
            MirrorIfLeft(e);
            // The climb starts at 36 degrees above the level and grows by 4.5 per step drawn: a
            // draw of 4 gives 0.3 pi, or 54 degrees.
            float a = (float(Rand(8)) * 0.025f + 0.2f) * kPi;
            e.vel = Heading(e, a, e.Def()->speed);
            e.SetState(1);
            break;
        }
        case 1:
            // On the first loop it stays in this state and never fires. Later, a shot is followed
            // by 45 frames of rest and at least 90 more here, so bullets come 135 frames apart.
            if (State().loop > 0 && e.timer >= 90) {
                FireAimed(e);
                e.SetState(2);
            }
            break;
        case 2:
            if (e.timer >= 45) e.SetState(1);
            break;
    }
    e.Move(e.vel);
}

void BehaveBombBirdN(Enemy& e) {
    float speed = e.Def()->speed;
    e.vel += e.accel;
    Vec2 next = e.Position() + e.vel;
    Vec2 push;
    switch (e.state) {
        case 0: {
            MirrorIfLeft(e);
            float a = 18.0f * kDegree;
            e.vel = Heading(e, a, speed);
            e.SetState(1);
            break;
        }
        case 1:
            // Facing plays no part. Coming from the right it drops 150 pixels short of the target,
            // while one that is already to the left of that point drops on the call after its
            // first. Being down to its last hit point also sets it off.
            if (e.hp == 1 || e.Position().x <= TargetOf(e).x + 150.0f) {
                RequestSe(kSeBombirdFall);
                e.accel.y = speed * 0.025f;
                Enter(e, 2, kAction);
            }
            break;
        case 2:
            if (MeetsBottom(e, next, push)) e.DieNow();  // crashes and bursts
            break;
    }
    e.MoveTo(next);
}

void BehavePotN(Enemy& e) {
    if (e.state == 0) {
        SetOff(e, Vec2(e.D() * e.Def()->speed, 0.0f));
    } else if (e.state == 1 || e.state == 2) {
        // Damaged, it keeps restarting its action: only the first frame shows.
        if (e.state == 1 && e.hp <= 2) e.SetMotion(kAction, true);
        // Nothing in state 1 resets timer, so the rhythm runs on for the whole crossing: 45, 90,
        // 135, then 225 and so on.
        if (ChildFrame(e.timer)) {
            RequestSe(kSePotGenerate);
            PushSpawnRequest(kCottonN, e.Position());
        }
    }
    e.Move(e.vel);
}

void BehaveAmmo(Enemy& e) {
    const EnemyDef& def = *e.Def();
    // State 1 lasts a single call: state 2 returns to it after 120 frames, and the next call
    // lunges again.
    if (e.state == 0 || e.state == 1) {
        e.vel = Vec2(e.D() * def.speed, 0.0f);  // a lunge
        MirrorIfLeft(e);
        e.SetMotion(kAction, true);
        e.SetState(2);
        Splash(e);
    } else if (e.state == 2) {
        // Takes the same share each frame, so the lunge fades without ever reversing as long as
        // extra1 is below 1. With 0.05, a speed of 10 drops to 9.5, then to about 9.
        e.vel -= e.vel * def.extra1;
        // The motion id is checked so that the normal motion starts once instead of being
        // restarted on each later frame.
        if (e.timer >= 90 && e.CurrentMotionId() == kAction) e.SetMotion(kNormal, true);
        // At loop 0 it shoots at timers 45 and 90. From loop 15 on the period is 30, and the shot
        // due at 120 still comes out, since the change of state follows it.
        int period = std::clamp(45 - State().loop, 30, 45);
        // Always into the right half-plane, whatever its facing.
        if (e.timer % period == 0) SpawnBullet(kBulletKind, e.Position(), float(RandSigned(22)) * 0.03f * kPi);
        if (e.timer >= 120) e.SetState(1);
    }
    e.Move(e.vel);
}

void BehaveCrabN(Enemy& e) {
    float speed = e.Def()->speed;
    e.vel += e.accel;
    Vec2 next = e.Position() + e.vel;
    if (e.state == 0) {
        MirrorIfLeft(e);
        e.vel = Vec2(e.D() * speed, speed);
        e.SetState(1);
    } else if (e.state == 1 || e.state == 2) {
        bool landed = KeepOnGround(e, next);
        if (e.state == 2 && landed && e.vel.x >= 0.0f) {
            e.accel.y = 0.1f;
            e.vel = Vec2(e.D() * 2.0f * speed, speed);
        }
        if (e.state == 1 && e.hp == 1) {
            // Backwards at twice the speed and upwards at three times, with a pull that brings it
            // to the top after 15 frames. Entering state 2 makes this happen once, though hp may
            // stay at 1.
            e.vel = Vec2(-2.0f * e.D() * speed, -3.0f * speed);  // the angry backward jump
            e.accel.y = 0.2f * speed;
            Enter(e, 2, kAction);
            Splash(e);
        }
    }
    e.MoveTo(next);
}

void BehaveHitode(Enemy& e) {
    Vec2 next = e.Position() + e.vel;
    if (e.state == 0) {
        MirrorIfLeft(e);
        // 315 degrees points down and 45 up, so it first makes for the nearer edge and bounces
        // from there.
        float a = (e.Position().y > kHalfHeight ? 315.0f : 45.0f) * kDegree;
        e.vel = Heading(e, a, e.Def()->speed);
        e.SetState(1);
    } else if (e.state == 1) {
        Vec2 push;
        if (PushIntoField(next, e.Size(), push) && push.y != 0.0f) {  // top and bottom alike
            // next is not pulled back inside. The reversed velocity returns it on the following
            // frame to the height it had before, so it does not turn twice at one edge.
            e.vel.y = -e.vel.y;
            Splash(e);
        }
    }
    e.MoveTo(next);
}

void BehaveFuji(Enemy& e) {
    if (e.state == 0) MirrorIfLeft(e);
    // Walks level and only borrows MeteoFN's firing cycle.
    Vec2 next = e.Position() + Vec2(e.D() * e.Def()->speed, 0.0f);
    // This call moves the enemy along its own climbing course, and the MoveTo below overrides
    // that. next therefore has to be worked out before it, or both moves would add up.
    BehaveMeteoFN(e);
    e.MoveTo(next);
}

void BehaveFish(Enemy& e) {
    if (e.state == 0) {
        // The angle and the acceleration are fixed in the first frame. As vel starts at zero, the
        // path is a straight line that does not follow the target later.
        e.SetAngle(AngleOf(TargetOf(e) - e.Position()));
        e.accel = UnitTowards(e) * e.Def()->accel;  // a torpedo at where the target was
        e.SetState(1);
    }
    Accelerate(e);
}

void BehaveMine(Enemy& e) {
    const EnemyDef& def = *e.Def();
    if (e.state == 0) {
        SetOffCounting(e);
        e.vel = Vec2(e.D() * def.speed, 0.0f);
    } else if (e.state == 1 || e.state == 2) {
        Vec2 p = TargetOf(e);
        // The pull changes sign with the target's height and nothing damps it, so the mine
        // overshoots and bobs around that height instead of settling there.
        e.accel.y = e.Position().y > p.y ? -def.accel : def.accel;
        // At exactly 2 hit points this repeats every frame and holds the fuse.
        if ((e.state == 1 && std::fabs(p.x - e.Position().x) < 100.0f) || e.hp == 2) {
            // The hit point condition can hold on many frames in a row. Tying the sound to state
            // 1, which ends here, plays it once.
            if (e.state == 1) RequestSe(kSeMineBurst);
            Enter(e, 2, kAction);
        }
        if (e.state == 2 && e.timer >= 45) {
            e.DieNow();
            Splash(e);
        }
    }
    Accelerate(e);
}

void BehaveVolcano(Enemy& e) {
    switch (e.state) {
        case 0:
            SetOffCounting(e);
            e.vel = Vec2(e.D() * e.Def()->speed, 0.0f);
            break;
        case 1:
            After(e, 90, 2, kAction);
            break;
        case 2:
            // Fires at timers 1, 31, 61 and 91: four shots, as the state ends at 119, before a
            // fifth. The angles lie around straight up; a draw of 17 gives 0.5 pi, exactly
            // vertical.
            if (e.timer % 30 == 1) SpawnBullet(kBulletKind, e.Position(), (float(Rand(50)) * 0.01f + 0.33f) * kPi);
            After(e, 119, 3, kNormal);
            break;
    }
    e.Move(e.vel);
}

void BehavePhenix(Enemy& e) {
    const EnemyDef& def = *e.Def();
    switch (e.state) {
        case 0:
            MirrorIfLeft(e);
            e.vel = Vec2(e.D() * def.speed * 0.5f, 0.0f);
            e.SetState(1);
            break;
        case 1:
            if (e.timer >= 40) {
                // It hangs still, because accel stays zero until the swoop even though Accelerate
                // runs in every state.
                e.vel = Vec2();
                e.SetState(2);
            }
            break;
        case 2:
            if (e.timer >= 45) {
                e.SetState(3);
                // It looks the other way for 30 frames, and the second SetFlip in state 3 turns it
                // back for the swoop.
                e.SetFlip(!e.Flip());
            }
            break;
        case 3:
            if (e.timer >= 30) {
                // A swoop at the target that pulls up.
                e.vel = UnitTowards(e) * def.speed + Vec2(0.0f, def.speed * 0.5f);
                // Each frame takes def.accel off vel.y, so the dive flattens and turns into a
                // climb that carries it off the top.
                e.accel = Vec2(0.0f, -def.accel);
                e.SetFlip(!e.Flip());
                e.SetState(4);
            }
            break;
    }
    Accelerate(e);
}

void BehaveFrame(Enemy& e) {
    if (e.state == 0) {
        MirrorIfLeft(e);
        e.SetState(1);
        e.vel = UnitTowards(e) * e.Def()->speed;
    }
    // Restricted to state 1 so that the knock-back of a dying enemy is not bent. The course itself
    // was aimed once, in the first frame.
    if (e.state == 1) Wobble(e, 0.075f);
    e.Move(e.vel);
}

void BehaveFireMan(Enemy& e) {
    float speed = e.Def()->speed;
    Vec2 next = e.Position() + e.vel;
    if (e.state == 0) {
        MirrorIfLeft(e);
        e.SetState(1);
    }
    // Once the bottom is reached or the margin passed, no ground is looked for any more and it
    // keeps its last velocity.
    if (e.state == 1 && !e.edgeReached && BeforeFarMargin(e)) {
        Vec2 push;
        float y;
        if (MeetsBottom(e, next, push)) {
            // The level velocity set below holds its height from here on, so no further correction
            // is needed.
            e.edgeReached = true;  // runs along the field bottom for good
            next.y += push.y;
            e.vel = Vec2(e.D() * speed, 0.0f);
        } else if (Lands(e, next, y)) {
            next.y = y;
            e.vel = Vec2(e.D() * speed, 0.0f);
        } else {
            // No sideways speed while falling: it drops straight down from a ledge and walks on
            // once it lands.
            e.vel = Vec2(0.0f, speed);
        }
    }
    e.MoveTo(next);
}

void BehaveFrog(Enemy& e) {
    const EnemyDef& def = *e.Def();
    e.vel += e.accel;
    Vec2 next = e.Position() + e.vel;
    if (e.state == 0) {
        e.SetMotion(kAction, true);
        e.SetState(1);
        e.accel.y = def.accel;
    }
    if (e.state == 1) {
        Vec2 push;
        float y;
        bool settled = false;
        if (MeetsBottom(e, next, push)) {
            next.y += push.y;
            settled = true;
        } else if (Lands(e, next, y)) {
            next.y = y;
            settled = true;
        }
        if (settled) {
            // It must rest with neither speed nor pull, because state 2 does not check the ground
            // during its 60 frames of waiting.
            e.vel = Vec2();
            e.accel.y = 0.0f;
            Enter(e, 2, kNormal);
        }
    } else if (e.state == 2 && e.timer >= 60) {
        e.SetMotion(kAction, true);
        e.SetState(1);
        // The leap has its own pull of 0.2; def.accel serves only for the first fall. At speed 10
        // it starts at (3, -10) or (-3, -10) and rises for 50 frames.
        e.accel.y = 0.2f;
        e.vel = Vec2(e.Position().x <= TargetOf(e).x ? 0.3f : -0.3f, -1.0f) * def.speed;  // a leap at the target
        // Flipped when it leaps to the right, the reverse of MirrorIfLeft.
        e.SetFlip(e.vel.x > 0.0f);
        if (State().loop > 0) FireAimed(e);
    }
    e.MoveTo(next);
}

void BehaveFireBomb(Enemy& e) {
    const EnemyDef& def = *e.Def();
    e.vel += e.accel;
    Vec2 next = e.Position() + e.vel;
    if (e.state == 0) {
        e.vel.y = def.speed;
        e.accel.y = def.accel;
        e.SetState(1);
        RequestSe(kSeFireBombFall);
    } else if (e.state == 1) {
        Vec2 push;
        // The field bottom alone sets it off. Platforms are not asked for, so it falls through
        // them.
        if (MeetsBottom(e, next, push)) e.DieNow();
    }
    e.MoveTo(next);
}

void BehaveSurpriChu(Enemy& e) {
    const EnemyDef& def = *e.Def();
    e.vel += e.accel;
    Vec2 next = e.Position() + e.vel;
    Vec2 push;
    switch (e.state) {
        case 0:
            Enter(e, 1, kEmerging);
            // Untouchable for the 100 frames of emerging. Leaving state 1 has to give this back,
            // or it could not be hit for the rest of its life.
            e.touchable = false;
            RequestSe(kSeSurpriBegin);
            break;
        case 1:
            if (e.timer >= 100) {
                e.accel.y = def.accel;
                Enter(e, 2, kAction);
                e.touchable = true;
                if (State().loop > 0) FireAimed(e);
            }
            break;
        case 2:
            if (MeetsBottom(e, next, push)) {
                next.y += push.y;
                MirrorIfLeft(e);
                // With the pull gone it walks level from here and looks for no more ground, so it
                // does not drop at a ledge.
                e.accel.y = 0.0f;
                e.vel = Vec2(e.D() * def.speed, 0.0f);
                Enter(e, 3, kNormal);
            }
            break;
    }
    e.MoveTo(next);
}

void BehaveEscapeChu(Enemy& e) {
    if (e.state == 0) {
        SetOffCounting(e);
    } else if (e.state == 1) {
        // State 2 no longer steers: it flies straight on with the velocity from its last frame of
        // homing.
        if (ChasedClose(e, 300.0f)) e.SetState(2);
    }
    e.Move(e.vel);
}

void BehaveJumpChu(Enemy& e) {
    const EnemyDef& def = *e.Def();
    e.vel += e.accel;
    Vec2 next = e.Position() + e.vel;
    if (e.state == 0) {
        DropIn(e);
    } else if (e.state == 1) {
        // Standing ends the fall: otherwise gravity piles up in vel.y.
        if (KeepOnGround(e, next) && e.vel.y > 0.0f) e.vel.y = 0.0f;
        if (e.hp == 1) {
            // A ballistic leap that arrives at the target's spot after 50 frames.
            Vec2 r = TargetOf(e) - e.Position();
            e.SetFlip(r.x < 0.0f);  // face the leap, either way
            // Solves r = v * 50 + accel * 50 * 50 / 2 for v; the pull from DropIn is still in
            // accel. For r = (200, 0) and an accel of 0.2 that is (4, -5). State 2 checks no
            // ground, so nothing cuts the flight short.
            e.vel = Vec2(r.x / 50.0f, (r.y - 0.5f * def.accel * 50.0f * 50.0f) / 50.0f);
            Enter(e, 2, kAction);
            if (State().loop > 0) SpawnBullet(kBulletKind, e.Position(), RadiansOf(r));
        }
    }
    e.MoveTo(next);
}

void BehaveRollChuM(Enemy& e) {
    const EnemyDef& def = *e.Def();
    e.vel += e.accel;
    Vec2 next = e.Position() + e.vel;
    if (e.state == 0) {
        DropIn(e);
        e.MoveTo(next);
        // The first frame moves on without the ground checks below, which would otherwise run at
        // once in state 1.
        return;
    }
    if (e.state == 1 && e.hp == 1) {
        // Jumps away from the target.
        e.vel = Vec2(def.speed * (TargetOf(e).x < e.Position().x ? 1.0f : -1.0f), -2.0f * def.speed);
        Enter(e, 2, kAction);
        if (State().loop > 0) FireAimed(e);
    }
    // Turns vel.y upwards whatever its sign and caps it at twice the speed: at speed 3, a fall of
    // 8 leaves at -6 and one of 4 at -4. On the frame of the jump itself the cap leaves the fresh
    // velocity as it is.
    auto bounce = [&] { e.vel.y = std::max(-std::fabs(e.vel.y), -2.0f * def.speed); };
    if (e.state == 1 || e.state == 2) {
        Vec2 push;
        bool out = PushIntoField(next, e.Size(), push);
        // Standing ends the fall: otherwise gravity piles up in vel.y.
        auto stand = [&] {
            if (e.vel.y > 0.0f) e.vel.y = 0.0f;
        };
        // In state 1 it is set back onto the ground and keeps rolling. In state 2 only the
        // velocity changes, and the next frames carry it out of the ground.
        if (out && push.y < 0.0f) {
            if (e.state == 1) {
                next.y += push.y;
                stand();
            } else {
                bounce();
            }
        }
        // The field sides turn it back only for a while after the jump.
        if (out && e.state == 2 && e.timer <= 120 && push.x != 0.0f) e.vel.x = -e.vel.x;
        float y;
        if (Lands(e, next, y)) {
            if (e.state == 1) {
                next.y = y;
                stand();
            } else {
                bounce();
            }
        }
    }
    e.MoveTo(next);
}

void BehaveScytheChu(Enemy& e) {
    const EnemyDef& def = *e.Def();
    if (e.state == 0) {
        MirrorIfLeft(e);
        e.SetState(1);
        Vec2 u = UnitTowards(e) * def.speed;
        // Doubling the vertical part brings it to the target's height early, while it is still
        // some way off sideways.
        e.vel = Vec2(u.x, u.y * 2.0f);
    }
    if (e.state == 1) {
        Wobble(e, 0.05f);
        // Twenty pixels either way are close enough; an exact match could be stepped over.
        if (std::fabs(TargetOf(e).y - e.Position().y) <= 20.0f) {
            e.vel = Vec2();
            // The dash starts from rest and follows its facing, even if the target is behind it by
            // then.
            e.accel.x = e.D() * def.accel;  // the dash
            Enter(e, 2, kAction);
        }
    }
    Accelerate(e);
}

void BehaveRollChuL(Enemy& e) {
    if (e.state == 0) {
        MirrorIfLeft(e);
        e.vel = Vec2(e.D() * e.Def()->speed, 0.0f);
        e.SetState(1);
    } else if (e.state == 1 || e.state == 2) {
        if (e.state == 1 && e.hp <= 2) {
            e.vel.x *= 2.0f;
            // Being in state 2 keeps the speed from doubling again. It also restarts timer, so the
            // next child is 45 frames away; the ChildFrame test below sees 0 and lets it pass.
            e.SetState(2);
        }
        if (ChildFrame(e.timer)) {
            RequestSe(kSeRollGenerate);
            PushSpawnRequest(kRollChuS, e.Position());
        }
    }
    e.Move(e.vel);
}

void BehaveRollChuS(Enemy& e) {
    if (e.state == 0) {
        // At speed 5 with an accel of 0.25 it rises for 20 frames before it comes down. It checks
        // no ground and falls out of the field.
        e.vel = Vec2(0.0f, -e.Def()->speed);  // thrown up, then falls
        e.accel.y = e.Def()->accel;
        e.SetState(1);
    }
    Accelerate(e);
}

// The Penguin turns to walk towards its target.
void FaceTarget(Enemy& e) {
    float speed = e.Def()->speed;
    if (TargetOf(e).x > e.Position().x) {
        // facing has to change together with vel, since BeforeFarMargin uses it to tell which
        // margin lies ahead. A target straight above or below counts as left.
        e.facing = Enemy::kFacingRight;
        e.SetFlip(false);
        e.vel = Vec2(speed, 0.0f);
    } else {
        e.facing = Enemy::kFacingLeft;
        e.SetFlip(true);
        e.vel = Vec2(-speed, 0.0f);
    }
}

void BehavePenguin(Enemy& e) {
    constexpr float kBelow = 422.0f;
    float speed = e.Def()->speed;
    Vec2 next = e.Position() + e.vel;
    switch (e.state) {
        case 0:
            RequestSe(kSePenguinBegin);
            // It waits at this depth, out of reach, and keeps the x it was spawned at, as vel is
            // still zero.
            next.y = kBelow;
            e.touchable = false;
            MirrorIfLeft(e);
            Enter(e, 1, kEmerging);
            break;
        case 1:
            After(e, 60, 2, kAction);
            break;
        case 2: {
            // Rises from below to its spawn height, easing out.
            float to = e.home.y, left = float(std::max(60 - e.timer, 0));
            // The remaining way shrinks with the square of the remaining frames. With a home
            // height of 222, halfway through at timer 30 a quarter of the 200 pixels is left, so
            // it stands at 272; at 60 it is exactly home.
            next.y = to - (to - kBelow) * left * left / 3600.0f;
            if (e.timer >= 60) {
                e.SetState(3);
                e.touchable = true;
            }
            break;
        }
        case 3:
            if (!e.edgeReached && BeforeFarMargin(e)) {
                Vec2 push;
                float y;
                if (PushIntoField(next, e.Size(), push)) {
                    // Meeting any edge of the field ends the ground checks for good. Only the
                    // bottom also sets it back and turns it to the target.
                    e.edgeReached = true;
                    if (push.y < 0.0f) {
                        next.y += push.y;
                        FaceTarget(e);
                    }
                    e.SetMotion(kNormal, true);
                } else if (Lands(e, next, y)) {
                    // Walking along a platform gives the same height each frame and must not turn
                    // it. A new height means it has just landed, so it picks its direction afresh.
                    if (y != next.y) {
                        next.y = y;
                        FaceTarget(e);
                        if (e.CurrentMotionId() != kNormal) e.SetMotion(kNormal, true);
                    }
                } else {
                    // Checked by id so that the falling motion is not started over on each frame
                    // of the drop.
                    if (e.CurrentMotionId() != kAction2) e.SetMotion(kAction2, true);
                    e.vel = Vec2(0.0f, speed);
                }
            }
            break;
    }
    e.MoveTo(next);
}

void BehaveYeti(Enemy& e) {
    const EnemyDef& def = *e.Def();
    e.vel += e.accel;
    Vec2 next = e.Position() + e.vel;
    switch (e.state) {
        case 0:
            e.vel = Vec2();
            e.accel.y = def.accel;
            Enter(e, 1, kAction);
            break;
        case 1: {
            float y;
            // With no platform beneath, it falls on past the field bottom until it is off screen
            // and removed.
            if (Lands(e, next, y)) {  // platforms only
                next.y = y;
                e.vel = Vec2();
                e.accel.y = 0.0f;
                Enter(e, 2, kNormal);
            }
            break;
        }
        case 2:
            // A snowball every 70 frames makes five in a stay of 400. With one hit point left it
            // is every 35, which would be eleven over a whole stay.
            if ((e.timer > 0 && e.timer % 70 == 0) || (e.hp == 1 && e.timer % 35 == 0)) {
                RequestSe(kSeYetiGenerate);
                PushSpawnRequest(kSnowBall, e.Position());
                e.SetMotion(kAction2, true);
                e.SetFlip(!e.Flip());
            }
            if (e.timer >= 400) {
                // It starts from rest, so the reversed pull alone lifts it, faster each frame.
                e.accel.y = -def.accel;  // floats away upwards
                Enter(e, 3, kAction);
            }
            break;
    }
    e.MoveTo(next);
}

void BehaveSnowBall(Enemy& e) {
    const EnemyDef& def = *e.Def();
    e.vel += e.accel;
    Vec2 next = e.Position() + e.vel;
    if (e.state == 0) {
        // Thrown to come down on the target's spot 80 frames later.
        Vec2 r = TargetOf(e) - e.Position();
        e.accel.y = def.accel;
        // Solves r = v * 80 + accel * 80 * 80 / 2 for v. For r = (160, -80) and an accel of 0.1
        // the fall is 320 pixels, so v is (2, -5). The spot is not updated if the target moves
        // away.
        e.vel = Vec2(r.x / 80.0f, (r.y - 0.5f * def.accel * 80.0f * 80.0f) / 80.0f);
        e.SetState(1);
    }
    e.MoveTo(next);
}

void BehaveIceTetran(Enemy& e) {
    float speed = e.Def()->speed;
    switch (e.state) {
        case 0:
            MirrorIfLeft(e);
            e.vel = Vec2(e.D() * speed, 0.0f);
            e.SetState(1);
            break;
        case 1:
            After(e, 45, 2, kAction);
            break;
        case 2:
            if (e.timer >= 30) {
                e.SetState(3);
                e.vel.x = 0.0f;
                e.SetMotion(kAction2, true);
                // One bullet into each diagonal: 45, 135, 225 and 315 degrees. With 45 frames of
                // drifting, 30 of warning and 60 of standing, a volley comes every 135 frames.
                for (int i = 0; i < 4; ++i)
                    SpawnBullet(kBulletKind, e.Position(), (float(i) * 0.5f + 0.25f) * kPi);
            }
            break;
        case 3:
            if (e.timer >= 60) {
                e.vel = Vec2(e.D() * speed, 0.0f);
                Enter(e, 1, kNormal);
            }
            break;
    }
    e.Move(e.vel);
}

// It stays where it was put until killed or the stage ends.
void BehaveIceEdge(Enemy&) {}

void BehaveWindy(Enemy& e) {
    switch (e.state) {
        case 0:
            MirrorIfLeft(e);
            e.vel = Vec2(e.D() * e.Def()->speed, 0.0f);
            e.SetState(1);
            break;
        case 1:
            After(e, 60, 2, kAction);
            break;
        case 2:
            // Looks towards the middle; it keeps drifting the same way.
            if (e.facing == Enemy::kFacingLeft && e.Position().x <= kHalfWidth) {
                // vel was set from the facing in state 0 and is not set again, so a change here
                // alters the look and not the course.
                e.facing = Enemy::kFacingRight;
                e.SetFlip(false);
            } else if (e.Position().x >= kHalfWidth) {
                e.facing = Enemy::kFacingLeft;
                e.SetFlip(true);
            }
            // No case leaves state 2, so snow keeps coming every 20 frames, the first at timer 20.
            if (e.timer % 20 == 0) {
                RequestSe(kSeWindyGenerate);
                PushSpawnRequest(kSnow, e.Position());
            }
            break;
    }
    e.Move(e.vel);
}

void BehaveSnow(Enemy& e) {
    if (e.state == 0) {
        // A draw of 10 drifts down at 1 pixel per frame and -10 up at the same rate. This part
        // stays constant while the sideways speed builds up from rest.
        e.vel.y = float(RandSigned(20)) * 0.1f;
        e.accel = Vec2(e.D() * e.Def()->accel, 0.0f);
        MirrorIfLeft(e);
        e.SetState(1);
    }
    Accelerate(e);
}

namespace {

using Behaviour = void (*)(Enemy&);

// The position in this table is the kind's number, so a new kind goes in at its own index. Too few
// entries would still compile and leave null pointers at the end, which Behave would then call.
constexpr Behaviour kBehaviours[kEnemyKindCount] = {
    BehaveSpinnerN,                                                                  // 0
    BehaveSpinnerN, BehavePodN, BehaveEscaperN, BehaveHachiN, BehaveHachiN,          // 1..5
    BehaveRocket, BehaveRocket, BehaveFreq, BehaveFreq, BehaveHoverN,                // 6..10
    BehaveCarN, BehaveFallN, BehaveMeteoN, BehaveMeteoFN, BehaveVertDN,              // 11..15
    BehaveVertUN, BehaveFlowerN, BehaveMushN, BehaveWindN, BehaveCottonN,            // 16..20
    BehaveBombBirdN, BehavePotN, BehaveAmmo, BehaveCrabN, BehaveHitode,              // 21..25
    BehaveFuji, BehaveFish, BehaveMine, BehaveVolcano, BehavePhenix,                 // 26..30
    BehaveFrame, BehaveFireMan, BehaveFrog, BehaveFireBomb, BehaveSurpriChu,         // 31..35
    BehaveEscapeChu, BehaveJumpChu, BehaveRollChuM, BehaveScytheChu, BehaveRollChuL, // 36..40
    BehaveRollChuS, BehavePenguin, BehaveYeti, BehaveSnowBall, BehaveIceTetran,      // 41..45
    BehaveIceEdge, BehaveWindy, BehaveSnow,                                          // 46..48
};

}  // namespace

void Behave(Enemy& enemy) {
    int kind = enemy.EnemyKind();
    // The range check comes before the table is read. Kind 0 already fails it, so entry 0 serves
    // to keep the other indexes in line.
    Behaviour routine = kind >= 1 && kind < kEnemyKindCount ? kBehaviours[kind] : BehaveSpinnerN;
    routine(enemy);
}
