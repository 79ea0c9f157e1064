/*
 * Runs a player's character from buttons to picture. Update turns input into acceleration, jumps
 * and shots, settles gravity, steps the animation and moves the body against field and platforms;
 * then it updates the shots and the aim guide and publishes the position in the game state. Three
 * control methods, one per character, differ in jumping and aiming but share NewShot and the
 * charge counter. A hit starts the miss motion, whose timer ends in a respawn or in the player
 * being out. Live players also stand in a fixed registry that other code can read, copy and
 * replace.
 */
#include "player/player.h"

#include <climits>
#include <cmath>

#include "actor/angles.h"
#include "actor/field.h"
#include "actor/terrain_map.h"
#include "frame/game_state.h"
#include "platform/data_paths.h"
#include "platform/draw_queue.h"
#include "platform/image_registry.h"
#include "platform/player_input.h"
#include "platform/sound.h"
#include "platform/sound_names.h"
#include "player/effect.h"
#include "player/effect_proc.h"

namespace {

constexpr int kMotionStand = 2;
constexpr int kMotionWalk = 3;
constexpr int kMotionRun = 4;
constexpr int kMotionJump = 5;
constexpr int kMotionAir = 6;
constexpr int kMotionGirlCharge = 9;
// Eight motions, 10..17, one for each 45-degree direction that DirIndex returns.
constexpr int kMotionFire = 10;  // + the direction index
constexpr int kGuideStand = 2;
constexpr int kGuideAdjust = 26;



constexpr int kMissFrames = 150;
// A value of the miss timer, not a length: the timer starts at 150, so the body hangs still for 50
// frames and falls for the remaining 100.
constexpr int kMissFreezeEnd = 100;
constexpr int kInvincibleFrames = 150;
constexpr int kStartWithoutGravity = 90;
constexpr int kAgeLimit = 65535;
constexpr float kGuideRadius = 100.0f;

const CharacterDef* DefOrBoy(const CharacterDef* def) { return def ? def : &kCharacterDefs[kCharacterBoy]; }

// Fixed table of the live players; the viewer alone may hold 1024.
constexpr int kRegistrySize = 1040;
// The pointers are not owned. The constructor adds a player and the destructor takes it out; slots
// from registryCount up are meaningless.
Player* registry[kRegistrySize];
int registryCount = 0;

void Register(Player* p) {
    // A player that finds the table full is left out without a report, and Unregister later finds
    // nothing to remove for it.
    if (registryCount < kRegistrySize) registry[registryCount++] = p;
}

void Unregister(Player* p) {
    for (int i = 0; i < registryCount; ++i) {
        if (registry[i] != p) continue;
        // Closing the gap by shifting keeps the others in order, so their indices stay a gapless
        // run from 0.
        for (int j = i + 1; j < registryCount; ++j) registry[j - 1] = registry[j];
        --registryCount;
        return;
    }
}

float Sign(float v) { return v < 0.0f ? -1.0f : 1.0f; }

}  // namespace

int LivePlayerCount() { return registryCount; }
const Player* LivePlayerAt(int i) { return i >= 0 && i < registryCount ? registry[i] : nullptr; }

int CopyLivePlayers(Player** out, int max) {
    int n = registryCount < max ? registryCount : max;
    for (int i = 0; i < n; ++i) out[i] = registry[i];
    return n;
}

// Replaces the whole table. The pointers must belong to living players, and any player not in the
// new list is no longer found through the registry.
void SetLivePlayers(Player* const* players, int count) {
    registryCount = count < kRegistrySize ? count : kRegistrySize;
    for (int i = 0; i < registryCount; ++i) registry[i] = players[i];
}

Player::Player(int index, const CharacterDef* character)
    : Charactor(DataPath(DefOrBoy(character)->motionFile), kActorPlayer),
      playerIndex(index),
      def(DefOrBoy(character)),
      character(def->number),
      launchSpeed(def->jumpSpeed),
      shotProtoA(def->shotKindA),
      shotProtoB(def->shotKindB),
      guide(def->number),
      chargeSheet(LoadImage("Charge.bmp")) {
    layer = 6;
    facing = kFacingRight;
    accel = Vec2(def->walkAccel, 0.0f);
    maxSpeed = Vec2(def->maxSpeedX, 999.9f);
    friction = Vec2(def->friction, 0.0f);
    // The first placing uses the respawn path, so a new player also starts with the invincible
    // frames. It needs playerIndex and def, which are set by now.
    Respawn();
    Register(this);
}

