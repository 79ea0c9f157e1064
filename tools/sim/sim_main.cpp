// permoka-sim: the game itself, headless: the same main loop, scenes and data,
// with the keyboard read from a script, no window, no audio device and no
// pacing. It is how the game is tested end to end and measured.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "battle/battle_proc.h"
#include "battle/life.h"
#include "battle/stage_scripts.h"
#include "enemy/bullet_proc.h"
#include "enemy/burst_proc.h"
#include "enemy/enemy_watch_proc.h"
#include "frame/game_state.h"
#include "frame/main_loop.h"
#include "frame/proc.h"
#include "frame/replay_file.h"
#include "frame/replay_player.h"
#include "frame/scene_factory.h"
#include "menu/create_viewer_proc.h"
#include "menu/title_menu_proc.h"
#include "platform/data_paths.h"
#include "platform/keyboard.h"
#include "platform/pads.h"
#include "platform/player_input.h"
#include "platform/sound.h"
#include "platform/video.h"
#include "player/bgobj_proc.h"
#include "player/character_def.h"
#include "player/effect_proc.h"
#include "player/item_proc.h"
#include "player/player.h"
#include "sim_options.h"
#include "stress_proc.h"

namespace {

// Both players pressing and holding as a person might; never Escape or Pause.
class RandomInput {
public:
    explicit RandomInput(uint32_t seed) : random(seed) {}

    void Next(uint8_t keys[256]) {
        std::memset(keys, 0, 256);
        for (int p = 0; p < 2; ++p) players[p].Step(random, keys, p);
    }

private:
    struct Player {
        int direction = 0;  // 0 none, 1 left, 2 right, 3 up, 4 down
        int directionLeft = 0;
        int jumpLeft = 0;
        int shotLeft = 0;
        int angleLeft = 0;

        void Step(std::mt19937& r, uint8_t keys[256], int p) {
            static constexpr int kDirections[2][4] = {{203, 205, 200, 208}, {75, 77, 72, 76}};
            static constexpr int kJump[2] = {46, 43}, kShot[2] = {45, 53}, kAngle[2] = {44, 52};
            if (--directionLeft <= 0) {
                int pick = static_cast<int>(r() % 10);
                direction = pick < 3 ? 1 : pick < 7 ? 2 : pick == 7 ? 3 : pick == 8 ? 4 : 0;
                directionLeft = 10 + static_cast<int>(r() % 50);
            }
            if (jumpLeft > 0) --jumpLeft;
            else if (r() % 40 == 0) jumpLeft = 3 + static_cast<int>(r() % 20);
            if (shotLeft > 0) --shotLeft;
            else if (r() % 6 == 0) shotLeft = r() % 8 == 0 ? 40 + static_cast<int>(r() % 60) : 1 + static_cast<int>(r() % 6);
            if (angleLeft > 0) --angleLeft;
            else if (r() % 300 == 0) angleLeft = 10 + static_cast<int>(r() % 30);
            if (direction) keys[kDirections[p][direction - 1]] = 1;
            if (jumpLeft) keys[kJump[p]] = 1;
            if (shotLeft) keys[kShot[p]] = 1;
            if (angleLeft) keys[kAngle[p]] = 1;
        }
    };

    std::mt19937 random;
    Player players[2];
};

// --enemies: the enemies meet the viewer's players; the viewer gets one at once.
int ViewerPlayers(Player* out[], int max) {
    if (CurrentSceneType() != kProcViewer || !MainScene()) return 0;
    auto* viewer = static_cast<CreateViewerProc*>(MainScene());
    if (viewer->ActorCount() == 0) viewer->Load(0);
    int n = 0;
    for (; n < viewer->ActorCount() && n < max; ++n) out[n] = viewer->ActorAt(n);
    return n;
}

class SimDriver : public LoopDriver {
public:
    explicit SimDriver(const SimOptions& o) : options(o), random(o.randomSeed) {}

    // --replay: the recording drives the game instead of a script.
    std::unique_ptr<ReplayPlayer> replay;
    bool FeedInput(int frame, const uint8_t*) override {
        if (!replay) return false;
        replay->Feed(frame);
        return true;
    }

