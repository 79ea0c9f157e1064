// permoka-sim: the game itself, headless: the same main loop, scenes and data,
// with the keyboard read from a script, no window, no audio device and no
// pacing. It is how the game is tested end to end and measured.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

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
#include "menu/menu_proc.h"
#include "menu/title_menu_proc.h"
#include "platform/data_paths.h"
#include "platform/keyboard.h"
#include "platform/pads.h"
#include "platform/random.h"
#include "platform/player_input.h"
#include "platform/sound.h"
#include "platform/video.h"
#include "player/bgobj_proc.h"
#include "player/character_def.h"
#include "player/effect_proc.h"
#include "player/item_proc.h"
#include "player/player.h"
#include "bot_player.h"
#include "frame_cost_stats.h"
#include "rollback_test.h"
#include "sim_options.h"
#include "sim_output.h"
#include "stage_curve.h"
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

// --players 2 with --random-input and no --start: the random players go
// through the title's menus into a two-player game, each stepping down to a
// character of their own (by the same random numbers), and never wander into
// the settings or the quit entry.
class TitleSteer {
public:
    void Steer(std::mt19937& random, int frame, uint8_t keys[256]) {
        static constexpr int kDown[2] = {208, 76}, kUp1 = 200, kJump[2] = {46, 43}, kShot1 = 45;
        std::memset(keys, 0, 256);
        if (CurrentSceneType() != kProcTitle || !MainScene()) return;
        auto* title = static_cast<TitleMenuProc*>(MainScene());
        if (title->Screen() != kTitleCharacters) picked = false;
        const MenuProc* menu = title->OpenMenu();
        if (!menu || frame % 10 >= 2) return;  // one press, two frames long, every ten
        switch (title->Screen()) {
            case kTitleMain: {
                const int want = 1;  // "ふたりであそぶ"
                int at = menu->CursorIndex();
                keys[at < want ? kDown[0] : at > want ? kUp1 : kJump[0]] = 1;
                return;
            }
            case kTitleCharacters:
                if (!picked) {
                    for (int& m : moves) m = static_cast<int>(random() % 3);
                    picked = true;
                }
                for (int p = 0; p < 2; ++p) {
                    if (title->Chosen(p)) continue;
                    if (moves[p] > 0) {
                        keys[kDown[p]] = 1;
                        --moves[p];
                    } else {
                        keys[kJump[p]] = 1;
                    }
                }
                return;
            default: keys[kShot1] = 1; return;  // back towards the main menu
        }
    }

private:
    bool picked = false;
    int moves[2] = {};
};

#if defined(__SANITIZE_ADDRESS__)
// The sanitiser's count of live heap bytes: freed memory it holds back to
// catch late uses is not in it, unlike in the resident size.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

// --soak: what a long run went through, and the memory it held on the way.
class SoakRecord {
public:
    void Watch(int frame, bool last) {
        const BattleProc* battle = RunningBattle();
        const GameState& s = State();
        if (battle && !inBattle) {  // a game begins
            ++games;
            overSeen = false;
            recordsAtStart = RecordsSum(s);
            rssLastGame = ResidentKb();
            heapLastGame = HeapKb();
            if (games == 1) {
                rssFirstGame = rssLastGame;
                heapFirstGame = heapLastGame;
            }
        }
        if (!battle && inBattle && RecordsSum(s) != recordsAtStart) ++recordsUpdated;  // a game has ended
        inBattle = battle != nullptr;
        if (battle) {
            const int area = battle->Sequence().Area();
            if (area >= 0 && area < kStageAreaCount) reached[area] = true;
            if (s.loop > maxLoop) {
                maxLoop = s.loop;
                if (maxLoop == 1) {
                    rssFirstWrap = ResidentKb();
                    heapFirstWrap = HeapKb();
                }
            }
            if (battle->BattleState() == BattleProc::kGameOver && !overSeen) {
                ++gameOvers;
                overSeen = true;
            }
        }
        if (frame % 600 == 0 || last) rssMax = std::max(rssMax, ResidentKb());
        if (frame == halfway) {
            rssHalf = ResidentKb();
            heapHalf = HeapKb();
        }
        if (last) {
            rssEnd = ResidentKb();
            heapEnd = HeapKb();
        }
    }