Player::~Player() {
    Unregister(this);
    for (std::unique_ptr<Shot>& shot : shots) {
        // The flag has to be set before the reset, which destroys the shot.
        if (shot) shot->SetSilent(true);
        shot.reset();
    }
}

float Player::Gravity() const { return State().verticalScale * def->gravityScale; }

// While invincible the body is hidden for two frames in every twenty, for example at timer values
// 41 and 40, and once more at 1.
bool Player::BodyShown() const { return !(invincibleTimer >= 1 && (invincibleTimer / 2) % 10 == 0); }

int Player::ShotCount() const {
    int n = 0;
    for (const std::unique_ptr<Shot>& shot : shots)
        if (shot) ++n;
    return n;
}

// Counts occupied slots only, so i is a rank and not a slot number; it changes when an earlier
// shot goes. An i outside the live shots gives nullptr.
Shot* Player::ShotAt(int i) const {
    for (const std::unique_ptr<Shot>& shot : shots) {
        if (!shot) continue;
        if (i-- == 0) return shot.get();
    }
    return nullptr;
}

void Player::Update() {
    // A missed player takes no input or gravity, so the acceleration MissStep sets for the fall is
    // not overwritten.
    if (CurrentMotionId() != kMissMotion) {
        Control();
        GravityStep();
    }
    Charactor::Update();
    PhysicsStep();
    for (std::unique_ptr<Shot>& shot : shots) {
        if (!shot) continue;
        // Emptying the slot here is what lets NewShot fire again; a shot that asked for removal is
        // not updated once more.
        if (shot->RemoveRequested())
            shot.reset();
        else
            shot->Update();
    }
    guide.Update();
    if (age != kAgeLimit) ++age;
    // Counts frames, not shots. Each shot is stamped with the value at its birth, so one player's
    // shots from different frames can be told apart; it stops at the top instead of overflowing.
    if (shotSerial != INT_MAX) ++shotSerial;
    if (IsPlayer(playerIndex)) State().playerPosition[playerIndex] = position;
}

// While the timer runs, accel.y is left as it is, so code that starts the timer must also set
// accel.y to 0, as GirlControl does. A new player gets no gravity for its first 90 frames.
void Player::GravityStep() {
    if (noGravityTimer != 0) {
        --noGravityTimer;
        return;
    }
    accel.y = age < kStartWithoutGravity ? 0.0f : Gravity();
}

void Player::Control() {
    // An index without an input of its own reads input 0.
    const PlayerInput& input = InputOf(playerIndex >= 0 && playerIndex < kInputPlayers ? playerIndex : 0);
    unsigned held = input.Held();
    unsigned pressed = input.Pressed();
    unsigned released = input.Released();

    // walkCounter is the signed number of frames a direction has been held, negative for left.
    // Turning round restarts it from 0, and left wins if both are held.
    if (HasLeft(held)) {
        if (walkCounter > 0) walkCounter = 0;
        --walkCounter;
    } else if (HasRight(held)) {
        if (walkCounter < 0) walkCounter = 0;
        ++walkCounter;
    } else {
        walkCounter = 0;
    }
    // Worked out afresh each frame: Down with Jump suppresses the jump in the control methods and
    // the platform test in PhysicsStep for this frame only.
    dropThrough = jumpCount < 2 && HasJump(pressed) && HasDown(held);
    guide.SetMotion(kGuideStand, false);

    switch (character) {
        case kCharacterGirl: GirlControl(held, pressed, released); break;
        case kCharacterSpace: SpaceControl(held, pressed, released); break;
        default: BoyControl(held, pressed, released); break;
    }

    // Tests for equality so that the effect appears as the counter passes the charge time, not on
    // every frame the charge is held after it.
    if (chargeCounter == def->chargeTime) SpawnEffect(kEffectCharged, position, 0.0f, position);

    // While Angle is held, the Boy moves his guide and the Girl turns her angle herself, so the
    // direction buttons must not overwrite angle and facing here. Angles run anticlockwise on
    // screen, with 90 straight up.
    if (!CanAim(held)) return;
    if (HasRight(held)) {
        facing = kFacingRight;
        angle = HasUp(held) ? 45.0f : HasDown(held) ? 315.0f : 0.0f;
    } else if (HasLeft(held)) {
        facing = kFacingLeft;
        angle = HasUp(held) ? 135.0f : HasDown(held) ? 225.0f : 180.0f;
    } else if (HasUp(held)) {
        angle = 90.0f;
    } else if (HasDown(held)) {
        angle = 270.0f;
    }
}

