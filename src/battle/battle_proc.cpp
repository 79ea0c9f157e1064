/*
 * Drives a game from its first area to game over, as a small state machine stepped once per
 * Update. While playing, the sequence advances; when it finishes, CheckStageClear opens the
 * result, and StepState then waits for the enemies, the result and possibly the finale before
 * NextArea moves on. Players all being out leads to game over from either of the other states. Hit
 * tests run after the state step and before anything moves. Snapshots copy the battle without
 * making the copy the running one.
 */
#include "battle/battle_proc.h"

#include "actor/hit_test.h"
#include "actor/scenery.h"
#include "actor/terrain_map.h"
#include "battle/area_label.h"
#include "battle/controls_hint_proc.h"
#include "battle/finale_proc.h"
#include "battle/life.h"
#include "battle/rest.h"
#include "battle/score_display.h"
#include "battle/stage_scripts.h"
#include "battle/result_proc.h"
#include "enemy/bullet.h"
#include "enemy/bullet_proc.h"
#include "enemy/burst.h"
#include "enemy/burst_proc.h"
#include "enemy/enemy.h"
#include "frame/game_state.h"
#include "platform/state_hash.h"
#include "platform/player_input.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "platform/sound_names.h"
#include "platform/text_queue.h"
#include "player/bgobj_def.h"
#include "player/bgobj_proc.h"
#include "player/effect_proc.h"
#include "player/item.h"
#include "player/item_proc.h"
#include "player/player.h"
#include "player/shot.h"


namespace {

constexpr int kLastArea = kAreaCount - 1;  // "5-C"
constexpr int kBubbleArea = 5;             // "2-C"
constexpr int kBgmStartFrame = 5;
constexpr int kLayoutDelay = 99;
constexpr int kOldShotAge = 15;

// The track of each area, "1-A" to "5-C".
constexpr int kAreaBgm[kAreaCount] = {
    kBgmBattleA,  kBgmBattleB,  kBgmBattle1, kBgmBattleA,  kBgmBattleB,  kBgmBattle2, kBgmBattleA,  kBgmBattleB,
    kBgmBattle3,  kBgmBattleA2, kBgmBattleB2, kBgmBattle4, kBgmBattleA2, kBgmBattleB2, kBgmBattle5,
};

// Set by the normal constructor and by SetRunningBattle; the snapshot's copy constructor leaves it
// alone.
BattleProc* running = nullptr;

// Areas count from 0, three to a world: 0, 3, 6, 9 and 12 open one, 2, 5, 8, 11 and 14 close one.
bool OpensWorld(int area) { return area % 3 == 0; }
bool ClosesWorld(int area) { return area % 3 == 2; }

// A battle that begins inside a world (the debug test play, permoka-sim's
// --start) finds the background spawners as a run from the world's first area
// would have left them: each script switches them on and off in turn, so
// replay the earlier areas' switches instead of leaving them all off.
void SetUpLateStart(int area) {
    // For area 5 this replays areas 3 and 4; for an area that opens a world the loop would have
    // nothing to do.
    for (int earlier = area - area % 3; earlier < area; ++earlier) {
        for (const StageRecord* r = StageScript(earlier); !IsEndRecord(*r); ++r) {
            // The range check comes before kind is used as an index into kBGObjDefs.
            if (r->type != kRecordBGObj || r->kind < 0 || r->kind >= kBGObjKinds) continue;
            if (kBGObjDefs[r->kind].mode == kBGObjSpawned) SpawnBGObj(r->kind, Vec2{r->x, r->y}, false);
        }
    }
    State().effectsFollowScroll = area % 3 == 1;  // as the second area of a world begins
}

}  // namespace

BattleProc* CreateBattle(int startArea) {
    // Asked before construction, because the constructor already resets the game's state and makes
    // itself the running battle.
    if (FindFreeProcSlot() < 0) return nullptr;
    return new BattleProc(startArea);
}

const BattleProc* RunningBattle() { return running; }
void SetRunningBattle(BattleProc* battle) { running = battle; }

// The sequence is bound to this copy's own enemy slots, not to those of the other battle, so
// enemies must be copied first. Players are owned and therefore cloned. The result and finale
// pointers still name the old scenes until RelinkForSnapshot.
BattleProc::BattleProc(const BattleProc& other)
    : Proc(other), state(other.state), stateFrames(other.stateFrames), enemies(other.enemies),
      sequence(other.sequence, enemies.Data()), planet(other.planet), train(other.train), result(other.result),
      finale(other.finale) {
    for (int i = 0; i < 4; ++i) players[i] = other.players[i] ? new Player(*other.players[i]) : nullptr;
}

