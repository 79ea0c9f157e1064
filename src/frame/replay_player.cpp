/*
 * Puts the game into the state a recording's battle began from, feeds the recorded buttons frame
 * by frame and notes the first point where the game goes another way. WindRandom may run over
 * several calls, and Start winds what is left. After that Feed and Check take frames in rising
 * order, since their positions in the recording only move forward. Check also gathers this run's
 * checkpoints and outcome, from which Verdict and Replayed are made.
 */
#include "frame/replay_player.h"

#include "actor/scenery.h"
#include "battle/battle_proc.h"
#include "frame/game_state.h"
#include "frame/replay_recorder.h"
#include "platform/player_input.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "player/character_def.h"
#include "player/player.h"

namespace {
constexpr int kScrollChaseFrames = 45;

// With one player the second score is left out: {1200, 0} gives "1200", with two players {1200,
// 800} gives "1200 and 800".
std::string Pair(const int32_t v[2], int players) {
    return players > 1 ? std::to_string(v[0]) + " and " + std::to_string(v[1]) : std::to_string(v[0]);
}
}  // namespace

uint32_t RawBitsOfButtons(uint16_t buttons) {
    uint32_t raw = 0;
    for (int b = 0; b < kLogicalButtons; ++b)
        if (buttons & (1u << b)) raw |= kDefaultMasks[b];
    return raw;
}

// Seeds on the first call, and later calls carry on from the generator's own draw count. With
// 2500000 draws to reach and a budget of 1048576, the third call returns true.
bool ReplayPlayer::WindRandom(uint64_t budget) {
    if (!winding) {
        SeedRandom(data.seed);
        winding = true;
    }
    const uint64_t done = RandomDraws();
    // Winding only goes forward, so another seed or a count past the target cannot be mended here.
    // The test also keeps the unsigned subtraction below from wrapping.
    if (RandomSeed() != data.seed || done > data.draws) return false;
    const uint64_t left = data.draws - done;
    AdvanceRandom(left < budget ? left : budget);
    return RandomDraws() == data.draws;
}

// The counterpart of CaptureReplayStart: state captured there has to be put back here, or the
// first frame starts differently.
void ReplayPlayer::Start() {
    GameState& s = State();
    s.mainProcType = kProcBattle;
    s.startArea = data.area;
    s.loop = data.loop;
    s.playerCount = data.players;
    for (int p = 0; p < 2; ++p) s.selectedCharacter[p] = CharacterDefOf(data.chars[p]);
    SetPlayersNeverMiss(data.invincible);
    // Something that drew in between would have moved it: then from the seed again.
    if (!WindRandom(data.draws)) RestoreRandom(data.seed, data.draws);
    for (int p = 0; p < 2; ++p) {
        PlayerInput& in = InputOf(p);
        const ReplayInputStart& start = data.input[p];
        in.logical[0] = start.logical;
        in.logical[1] = start.previous;
        // A recording holds logical buttons only, so the raw history is rebuilt from the default
        // assignment.
        in.raw[0] = RawBitsOfButtons(start.logical);
        in.raw[1] = RawBitsOfButtons(start.previous);
        in.repeat = start.repeat;
        for (int b = 0; b < kLogicalButtons; ++b) in.held[b] = start.held[b];
    }
    // The scroll chase is wherever the previous game left it: same ends, same steps.
    // Past its 45 frames it stands at its target, so more steps change nothing.
    UT::ChaseObj& scroll = TheScenery().scroll;
    scroll.Setup(data.scrollFrom[0], data.scrollFrom[1], data.scrollTo[0], data.scrollTo[1], kScrollChaseFrames);
    for (int i = 0; i < data.scrollSteps && i < kScrollChaseFrames; ++i) scroll.Step();
    s.scrollVelocity = scroll.Current();
    s.bonusLevel = data.bonusLevel;
    // The recording lists active requests only, so slots left over from an earlier game must be
    // emptied first.
    for (SpawnRequest& r : s.spawnRequests) r = SpawnRequest{};
    for (const ReplaySpawn& r : data.spawns) s.spawnRequests[r.slot] = SpawnRequest{true, r.kind, Vec2(r.x, r.y)};
    for (int p = 0; p < 2; ++p) s.playerPosition[p] = Vec2(data.positions[p][0], data.positions[p][1]);
    RestoreMusic(data.music[0], data.music[1], data.music[2]);
}

// Buttons stay as they are until the next change: with changes at frames 0 and 12, frames 0 to 11
// get the first and frame 12 the second.
void ReplayPlayer::Feed(int frame) {
    while (nextChange < data.changes.size() && data.changes[nextChange].frame <= frame) {
        buttons[0] = data.changes[nextChange].buttons[0];
        buttons[1] = data.changes[nextChange].buttons[1];
        ++nextChange;
    }
    for (int p = 0; p < 2; ++p) InputOf(p).PushLogical(buttons[p], RawBitsOfButtons(buttons[p]));
}