void Player::BoyControl(unsigned held, unsigned pressed, unsigned released) {
    accel.x = 0.0f;
    // After more than 35 frames in one direction the Boy pulls one and a half times as hard.
    if (HasLeft(held))
        accel.x = walkCounter < -35 ? -1.5f * def->walkAccel : -def->walkAccel;
    else if (HasRight(held))
        accel.x = walkCounter > 35 ? 1.5f * def->walkAccel : def->walkAccel;

    // Only Land and Respawn reset jumpCount, so the second jump can be made in mid-air.
    if (!dropThrough && jumpCount < 2 && HasJump(pressed)) {
        JumpEffects();
        velocity.y = -def->jumpSpeed;
        SetMotion(kMotionJump, false);
        ++jumpCount;
    }
    // Letting go of Jump cuts the rise short.
    if (jumpCount != 0 && !HasJump(held) && velocity.y < 0.0f) velocity.y *= 0.5f;

    if (HasShot(pressed)) NewShot(shotProtoA, HasAngle(held) ? GuideAngle() : angle);
    // The charge has to be tested before the counter is updated, since the next line sets it to 0
    // in the very frame of the release.
    if (HasShot(released) && chargeCounter >= def->chargeTime) NewShot(shotProtoB, GuideAngle());
    chargeCounter = HasShot(held) ? chargeCounter + 1 : 0;

    guide.SetAnchor(position);
    if (HasAngle(pressed)) RequestSe(kSeAngleMode);
    if (!HasAngle(held)) {
        guide.SetTarget(Direction(angle) * kGuideRadius);
        return;
    }
    guide.SetMotion(kGuideAdjust, false);
    accel.x *= 0.5f;
    walkCounter = 0;
    float step = kGuideRadius / 12.0f;
    Vec2 d;
    if (HasUp(held)) d.y -= step;
    if (HasDown(held)) d.y += step;
    if (HasLeft(held)) d.x -= step;
    if (HasRight(held)) d.x += step;
    // Up and Right together give a step 11.8 pixels long; scaling it back to 8.33 moves the marker
    // equally fast in every direction. A zero step is left out because its length would be the
    // divisor.
    if (d.x != 0.0f || d.y != 0.0f) d = d * (step / d.Length());
    Vec2 target = guide.TargetOffset() + d;
    // Keeps the marker's target within 200 pixels of the player by pulling it back along its own
    // direction.
    float limit = 2.0f * kGuideRadius;
    if (target.LengthSquared() >= limit * limit) target = target * (limit / target.Length());
    guide.SetTarget(target);
}

void Player::GirlControl(unsigned held, unsigned pressed, unsigned released) {
    accel.x = HasLeft(held) ? -def->walkAccel : HasRight(held) ? def->walkAccel : 0.0f;

    // The Girl has a single jump and cannot start it while she holds Shot.
    if (!dropThrough && !HasShot(held) && jumpCount < 1 && HasJump(pressed)) {
        JumpEffects();
        velocity.y = -def->jumpSpeed;
        SetMotion(kMotionJump, false);
        ++jumpCount;
    }
    // Letting go of Jump stops the rise and holds the height as long as the rise would have lasted.
    if (jumpCount != 0 && !HasJump(held) && velocity.y < 0.0f) {
        float g = Gravity();
        // Rising at 8 with a gravity of 0.5 would take 16 frames to stop, so she hovers for 16.
        // Zero gravity would divide by zero and gets no hover.
        noGravityTimer = g == 0.0f ? 0 : static_cast<int>(-velocity.y / g);
        accel.y = 0.0f;
        velocity.y = 0.0f;
    }

    if (HasAngle(pressed)) RequestSe(kSeAngleMode);
    if (HasAngle(held)) {
        float target = HasUp(held) ? 90.0f : HasDown(held) ? 270.0f : angle;
        // Straight up to straight down goes round the front.
        if (target != angle && ((angle == 90.0f && target == 270.0f) || (angle == 270.0f && target == 90.0f)))
            target = facing == kFacingLeft ? 180.0f : 0.0f;
        // Turns two degrees a frame by the shorter way, so 0 to 90 takes 45 frames. Stepping one
        // degree at a time lets her stop on the target instead of swinging past it by one.
        for (int i = 0; i < 2; ++i) {
            float step = angle == target ? 0.0f : Wrap(target - angle) < 180.0f ? 1.0f : -1.0f;
            angle = Wrap(angle + step);
        }
    }

    if (HasShot(held)) {
        SetMotion(kMotionGirlCharge, false);
        accel.x *= 0.5f;
        // She hangs in the air while charging.
        if (noGravityTimer == 0) {
            // One frame is enough: GravityStep runs right after Control and uses it up without
            // adding gravity, and the next frame with Shot held renews it.
            noGravityTimer = 1;
            accel.y = 0.0f;
            velocity.y = 0.0f;
        }
    }
    // One shot per release, charged or plain by the counter, which must still hold its old value
    // here.
    if (HasShot(released)) NewShot(chargeCounter >= def->chargeTime ? shotProtoB : shotProtoA, GuideAngle());
    chargeCounter = HasShot(held) ? chargeCounter + 1 : 0;

    guide.SetAnchor(position);
    guide.SetAngle(angle);
}

