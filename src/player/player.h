#pragma once
#include <memory>

#include "actor/charactor.h"
#include "actor/copying_ptr.h"
#include "platform/vec2.h"
#include "player/character_def.h"
#include "player/guide.h"
#include "player/shot.h"

// One player's character on the field: reads its player's buttons, walks,
// jumps, aims, fires up to three shots, carries its aim guide, lands on the
// ground and on platforms, misses when something harmful touches it and comes
// back while it has lives. The scene that made it updates and draws it.
// Debug (permoka-sim --invincible): no player ever misses, so scripted and
// random runs can travel through every area.
void SetPlayersNeverMiss(bool on);
bool PlayersNeverMiss();

class Player : public Charactor {
public:
    static constexpr int kShotSlots = 3;
    static constexpr int kMissMotion = 8;
    static constexpr int kFacingRight = 16;
    static constexpr int kFacingLeft = 8;

    // character: a row of kCharacterDefs (nullptr means the Boy).
    Player(int playerIndex, const CharacterDef* character);
    Player(int playerIndex, int character) : Player(playerIndex, CharacterDefOf(character)) {}
    // A snapshot's copy, shots and all; it is not among the live players.
    Player(const Player&) = default;
    ~Player() override;

    void OnHit(const HitInfo& info) override;
    int HitRadius() const override { return def->hitRadius; }
    float SpeedSquared() const override { return velocity.LengthSquared(); }
    int HitWeight() const override { return def->weight; }
    int HitDamage() const override { return def->weight; }
    int HitOwner() const override { return playerIndex; }
    int ChainLevel() const override { return 0; }
    void Update() override;
    void Draw() override;

    // The live shots in slot order (0..ShotCount()-1); nullptr past the end.
    int ShotCount() const;
    Shot* ShotAt(int i) const;

    bool IsOut() const { return out; }
    int Character() const { return character; }
    int PlayerIndex() const { return playerIndex; }
    float LaunchSpeed() const { return launchSpeed; }
    Vec2 Velocity() const { return velocity; }
    void SetVelocity(Vec2 v) { velocity = v; }
    // The battle throws the players up at a world change: no gravity for 150 frames.
    void SuspendGravity() { noGravityTimer = 150; }

    const CharacterDef& Def() const { return *def; }
    Guide& GetGuide() { return guide; }
    Vec2 Accel() const { return accel; }
    Vec2 Friction() const { return friction; }
    int Facing() const { return facing; }
    int JumpCount() const { return jumpCount; }
    int WalkCounter() const { return walkCounter; }
    int ChargeCounter() const { return chargeCounter; }
    int InvincibleTimer() const { return invincibleTimer; }
    int NoGravityTimer() const { return noGravityTimer; }
    int MissTimer() const { return missTimer; }
    int Age() const { return age; }
    int ShotSerial() const { return shotSerial; }
    // False on the frames the invincibility blink hides the body.
    bool BodyShown() const;
    // A full charge is held (the ring is drawn around the character).
    bool ChargeFull() const;
    static constexpr int kChargeRingSize = 64;  // one frame of img/Charge.bmp

private:
    void Control();
    void BoyControl(unsigned held, unsigned pressed, unsigned released);
    void GirlControl(unsigned held, unsigned pressed, unsigned released);
    void SpaceControl(unsigned held, unsigned pressed, unsigned released);
    void GravityStep();
    void PhysicsStep();
    bool MissStep();  // true when the rest of the physics step is skipped
    void Land();
    void Respawn();
    void JumpEffects();
    bool NewShot(const Shot& prototype, float shotAngle);
    void Recoil(const Shot& prototype);
    int DirIndex(float a) const;
    float GuideAngle();
    bool CanAim(unsigned held) const;
    float Gravity() const;
    int ChargeRingImage() const;
    void DrawChargeRing() const;

    int playerIndex;
    const CharacterDef* def;
    int character;
    bool out = false;
    int facing = kFacingRight;
    Vec2 velocity;
    Vec2 accel;
    Vec2 maxSpeed;
    float launchSpeed;
    Vec2 friction;
    int noGravityTimer = 0;
    int walkCounter = 0;
    int chargeCounter = 0;
    int invincibleTimer = 0;
    int jumpCount = 0;
    bool dropThrough = false;
    bool ignoreField = false;
    Shot shotProtoA;
    Shot shotProtoB;
    CopyingPtr<Shot> shots[kShotSlots];
    Guide guide;
    int chargeSheet;  // img/Charge.bmp, shared through the image registry
    int missTimer = 0;
    int age = 0;  // stops at 65535
    // The firing serial of the next shot: counts frames like age but never
    // stops, so shots of a long game stay apart (one shot hits a target once).
    int shotSerial = 0;
};

// Every Player alive, in the order they were made (the viewer's and the
// battle's), for the state lines of permoka-sim.
int LivePlayerCount();
const Player* LivePlayerAt(int i);
// Snapshots: the live players' list as it stands, and putting one back.
int CopyLivePlayers(Player** out, int max);
void SetLivePlayers(Player* const* players, int count);
