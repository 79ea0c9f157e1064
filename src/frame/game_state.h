#pragma once
#include <cstdint>
#include <string>

#include "platform/vec2.h"

struct CharacterDef;
class TerrainMap;

// Scenes the factory can make next.
enum MainProcTypeValue : int {
    kProcQuit = 0,
    kProcDebugMenu = 1,
    kProcViewer = 2,
    kProcTitle = 3,
    kProcBattle = 6,  // 4 and 5 make a battle too; the game only ever sets 6
};

constexpr int kPlayerSlots = 4;  // players 0..3; the game uses 0 and 1
constexpr int kNoPlayer = 4;     // "nobody" wherever a player index is expected
constexpr int kGroupCount = 50;
constexpr int kSpawnRequestCount = 16;
constexpr int kAreaCount = 15;
constexpr int kMaxScore = 999999999;
constexpr int kMaxLives = 9;

struct SpawnRequest {
    bool active = false;
    int kind = 0;
    Vec2 position;
};

// Everything that outlives a scene or is shared between subsystems.
struct GameState {
    // Scene and settings.
    int mainProcType = kProcTitle;
    int playerCount = 0;
    const CharacterDef* selectedCharacter[kPlayerSlots] = {};
    int startArea = 0;
    int loop = 0;
    uint32_t furthestReached = 0;
    int bgmVolume = 100;
    int seVolume = 100;
    bool fullScreen = true;
    bool paused = false;
    bool pauseLock = false;

    // Per player.
    int scores[kPlayerSlots] = {};           // 0..kMaxScore: AddScore and SetScore only
    int lives[kPlayerSlots] = {3, 3, 3, 3};  // spare lives 0..kMaxLives
    bool missed[kPlayerSlots] = {};
    int bestChain[kPlayerSlots] = {};
    int kills[kPlayerSlots] = {};
    bool playerDown[kPlayerSlots] = {};
    Vec2 playerPosition[kPlayerSlots];

    // The running stage.
    int currentArea = 0;
    int groupQuota[kGroupCount] = {};
    int bonusLevel = 0;
    SpawnRequest spawnRequests[kSpawnRequestCount];
    bool effectsFollowScroll = false;
    // Where the scenery (actor/scenery.h) stands this frame.
    Vec2 scrollVelocity;
    float verticalScale = 0.0f;
    TerrainMap* terrainMap = nullptr;  // made by LoadMap (actor/terrain_map.h)

    // Records.
    uint32_t topScores[10] = {};
    uint32_t areaBest[18] = {};
};

GameState& State();
inline bool IsPlayer(int player) { return player >= 0 && player < kPlayerSlots; }

void InitGameState();
void ResetForTitle();  // the scores back to 0
void BattleReset();

// Points and lives. AddScore is the only way points are added: capped at
// kMaxScore; crossing any of the 13 extend thresholds gives one life (however
// many are crossed at once) and its sound. SetScore puts a score at once.
void AddScore(int player, int points);
void SetScore(int player, int value);
int SpareLives(int player);
void SetSpareLives(int player, int n);  // capped at kMaxLives
// The HUD's counters follow the scores through this: told of every AddScore
// (roll, even for no points) and SetScore (at once).
using ScoreListener = void (*)(int player, int score, bool roll);
void SetScoreListener(ScoreListener listener);

// Stage tallies.
void CountKill(int player, int group);
bool GroupCleared(int group);
void RaiseBestChain(int player, int value);
void ResetBonusLevel();
void RaiseBonusLevel(int value);
int NextBonusLevel();

// Enemy spawn requests: the first free entry takes a request; pop gives the
// lowest-numbered pending one.
void PushSpawnRequest(int kind, Vec2 position);
bool PopSpawnRequest(int& kind, Vec2& position);

// Records.
void RecordTopScores();
void RaiseFurthest(int loop, int area);

// Settings and records to and from savedata.bin (the path the game chose).
// The load creates the file with defaults only when it does not exist; it
// returns a message for the player when the file had to be repaired or could
// not be read at all, else empty. A file that could not be read is never
// written: SaveSaveData then leaves it alone and succeeds. Without
// createMissing (a watched replay) a missing file stays missing.
// SaveSaveData merges the records with what the file holds by then, so that a
// second game on the same save loses none of this one's, nor this one of its.
const char* LoadSaveData(const char* path, bool createMissing = true);
bool SaveSaveData(const char* path);
bool SaveDisabled();
// Why the last SaveSaveData failed, for the player.
const std::string& LastSaveError();

// Pushes the stored volumes to the sound system.
void ApplyGameVolumes();