// Only the first difference is kept, so the order of the tests in Check decides which one is
// reported.
void ReplayPlayer::Differ(int frame, const std::string& what) {
    if (differsAt >= 0) return;
    differsAt = frame;
    difference = what;
}

void ReplayPlayer::Check(int frame) {
    const GameState& s = State();
    // A single player's second score counts as 0, as in the recorder, whatever the slot holds.
    const int32_t now[2] = {s.scores[0], s.playerCount > 1 ? s.scores[1] : 0};
    // No checkpoint at a checkpoint frame means the scores had not changed since the last one.
    bool due = (frame + 1) % kReplayCheckpointEvery == 0;
    while (nextCheckpoint < data.checkpoints.size() && data.checkpoints[nextCheckpoint].frame <= frame) {
        expected[0] = data.checkpoints[nextCheckpoint].scores[0];
        expected[1] = data.checkpoints[nextCheckpoint].scores[1];
        ++nextCheckpoint;
        due = true;
    }
    if (due) {
        // Keeps a checkpoint only when the scores changed, starting from zero, as the recorder
        // does: 0 at frame 59 adds none, 500 at frame 119 adds one, 500 again at 179 adds none.
        const int32_t* before = replayedCheckpoints.empty() ? nullptr : replayedCheckpoints.back().scores;
        if (before ? (before[0] != now[0] || before[1] != now[1]) : (now[0] != 0 || now[1] != 0))
            replayedCheckpoints.push_back({frame, {now[0], now[1]}});
        if (now[0] != expected[0] || now[1] != expected[1])
            Differ(frame, "the scores were " + Pair(expected, data.players) + " when recorded and are " +
                              Pair(now, data.players) + " now");
        else if (differsAt < 0)
            lastMatched = frame;
    }
    if (checkedEnd) return;
    const BattleProc* battle = RunningBattle();
    // With 600 recorded frames, a battle over after frame 499 ended 600 - 1 - 499 = 100 frames
    // early. Setting endedEarly makes Done true below, so the outcome is taken on this same frame.
    if (frame + 1 < data.frames && (!battle || battle->Finished())) {
        endedEarly = true;
        Differ(frame, "the battle ended " + std::to_string(data.frames - 1 - frame) +
                          " frames before it did in the recording");
    }
    if (!Done(frame)) return;
    checkedEnd = true;
    ReplayData& end = replayedEnd;
    // A recording that was stopped ends as "stopped" here too, unless the battle ended early; then
    // its real outcome is read.
    CaptureReplayOutcome(end, frame + 1, data.outcome == "stopped" && !endedEarly);
    if (end.scores[0] != data.scores[0] || end.scores[1] != data.scores[1])
        Differ(frame, "the final scores were " + Pair(data.scores, data.players) + " when recorded and are " +
                          Pair(end.scores, data.players) + " now");
    if (end.reachedLoop != data.reachedLoop || end.reachedArea != data.reachedArea)
        Differ(frame, "the game ended in area " + std::to_string(data.reachedArea) + " of loop " +
                          std::to_string(data.reachedLoop) + " when recorded and now in area " +
                          std::to_string(end.reachedArea) + " of loop " + std::to_string(end.reachedLoop));
    if (end.outcome != data.outcome)
        Differ(frame, "the game ended with \"" + data.outcome + "\" when recorded and now with \"" + end.outcome + "\"");
}

// A difference is reported even when the end was not reached.
std::string ReplayPlayer::Verdict() const {
    if (differsAt >= 0) {
        std::string s = "the replay differs from its recording at frame " + std::to_string(differsAt) + ": " + difference;
        s += lastMatched >= 0 ? " (it still matched at frame " + std::to_string(lastMatched) + ")"
                              : " (no checkpoint before it matched)";
        return s;
    }
    if (!checkedEnd) return "the replay stopped before its end";
    return "the replay matches its recording: " + std::to_string(data.frames) + " frames, scores " +
           Pair(data.scores, data.players) + ", outcome " + data.outcome;
}

// Start and buttons come from the recording, results from this run. Call it once Checked is true:
// before that replayedEnd.frames is 0 and the loop below would drop every change.
ReplayData ReplayPlayer::Replayed() const {
    ReplayData d = data;
    d.gameVersion = PERMOKA_VERSION;
    d.frames = replayedEnd.frames;
    d.scores[0] = replayedEnd.scores[0];
    d.scores[1] = replayedEnd.scores[1];
    d.reachedLoop = replayedEnd.reachedLoop;
    d.reachedArea = replayedEnd.reachedArea;
    d.outcome = replayedEnd.outcome;
    d.checkpoints = replayedCheckpoints;
    // Changes after an earlier end belong to no frame any more.
    while (!d.changes.empty() && d.changes.back().frame >= d.frames) d.changes.pop_back();
    return d;
}
