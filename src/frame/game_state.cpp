/*
 * Holds the one GameState that scenes and subsystems share, with the rules for changing it: points
 * are clamped and reported to a listener, and spawn requests wait in a fixed array. Loading copies
 * settings, button masks and records into the state and keeps what was read as a baseline. Saving
 * gathers them again and passes both to the merge, so the load has to come first.
 */
#include "frame/game_state.h"

#include <cstdio>
#include <string>

#include "platform/player_input.h"
#include "platform/save_data.h"
#include "platform/sound.h"
#include "platform/sound_names.h"

namespace {
GameState state;
ScoreListener scoreListener = nullptr;

constexpr int kExtendThresholds[13] = {200000,  500000,  1000000, 1500000, 2000000, 3000000, 4000000,
                                       5000000, 6000000, 7000000, 8000000, 9000000, 10000000};

void ClearTallies() {
    for (int p = 0; p < kPlayerSlots; ++p) {
        state.kills[p] = 0;
        state.bestChain[p] = 0;
        state.missed[p] = false;
    }
}
}  // namespace

GameState& State() { return state; }

void InitGameState() {
    ClearTallies();
    for (SpawnRequest& request : state.spawnRequests) request.active = false;
    state.lives[0] = 3;
    state.lives[1] = 3;
}

void ResetForTitle() {
    for (int p = 0; p < kPlayerSlots; ++p) SetScore(p, 0);
}

// Scores and spare lives are left as they are; only the players taking part have their down flag
// cleared.
void BattleReset() {
    for (int p = 0; p < state.playerCount && p < kPlayerSlots; ++p) state.playerDown[p] = false;
    ClearTallies();
    state.effectsFollowScroll = false;
    // Nothing queued or earned in the last game carries into this one.
    for (SpawnRequest& request : state.spawnRequests) request.active = false;
    state.bonusLevel = 0;
}

void AddScore(int player, int points) {
    if (!IsPlayer(player)) return;
    const int old = state.scores[player];
    // The sum is made in 64 bits because a score near the cap plus a large award could overflow an
    // int before the clamp.
    long long total = static_cast<long long>(old) + points;
    if (total > kMaxScore) total = kMaxScore;
    if (total < 0) total = 0;
    state.scores[player] = static_cast<int>(total);
    if (scoreListener) scoreListener(player, state.scores[player], true);
    // Crossing several thresholds in one go still gives a single life.
    for (int threshold : kExtendThresholds) {
        // The old score must be below the threshold and the new one at or above it: 199990 plus 10
        // gives a life, and the next award, starting from 200000, does not give it again.
        if (old < threshold && threshold <= state.scores[player]) {
            RequestSe(kSeExtend);
            SetSpareLives(player, state.lives[player] + 1);
            break;
        }
    }
}

// Stores the value unclamped and gives no extend, so the caller keeps it within 0..kMaxScore.
void SetScore(int player, int value) {
    if (!IsPlayer(player)) return;
    state.scores[player] = value;
    if (scoreListener) scoreListener(player, value, false);
}

int SpareLives(int player) { return state.lives[IsPlayer(player) ? player : 0]; }

void SetSpareLives(int player, int n) { state.lives[IsPlayer(player) ? player : 0] = n > kMaxLives ? kMaxLives : n; }

void SetScoreListener(ScoreListener listener) { scoreListener = listener; }

// The two tallies are independent: a kill by kNoPlayer still lowers the group's quota, and a group
// of -1 still counts for the player. The quota stops at 0.
void CountKill(int player, int group) {
    if (IsPlayer(player)) ++state.kills[player];
    if (group >= 0 && group < kGroupCount && state.groupQuota[group] > 0) --state.groupQuota[group];
}

// A quota that was never set is 0 and so counts as cleared, while a group number out of range
// never does.
bool GroupCleared(int group) { return group >= 0 && group < kGroupCount && state.groupQuota[group] <= 0; }

void RaiseBestChain(int player, int value) {
    if (IsPlayer(player) && value > state.bestChain[player]) state.bestChain[player] = value;
}

void ResetBonusLevel() { state.bonusLevel = 0; }
void RaiseBonusLevel(int value) {
    if (value > state.bonusLevel) state.bonusLevel = value;
}
int NextBonusLevel() { return state.bonusLevel + 1; }

// When all 16 entries are pending, the request is dropped without notice.
void PushSpawnRequest(int kind, Vec2 position) {
    for (SpawnRequest& request : state.spawnRequests) {
        if (!request.active) {
            request = SpawnRequest{true, kind, position};
            return;
        }
    }
}

