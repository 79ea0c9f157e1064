// permoka-snapshot-bench: what SaveSimulation and RestoreSimulation cost, and
// how large a snapshot is, on a two-player battle as it plays and with every
// pool, the enemy slots and the shots at their limits.
//
//   permoka-snapshot-bench [--data DIR] [--area A] [--frames N]
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "battle/battle_proc.h"
#include "enemy/bullet_proc.h"
#include "enemy/burst_proc.h"
#include "frame/game_state.h"
#include "frame/main_loop.h"
#include "frame/simulation_snapshot.h"
#include "platform/keyboard.h"
#include "platform/pads.h"
#include "player/bgobj_proc.h"
#include "player/character_def.h"
#include "player/effect_proc.h"
#include "player/item_proc.h"
#include "player/player.h"
#include "bench_support.h"

namespace {

// Both players mash as a person might; no picture, no pacing.
class MashDriver : public LoopDriver {
public:
    bool Paced() const override { return false; }
    bool RunsPictureStep(int) override { return false; }
    // Rebuilds the whole table, so a key held last time is released unless it is drawn again. Each
    // of the eight keys has its own chance of about one in three.
    void BeforeSampling(int) override {
        std::memset(keys, 0, sizeof keys);
        static constexpr int kKeys[] = {203, 205, 46, 45, 75, 77, 43, 53};
        for (int key : kKeys)
            if (random() % 3 == 0) keys[key] = 1;
    }
    uint8_t keys[256] = {};
    // The fixed seed gives the same series of key draws on every run, so runs with the same
    // options can be compared.
    std::mt19937 random{1};
};

// The bytes glibc's malloc counts as in use at this moment; only the difference between two
// readings is of interest here.
size_t HeapInUse() { return mallinfo2().uordblks; }

// The memory a snapshot takes: a new one saved, its heap measured.
size_t SnapshotBytes() {
    const size_t before = HeapInUse();
    // A fresh snapshot, not the one main keeps reusing, so storage left over from earlier saves
    // cannot hide part of the cost. It is still alive when the heap is read again and is freed on
    // return.
    auto snapshot = std::make_unique<SimulationSnapshot>();
    SaveSimulation(*snapshot);
    return sizeof(SimulationSnapshot) + (HeapInUse() - before);
}

// The three lists grow together: entry n of each comes from the same call to Measure.
struct Timing {
    std::vector<double> save, restore, both;
    // Restores the state saved a moment earlier, with no frame run in between. The results are
    // stored only after both timers are read, so a growing vector is not part of the times.
    void Measure(SimulationSnapshot& snapshot) {
        Clock::time_point t0 = Clock::now();
        SaveSimulation(snapshot);
        const double s = MicrosSince(t0);
        Clock::time_point t1 = Clock::now();
        RestoreSimulation(snapshot);
        const double r = MicrosSince(t1);
        save.push_back(s);
        restore.push_back(r);
        both.push_back(s + r);
    }
    void Print(const char* label) const {
        Figures s = Summarise(save), r = Summarise(restore), b = Summarise(both);
        std::printf("%s: samples=%zu save_us_mean=%.1f restore_us_mean=%.1f save_restore_us_mean=%.1f "
                    "save_restore_us_p99=%.1f save_restore_us_max=%.1f (save p99 %.1f, restore p99 %.1f)\n",
                    label, both.size(), s.mean, r.mean, b.mean, b.p99, b.max, s.p99, r.p99);
    }
};

void PrintField(const char* label, size_t bytes) {
    const BattleProc* battle = RunningBattle();
    int shots = 0;
    // With no battle running the loop is skipped and the line reports zero enemies and shots; a
    // player who is absent adds none.
    for (int p = 0; battle && p < 2; ++p)
        if (battle->PlayerAt(p)) shots += battle->PlayerAt(p)->ShotCount();
    std::printf("%s: enemies=%d shots=%d effect=%d bgobj=%d item=%d bullet=%d burst=%d snapshot_bytes=%zu\n", label,
                battle ? battle->LiveEnemyCount() : 0, shots, EffectCount(), BGObjCount(), ItemCount(), BulletCount(),
                BurstCount(), bytes);
}

}  // namespace