void Player::SpaceControl(unsigned held, unsigned pressed, unsigned released) {
    // Control sets the new angle only after this method, so flying shots are steered by the angle
    // of the frame before.
    if (HasAnyDirection(held))
        for (std::unique_ptr<Shot>& shot : shots)
            if (shot) shot->Steer(angle);

    accel.x = 0.0f;
    // After a jump the direction buttons no longer accelerate Space; it keeps its sideways speed
    // until something else, such as recoil, changes it.
    if (jumpCount >= 1) {
        SpawnEffect(kEffectJetFlame, position, 0.0f, position);
    } else {
        if (HasLeft(held)) accel.x = -def->walkAccel;
        if (HasRight(held)) accel.x = def->walkAccel;
    }

    if (!dropThrough && jumpCount < 1 && HasJump(pressed)) {
        JumpEffects();
        velocity.y = -def->jumpSpeed;
        SetMotion(kMotionJump, false);
        ++jumpCount;
        // Without friction the drift does not fade, and Recoil reads the zero as the sign of being
        // in a jump. Land and Respawn bring friction back.
        friction = Vec2(0.0f, 0.0f);
    }
    if (jumpCount != 0 && !HasJump(held) && velocity.y < 0.0f) velocity.y = 0.0f;

    // The push comes only if NewShot found a free slot, so firing with all slots taken does not
    // move Space.
    if (HasShot(pressed) && NewShot(shotProtoA, angle)) Recoil(shotProtoA);
    if (HasShot(released) && chargeCounter >= def->chargeTime && NewShot(shotProtoB, angle)) Recoil(shotProtoB);
    chargeCounter = HasShot(held) ? chargeCounter + 1 : 0;

    // With a direction held, all of Space's live shots take the current angle as their heading;
    // without one they stop where they are.
    if (HasAngle(pressed)) {
        bool any = false;
        for (std::unique_ptr<Shot>& shot : shots) {
            if (!shot) continue;
            any = true;
            if (HasAnyDirection(held))
                shot->SetHeading(angle);
            else
                shot->SetVelocity(Vec2(0.0f, 0.0f));
        }
        if (any) RequestSe(kSeChangeShot);
    }
}

// Only in the air after a jump (no friction then) does a shot push Space back.
void Player::Recoil(const Shot& prototype) {
    if (friction.x != 0.0f) return;
    // A shot of speed 8 adds 6 to the speed in the opposite direction, so firing straight down
    // lifts Space.
    velocity += Direction(Wrap(angle + 180.0f)) * (float(prototype.Def().speed) * 0.75f);
}

void Player::JumpEffects() {
    // The dust starts 10 pixels above the lower edge of the hit circle and trails 50 pixels to the
    // side the player faces away from.
    Vec2 p(position.x, position.y + float(def->hitRadius) - 10.0f);
    Vec2 second(facing == kFacingLeft ? position.x + 50.0f : position.x - 50.0f, p.y);
    Effect* dust = SpawnEffect(kEffectJumpDust, p, 0.0f, second);
    if (dust && facing == kFacingRight) dust->SetFlip(true);
    RequestSe(def->jumpSe, position.x);
}

// Uses the first empty slot; the number of slots is the limit on shots at once. With none free it
// returns false and leaves the motion alone.
bool Player::NewShot(const Shot& prototype, float shotAngle) {
    for (std::unique_ptr<Shot>& slot : shots) {
        if (slot) continue;
        slot = std::make_unique<Shot>(playerIndex, shotSerial, prototype, position, shotAngle);
        SetMotion(kMotionFire + DirIndex(shotAngle), false);
        return true;
    }
    return false;
}