void BattleProc::HashState(StateHash& hash) const {
    // Two 32-bit values share one word. The cast to uint32_t matters: a negative low half would
    // otherwise sign-extend and overwrite the high half.
    hash.Add(int64_t(state) << 32 | uint32_t(stateFrames));
    hash.Add(int64_t(sequence.Area()) << 32 | uint32_t(sequence.Frame()));
    hash.Add(int64_t(sequence.IsFinished()));
    hash.Add(int64_t(planet.Progress()));
    for (const Player* player : players) {
        if (!player) continue;
        player->HashMotionState(hash);
        hash.Add(player->Velocity());
        hash.Add(int64_t(player->IsOut()) << 40 | int64_t(player->JumpCount()) << 32 | uint32_t(player->Age()));
        hash.Add(int64_t(player->InvincibleTimer()) << 32 | uint32_t(player->MissTimer()));
        hash.Add(int64_t(player->ChargeCounter()) << 32 | uint32_t(player->ShotSerial()));
        for (int i = 0; i < player->ShotCount(); ++i) {
            const Shot* shot = player->ShotAt(i);
            shot->HashMotionState(hash);
            hash.Add(shot->Velocity());
            hash.Add(int64_t(shot->Power()) << 32 | uint32_t(shot->Age()));
        }
    }
    for (int i = 0; i < kEnemySlots; ++i) {
        const Enemy* enemy = enemies.At(i);
        if (!enemy) continue;
        // The slot number goes in too, so the same enemy in another slot gives different input to
        // the hash.
        hash.Add(int64_t(i) << 32 | uint32_t(enemy->EnemyKind()));
        enemy->HashMotionState(hash);
        hash.Add(enemy->vel);
        hash.Add(int64_t(enemy->hp) << 32 | uint32_t(enemy->state));
        hash.Add(int64_t(enemy->timer) << 32 | uint32_t(enemy->target << 8 | enemy->attacker));
        hash.Add(int64_t(enemy->chain) << 32 | uint32_t(enemy->lastHitSerial));
    }
}

void BattleProc::RelinkForSnapshot(const ProcRemap& remap) {
    // The copy was made with the original's pointers; these are exchanged for the scenes that
    // belong to the same snapshot.
    result = remap(result);
    finale = remap(finale);
}

BattleProc::BattleProc(int startArea) : Proc(nullptr, false), sequence(startArea, enemies.Data(), kEnemySlots) {
    // Must come before Setup, which may create the controls hint: its constructor asks
    // RunningBattle which battle it belongs to.
    running = this;
    Setup();
}

BattleProc::~BattleProc() {
    // A discarded simulation frees its players and touches neither the shared game state nor the
    // running battle.
    if (DiscardingSimulation()) {
        for (Player*& player : players) {
            delete player;
            player = nullptr;
        }
        return;  // the enemies go with their slots, without rewards
    }
    // Game over sets this lock, so it has to be lifted when the battle goes.
    State().pauseLock = false;
    ReleasePlayers();
    // What is still on the field vanishes with the battle: no score, kill or item.
    enemies.DiscardAll();
    // Another battle may have been made the running one meanwhile; its pointer must survive this
    // destructor.
    if (running == this) running = nullptr;
}

// Also called from the destructor, where C++ runs this class's version even if a derived class
// overrides it.
void BattleProc::ReleasePlayers() {
    for (int i = 0; i < State().playerCount && i < 4; ++i) {
        delete players[i];
        players[i] = nullptr;
    }
    State().mainProcType = kProcTitle;
}

void BattleProc::Setup() {
    GameState& s = State();
    stateFrames = 0;
    BattleReset();
    ClearScenery();
    LoadStageTallies(sequence);
    int area = sequence.Area();
    // Only a start in a world's second or third area needs the earlier scripts' spawners.
    if (!OpensWorld(area)) SetUpLateStart(area);
    // Integer division gives the world: areas 3, 4 and 5 all load map 1.
    LoadMap(area / 3);
    for (int i = 0; i < s.playerCount && i < 4; ++i) {
        players[i] = new Player(i, s.selectedCharacter[i]);
        LifeOf(i).Reset(i);
        LifeOf(i).Load();
    }
    int length = sequence.AreaLength();
    RestOf().Reset();
    RestOf().Load();
    RestOf().SetLength(length);
    planet.Reset();
    planet.Init(length);
    if (OpensWorld(area)) planet.Load(area / 3);
    train.Reset();
    train.Load();
    state = kPlaying;
    result = nullptr;
    finale = nullptr;
    ShowControlsHintIfFirstLoop();  // the keys across the top for the first seconds
}