    explicit SoakRecord(int frames) : halfway(frames / 2) {}

    void Print() const {
        std::string missing;
        int count = 0;
        for (int a = 0; a < kStageAreaCount; ++a) {
            if (reached[a]) ++count;
            else missing += (missing.empty() ? "" : ",") + std::string(AreaLabel(a));
        }
        std::printf("soak games=%d game_overs=%d records_updated=%d max_loop=%d areas_reached=%d missing=[%s] "
                    "rss_first_game_kb=%ld rss_first_wrap_kb=%ld rss_last_game_kb=%ld rss_half_kb=%ld rss_end_kb=%ld "
                    "rss_max_kb=%ld heap_first_game_kb=%ld heap_first_wrap_kb=%ld heap_last_game_kb=%ld heap_half_kb=%ld "
                    "heap_end_kb=%ld\n",
                    games, gameOvers, recordsUpdated, maxLoop, count, missing.c_str(), rssFirstGame, rssFirstWrap,
                    rssLastGame, rssHalf, rssEnd, rssMax, heapFirstGame, heapFirstWrap, heapLastGame, heapHalf, heapEnd);
    }

private:
    // Any change to the top scores, area bests or furthest point shows here.
    static uint64_t RecordsSum(const GameState& s) {
        uint64_t sum = s.furthestReached;
        for (uint32_t v : s.topScores) sum = sum * 31 + v;
        for (uint32_t v : s.areaBest) sum = sum * 31 + v;
        return sum;
    }

    // Live heap in kB in a sanitised build; -1 elsewhere.
    static long HeapKb() {
#if defined(__SANITIZE_ADDRESS__)
        return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
#else
        return -1;
#endif
    }

    static long ResidentKb() {
        long pages = 0, resident = 0;
        FILE* statm = std::fopen("/proc/self/statm", "r");
        if (!statm) return 0;
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
        return resident * (sysconf(_SC_PAGESIZE) / 1024);
    }

    bool inBattle = false;
    bool overSeen = false;
    bool reached[kStageAreaCount] = {};
    int games = 0, gameOvers = 0, recordsUpdated = 0, maxLoop = 0;
    uint64_t recordsAtStart = 0;
    int halfway;
    long rssFirstGame = 0, rssFirstWrap = 0, rssLastGame = 0, rssHalf = 0, rssEnd = 0, rssMax = 0;
    long heapFirstGame = -1, heapFirstWrap = -1, heapLastGame = -1, heapHalf = -1, heapEnd = -1;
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
    explicit SimDriver(const SimOptions& o)
        : options(o), random(o.bot == "random" ? o.botSeed : o.randomSeed) {
        // --bot: a scripted player and a log of how far it gets.
        if (!o.bot.empty()) ParseBotLevel(o.bot, botLevel);
        bot = BotPlayer(botLevel, o.botSeed);
        shotsMade.assign(o.shots.size(), false);
    }

    BotLevel botLevel = BotLevel::kNone;
    BotPlayer bot{BotLevel::kNone, 0};
    PlaytestLog playtest;

    // --replay: the recording drives the game instead of a script.
    std::unique_ptr<ReplayPlayer> replay;
    bool FeedInput(int frame, const uint8_t*) override {
        if (!replay) return false;
        replay->Feed(frame);
        return true;
    }

    std::vector<InputChange> changes;
    OutputFile stateFile;
    OutputFile audioLog;
    std::vector<bool> shotsMade;  // one per --shot
    std::string shotFailure;

    // An output that could not be written ends the run at once: what it was
    // asked for is lost either way.
    bool OutputFailed() const { return stateFile.Failed() || audioLog.Failed() || !shotFailure.empty(); }

    // Closes the outputs and says what could not be written (or was never made); false then.
    bool FinishOutputs() {
        bool ok = true;
        for (OutputFile* file : {&stateFile, &audioLog}) {
            if (file->Close()) continue;
            std::fprintf(stderr, "permoka-sim: %s\n", file->Failure().c_str());
            ok = false;
        }
        if (!shotFailure.empty()) {
            std::fprintf(stderr, "permoka-sim: %s\n", shotFailure.c_str());
            return false;
        }
        for (size_t i = 0; i < options.shots.size(); ++i) {
            if (shotsMade[i] || !ok) continue;
            std::fprintf(stderr, "permoka-sim: the picture of frame %d (%s) was not made: the run ended after %d frames\n",
                         options.shots[i].frame, options.shots[i].path.c_str(), frames);
            ok = false;
        }
        return ok;
    }