int Player::DirIndex(float a) const {
    // The picture is flipped when facing left, so the angle is mirrored first: 180 becomes 0 and
    // 135 becomes 45, the same motions as for a player facing right.
    if (facing == kFacingLeft) a = Wrap(360.0f - (a + 180.0f));
    int index = static_cast<int>(Wrap(a + 22.5f) / 45.0f);
    // Wrap's one step can leave a hair below 0 or at 360; keep it a direction.
    return index < 0 ? 0 : index > 7 ? 7 : index;
}

float Player::GuideAngle() {
    // Measured to where the marker is now, not to its target, so a shot fired while the marker
    // still glides goes where it is seen.
    if (character == kCharacterBoy) return Wrap(AngleOf(guide.CurrentPosition() - position));
    return angle;
}

bool Player::CanAim(unsigned held) const { return character == kCharacterSpace || !HasAngle(held); }

// Returns true while the miss is still playing, which makes PhysicsStep skip its normal movement,
// and false once the timer has run out.
bool Player::MissStep() {
    missTimer = missTimer > 0 ? missTimer - 1 : 0;
    if (missTimer == 0) {
        if (!IsPlayer(playerIndex)) return false;
        GameState& s = State();
        const int lives = SpareLives(playerIndex);
        if (lives > 0) {
            SetSpareLives(playerIndex, lives - 1);
            Respawn();
            SetMotion(kMotionStand, true);
            velocity = Vec2(0.0f, 0.0f);
            out = false;
            s.playerDown[playerIndex] = false;
        } else {
            out = true;
            s.playerDown[playerIndex] = true;
            // An out player takes over one of the partner's lives by pressing Jump.
            int other = playerIndex == 0 ? 1 : 0;
            if (s.playerCount == 2 && playerIndex < 2 && HasJump(InputOf(playerIndex).Pressed()) &&
                SpareLives(other) > 0) {
                // This only moves the life across. The respawn is left to the branch above, on a
                // later call that finds a spare life.
                SetSpareLives(playerIndex, lives + 1);
                SetSpareLives(other, SpareLives(other) - 1);
            }
        }
        return false;
    }
    if (missTimer == kMissFreezeEnd) {
        RequestSe(kSeFall, position.x);
        velocity = Vec2(0.0f, 0.0f);
        accel = Vec2(0.0f, 0.5f);
    }
    // At 100 the speed was just cleared, and the fall starts with the next frame: 0.5 pixels, then
    // 1, then 1.5.
    if (missTimer >= kMissFreezeEnd) return true;
    velocity += accel;
    position += velocity;
    return true;
}

void Player::PhysicsStep() {
    if (CurrentMotionId() == kMissMotion && MissStep()) return;

    if (invincibleTimer > 0) --invincibleTimer;
    velocity += accel;
    if (std::fabs(velocity.x) > maxSpeed.x) velocity.x = Sign(velocity.x) * maxSpeed.x;
    if (std::fabs(velocity.y) > maxSpeed.y) velocity.y = Sign(velocity.y) * maxSpeed.y;
    if (friction.x != 0.0f) {
        float v = velocity.x - friction.x * velocity.x;
        // Friction takes a share of the speed and alone would never reach 0, so what is left at
        // 0.2 or below is cut off. An acceleration too small to pass that from rest would not move
        // the body.
        velocity.x = std::fabs(v) <= 0.2f ? 0.0f : v;
    }
    if (friction.y != 0.0f) {
        float v = velocity.y - friction.y * velocity.y;
        velocity.y = std::fabs(v) <= 0.0f ? 0.0f : v;
    }

    Vec2 next = position + velocity;
    bool inAir = true;
    // Skipped during a miss, so the body can fall out of the field.
    if (!ignoreField) {
        Vec2 push;
        if (PushIntoField(next, size, push)) {
            // A push downwards comes from the top edge and ends the rise; a push upwards means the
            // body stands on the bottom.
            if (push.y > 0.0f) velocity.y = 0.0f;
            if (push.y < 0.0f) {
                Land();
                inAir = false;
            }
            next += push;
        }
    }
    float landing = 0.0f;
    const TerrainMap* map = State().terrainMap;
    // Runs after the field push, on the corrected position, and may replace its height with the
    // platform's.
    if (!dropThrough && map && map->PlatformLanding(position, next, size, landing)) {
        Land();
        next.y = landing;
        inAir = false;
    }

    if (jumpCount == 0 && !inAir) {
        float speed = std::fabs(velocity.x);
        SetMotion(speed >= def->runMotionSpeed ? kMotionRun : speed >= def->walkMotionSpeed ? kMotionWalk : kMotionStand,
                  false);
    } else {
        SetMotion(kMotionAir, false);
    }
    position = next;
    flip = (facing & kFacingLeft) != 0;
}