// One scratch HitInfo serves all tests, and nothing here reads it back. Positions are those left
// by the previous frame, since Update moves players and enemies only afterwards.
void BattleProc::RunHitTests() {
    GameState& s = State();
    const int count = s.playerCount;
    HitInfo scratch{};
    // Enemies against the players and their shots, flung bodies and bursts.
    enemies.RunHitTests(players, count, scratch);

    // Items sparkle every 20 frames and meet the players and their shots.
    for (Item* item = ItemAt(0); item; item = item->next) {
        if (item->Age() % 20 == 0) {
            int kind = Rand(2) != 0 ? kEffectSparkleB : kEffectSparkleA;
            // One random number serves both axes, so sparkles appear along a diagonal through the
            // item.
            float r = static_cast<float>(RandSigned(50));
            Vec2 at = item->Position() + Vec2{r, r};
            SpawnEffect(kind, at, 0.0f, at + Vec2{0.0f, -40.0f});
        }
        for (int p = 0; p < count; ++p) {
            Player* player = players[p];
            if (!player) continue;
            HitTest(player, item, scratch);
            for (int i = 0; i < player->ShotCount(); ++i) HitTest(player->ShotAt(i), item, scratch);
        }
    }

    // Players against each other, bursts and, in later loops, shots.
    Burst* striking[128];
    // The striking bursts are gathered once, so the burst list is not walked again for each
    // player. The array holds 128; further ones are left out of this frame's player tests.
    int strikingCount = 0;
    for (Burst* burst = BurstAt(0); burst && strikingCount < 128; burst = burst->next)
        if (burst->IsStriking()) striking[strikingCount++] = burst;
    for (int p = 0; p < count; ++p) {
        Player* player = players[p];
        if (!player) continue;
        // Each pair meets twice in a frame, once from either side.
        for (int q = 0; q < count; ++q)
            if (q != p) HitTest(player, players[q], scratch);
        for (int b = 0; b < strikingCount; ++b) HitTest(player, striking[b], scratch);
        // Up to loop 2 only character 2 is tested against shots, and only its own. In loop 3 this
        // holds for each player, and from loop 4 on everyone's shots count against everyone.
        if (s.loop <= 2 && player->Character() != 2) continue;
        for (int q = 0; q < count; ++q) {
            if (!(s.loop > 3 || q == p) || !players[q]) continue;
            for (int i = 0; i < players[q]->ShotCount(); ++i) {
                Shot* shot = players[q]->ShotAt(i);
                // The first 15 frames are exempt, so a shot does not meet its own player as it
                // leaves.
                if (shot && shot->Age() >= kOldShotAge) HitTest(player, shot, scratch);
            }
        }
    }

    // Bullets against the players, their shots, flung bodies and bursts.
    enemies.RunBulletHits(players, count, scratch);
}

void BattleProc::Update() {
    GameState& s = State();
    StepState();
    RunHitTests();

    for (int p = 0; p < s.playerCount; ++p) {
        Player* player = players[p];
        if (!player) continue;
        player->Update();
        if (sequence.Area() == kBubbleArea && Rand(120) == 0) {
            Vec2 at = player->Position();
            SpawnEffect(kEffectBubble, at, 0.0f, Vec2{at.x, -100.0f});
        }
    }
    enemies.Step();
    RestOf().Step();
    planet.Step();
    train.Step();

    // This also interrupts a stage clear in progress. An empty player slot counts as out, and
    // since the check precedes CheckStageClear, going out on the frame the script ends means game
    // over, not a clear.
    if (state != kGameOver) {
        bool allOut = true;
        for (int p = 0; p < s.playerCount; ++p)
            if (players[p] && !players[p]->IsOut()) allOut = false;
        if (allOut) {
            SetState(kGameOver);
            RequestBgm(kBgmGameover);
            s.pauseLock = true;
        }
    }

    // The pause toggles before the scenes run, so this is the frame it is
    // released with jump and shot still held.
    const PlayerInput& pad = InputOf(0);
    if (HasPause(pad.Pressed()) && HasJump(pad.Held()) && HasShot(pad.Held())) Finish();

    CheckStageClear();
    // Runs after any SetState in this Update, so a state entered here is first stepped with
    // stateFrames at 1. Only the battle's very first step sees 0.
    ++stateFrames;
}

