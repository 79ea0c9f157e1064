#include "frame/replay_recorder.h"

#include <cstdio>

#include "actor/scenery.h"
#include "battle/battle_proc.h"
#include "frame/game_state.h"
#include "frame/proc.h"
#include "platform/player_input.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "player/character_def.h"
#include "player/player.h"

namespace {

bool IsBattleType(int type) { return type == 4 || type == 5 || type == kProcBattle; }

ReplayInputStart InputStart(const PlayerInput& in) {
    ReplayInputStart s;
    s.logical = in.logical[0];
    s.previous = in.logical[1];
    s.repeat = in.repeat;
    for (int b = 0; b < kLogicalButtons; ++b) s.held[b] = in.held[b];
    return s;
}

}  // namespace

ReplayRecorder& Recorder() {
    static ReplayRecorder recorder;
    return recorder;
}

void CaptureReplayStart(ReplayData& d) {
    const GameState& s = State();
    d = ReplayData{};
    d.gameVersion = PERMOKA_VERSION;
    d.players = s.playerCount;
    for (int p = 0; p < 2; ++p) d.chars[p] = s.selectedCharacter[p] ? s.selectedCharacter[p]->number : 0;
    // One player's partner slot may hold anything; keep the file readable as a pair.
    if (d.players == 1 && d.chars[1] == d.chars[0]) d.chars[1] = (d.chars[0] + 1) % kCharacterCount;
    d.loop = s.loop;
    d.area = s.startArea;
    d.invincible = PlayersNeverMiss();
    d.seed = RandomSeed();
    d.draws = RandomDraws();
    for (int p = 0; p < 2; ++p) d.input[p] = InputStart(InputOf(p));
    // What the previous game left behind and the next one still sees.
    UT::ChaseObj& scroll = TheScenery().scroll;
    d.scrollFrom[0] = scroll.From().x;
    d.scrollFrom[1] = scroll.From().y;
    d.scrollTo[0] = scroll.Target().x;
    d.scrollTo[1] = scroll.Target().y;
    d.scrollSteps = scroll.Count();
    d.bonusLevel = s.bonusLevel;
    for (int i = 0; i < kSpawnRequestCount; ++i) {
        const SpawnRequest& r = s.spawnRequests[i];
        if (r.active) d.spawns.push_back({i, r.kind, r.position.x, r.position.y});
    }
    d.music[0] = CurrentTrack();
    d.music[1] = RequestedTrack();
    d.music[2] = FadeCounter();
    for (int p = 0; p < 2; ++p) {
        d.positions[p][0] = s.playerPosition[p].x;
        d.positions[p][1] = s.playerPosition[p].y;
    }
}

void CaptureReplayOutcome(ReplayData& d, int frames, bool closing) {
    const GameState& s = State();
    d.frames = frames;
    for (int p = 0; p < 2; ++p) d.scores[p] = p < s.playerCount ? s.scores[p] : 0;
    const BattleProc* battle = RunningBattle();
    d.reachedLoop = s.loop;
    d.reachedArea = battle ? battle->Sequence().Area() : s.currentArea;
    if (closing || !battle || !battle->Finished())
        d.outcome = "stopped";
    else if (battle->BattleState() == BattleProc::kGameOver)
        d.outcome = "gameover";
    else if (battle->BattleState() == BattleProc::kStageClear && d.reachedArea == kAreaCount - 1 && s.loop == 0 &&
             !battle->FinaleOpen())
        d.outcome = "finished";
    else
        d.outcome = "quit";
}

void ReplayRecorder::Setup(const std::string& dir) {
    directory = dir;
    lastSceneType = -1;
    starting = recording = false;
    lastWritten.clear();
}

void ReplayRecorder::SceneStarting() {
    starting = false;
    if (directory.empty() || recording) return;
    if (lastSceneType != kProcTitle || !IsBattleType(State().mainProcType)) return;
    // A generator wound on further than any replay winds it back: this game is not kept.
    if (RandomDraws() > kReplayMaxDraws) {
        std::fprintf(stderr,
                     "permoka: this game is not kept as a replay: the game has run too long since it started "
                     "(start it again to record)\n");
        return;
    }
    // Taken before the battle is made: its set-up already belongs to the recording.
    CaptureReplayStart(data);
    topScoreAtStart = State().topScores[0];
    starting = true;
}

void ReplayRecorder::SceneStarted(const Proc* scene) {
    if (scene) lastSceneType = State().mainProcType;
    if (!starting) return;
    starting = false;
    if (!scene) return;
    recording = true;
    // Room for a long game up front, so recording allocates next to nothing per frame.
    data.changes.reserve(16384);
    data.checkpoints.reserve(1024);
    lastButtons[0] = lastButtons[1] = 0;
    lastCheck[0] = lastCheck[1] = 0;
}

void ReplayRecorder::Sampled() {
    if (!recording) return;
    const int frame = data.frames++;
    uint16_t now[2] = {InputOf(0).Held(), InputOf(1).Held()};
    // The first frame is always written: what the players hold from its end on.
    if (frame == 0 || now[0] != lastButtons[0] || now[1] != lastButtons[1]) {
        data.changes.push_back({frame, {now[0], now[1]}});
        lastButtons[0] = now[0];
        lastButtons[1] = now[1];
    }
    // Should the game end before the next sampling (the display lost), this is
    // where its recording stops: the frames so far, and the scores after them.
    CaptureReplayOutcome(data, data.frames, true);
    if ((frame + 1) % kReplayCheckpointEvery == 0) {
        const GameState& s = State();
        int32_t scores[2] = {s.scores[0], s.playerCount > 1 ? s.scores[1] : 0};
        if (scores[0] != lastCheck[0] || scores[1] != lastCheck[1]) {
            data.checkpoints.push_back({frame, {scores[0], scores[1]}});
            lastCheck[0] = scores[0];
            lastCheck[1] = scores[1];
        }
    }
    // A battle longer than a replay may be is kept up to here, as if it had been left here.
    if (data.frames == kReplayMaxFrames) SceneEnding(true);
}

void ReplayRecorder::SceneEnding(bool closing) {
    if (!recording) return;
    recording = false;
    // A battle gone before its first sampling has nothing to show.
    if (data.frames == 0) return;
    CaptureReplayOutcome(data, data.frames, closing);
    Write();
}

void ReplayRecorder::Lost() {
    if (!recording) return;
    recording = false;
    if (data.frames > 0) Write();  // with the outcome taken at the last sampling
}

void ReplayRecorder::Write() {
    std::string error;
    std::string last = directory + "/last.pmr";
    if (WriteReplayFile(last, data, error))
        lastWritten = last;
    else
        std::fprintf(stderr, "permoka: the replay of this game could not be kept: %s\n", error.c_str());
    if (State().topScores[0] > topScoreAtStart) {
        std::string best = directory + "/best.pmr";
        if (!WriteReplayFile(best, data, error))
            std::fprintf(stderr, "permoka: the replay of the new top score could not be kept: %s\n", error.c_str());
    }
}