void Player::Land() {
    // A standing player lands again every frame, with just one frame of gravity as its speed. Only
    // a faster fall raises dust and makes the sound.
    if (velocity.y > Gravity()) {
        Vec2 p(position.x, position.y + float(def->hitRadius) - 4.0f);
        Effect* left = SpawnEffect(kEffectLandDust, p, 0.0f, Vec2(p.x - 50.0f, p.y));
        if (left) left->SetFlip(true);
        SpawnEffect(kEffectLandDust, p, 0.0f, Vec2(p.x + 50.0f, p.y));
        RequestSe(def->landSe, position.x);
    }
    accel.y = 0.0f;
    velocity.y = 0.0f;
    jumpCount = 0;
    friction = Vec2(def->friction, 0.0f);
    if (CurrentMotionId() == kMotionJump) SetMotion(kMotionStand, true);
}

// Used for the first placing and after a miss. It turns the field limits back on, which OnHit
// switched off.
void Player::Respawn() {
    invincibleTimer = kInvincibleFrames;
    position = playerIndex == 0 ? Vec2(10.0f, 10.0f) : Vec2(50.0f, 10.0f);
    friction = Vec2(def->friction, 0.0f);
    jumpCount = 0;
    ignoreField = false;
}

namespace {
// One switch for all players: while it is on, OnHit still pushes them but starts no miss.
bool neverMiss = false;
}  // namespace

void SetPlayersNeverMiss(bool on) { neverMiss = on; }
bool PlayersNeverMiss() { return neverMiss; }

void Player::OnHit(const HitInfo& info) {
    if (!neverMiss && invincibleTimer == 0 && info.hurtsPlayer && CurrentMotionId() != kMissMotion) {
        RequestSe(kSeMiss, position.x);
        SetMotion(kMissMotion, false);
        missTimer = kMissFrames;
        ignoreField = true;
        if (IsPlayer(playerIndex)) State().missed[playerIndex] = true;
    }
    if (info.kind == kActorShot || info.kind == kActorPlayer) {
        // Adds both speeds and both weights and keeps the result within 1..10: speeds 3 and 4 with
        // weights 1 and 1 push at 9. This also happens when the hit above caused no miss.
        int s = static_cast<int>(std::sqrt(SpeedSquared()) + std::sqrt(info.speedSquared)) + info.weight + HitWeight();
        s = s < 1 ? 1 : s > 10 ? 10 : s;
        velocity = Direction(info.angle) * float(s);
        // Ends a hover, so gravity acts on the pushed player again.
        noGravityTimer = 0;
    }
}

int Player::ChargeRingImage() const {
    if (chargeSheet < 0 || character < 0 || character > 2) return -1;
    // The sheet holds one square per character side by side, so character 2 starts two squares in.
    return DeriveImage(character * kChargeRingSize, 0, kChargeRingSize, kChargeRingSize, chargeSheet);
}

bool Player::ChargeFull() const {
    return !out && CurrentMotionId() != kMissMotion && def->chargeTime > 0 && chargeCounter >= def->chargeTime;
}

// While a full charge is held, a ring in the character's colour turns and
// breathes around it (behind the body, so the body stays readable).
void Player::DrawChargeRing() const {
    if (!ChargeFull()) return;
    const int image = ChargeRingImage();
    if (image < 0) return;
    const int t = chargeCounter - def->chargeTime;
    const int phase = t % 32;
    const int swing = phase < 16 ? phase : 32 - phase;  // 0..16..0
    // The ring appears at one and a half times its size, shrinks to normal within 6 frames, and
    // breathes by up to 0.096 over 32 frames.
    const float scale = (t < 6 ? 1.5f - 0.5f * float(t) / 6.0f : 1.0f) + 0.006f * float(swing);
    // At 5 degrees a frame a full turn takes 72 frames; the value before the scale swings between
    // 190 and 254.
    RequestDrawRotated(image, int(position.x), int(position.y), 190 + 4 * swing, scale, float((t * 5) % 360), false,
                       layer);
}

void Player::Draw() {
    DrawChargeRing();
    if (BodyShown()) Charactor::Draw();
    for (std::unique_ptr<Shot>& shot : shots)
        if (shot) shot->Draw();
    if (CurrentMotionId() != kMissMotion) guide.Draw();
}