    std::vector<InputChange> changes;
    FILE* stateFile = nullptr;
    bool shotFailed = false;

    bool Paced() const override { return false; }

    void Started() override {
        if (replay) replay->Start();
        if (options.stress) CreateProc<StressProc>();
        if (!options.enemies.empty()) CreateProc<EnemyWatchProc>(options.enemies, &ViewerPlayers);
        costs.reserve(static_cast<size_t>(options.frames));
    }

    void BeforeSampling(int frame) override {
        if (options.randomInput) {
            random.Next(keys);
            // At the title the random players only confirm, so a run goes into a
            // game instead of wandering into the quit entry.
            if (TitleScreen() >= 0) {
                std::memset(keys, 0, sizeof keys);
                if (frame % 20 < 2) keys[Keyboard::kC] = 1;
            }
            Pads::SetScripted(true, 0, 0);
        } else {
            while (nextChange < changes.size() && changes[nextChange].frame <= frame) {
                const InputChange& change = changes[nextChange++];
                std::memcpy(keys, change.keys, sizeof keys);
                Pads::SetScripted(true, change.pads[0], change.pads[1]);
            }
        }
    }

    void AfterFrame(int frame, const FrameCost& cost, bool last) override {
        if (replay) replay->Check(frame);
        costs.push_back(cost);
        frames = frame + 1;
        if (stateFile && (frame % options.stateEvery == 0 || last)) WriteState(frame);
        for (const SimOptions::Shot& shot : options.shots) {
            if (shot.frame == frame && !Video::SaveCanvas(shot.path)) {
                std::fprintf(stderr, "permoka-sim: could not write the picture %s\n", shot.path.c_str());
                shotFailed = true;
            }
        }
    }

    bool StopAfter(int frame) override { return replay ? replay->Done(frame) : frame + 1 >= options.frames; }

    uint8_t keys[256] = {};

