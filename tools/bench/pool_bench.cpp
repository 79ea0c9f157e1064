// Fills every actor pool to its limit and measures what one frame of pool
// updates and of draw queueing costs on the CPU.
//
//   permoka-bench [DATA_DIR] [--frames N] [--no-flush] [--shots DIR]
//
// DATA_DIR defaults to $PERMOKA_DATA_DIR, then to the build's data directory.
// Between measured frames the queue is drawn as in the game (which leaves the
// caches cold for the next update); --no-flush skips that.
// --shots DIR also writes a picture of scenery, sky objects and effects for
// each of the five worlds.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "actor/scenery.h"
#include "bench_support.h"
#include "enemy/bullet_proc.h"
#include "enemy/burst_proc.h"
#include "frame/actor_pools.h"
#include "frame/game_state.h"
#include "frame/proc.h"
#include "platform/data_paths.h"
#include "platform/draw_queue.h"
#include "platform/random.h"
#include "platform/video.h"
#include "player/bgobj_proc.h"
#include "player/effect_proc.h"
#include "player/item_proc.h"

namespace {

// Tops every pool up to its limit with a mix of kinds that live a while.
void FillPools() {
    static const int kEffectKinds[] = {41, 42, 46, 39, 43, 44, 45, 12, 18, 27};
    int k = 0;
    while (EffectCount() < kEffectLimit) {
        int kind = kEffectKinds[k++ % 10];
        SpawnEffect(kind, Vec2(float(100 + Rand(600)), float(100 + Rand(400))), 0.0f,
                    Vec2(float(100 + Rand(600)), float(100 + Rand(400))));
    }
    // Sky objects and stars; a few strips among them.
    static const int kBGObjKinds[] = {1, 2, 3, 4, 5, 9, 10, 0};
    k = 0;
    while (BGObjCount() < kBGObjLimit) {
        int kind = BGObjCount() < 6 ? 13 + BGObjCount() : kBGObjKinds[k++ % 8];
        SpawnBGObj(kind, Vec2(float(100 + Rand(600)), float(100 + Rand(400))), true);
    }
    for (int kind = 1; ItemCount() < kItemLimit; kind = kind % 9 + 1) SpawnItem(0, kind, Vec2(float(Rand(800)), 100.0f));
    // The enemy-side pools fill once they exist; until then these calls are refused.
    for (int i = BulletCount(); i < 128; ++i) SpawnBullet(1, Vec2(float(Rand(800)), float(Rand(500))), 0.5f);
    for (int i = BurstCount(); i < 128; ++i) SpawnBurst(0, 1 + i % 5, Vec2(float(Rand(800)), float(Rand(500))), 1, 0.0f);
}

// Creation order of the pools (CreateActorPools).
constexpr int kPools = 5;
const char* const kPoolNames[kPools] = {"effect", "burst", "item", "bgobj", "bullet"};

void Measure(int frames, bool flush) {
    double perPool[kPools] = {};
    std::vector<double> updates;
    std::vector<double> draws;
    std::vector<double> flushes;
    int queued = 0;
    for (int frame = 0; frame < frames; ++frame) {
        FillPools();
        ClearDrawQueues();
        // The pools are the only processes: the same walk UpdateAllProcs makes, timed per pool.
        Clock::time_point t0 = Clock::now();
        int index = 0;
        for (Proc* proc = ProcHead(); proc; proc = proc->Next(), ++index) {
            Clock::time_point p0 = Clock::now();
            proc->Update();
            if (index < kPools) perPool[index] += MicrosSince(p0);
        }
        updates.push_back(MicrosSince(t0));
        Clock::time_point t1 = Clock::now();
        DrawAllProcs();
        draws.push_back(MicrosSince(t1));
        queued = std::max(queued, DrawQueueCount());
        Clock::time_point t2 = Clock::now();
        if (flush) {
            ClearScreen();
            FlushDrawQueue();
        }
        flushes.push_back(MicrosSince(t2));
    }
    Figures u = Summarise(updates);
    Figures d = Summarise(draws);
    Figures f = Summarise(flushes);
    std::printf("pools: effect=%d bgobj=%d item=%d bullet=%d burst=%d\n", EffectCount(), BGObjCount(), ItemCount(),
                BulletCount(), BurstCount());
    std::printf("frames=%d update_us_mean=%.1f update_us_p99=%.1f update_us_max=%.1f\n", frames, u.mean, u.p99, u.max);
    std::printf("update_us_mean by pool:");
    for (int i = 0; i < kPools; ++i) std::printf(" %s=%.1f", kPoolNames[i], perPool[i] / frames);
    std::printf("\n");
    std::printf("draw_queue_us_mean=%.1f draw_queue_us_p99=%.1f draw_queue_us_max=%.1f peak_draws=%d\n", d.mean, d.p99,
                d.max, queued);
    std::printf("total_us_mean=%.1f (update + queueing)\n", u.mean + d.mean);
    if (flush)
        std::printf("flush_us_mean=%.1f flush_us_p99=%.1f (software drawing of the queue, for reference)\n", f.mean,
                    f.p99);
}

void RunFrames(int n) {
    for (int i = 0; i < n; ++i) {
        ClearDrawQueues();
        StepScenery();
        UpdateAllProcs();
        DrawAllProcs();
    }
}

// One picture per world: its three scenery strips, the sky objects its
// stages send in, bursts of effects and a few score labels.
void WorldShots(const std::string& dir) {
    static const int kSky[5][3] = {{1, 2, 3}, {3, 9, 10}, {1, 2, 4}, {5, 11, 12}, {1, 2, 5}};
    static const int kBackground[5][3] = {{150, 190, 230}, {31, 137, 196}, {136, 112, 112}, {32, 0, 16}, {64, 64, 127}};
    for (int world = 0; world < 5; ++world) {
        RemoveAllBullets();
        RemoveAllBursts();
        RemoveAllEffects();
        RemoveAllBGObjs();
        RemoveAllItems();
        RunFrames(1);
        FadeBackground(kBackground[world][0], kBackground[world][1], kBackground[world][2], 0, true);
        SetScrollTarget(Vec2(1.5f, 0.05f));
        for (int layer = 0; layer < 3; ++layer) SpawnBGObj(13 + 3 * world + layer, Vec2(799.0f, 599.0f), false);
        for (int sky : kSky[world]) SpawnBGObj(sky, Vec2(799.0f, 180.0f), false);
        RunFrames(150);
        SpawnEffect(2, Vec2(200.0f, 250.0f), 0.0f, Vec2());
        SpawnEffect(6, Vec2(400.0f, 300.0f), 90.0f, Vec2());
        SpawnEffect(3, Vec2(600.0f, 250.0f), 0.0f, Vec2());
        SpawnEffect(38, Vec2(300.0f, 420.0f), 0.0f, Vec2(300.0f, 420.0f));
        SpawnEffect(18 + world, Vec2(300.0f, 420.0f), 0.0f, Vec2(300.0f, 370.0f));
        SpawnEffect(28 + world, Vec2(520.0f, 400.0f), 0.0f, Vec2(520.0f, 350.0f));
        SpawnEffect(39, Vec2(700.0f, 450.0f), 0.0f, Vec2(700.0f, 100.0f));
        SpawnItem(0, 1 + 2 * world, Vec2(100.0f, 300.0f));
        RunFrames(8);
        ClearScreen();
        FlushDrawQueue();
        std::string path = dir + "/world" + std::to_string(world + 1) + ".png";
        if (Video::SaveCanvas(path)) std::printf("wrote %s\n", path.c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string data;
    std::string shots;
    int frames = 300;
    bool flush = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc)
            frames = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--no-flush") == 0)
            flush = false;
        else if (std::strcmp(argv[i], "--shots") == 0 && i + 1 < argc)
            shots = argv[++i];
        else if (argv[i][0] == '-') {
            std::fprintf(stderr, "usage: permoka-bench [DATA_DIR] [--frames N] [--no-flush] [--shots DIR]\n");
            return 2;
        } else
            data = argv[i];
    }
    if (data.empty()) {
        const char* env = std::getenv("PERMOKA_DATA_DIR");
        data = env && *env ? env : PERMOKA_DATA_DIR;
    }
    if (!IsDataDir(data)) {
        std::fprintf(stderr, "permoka-bench: %s holds no img/ and bin/\n", data.c_str());
        return 1;
    }
    SetDataDir(data);
    std::string error;
    if (!Video::Open(Video::Options{true, false, ""}, error)) {
        std::fprintf(stderr, "permoka-bench: %s\n", error.c_str());
        return 1;
    }
    SeedRandom(0);
    InitGameState();
    InitScenery();
    CreateActorPools();
    // Scrolling, as in play, so drifting and wrapping cost what they cost in a stage.
    State().scrollVelocity = Vec2(1.5f, 0.01f);
    Measure(frames, flush);
    if (!shots.empty()) WorldShots(shots);
    DeleteActorPools();
    Video::Close();
    return 0;
}