// Order follows the entry number, not age: with entries 0 and 1 pending, a push made after the
// first pop reuses entry 0 and comes out before entry 1. The outputs are untouched when nothing is
// pending.
bool PopSpawnRequest(int& kind, Vec2& position) {
    for (SpawnRequest& request : state.spawnRequests) {
        if (request.active) {
            request.active = false;
            kind = request.kind;
            position = request.position;
            return true;
        }
    }
    return false;
}

// Inserts each score into the descending table: 400 into 500, 300, 100 gives 500, 400, 300, 100.
// An equal score goes below the one already there, and 0 never enters. A second call would insert
// the same scores again.
void RecordTopScores() {
    for (int p = 0; p < state.playerCount && p < 2; ++p) {
        uint32_t s = static_cast<uint32_t>(state.scores[p]);
        for (int j = 0; j < 10; ++j) {
            if (state.topScores[j] < s) {
                // Shifting from the bottom up copies each entry before it is overwritten; the last
                // one drops out.
                for (int k = 9; k > j; --k) state.topScores[k] = state.topScores[k - 1];
                state.topScores[j] = s;
                break;
            }
        }
    }
}

// Progress is one running number, so loop 1, area 2 gives 1 * 15 + 2 + 1 = 18, and 0 is left to
// mean nothing reached.
void RaiseFurthest(int loop, int area) {
    if (loop < 0 || area < 0) return;
    // The save file holds no more than this; a longer run stays at the cap.
    int64_t reached = int64_t(loop) * kAreaCount + area + 1;
    if (reached > int64_t(kFurthestReachedMax)) reached = kFurthestReachedMax;
    if (uint32_t(reached) > state.furthestReached) state.furthestReached = uint32_t(reached);
}

void ApplyGameVolumes() { ApplyVolumes(state.bgmVolume, state.seVolume); }

namespace {
// Set when the file is there but could not be read: it is never written over.
bool saveDisabled = false;
// The records as this game read them (then as it last wrote them): what it
// adds to them is what a save merges into the file.
SaveData loadedSave;
std::string loadMessage;
std::string lastSaveError;
}  // namespace

// The returned pointer refers to loadMessage, so it holds only until the next load.
const char* LoadSaveData(const char* path, bool createMissing) {
    SaveData data;
    std::string error;
    SaveStatus status = ReadSaveData(path, data, error, createMissing);
    saveDisabled = status == SaveStatus::Unreadable;
    loadedSave = data;
    state.bgmVolume = data.bgmVolume;
    state.seVolume = data.seVolume;
    for (int p = 0; p < 2; ++p) {
        PlayerInput& input = InputOf(p);
        input.SetJumpMask(data.masks[p][0]);
        input.SetShotMask(data.masks[p][1]);
        input.SetAngleMask(data.masks[p][2]);
        input.SetPauseMask(data.masks[p][3]);
    }
    state.furthestReached = data.furthestReached;
    for (int i = 0; i < kTopScoreCount; ++i) state.topScores[i] = data.topScores[i];
    for (int i = 0; i < kAreaBestCount; ++i) state.areaBest[i] = data.areaBest[i];
    state.fullScreen = data.fullScreen;
    loadMessage.clear();
    if (status == SaveStatus::Repaired)
        loadMessage = "savedata.bin was damaged; what could not be read was reset to its default and will be "
                      "written back whole at exit";
    else if (status == SaveStatus::Unreadable)
        loadMessage = "the settings and records could not be read (" + error +
                      "); playing with the default settings, and nothing will be saved";
    return loadMessage.c_str();
}

bool SaveDisabled() { return saveDisabled; }
const std::string& LastSaveError() { return lastSaveError; }

bool SaveSaveData(const char* path) {
    // Reported as success so that callers don't treat the deliberate skip as a failed save.
    if (saveDisabled) return true;  // the file that is there stays as it is
    SaveData data;
    data.bgmVolume = state.bgmVolume;
    data.seVolume = state.seVolume;
    for (int p = 0; p < 2; ++p) {
        const PlayerInput& input = InputOf(p);
        data.masks[p][0] = input.JumpMask();
        data.masks[p][1] = input.ShotMask();
        data.masks[p][2] = input.AngleMask();
        data.masks[p][3] = input.PauseMask();
    }
    data.furthestReached = state.furthestReached;
    for (int i = 0; i < kTopScoreCount; ++i) data.topScores[i] = state.topScores[i];
    for (int i = 0; i < kAreaBestCount; ++i) data.areaBest[i] = state.areaBest[i];
    data.fullScreen = state.fullScreen;
    std::string error;
    SaveData written;
    if (!UpdateSaveData(path, data, loadedSave, written, error)) {
        lastSaveError = "the settings and records could not be saved: " + error;
        std::fprintf(stderr, "permoka: %s\n", lastSaveError.c_str());
        return false;
    }
    // The baseline moves only after a successful write; after a failure, a retry still merges
    // everything gained since the last good one.
    loadedSave = written;
    return true;
}
