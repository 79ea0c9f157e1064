/*
 * Carries an enemy from its shared prototype through hits and the death spin to its payout. Update
 * runs the kind's routine first, then the screen, leaving and dying steps, and counts timer last.
 * OnHit lowers hp and, at zero, flings the body and calls Die, which restarts timer for the spin.
 * Rewards wait for the destructor, so hp, attacker, chain and group must keep their final values
 * until then.
 */
#include "enemy/enemy.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "actor/angles.h"
#include "actor/field.h"
#include "enemy/burst_proc.h"
#include "frame/game_state.h"
#include "frame/proc.h"
#include "platform/data_paths.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "platform/sound_names.h"
#include "player/effect_proc.h"
#include "player/item_proc.h"

namespace {

constexpr int kLastChainLabel = 9;     // longer chains show the "x9" label
constexpr int kDeathMotion = 8;
constexpr int kNormalMotion = 2;

// A standing player is preferred to a downed one, then the one with more spare lives; a tie is
// left to Rand. With both down the first test decides, giving player 1.
int ChooseTarget() {
    const GameState& s = State();
    if (s.playerCount < 2) return 0;
    if (s.playerDown[0]) return 1;
    if (s.playerDown[1]) return 0;
    int lives0 = SpareLives(0), lives1 = SpareLives(1);
    if (lives0 != lives1) return lives0 > lives1 ? 0 : 1;
    return Rand(1);
}

}  // namespace

const Enemy* EnemyPrototype(int kind) {
    // Never freed: live enemies and snapshots lean on it until the process ends.
    static auto* prototypes = new std::map<int, std::unique_ptr<Enemy>>;
    std::unique_ptr<Enemy>& prototype = (*prototypes)[kind];
    if (!prototype) prototype = std::make_unique<Enemy>(kind);
    return prototype.get();
}

Enemy::Enemy(int kind)
    : Charactor(DataPath(EnemyDefOf(kind).motionFile), kActorEnemy), def(&EnemyDefOf(kind)), enemyKind(kind),
      prototype(true) {
    SetActive(false);
    Hide();
}

Enemy::Enemy(const Enemy& proto, Vec2 at, int spawnGroup)
    : Charactor(proto, kActorEnemy), def(proto.def), enemyKind(proto.enemyKind) {
    SetMotion(kNormalMotion, true);
    position = at;
    home = at;
    layer = 5;
    facing = at.x > kFieldRight / 2 ? kFacingLeft : kFacingRight;
    group = spawnGroup;
    hp = def->hp;
    target = ChooseTarget();
    rotated = def->rotates;
    if (enemyKind == 42) touchable = false;  // the Penguin is untouchable until it emerges
}

Enemy::~Enemy() {
    if (prototype || discarded || DiscardingSimulation()) return;
    PayRewards();
}

void Enemy::PayRewards() {
    if (hp > 0) {
        // Got away: the group can no longer be wiped out, and the ladder falls.
        if (group != -1) ResetBonusLevel();
        return;
    }
    bool credited = attacker != kNoPlayer;
    if (credited) {
        // A blow of chain 2 makes the kill chain 3 and triples the score. An enemy that ends
        // itself through DieNow keeps chain 0, so its score comes to 0.
        AddScore(attacker, def->score * chain);
        CountKill(attacker, group);
        if (chain >= 2)
            SpawnEffect(kEffectChainLabel + std::min(chain, kLastChainLabel), position, 0.0f,
                        position - Vec2(0.0f, 50.0f));
        RaiseBestChain(attacker, chain);
    } else {
        attacker = 0;  // nobody's kill, but the burst needs an owner
    }
    SpawnBurst(attacker, def->burstKind, position, chain, 0.0f);
    if (credited && GroupCleared(group)) {
        int level = NextBonusLevel();
        SpawnItem(attacker, level, position);
        RequestSe(level == 9 ? kSePop2 : kSePop, position.x);
    }
}

void Enemy::Update() {
    Behave(*this);
    // Kinds that stay in state 0, such as BehaveIceEdge's, are never removed for being off screen.
    if (state != 0 && !IsOnScreen(position, size)) removeRequested = true;
    if (state == kLeaving) {
        vel = Vec2(position.x < kScreenWidth / 2 ? -1.0f : 1.0f, 0.0f);
        position += vel;
    }
    if (state == kDying) {
        if (timer % 3 == 0) SpawnEffect(kEffectSpinSpark, position, 0.0f, position);
        angle = Wrap(angle + 24.0f);
        if (timer == def->deathFrames) removeRequested = true;
        if (!noBounce) {
            Vec2 push;
            float r = float(def->radius);
            if (ReflectInField(position, Vec2(r, r), vel, push)) {
                // Just the pushed axis turns round, so a body bouncing off the bottom keeps its
                // sideways speed.
                if (push.x != 0.0f) vel.x = -vel.x;
                if (push.y != 0.0f) vel.y = -vel.y;
                position += push;
            }
        }
    }
    Charactor::Update();
    ++timer;
}

void Enemy::OnHit(const HitInfo& info) {
    if (info.damage == 0 || info.kind == kActorBullet) return;
    if (info.owner == attacker && info.serial == lastHitSerial) return;  // this attack already counted
    hp = std::max(hp - info.damage, 0);
    // A hit by nobody leaves the credit with the player who struck before.
    if (info.owner != kNoPlayer) attacker = info.owner;
    lastHitSerial = info.serial;
    if (hp > 0) {
        RequestSe(kSeShotDamage, position.x);
        return;
    }
    // Every killing or later hit flings it away from the blow, so a flying
    // body that hits something rebounds off it.
    int s = int(std::sqrt(SpeedSquared()) + std::sqrt(info.speedSquared)) + info.weight - HitWeight();
    // Speeds 4 and 6 with weight 5 against its own 3 give 12. The clamp keeps even the heaviest
    // body moving.
    s = std::clamp(s, 1, 20);
    vel = Direction(info.angle) * float(s);
    if (state != kDying) {
        chain = std::max(chain, info.chain + 1);
        RequestSe(kSeHit, position.x);
        Die();
    }
}

void Enemy::Die() {
    state = kDying;
    SetMotion(kDeathMotion, true);
    timer = 0;
    // PayRewards takes hp above zero for an escape, so a self-destruction must clear it too.
    hp = 0;
    rotated = true;
    Vec2 push;
    float r = float(def->radius);
    if (ReflectInField(position, Vec2(r, r), vel, push)) noBounce = true;
}

void Enemy::DieNow() {
    Die();
    // Update tests timer for equality with deathFrames. Called from a routine, this value is
    // counted up once at the end of the same update and matches in the next.
    timer = def->deathFrames - 1;
}
