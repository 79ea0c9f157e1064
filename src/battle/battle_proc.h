#pragma once
#include "battle/stage_seq.h"
#include "enemy/enemy_slots.h"
#include "frame/proc.h"
#include "player/horizon.h"
#include "player/planet.h"
#include "player/train.h"

class Enemy;
class Player;
class ResultProc;
class FinaleProc;

// The scene in which the game is played: the players, the current area's
// sequence and the 128 enemy slots it fills, the two backdrops and the HUD.
// It runs every hit test of the game in one fixed order.
class BattleProc : public Proc {
public:
    static constexpr int kEnemySlots = EnemySlots::kSlotCount;
    static constexpr int kPlaying = 1;
    static constexpr int kStageClear = 2;
    static constexpr int kGameOver = 3;
    static constexpr int kGameOverFrames = 420;

    explicit BattleProc(int startArea);
    ~BattleProc() override;
    BattleProc& operator=(const BattleProc&) = delete;
    Proc* CloneForSnapshot() const override { return new BattleProc(*this); }
    void RelinkForSnapshot(const ProcRemap& remap) override;
    void HashState(StateHash& hash) const override;

    void Setup() override;
    void Update() override;
    void Draw() override;
    virtual void StepState();
    virtual void CheckStageClear();
    virtual void ReleasePlayers();

    int BattleState() const { return state; }
    int StateFrames() const { return stateFrames; }
    const StageSeq& Sequence() const { return sequence; }
    Player* PlayerAt(int i) const { return i >= 0 && i < 4 ? players[i] : nullptr; }
    Enemy* EnemyAt(int i) const { return enemies.At(i); }
    int LiveEnemyCount() const { return enemies.LiveCount(); }
    bool ResultOpen() const { return result != nullptr; }
    bool FinaleOpen() const { return finale != nullptr; }

private:
    // The snapshot's copy: players, enemies and script position copied; not the running battle.
    BattleProc(const BattleProc& other);
    void SetState(int s) {
        state = s;
        stateFrames = 0;
    }
    void RunHitTests();
    void NextArea();

    int state = kPlaying;
    int stateFrames = 0;
    Player* players[4] = {};
    EnemySlots enemies;  // before the sequence, which spawns into them
    StageSeq sequence;
    Planet planet;
    Horizon horizon;
    Train train;
    ResultProc* result = nullptr;
    FinaleProc* finale = nullptr;
};

// A battle from the area, in a free scene slot; nullptr when there is none.
BattleProc* CreateBattle(int startArea);
// The battle on screen, or nullptr: permoka-sim reads its state through it.
const BattleProc* RunningBattle();
// Snapshots put their copy of the battle (or none) back as the running one.
void SetRunningBattle(BattleProc* battle);