    void PrintSummary() const {
        std::vector<double> logic, draw;
        int peakDraws = 0, peakTexts = 0;
        for (const FrameCost& c : costs) {
            logic.push_back(c.logicMicros);
            draw.push_back(c.drawMicros);
            peakDraws = std::max(peakDraws, c.draws);
            peakTexts = std::max(peakTexts, c.texts);
        }
        auto stats = [](std::vector<double> v, double& mean, double& p99, double& max) {
            mean = p99 = max = 0;
            if (v.empty()) return;
            std::sort(v.begin(), v.end());
            for (double x : v) mean += x;
            mean /= static_cast<double>(v.size());
            p99 = v[std::min(v.size() - 1, static_cast<size_t>(static_cast<double>(v.size()) * 0.99))];
            max = v.back();
        };
        double lm, lp, lx, dm, dp, dx;
        stats(logic, lm, lp, lx);
        stats(draw, dm, dp, dx);
        std::printf("frames=%d logic_us_mean=%.1f logic_us_p99=%.1f logic_us_max=%.1f draw_us_mean=%.1f "
                    "draw_us_p99=%.1f peak_draws=%d peak_texts=%d\n",
                    frames, lm, lp, lx, dm, dp, peakDraws, peakTexts);
    }

private:
    void WriteState(int frame) {
        GameState& s = State();
        std::string line = "{\"frame\":" + std::to_string(frame);
        auto add = [&](const char* key, const std::string& value) {
            line += ",\"";
            line += key;
            line += "\":";
            line += value;
        };
        auto number = [](long long v) { return std::to_string(v); };
        auto flag = [](bool v) { return std::string(v ? "true" : "false"); };
        auto pair = [&](auto get) { return "[" + get(0) + "," + get(1) + "]"; };
        add("mainProcType", number(s.mainProcType));
        add("scene", std::string("\"") + (MainScene() ? SceneTypeName(CurrentSceneType()) : "none") + "\"");
        add("paused", flag(s.paused));
        add("playerCount", number(s.playerCount));
        add("loop", number(s.loop));
        add("score", pair([&](int p) { return number(s.scores[p].score); }));
        add("kills", pair([&](int p) { return number(s.kills[p]); }));
        add("bestChain", pair([&](int p) { return number(s.bestChain[p]); }));
        add("missed", pair([&](int p) { return flag(s.missed[p]); }));
        const BattleProc* battle = RunningBattle();
        add("area", number(battle ? battle->Sequence().Area() : s.currentArea));
        add("battleState", number(battle ? battle->BattleState() : 0));
        add("stateFrames", number(battle ? battle->StateFrames() : 0));
        add("seqFrame", number(battle ? battle->Sequence().Frame() : 0));
        add("lives", pair([&](int p) { return number(LifeOf(p).Lives()); }));
        add("result", flag(battle && battle->ResultOpen()));
        add("finale", flag(battle && battle->FinaleOpen()));
        add("enemies", number(battle ? battle->LiveEnemyCount() : WatchedEnemyCount()));
        add("pools", "{\"effect\":" + number(EffectCount()) + ",\"burst\":" + number(BurstCount()) +
                         ",\"item\":" + number(ItemCount()) + ",\"bgobj\":" + number(BGObjCount()) +
                         ",\"bullet\":" + number(BulletCount()) + "}");
        std::string players = "[";
        for (int i = 0; i < LivePlayerCount(); ++i) {
            const Player* p = LivePlayerAt(i);
            players += std::string(i ? "," : "") + "{\"x\":" + number(static_cast<long long>(p->Position().x)) +
                    ",\"y\":" + number(static_cast<long long>(p->Position().y)) +
                    ",\"motion\":" + number(p->CurrentMotionId()) + ",\"out\":" + flag(p->IsOut()) + "}";
        }
        add("players", players + "]");
        add("bgm", number(CurrentTrack()));
        add("bonusLevel", number(s.bonusLevel));
        add("furthestReached", number(s.furthestReached));
        std::string list = "[";
        for (int i = 0; i < 10; ++i) list += (i ? "," : "") + number(s.topScores[i]);
        add("topScores", list + "]");
        list = "[";
        for (int i = 0; i < 18; ++i) list += (i ? "," : "") + number(s.areaBest[i]);
        add("areaBest", list + "]");
        add("volumes", "[" + number(s.bgmVolume) + "," + number(s.seVolume) + "]");
        add("masks", pair([&](int p) {
                const PlayerInput& in = InputOf(p);
                return "[" + number(in.JumpMask()) + "," + number(in.ShotMask()) + "," + number(in.AngleMask()) +
                       "," + number(in.PauseMask()) + "]";
            }));
        add("fullScreen", flag(s.fullScreen));
        add("titleScreen", number(TitleScreen()));
        line += "}\n";
        std::fputs(line.c_str(), stateFile);
    }

    const SimOptions& options;
    RandomInput random;
    size_t nextChange = 0;
    std::vector<FrameCost> costs;
    int frames = 0;
};

}  // namespace