int main(int argc, char** argv) {
    std::string data = PERMOKA_DATA_DIR;
    int area = 3, frames = 3600;
    // Options are read as name and value pairs, hence the step of two. An unknown name is skipped
    // together with its value, and a last word without a partner is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--data")) data = argv[i + 1];
        else if (!std::strcmp(argv[i], "--area")) area = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--frames")) frames = std::atoi(argv[i + 1]);
    }
    MashDriver driver;
    Keyboard::SetScripted(driver.keys);
    Pads::SetScripted(true, 0, 0);
    State().mainProcType = kProcBattle;
    State().startArea = area;
    State().playerCount = 2;
    State().selectedCharacter[0] = CharacterDefOf(0);
    State().selectedCharacter[1] = CharacterDefOf(2);
    SetPlayersNeverMiss(true);  // the field stays a two-player one the whole run
    StartOptions options;
    options.headless = true;
    options.dataDir = data;
    options.savePath = "/tmp/permoka-snapshot-bench-save.bin";
    options.saveOnExit = false;
    options.recordReplays = false;
    if (!StartGame(options, driver)) return 1;

    // A battle as it plays: a save and a restore every 10th frame.
    SimulationSnapshot snapshot;
    Timing typical;
    size_t typicalBytes = 0, largestBytes = 0;
    int samples = 0;
    // The run ends early if RunOneFrame returns false, so there can be fewer samples than the
    // frame count suggests.
    for (int f = 0; f < frames && RunOneFrame(driver); ++f) {
        // Frames count from 0, so f = 9, 19, 29 are the 10th, 20th and 30th: 3600 frames give 360
        // timings.
        if (f % 10 != 9) continue;
        typical.Measure(snapshot);
        // 299, 599 and so on all end in 9, so they pass the check above; 3600 frames give 12 size
        // samples. Changing either interval needs this overlap kept. The field is printed at f =
        // 899, which a run of fewer than 900 frames does not reach.
        if (f % 300 == 299) {
            size_t bytes = SnapshotBytes();
            typicalBytes += bytes;
            largestBytes = std::max(largestBytes, bytes);
            ++samples;
            if (f == 899) PrintField("field at frame 900", bytes);
        }
    }
    typical.Print("two-player battle");
    // A run shorter than 300 frames takes no size sample, and the mean would divide by zero.
    if (samples)
        std::printf("two-player battle: snapshot_bytes_mean=%zu snapshot_bytes_max=%zu\n", typicalBytes / samples,
                    largestBytes);

    // Every limit at once: 128 enemies, both players' three shots, every pool full.
    for (int f = 0; f < 8; ++f) {
        // Each of the eight rounds pushes a batch of requests and then runs a frame. Rows start at
        // y = 60 and move down 40 a round, and kinds cycle through 1..40: f = 2 with i = 10 gives
        // 42 % 40 + 1 = 3.
        for (int i = 0; i < kSpawnRequestCount; ++i)
            PushSpawnRequest(1 + (f * 16 + i) % 40, Vec2(float(50 + (i * 47) % 700), float(60 + f * 40)));
        RunOneFrame(driver);
    }
    // These fills come after the last frame that is run, so nothing in them ages or expires before
    // the measurement. The limit on i ends each loop if a pool refuses to grow.
    for (int i = 0; EffectCount() < 1023 && i < 4096; ++i) SpawnEffect(1 + i % 30, Vec2(float(i % 800), 300.0f), 0.0f, Vec2(400.0f, 300.0f));
    for (int i = 0; BGObjCount() < 1023 && i < 4096; ++i) SpawnBGObj(1 + i % 5, Vec2(float(i % 800), 200.0f), true);
    for (int i = 0; ItemCount() < 64 && i < 256; ++i) SpawnItem(0, i % 4, Vec2(float(100 + i * 9), 200.0f));
    for (int i = 0; BulletCount() < 128 && i < 512; ++i) SpawnBullet(0, Vec2(400.0f, 300.0f), 0.05f * float(i));
    for (int i = 0; BurstCount() < 128 && i < 512; ++i) SpawnBurst(0, i % 3, Vec2(float(i * 6 % 800), 400.0f), 0, 0.0f);
    Timing limits;
    // No frame runs between the rounds, so all 200 samples measure the same full field.
    for (int i = 0; i < 200; ++i) limits.Measure(snapshot);
    PrintField("at the limits", SnapshotBytes());
    limits.Print("at the limits");
    FinishGame(options);
    return 0;
}