void BattleProc::Draw() {
    GameState& s = State();
    for (int p = 0; p < s.playerCount; ++p)
        if (players[p]) players[p]->Draw();
    if (s.terrainMap) s.terrainMap->DrawMap();
    enemies.Draw();
    for (int p = 0; p < s.playerCount; ++p) {
        ScoreDisplayOf(p).Draw();
        LifeOf(p).Draw();
    }
    RestOf().Draw();
    // Any negative frame hides the opening label, leaving just the name by the bar.
    DrawAreaName(sequence.Area(), state == kPlaying ? stateFrames : -1);
    planet.Draw();
    horizon.Draw(sequence.Area(), RestOf().Current());
    train.Draw();
    if (state == kGameOver) QueueText("Game Over", 400, 300, 255, 2, ColorOf(0), ColorOf(1));
}

void BattleProc::StepState() {
    GameState& s = State();
    switch (state) {
        case kPlaying:
            // Compared for equality so that the track is requested once per area.
            if (stateFrames == kBgmStartFrame) RequestBgm(kAreaBgm[sequence.Area()]);
            // From frame 100 on, a map that is leaving receives the current world's layout.
            if (stateFrames > kLayoutDelay && s.terrainMap && s.terrainMap->MapState() == TerrainMap::kLeaving)
                s.terrainMap->SetLayout(sequence.Area() / 3);
            sequence.Step();
            break;
        case kStageClear: {
            // The leaving enemies go first.
            if (LiveEnemyCount() > 0) return;
            if (result) {
                if (!result->Done()) return;
                delete result;
                result = nullptr;
            }
            // Only the first pass through the last area asks whether to go on. If no finale can be
            // created, play continues with the next loop.
            if (sequence.Area() == kLastArea && s.loop == 0) {
                if (!finale) {
                    finale = CreateFinale(this);
                    if (finale) return;
                } else {
                    if (!finale->Done()) return;
                    // A choice of 0 falls through to NextArea, which starts the next loop; any
                    // other one records the scores and ends the battle.
                    bool finished = finale->Choice() != 0;
                    delete finale;
                    finale = nullptr;
                    if (finished) {
                        RecordTopScores();
                        Finish();
                        return;
                    }
                }
            }
            NextArea();
            break;
        }
        case kGameOver:
            if (stateFrames >= kGameOverFrames || HasPause(InputOf(0).Pressed()) ||
                HasPause(InputOf(1).Pressed())) {
                RecordTopScores();
                Finish();
            }
            break;
        default: break;
    }
}

void BattleProc::NextArea() {
    GameState& s = State();
    for (int p = 0; p < kPlayerSlots; ++p) {
        // Kills, chains and misses count per area, so they are cleared before the next one begins.
        s.kills[p] = 0;
        s.bestChain[p] = 0;
        s.missed[p] = false;
    }
    s.bonusLevel = 0;
    if (sequence.Area() == kLastArea) {
        s.loop += 1;
        sequence.SetArea(0);
        sequence.Restart();
    } else {
        sequence.Advance();
    }
    // Has to follow the move above, because the tallies and the length are read from the
    // sequence's new area.
    LoadStageTallies(sequence);
    const int area = sequence.Area();
    const int length = sequence.AreaLength();
    RestOf().SetLength(length);
    // Released at every change but set up again only when a world opens.
    planet.Release();
    if (OpensWorld(area)) {
        planet.Init(length);
        planet.Load(area / 3);
    }
    if (ClosesWorld(area)) RemoveSkyBGObjs();
    if (area != kBubbleArea) RemoveBubbleEffects();
    SetState(kPlaying);
    if (OpensWorld(area)) {
        if (s.terrainMap) s.terrainMap->ClearMap();
        for (int p = 0; p < s.playerCount; ++p) {
            Player* player = players[p];
            if (!player) continue;
            // Keeps the sideways speed and replaces the vertical one; negative y is up, so the
            // players are launched upwards as the old map is cleared.
            player->SetVelocity(Vec2{player->Velocity().x, -player->LaunchSpeed()});
            player->SuspendGravity();
        }
    }
}

void BattleProc::CheckStageClear() {
    // The state check makes this happen once per area, as SetState below leaves kPlaying.
    if (state != kPlaying || !sequence.IsFinished()) return;
    GameState& s = State();
    result = CreateResult(this);
    // Pending spawns are cancelled because StepState waits until no live enemy is left.
    for (SpawnRequest& request : s.spawnRequests) request.active = false;
    enemies.LeaveAll();
    RaiseFurthest(s.loop, sequence.Area());
    SetState(kStageClear);
}
