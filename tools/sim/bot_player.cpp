#include "bot_player.h"

#include <cmath>
#include <cstring>

#include "battle/battle_proc.h"
#include "battle/stage_scripts.h"
#include "enemy/bullet.h"
#include "enemy/bullet_proc.h"
#include "enemy/enemy.h"
#include "frame/game_state.h"
#include "platform/keyboard.h"
#include "player/player.h"

namespace {

// Player 1's keys.
constexpr int kLeft = Keyboard::kLeft, kRight = Keyboard::kRight, kUp = Keyboard::kUp, kDown = Keyboard::kDown;
constexpr int kJump = Keyboard::kC, kShot = Keyboard::kX;

struct Threat {
    Vec2 at;
    Vec2 vel;
    float distance = 1e9f;
};

// Where the thing will be `frames` from now if it keeps its heading.
Vec2 Ahead(const Threat& t, float frames) { return t.at + t.vel * frames; }

// What most likely took the life: the nearest enemy kind (one that died in
// the same touch included), or a bullet.
std::string Culprit(const BattleProc& battle, Vec2 at) {
    float best = 1e9f;
    std::string what = "?";
    for (int i = 0; i < BattleProc::kEnemySlots; ++i) {
        const Enemy* e = battle.EnemyAt(i);
        if (!e) continue;
        const float d = (e->Position() - at).Length();
        if (d < best) {
            best = d;
            what = std::to_string(e->EnemyKind());
        }
    }
    for (int i = 0; i < BulletCount(); ++i) {
        const Bullet* b = BulletAt(i);
        if (!b) break;
        const float d = (b->Position() - at).Length();
        if (d < best) {
            best = d;
            what = "bullet";
        }
    }
    return what;
}

}  // namespace

bool ParseBotLevel(const std::string& name, BotLevel& level) {
    if (name == "random") level = BotLevel::kRandom;
    else if (name == "timer") level = BotLevel::kTimer;
    else if (name == "aim") level = BotLevel::kAim;
    else return false;
    return true;
}

const char* BotLevelName(BotLevel level) {
    switch (level) {
    case BotLevel::kRandom: return "random";
    case BotLevel::kTimer: return "timer";
    case BotLevel::kAim: return "aim";
    default: return "none";
    }
}

BotPlayer::BotPlayer(BotLevel l, uint32_t seed) : level(l), random(seed) {
    // The seed moves the timers a little, so no two timer bots play alike.
    shotPeriod = 9 + static_cast<int>(random() % 5);
    jumpPeriod = 60 + static_cast<int>(random() % 40);
    phase = static_cast<int>(random() % 240);  // anywhere in its 240-frame aiming cycle
}

void BotPlayer::Next(int frame, uint8_t keys[256]) {
    std::memset(keys, 0, 256);
    if (level == BotLevel::kTimer) Timer(frame, keys);
    else if (level == BotLevel::kAim) Aim(frame, keys);
    shotDown = keys[kShot] != 0;
    jumpDown = keys[kJump] != 0;
}

// Taps Shot and Jump on timers and turns between aiming ahead, up-ahead and up,
// tapping the direction for a single frame so that it hardly walks.
void BotPlayer::Timer(int frame, uint8_t keys[256]) {
    const int t = frame + phase;
    if (t % shotPeriod == 0) keys[kShot] = 1;
    if (t % jumpPeriod == 0) keys[kJump] = 1;
    switch (t % 240) {
    case 0: keys[kRight] = 1; break;                 // ahead
    case 80: keys[kRight] = keys[kUp] = 1; break;    // up-ahead
    case 160: keys[kUp] = 1; break;                  // up
    case 161: keys[kLeft] = 1; break;                // a step back against the drift
    case 162: keys[kRight] = 1; break;
    default: break;
    }
}

