/*
 * Prints one JSON object per area, counted straight from the script records. With a data directory
 * it also sets up the game without a window and plays each script through to find how many enemies
 * are alive at once. The setup is shared by all areas, so each run has to leave the global state
 * and the actor pools empty for the next one.
 */
#include "stage_curve.h"

#include <algorithm>
#include <cstdio>

#include "actor/scenery.h"
#include "actor/terrain_map.h"
#include "battle/stage_scripts.h"
#include "battle/stage_seq.h"
#include "enemy/bullet_proc.h"
#include "enemy/burst_proc.h"
#include "enemy/enemy.h"
#include "enemy/enemy_def.h"
#include "frame/actor_pools.h"
#include "frame/game_state.h"
#include "platform/data_paths.h"
#include "platform/video.h"
#include "player/bgobj_proc.h"
#include "player/effect_proc.h"

namespace {

constexpr int kSlots = 128;

// Gives 0, 1 or 2. With a length of 90, time 29 falls in third 0, 30 in 1 and 60 in 2; time 90
// would give 3, so it is held at 2. A length of 0 puts everything in the last third and avoids the
// division.
int ThirdOf(int time, int length) { return length > 0 ? std::min(2, time * 3 / length) : 2; }

// Runs the area's script with a player standing still on the left of the
// ground and nobody firing; the enemies move, leave the screen and spawn their
// children as in the game.
void PeakAlive(int area, int peak[3]) {
    // This is the game's global state, so what is set here stays set after the run. Three areas in
    // a row share a map: 3, 4 and 5 all load map 1.
    GameState& s = State();
    s.loop = 0;
    s.playerCount = 1;
    s.playerPosition[0] = Vec2(200, 470);
    LoadMap(area / 3);
    Enemy* slots[kSlots] = {};
    {
        StageSeq seq(area, slots, kSlots);
        LoadStageTallies(seq);
        const int length = seq.AreaLength();
        while (!seq.IsFinished()) {
            // Taken before Step, so the enemies alive after this step count towards the frame it
            // started from.
            const int third = ThirdOf(seq.Frame(), length);
            // Every wave counts as wiped out, so the conditional ones come too.
            for (int& quota : s.groupQuota) quota = 0;
            seq.Step();
            StepScenery();
            int alive = 0;
            // A reference to the slot, so that a deleted enemy's slot can be set to null and is
            // not updated or freed again.
            for (Enemy*& e : slots) {
                if (!e) continue;
                if (e->IsRemoveRequested()) {
                    e->Discard();
                    delete e;
                    e = nullptr;
                    continue;
                }
                e->Update();
                // A dying enemy is still updated until it asks to be removed, but it does not
                // count as alive.
                alive += !e->IsDying();
            }
            peak[third] = std::max(peak[third], alive);
        }
        // The script can finish with enemies still in their slots; they are freed while seq, which
        // was given the slots, still exists.
        for (Enemy*& e : slots) {
            if (!e) continue;
            e->Discard();
            delete e;
            e = nullptr;
        }
        int kind;
        Vec2 at;
        // Requests still queued are thrown away, or they would be waiting when the next area's run
        // begins.
        while (PopSpawnRequest(kind, at)) {
        }
    }
    RemoveAllBullets();
    RemoveAllBursts();
    RemoveAllEffects();
    RemoveAllBGObjs();
}

}  // namespace

int DumpStages(const std::string& dataDir) {
    bool running = false;
    if (!dataDir.empty()) {
        if (!IsDataDir(dataDir)) {
            std::fprintf(stderr, "permoka-sim: %s is not a data directory (it needs img/ and bin/)\n", dataDir.c_str());
            return 1;
        }
        // The directory is set before anything is loaded, and video is opened before the state,
        // scenery and pools are made. A failure up to that point returns with no pools to delete.
        SetDataDir(dataDir);
        std::string error;
        Video::Options video;
        video.headless = true;
        if (!Video::Open(video, error)) {
            std::fprintf(stderr, "permoka-sim: %s\n", error.c_str());
            return 1;
        }
        InitGameState();
        InitScenery();
        CreateActorPools();
        running = true;
    }
    for (int area = 0; area < kStageAreaCount; ++area) {
        const StageRecord* script = StageScript(area);
        const int size = StageScriptSize(area);
        // The last record's time serves as the length, so a script needs at least one record.
        const int length = script[size - 1].time;
        int kinds[64] = {};
        bool groups[64] = {};
        bool bgobjs[64] = {};
        int enemies = 0, conditional = 0, groupCount = 0;
        int thirdEnemies[3] = {}, thirdHp[3] = {};
        for (int i = 0; i < size; ++i) {
            const StageRecord& r = script[i];
            if (r.type == kRecordEnemy) {
                ++enemies;
                conditional += (r.flag & kEntryConditional) != 0;
                // A kind outside 0 to 63 is left out of this table but is still counted in
                // enemies.
                if (r.kind >= 0 && r.kind < 64) ++kinds[r.kind];
                // Counts different groups, not records: params 5, 5 and 9 make two groups.
                if (r.param >= 0 && r.param < 64 && !groups[r.param]) {
                    groups[r.param] = true;
                    ++groupCount;
                }
                const int third = ThirdOf(r.time, length);
                ++thirdEnemies[third];
                if (r.kind >= 0 && r.kind < kEnemyKindCount) thirdHp[third] += EnemyDefOf(r.kind).hp;
            } else if (r.type == kRecordBGObj && r.kind >= 0 && r.kind < 64) {
                bgobjs[r.kind] = true;
            }
        }
        std::printf("{\"area\":%d,\"label\":\"%s\",\"records\":%d,\"length\":%d,\"enemyRecords\":%d,"
                    "\"groups\":%d,\"conditional\":%d,\"kinds\":{",
                    area, AreaLabel(area), size, length, enemies, groupCount, conditional);
        // Empty before the first item and a comma after it, so skipped kinds leave no stray commas
        // in the JSON.
        const char* comma = "";
        for (int k = 0; k < 64; ++k) {
            if (!kinds[k]) continue;
            std::printf("%s\"%d\":%d", comma, k, kinds[k]);
            comma = ",";
        }
        std::printf("},\"bgobjKinds\":[");
        comma = "";
        for (int k = 0; k < 64; ++k) {
            if (!bgobjs[k]) continue;
            std::printf("%s%d", comma, k);
            comma = ",";
        }
        std::printf("],\"thirdEnemies\":[%d,%d,%d],\"thirdHp\":[%d,%d,%d]", thirdEnemies[0], thirdEnemies[1],
                    thirdEnemies[2], thirdHp[0], thirdHp[1], thirdHp[2]);
        if (running) {
            int peak[3] = {};
            PeakAlive(area, peak);
            std::printf(",\"peakAlive\":[%d,%d,%d]", peak[0], peak[1], peak[2]);
        }
        std::printf("}\n");
    }
    if (running) {
        DeleteActorPools();
        Video::Close();
    }
    return 0;
}