int main(int argc, char** argv) {
    SimOptions options;
    std::string error;
    if (!ParseSimOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "permoka-sim: %s\n", error.c_str());
        return 2;
    }
    SimDriver driver(options);
    if (!options.inputPath.empty() && !ReadInputScript(options.inputPath, driver.changes, error)) {
        std::fprintf(stderr, "permoka-sim: %s\n", error.c_str());
        return 2;
    }
    if (options.dumpStages) {
        // One line per area script: what it holds, for checking the level design.
        for (int area = 0; area < kStageAreaCount; ++area) {
            const StageRecord* script = StageScript(area);
            const int size = StageScriptSize(area);
            int kinds[64] = {};
            bool groups[64] = {};
            bool bgobjs[64] = {};
            int enemies = 0, conditional = 0, groupCount = 0;
            for (int i = 0; i < size; ++i) {
                const StageRecord& r = script[i];
                if (r.type == kRecordEnemy) {
                    ++enemies;
                    conditional += r.flag != 0;
                    if (r.kind >= 0 && r.kind < 64) ++kinds[r.kind];
                    if (r.param >= 0 && r.param < 64 && !groups[r.param]) {
                        groups[r.param] = true;
                        ++groupCount;
                    }
                } else if (r.type == kRecordBGObj && r.kind >= 0 && r.kind < 64) {
                    bgobjs[r.kind] = true;
                }
            }
            std::printf("{\"area\":%d,\"label\":\"%s\",\"records\":%d,\"length\":%d,\"enemyRecords\":%d,"
                        "\"groups\":%d,\"conditional\":%d,\"kinds\":{",
                        area, AreaLabel(area), size, script[size - 1].time, enemies, groupCount, conditional);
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
            std::printf("]}\n");
        }
        return 0;
    }
    if (!IsDataDir(options.dataDir)) {
        std::fprintf(stderr, "permoka-sim: %s is not a data directory (it needs img/ and bin/)\n",
                     options.dataDir.c_str());
        return 1;
    }
    if (!options.statePath.empty()) {
        driver.stateFile = std::fopen(options.statePath.c_str(), "w");
        if (!driver.stateFile) {
            std::fprintf(stderr, "permoka-sim: cannot write the state file %s\n", options.statePath.c_str());
            return 1;
        }
    }
    FILE* audioLog = nullptr;
    if (!options.audioLogPath.empty()) {
        audioLog = std::fopen(options.audioLogPath.c_str(), "w");
        if (!audioLog) {
            std::fprintf(stderr, "permoka-sim: cannot write the audio log %s\n", options.audioLogPath.c_str());
            return 1;
        }
        SetSoundLog([audioLog](const char* what, int number) {
            std::fprintf(audioLog, "%d %s %d\n", FrameNumber(), what, number);
        });
    }
    Keyboard::SetScripted(driver.keys);
    Pads::SetScripted(true, 0, 0);
    SetPlayersNeverMiss(options.invincible);
    if (options.debug) State().mainProcType = kProcDebugMenu;
    if (!options.enemies.empty()) State().mainProcType = kProcViewer;
    if (options.startArea >= 0) {
        State().mainProcType = kProcBattle;
        State().startArea = options.startArea;
        State().playerCount = options.players;
        State().loop = options.loop;
        for (int p = 0; p < 2; ++p) State().selectedCharacter[p] = CharacterDefOf(options.chars[p]);
    }

    StartOptions start;
    start.headless = true;
    start.dataDir = options.dataDir;
    start.savePath = options.savePath;
    if (!options.replayPath.empty()) {
        // A replay reads the settings but writes neither the save file nor a recording.
        ReplayData recording;
        ReplayReadResult read = ReadReplayFile(options.replayPath, recording);
        // Renewing a recording after a change of the game takes it from any version.
        if (read.ok() && options.rerecordPath.empty()) read = CheckReplayGameVersion(recording, PERMOKA_VERSION);
        if (!read.ok()) {
            std::fprintf(stderr, "permoka-sim: %s: %s\n", options.replayPath.c_str(), read.message.c_str());
            if (driver.stateFile) std::fclose(driver.stateFile);
            if (audioLog) std::fclose(audioLog);
            return 2;
        }
        driver.replay = std::make_unique<ReplayPlayer>(recording);
        start.saveOnExit = false;
        start.recordReplays = false;
    }
    int status = RunGame(start, driver);
    if (driver.stateFile) std::fclose(driver.stateFile);
    if (audioLog) std::fclose(audioLog);
    if (status != 0) return status;
    if (driver.replay && !options.rerecordPath.empty()) {
        std::fprintf(stderr, "permoka-sim: %s\n", driver.replay->Verdict().c_str());
        std::string writeError;
        if (!WriteReplayFile(options.rerecordPath, driver.replay->Replayed(), writeError)) {
            std::fprintf(stderr, "permoka-sim: %s\n", writeError.c_str());
            return 1;
        }
        driver.PrintSummary();
        return 0;
    }
    if (driver.replay) {
        const bool matches = driver.replay->Matches();
        std::fprintf(matches ? stdout : stderr, "%s%s\n", matches ? "" : "permoka-sim: ",
                     driver.replay->Verdict().c_str());
        driver.PrintSummary();
        return matches ? 0 : 1;
    }
    driver.PrintSummary();
    return driver.shotFailed ? 1 : 0;
}
