// One battle frame's enemy work on the CPU: all 128 enemy slots filled with a
// mix of kinds, bullets and bursts at their pool limits, two players. Times
// the battle's own enemy hit tests and bullet pass (EnemySlots, as the
// battle runs them), and the enemy pass (deletions with their rewards,
// updates). Pools and refills run between the measured parts.
//
//   permoka-enemy-bench [DATA_DIR] [--frames N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "actor/hit_test.h"
#include "actor/terrain_map.h"
#include "bench_support.h"
#include "enemy/bullet.h"
#include "enemy/bullet_proc.h"
#include "enemy/burst.h"
#include "enemy/burst_proc.h"
#include "enemy/enemy_slots.h"
#include "frame/game_state.h"
#include "frame/proc.h"
#include "platform/data_paths.h"
#include "platform/draw_queue.h"
#include "platform/video.h"
#include "player/effect_proc.h"
#include "player/item_proc.h"
#include "player/player.h"

namespace {

// Shared by the three fills and never reset, so later refills carry on through the kinds and
// positions instead of starting over.
int spawnCounter = 0;

// 61 has no factor in common with 720, nor 37 with 440, so x takes every value in 40..759 and y
// every value in 40..479 before either repeats. For example, i = 12 gives x = 40 + 12 and y = 40 +
// 4.
Vec2 Spread(int i) { return Vec2(float(40 + (i * 61) % 720), float(40 + (i * 37) % 440)); }

void FillEnemies(EnemySlots& slots) {
    while (slots.LiveCount() < EnemySlots::kSlotCount) {
        int i = spawnCounter++;
        // A refused spawn leaves the live count as it was, so without this exit the loop could
        // spin forever.
        if (!slots.Spawn(1 + i % 48, Spread(i), i % 50)) break;
    }
}

void FillBullets() {
    // The limit of 256 tries ends the loop when spawns are refused; the count may then stay under
    // 128.
    for (int i = 0; BulletCount() < 128 && i < 256; ++i) {
        int n = spawnCounter++;
        SpawnBullet(1, Spread(n * 7), float(n % 628) * 0.01f);
    }
}

void FillBursts() {
    for (int i = 0; BurstCount() < 128 && i < 256; ++i) {
        int n = spawnCounter++;
        SpawnBurst(n % 2, 1 + n % 5, Spread(n * 3), n % 4, 0.0f);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string dataDir = std::getenv("PERMOKA_DATA_DIR") ? std::getenv("PERMOKA_DATA_DIR") : PERMOKA_DATA_DIR;
    int frames = 600;
    for (int i = 1; i < argc; ++i) {
        // atoi gives 0 for text that is no number; raising it to 1 keeps the divisions by frames
        // below defined.
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc)
            frames = std::max(1, std::atoi(argv[++i]));
        else
            dataDir = argv[i];
    }
    SetDataDir(dataDir);
    std::string error;
    if (!Video::Open(Video::Options{true, false, ""}, error)) {
        std::fprintf(stderr, "permoka-enemy-bench: %s\n", error.c_str());
        return 1;
    }
    CreateEffectProc();
    CreateBurstProc();
    CreateItemProc();
    CreateBulletProc();
    State().playerCount = 2;
    State().loop = 2;  // bursts fire back: the fullest frame
    State().verticalScale = 0.47f;
    LoadMap(0);
    {
        // Players and slots live in this inner block so that they are destroyed before the pools
        // are deleted at the end of main.
        auto one = std::make_unique<Player>(0, 0);
        auto two = std::make_unique<Player>(1, 1);
        Player* players[2] = {one.get(), two.get()};
        EnemySlots slots;
        for (int kind = 1; kind <= 48; ++kind) slots.Prototype(kind);  // the stage loads these up front

        std::vector<double> hits, pass, total;
        int peakEnemies = 0, peakBullets = 0, peakBursts = 0;
        HitInfo scratch;
        long dyingSum = 0, strikingSum = 0;
        // The 30 extra frames are run but not recorded, so 600 requested frames mean 630 passes
        // and 600 samples.
        for (int frame = 0; frame < frames + 30; ++frame) {
            // The pools update before the refill, so whatever they lost is replaced before the
            // timed part starts.
            UpdateAllProcs();  // the pools, as every frame
            FillEnemies(slots);
            FillBullets();
            FillBursts();
            // Peaks are read straight after the refill and include the warm-up frames, unlike the
            // sums below.
            peakEnemies = std::max(peakEnemies, slots.LiveCount());
            peakBullets = std::max(peakBullets, BulletCount());
            peakBursts = std::max(peakBursts, BurstCount());
            int dying = 0, striking = 0;
            for (int i = 0; i < EnemySlots::kSlotCount; ++i) dying += slots.At(i) && slots.At(i)->IsDying();
            for (Burst* b = BurstAt(0); b; b = b->next) striking += b->IsStriking();
            // Leaving out the warm-up here matches the later division by frames, which gives a
            // mean per measured frame.
            if (frame >= 30) {
                dyingSum += dying;
                strikingSum += striking;
            }

            Clock::time_point start = Clock::now();
            slots.RunHitTests(players, 2, scratch);
            slots.RunBulletHits(players, 2, scratch);
            double hitMicros = MicrosSince(start);
            Clock::time_point stepStart = Clock::now();
            slots.Step();
            double stepMicros = MicrosSince(stepStart);
            // Spawn requests are drained after both timers have been read, so creating these
            // enemies is not charged to the enemy pass.
            int kind;
            Vec2 at;
            while (PopSpawnRequest(kind, at)) slots.Spawn(kind, at, -1);
            // This bench never draws, so anything queued is thrown away here. It comes before the
            // warm-up check so that those frames are cleared too.
            ClearDrawQueues();
            if (frame < 30) continue;  // warm-up
            hits.push_back(hitMicros);
            pass.push_back(stepMicros);
            // Added up frame by frame, because the p99 of the total cannot be had by adding the
            // p99 of each part.
            total.push_back(hitMicros + stepMicros);
        }
        Figures h = Summarise(hits), p = Summarise(pass), t = Summarise(total);
        std::printf("frames=%d enemies=%d bullets=%d bursts=%d\n", frames, peakEnemies, peakBullets, peakBursts);
        std::printf("mean dying enemies=%.1f striking bursts=%.1f\n", double(dyingSum) / frames,
                    double(strikingSum) / frames);
        std::printf("hit_tests_us mean=%.1f p99=%.1f max=%.1f\n", h.mean, h.p99, h.max);
        std::printf("enemy_pass_us mean=%.1f p99=%.1f max=%.1f\n", p.mean, p.p99, p.max);
        std::printf("total_us mean=%.1f p99=%.1f max=%.1f\n", t.mean, t.p99, t.max);
    }
    // Deleted in the reverse of the order they were created in.
    DeleteBulletProc();
    DeleteItemProc();
    DeleteBurstProc();
    DeleteEffectProc();
    return 0;
}