    bool Paced() const override { return false; }

    void Started() override {
        if (replay) replay->Start();
        if (options.stress) CreateProc<StressProc>();
        if (!options.enemies.empty()) CreateProc<EnemyWatchProc>(options.enemies, &ViewerPlayers);
        if (botLevel != BotLevel::kNone) SeedRandom(options.botSeed);  // each seed its own game
    }

    void BeforeSampling(int frame) override {
        if (botLevel == BotLevel::kTimer || botLevel == BotLevel::kAim) {
            bot.Next(frame, keys);
            Pads::SetScripted(true, 0, 0);
        } else if (options.randomInput || botLevel == BotLevel::kRandom) {
            random.Next(keys);
            // At the title the random players only confirm (or, with --players 2,
            // steer into a two-player game), so a run goes into a game instead
            // of wandering into the quit entry.
            if (TitleScreen() >= 0 && options.playersGiven && options.players == 2 && options.startArea < 0) {
                titleSteer.Steer(steerRandom, frame, keys);
            } else if (TitleScreen() >= 0) {
                std::memset(keys, 0, sizeof keys);
                if (frame % 20 < 2) keys[Keyboard::kC] = 1;
            }
            // At the finale they only confirm too: "おかわり", so a run goes on.
            const BattleProc* battle = RunningBattle();
            if (battle && battle->FinaleOpen()) {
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
        logicCost.Add(cost.logicMicros);
        drawCost.Add(cost.drawMicros);
        peakDraws = std::max(peakDraws, cost.draws);
        peakTexts = std::max(peakTexts, cost.texts);
        frames = frame + 1;
        if (botLevel != BotLevel::kNone) playtest.Observe();
        if (options.soak) soak.Watch(frame, last);
        if (stateFile.IsOpen() && (frame % options.stateEvery == 0 || last)) WriteState(frame);
        for (size_t i = 0; i < options.shots.size(); ++i) {
            const SimOptions::Shot& shot = options.shots[i];
            if (shot.frame != frame || !shotFailure.empty()) continue;
            std::string why;
            shotsMade[i] = Video::SaveCanvas(shot.path, &why);
            if (!shotsMade[i]) shotFailure = "could not write the picture of frame " + std::to_string(frame) + ": " + why;
        }
    }

    bool StopAfter(int frame) override {
        if (OutputFailed()) return true;
        // A check ends where the replay first differs: nothing after it can match.
        // Renewing a recording plays it to its end.
        if (replay) return replay->Done(frame) || (options.rerecordPath.empty() && replay->FirstDifference() >= 0);
        return frame + 1 >= options.frames || (botLevel != BotLevel::kNone && playtest.Ended());
    }

    // --draw-every: only every Nth picture is made, and those --shot asks for.
    bool DrawsFrame(int frame) override {
        if (frame % options.drawEvery == 0) return true;
        for (const SimOptions::Shot& shot : options.shots)
            if (shot.frame == frame) return true;
        return false;
    }

    // --no-pictures: the picture step runs only for the frames --shot asks for.
    bool RunsPictureStep(int frame) override {
        if (!options.noPictures) return true;
        for (const SimOptions::Shot& shot : options.shots)
            if (shot.frame == frame) return true;
        return false;
    }

    uint8_t keys[256] = {};

    void PrintSummary() const {
        std::printf("frames=%d logic_us_mean=%.1f logic_us_p99=%.1f logic_us_max=%.1f draw_us_mean=%.1f "
                    "draw_us_p99=%.1f peak_draws=%d peak_texts=%d\n",
                    frames, logicCost.Mean(), logicCost.P99(), logicCost.Max(), drawCost.Mean(), drawCost.P99(),
                    peakDraws, peakTexts);
        if (options.soak) soak.Print();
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
        add("score", pair([&](int p) { return number(s.scores[p]); }));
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
        stateFile.Write(line);
    }

    const SimOptions& options;
    RandomInput random;
    std::mt19937 steerRandom{options.randomSeed ^ 0x5EEDu};
    TitleSteer titleSteer;
    SoakRecord soak{options.frames};
    size_t nextChange = 0;
    // Running figures, not a record per frame: a run may be as long as it likes.
    FrameCostStats logicCost;
    FrameCostStats drawCost;
    int peakDraws = 0;
    int peakTexts = 0;
    int frames = 0;
};

// Everything the run printed must have reached standard output too.
int Finish(int status) {
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "permoka-sim: could not write to standard output: %s\n", std::strerror(errno));
        return status == 0 ? 1 : status;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    // A file-size limit is a write that fails, which is reported, not a death without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    SimOptions options;
    std::string error;
    if (!ParseSimOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "permoka-sim: %s (try --help)\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(SimUsage(), stdout);
        return Finish(0);
    }
    SimDriver driver(options);
    if (!options.inputPath.empty() && !ReadInputScript(options.inputPath, driver.changes, error)) {
        std::fprintf(stderr, "permoka-sim: %s\n", error.c_str());
        return 2;
    }
    // One line per area script, with how its weight spreads over its thirds.
    if (options.dumpStages) return Finish(DumpStages(options.dataDir));
    if (!IsDataDir(options.dataDir)) {
        std::fprintf(stderr, "permoka-sim: %s is not a data directory (it needs img/ and bin/)\n",
                     options.dataDir.c_str());
        return 1;
    }
    // Every output is looked at before the run: one that cannot be written is
    // refused now, not after the frames it would have recorded.
    bool outputsOk = true;
    for (const SimOptions::Shot& shot : options.shots)
        outputsOk = outputsOk && CheckOutputPath(shot.path, "the picture", error);
    if (outputsOk && !options.rerecordPath.empty()) outputsOk = CheckOutputPath(options.rerecordPath, "the recording", error);
    if (outputsOk && !options.statePath.empty()) outputsOk = driver.stateFile.Open(options.statePath, "the state file", error);
    if (outputsOk && !options.audioLogPath.empty()) outputsOk = driver.audioLog.Open(options.audioLogPath, "the audio log", error);
    if (!outputsOk) {
        std::fprintf(stderr, "permoka-sim: %s\n", error.c_str());
        return 1;
    }
    if (driver.audioLog.IsOpen()) {
        SetSoundLog([&driver](const char* what, int number) {
            char line[64];
            std::snprintf(line, sizeof line, "%d %s %d\n", FrameNumber(), what, number);
            driver.audioLog.Write(line);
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
            return 2;
        }
        driver.replay = std::make_unique<ReplayPlayer>(std::move(recording));
        start.saveOnExit = false;
        start.recordReplays = false;
    }
    RollbackReport rollback;
    int status = options.rollbackEvery > 0 ? RunWithRollbackTest(start, driver, options.rollbackEvery, rollback)
                                           : RunGame(start, driver);
    if (options.rollbackEvery > 0) PrintRollbackReport(rollback, options.rollbackEvery);
    SetSoundLog(nullptr);
    outputsOk = driver.FinishOutputs();
    if (status != 0) return status;
    if (!outputsOk) return 1;
    if (driver.botLevel != BotLevel::kNone)
        driver.playtest.Print(stdout, driver.botLevel, options.chars[0], options.botSeed);
    if (driver.replay && !options.rerecordPath.empty()) {
        std::fprintf(stderr, "permoka-sim: %s\n", driver.replay->Verdict().c_str());
        std::string writeError;
        if (!WriteReplayFile(options.rerecordPath, driver.replay->Replayed(), writeError)) {
            std::fprintf(stderr, "permoka-sim: %s\n", writeError.c_str());
            return 1;
        }
        driver.PrintSummary();
        return Finish(0);
    }
    if (driver.replay) {
        const bool matches = driver.replay->Matches();
        std::fprintf(matches ? stdout : stderr, "%s%s\n", matches ? "" : "permoka-sim: ",
                     driver.replay->Verdict().c_str());
        driver.PrintSummary();
        return Finish(matches ? 0 : 1);
    }
    driver.PrintSummary();
    return Finish(0);
}