// Fires at the nearest enemy, snapping the aim to the eight directions the
// characters know; steps away from enemies and bullets that come close and
// jumps over those that come at it low.
void BotPlayer::Aim(int frame, uint8_t keys[256]) {
    const BattleProc* battle = RunningBattle();
    const Player* me = battle ? battle->PlayerAt(0) : nullptr;
    if (!me || me->CurrentMotionId() == Player::kMissMotion) return;
    // Now and then it looks away for a moment, as a person does.
    if (lapse > 0) {
        --lapse;
        std::memcpy(keys, kept, 256);
        keys[kShot] = keys[kShot] && !shotDown;
        keys[kJump] = keys[kJump] && !jumpDown;
        return;
    }
    if (random() % 400 == 0) lapse = 10 + static_cast<int>(random() % 30);

    const Vec2 pos = me->Position();
    Threat target, danger;
    for (int i = 0; i < BattleProc::kEnemySlots; ++i) {
        const Enemy* e = battle->EnemyAt(i);
        if (!e || e->IsDying() || e->state == Enemy::kLeaving) continue;
        const Vec2 at = e->Position();
        if (at.x < -16 || at.x > 816 || at.y < -16 || at.y > 536) continue;
        const float d = (at - pos).Length();
        if (e->IsTouchable() && d < target.distance) target = {at, e->vel, d};
        // Where it will be in a quarter of a second decides whether it is a danger.
        const float soon = (Ahead({at, e->vel, d}, 15) - pos).Length();
        if (std::fmin(d, soon) < danger.distance) danger = {at, e->vel, std::fmin(d, soon)};
    }
    for (int i = 0; i < BulletCount(); ++i) {
        const Bullet* b = BulletAt(i);
        if (!b) break;
        const float d = (b->Position() - pos).Length();
        const float soon = (Ahead({b->Position(), b->Velocity(), d}, 15) - pos).Length();
        if (std::fmin(d, soon) < danger.distance) danger = {b->Position(), b->Velocity(), std::fmin(d, soon)};
    }

    int horizontal = 0, vertical = 0;  // -1 left/up, +1 right/down
    if (target.distance < 1e8f) {
        // Aim with a little error, then snap to the nearest of eight directions.
        const float error = static_cast<float>(static_cast<int>(random() % 21) - 10);
        const Vec2 r = target.at - pos;
        float a = std::atan2(-r.y, r.x) * 57.29578f + error;
        if (a < 0) a += 360;
        const int octant = static_cast<int>(std::floor((a + 22.5f) / 45.0f)) % 8;
        static constexpr int kH[8] = {1, 1, 0, -1, -1, -1, 0, 1};
        static constexpr int kV[8] = {0, -1, -1, -1, 0, 1, 1, 1};
        horizontal = kH[octant];
        vertical = kV[octant];
    }
    const bool close = danger.distance < 110;
    if (close) {
        // Step away from it, towards the side of the screen with more room.
        const float away = pos.x - danger.at.x;
        horizontal = away > 0 ? 1 : -1;
        if (pos.x < 80) horizontal = 1;
        if (pos.x > 720) horizontal = -1;
        // Low and coming: jump over it.
        // Space floats and drifts with its own recoil once up, so it walks away instead.
        if (std::fabs(danger.at.y - pos.y) < 60 && !jumpDown && me->Character() != 2) keys[kJump] = 1;
    } else if (horizontal == 0) {
        // Nothing to aim at sideways: drift back to a spot on the left third.
        if (pos.x > 320) horizontal = -1;
        else if (pos.x < 160) horizontal = 1;
    }
    // Aiming down at the ground from the ground is wasted; look ahead instead.
    if (vertical > 0 && pos.y > 430) vertical = 0;
    if (horizontal < 0) keys[kLeft] = 1;
    if (horizontal > 0) keys[kRight] = 1;
    if (vertical < 0) keys[kUp] = 1;
    if (vertical > 0) keys[kDown] = 1;
    // Tap fire: a fresh press every few frames while something is there.
    if (target.distance < 1e8f && !shotDown && frame % 4 == 0) keys[kShot] = 1;
    // The Boy's second jump clears what the first did not.
    if (close && me->JumpCount() == 1 && me->Velocity().y > 0 && !jumpDown) keys[kJump] = 1;
    std::memcpy(kept, keys, 256);
}

void PlaytestLog::Observe() {
    ++frames;
    const BattleProc* battle = RunningBattle();
    if (!battle) {
        if (seenBattle) ended = true;
        return;
    }
    seenBattle = true;
    const GameState& s = State();
    const int area = battle->Sequence().Area();
    const int index = s.loop * kStageAreaCount + area;
    if (index > reached) reached = index;
    const int state = battle->BattleState();
    if (state == BattleProc::kStageClear && lastState == BattleProc::kPlaying) ++cleared;
    lastState = state;
    // The finale after "5-C" waits for an answer the bots never give: the loop is done.
    if (state == BattleProc::kGameOver || s.loop > 0 || battle->FinaleOpen()) ended = true;

    const Player* me = battle->PlayerAt(0);
    const bool missing = me && me->CurrentMotionId() == Player::kMissMotion;
    if (missing && !wasMissing) {
        const int length = battle->Sequence().AreaLength();
        int third = length > 0 ? battle->Sequence().Frame() * 3 / length : 2;
        if (third > 2) third = 2;
        if (!misses.empty()) misses += ",";
        misses += std::string(AreaLabel(area)) + "." + std::to_string(third + 1) + ":" + Culprit(*battle, me->Position());
    }
    wasMissing = missing;
}

void PlaytestLog::Print(FILE* out, BotLevel level, int character, uint32_t seed) const {
    std::fprintf(out, "bot=%s char=%d seed=%u cleared=%d reached=%s frames=%d misses=%s\n", BotLevelName(level),
                 character, seed, cleared, AreaLabel(reached % kStageAreaCount), frames,
                 misses.empty() ? "-" : misses.c_str());
}
