#include "frame/game_state.h"

#include <cstdio>
#include <string>

#include "actor/terrain_map.h"
#include "battle/life.h"
#include "enemy/bullet_proc.h"
#include "platform/draw_queue.h"
#include "player/bgobj_proc.h"
#include "player/effect_proc.h"
#include "player/item_proc.h"
#include "platform/player_input.h"
#include "platform/save_data.h"
#include "platform/sound.h"
#include "platform/text_queue.h"

namespace {
GameState state;

void ClearTallies() {
    for (int p = 0; p < kPlayerSlots; ++p) {
        state.kills[p] = 0;
        state.bestChain[p] = 0;
        state.missed[p] = false;
    }
}

void SetBackgroundNow(int red, int green, int blue) {
    int rgb[3] = {red, green, blue};
    for (int c = 0; c < 3; ++c) state.background[c].Setup(rgb[c], rgb[c], 0);
}
}  // namespace

GameState& State() { return state; }

void InitGameState() {
    ClearTallies();
    state.scrollChase.SetType(UT::kEaseIn);
    state.scrollChase.SetDuration(45);
    state.scrollChase.Setup(0.0f, 0.0f, 10.0f, 0.01f, 45);
    state.verticalScaleChase.SetDuration(45);
    for (SpawnRequest& request : state.spawnRequests) request.active = false;
    state.scores[0].position = Vec2(10.0f, 540.0f);
    state.scores[0].rightAligned = 0;
    state.scores[1].position = Vec2(800.0f - 10.0f, 540.0f);
    state.scores[1].rightAligned = 1;
    InitLives();
}

void ResetForTitle() {
    for (ScoreDisplay& score : state.scores) score.Reset(0);
    SetBackgroundNow(0, 0, 0);
    RemoveAllBullets();
    RemoveAllBGObjs();
    RemoveAllEffects();
    RemoveAllItems();
}

void BattleReset() {
    for (int p = 0; p < state.playerCount && p < kPlayerSlots; ++p) state.playerDown[p] = false;
    ClearTallies();
    state.effectsFollowScroll = false;
    SetBackgroundNow(0, 0, 0);
    state.verticalScaleChase.SetFromTo(0.0f, 0.0f);
    state.verticalScale = 0.0f;
    // Nothing queued or earned in the last game carries into this one.
    for (SpawnRequest& request : state.spawnRequests) request.active = false;
    state.bonusLevel = 0;
}

void UpdateGameState() {
    for (UT::ChaseValue<int>& channel : state.background) channel.Step();
    SetBackgroundColor(state.background[0].Value(), state.background[1].Value(), state.background[2].Value());
    state.scrollChase.Step();
    state.scrollVelocity = state.scrollChase.Current();
    state.verticalScaleChase.Step();
    state.verticalScale = state.verticalScaleChase.Value();
    for (int p = 0; p < state.playerCount && p < kPlayerSlots; ++p) state.scores[p].Step();
    if (state.terrainMap) state.terrainMap->UpdateMap();
}

void LoadMap(int layout) {
    if (!state.terrainMap) {
        state.terrainMap = new TerrainMap;
        state.terrainMap->LoadTiles();
    }
    state.terrainMap->SetLayout(layout);
}

void CountKill(int player, int group) {
    if (IsPlayer(player)) ++state.kills[player];
    if (group >= 0 && group < kGroupCount && state.groupQuota[group] > 0) --state.groupQuota[group];
}

bool GroupCleared(int group) { return group >= 0 && group < kGroupCount && state.groupQuota[group] <= 0; }

void RaiseBestChain(int player, int value) {
    if (IsPlayer(player) && value > state.bestChain[player]) state.bestChain[player] = value;
}

void ResetBonusLevel() { state.bonusLevel = 0; }
void RaiseBonusLevel(int value) {
    if (value > state.bonusLevel) state.bonusLevel = value;
}
int NextBonusLevel() { return state.bonusLevel + 1; }

void PushSpawnRequest(int kind, Vec2 position) {
    for (SpawnRequest& request : state.spawnRequests) {
        if (!request.active) {
            request = SpawnRequest{true, kind, position};
            return;
        }
    }
}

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

void SetScrollTarget(Vec2 target) { state.scrollChase.SetTarget(target.x, target.y); }

void SetVerticalScaleTarget(float value) { state.verticalScaleChase.SetFromTo(state.verticalScaleChase.Value(), value); }

void FadeBackground(int red, int green, int blue, int frames, bool immediate) {
    if (immediate) {
        SetBackgroundNow(red, green, blue);
        return;
    }
    int rgb[3] = {red, green, blue};
    for (int c = 0; c < 3; ++c) state.background[c].Setup(state.background[c].Value(), rgb[c], frames);
}

void RecordTopScores() {
    for (int p = 0; p < state.playerCount && p < 2; ++p) {
        uint32_t s = static_cast<uint32_t>(state.scores[p].score);
        for (int j = 0; j < 10; ++j) {
            if (state.topScores[j] < s) {
                for (int k = 9; k > j; --k) state.topScores[k] = state.topScores[k - 1];
                state.topScores[j] = s;
                break;
            }
        }
    }
}

void RaiseFurthest(int loop, int area) {
    if (loop < 0 || area < 0) return;
    // The save file holds no more than this; a longer run stays at the cap.
    int64_t reached = int64_t(loop) * kAreaCount + area + 1;
    if (reached > int64_t(kFurthestReachedMax)) reached = kFurthestReachedMax;
    if (uint32_t(reached) > state.furthestReached) state.furthestReached = uint32_t(reached);
}

void TogglePause() {
    RequestSe(22);
    state.paused = !state.paused;
}

void DrawPauseOverlay() {
    if (!state.paused) return;
    if (state.mainProcType != kProcBattle) TogglePause();
    QueueText("Pause", 400, 250, 255, 2, ColorOf(0), ColorOf(1));
    QueueText("ジャンプとショットを押しながら解除でタイトルへ", 400, 500, 255, 2, ColorOf(0), ColorOf(1));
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
    loadedSave = written;
    return true;
}
