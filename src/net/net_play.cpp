#include "net/net_play.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "battle/battle_proc.h"
#include "battle/controls_hint_proc.h"
#include "frame/game_state.h"
#include "frame/proc.h"
#include "frame/replay_file.h"
#include "frame/replay_recorder.h"
#include "frame/scene_factory.h"
#include "frame/simulation_snapshot.h"
#include "menu/online_lobby.h"
#include "menu/title_menu_proc.h"
#include "platform/os.h"
#include "platform/pads.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "player/player.h"
#include "platform/player_input.h"
#include "platform/udp_socket.h"
#include "platform/video.h"


namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrameMs = 1000.0 / 60;

double NowMs() {
    static const Clock::time_point origin = Clock::now();
    return std::chrono::duration<double, std::milli>(Clock::now() - origin).count();
}

class UdpTransport : public NetTransport {
public:
    explicit UdpTransport(UdpSocket& s) : socket(s) {}
    UdpAddress peer;

    void Send(const uint8_t* data, size_t size) override { socket.SendTo(peer, data, size); }
    int Receive(uint8_t* data, size_t capacity, bool& fromPeer) override {
        int size = socket.ReceiveFrom(last, data, capacity);
        fromPeer = size >= 0 && peer.Valid() && last == peer;
        return size;
    }
    void AdoptLastSender() override { peer = last; }
    void ReplyToLastSender(const uint8_t* data, size_t size) override {
        if (size) socket.SendTo(last, data, size);
    }

private:
    UdpSocket& socket;
    UdpAddress last;
};

bool IsBattleType(int type) { return type == 4 || type == 5 || type == kProcBattle; }

// Costs of single frames in 10 µs bins up to 50 ms: p99 and max without a record per frame.
class CostHistogram {
public:
    void Add(double us) {
        max = std::max(max, us);
        ++bins[std::min(kBins - 1, static_cast<int>(us / 10))];
        ++count;
    }
    double Max() const { return max; }
    double P99() const {
        long long rank = count - count / 100, seen = 0;
        for (int b = 0; b < kBins; ++b)
            if ((seen += bins[b]) >= rank) return std::min(max, (b + 1) * 10.0);
        return max;
    }

private:
    static constexpr int kBins = 5000;
    long long bins[kBins] = {};
    long long count = 0;
    double max = 0;
};

// The confirmed game as a recording: the start header taken where a battle
// begins (always a frame both sides ran with both inputs known), then each
// final frame's buttons and scores, as the local recorder takes them.
class NetRecording {
public:
    bool recording = false;
    int base = 0;
    ReplayData data;

    void Begin(int frame) {
        CaptureReplayStart(data);
        data.changes.reserve(16384);
        data.checkpoints.reserve(1024);
        base = frame;
        recording = true;
        last[0] = last[1] = 0;
        lastCheck[0] = lastCheck[1] = 0;
    }
    void Final(int frame, const RollbackTarget::FrameRecord& r) {
        if (!recording || frame < base) return;
        const int f = frame - base;
        data.frames = f + 1;
        if (f == 0 || r.buttons[0] != last[0] || r.buttons[1] != last[1]) {
            data.changes.push_back({f, {r.buttons[0], r.buttons[1]}});
            last[0] = r.buttons[0];
            last[1] = r.buttons[1];
        }
        if ((f + 1) % kReplayCheckpointEvery == 0) {
            int32_t scores[2] = {r.scores[0], data.players > 1 ? r.scores[1] : 0};
            if (scores[0] != lastCheck[0] || scores[1] != lastCheck[1]) {
                data.checkpoints.push_back({f, {scores[0], scores[1]}});
                lastCheck[0] = scores[0];
                lastCheck[1] = scores[1];
            }
        }
    }
    // Returns the file written, empty when none.
    std::string End(const std::string& directory, bool closing) {
        if (!recording) return {};
        recording = false;
        if (data.frames == 0) return {};
        CaptureReplayOutcome(data, data.frames, closing);
        std::string path = directory + "/last.pmr", error;
        if (!WriteReplayFile(path, data, error)) {
            std::fprintf(stderr, "permoka: the replay of this game could not be kept: %s\n", error.c_str());
            return {};
        }
        return path;
    }

private:
    uint16_t last[2] = {0, 0};
    int32_t lastCheck[2] = {0, 0};
};

// The game as the session sees it.
class GameTarget : public RollbackTarget {
public:
    NetRecording recording;
    CostHistogram rollbackCost;

    // Only a running battle is saved: menus and the frames that change scenes
    // wait for the peer's input instead (their state is then always final).
    static bool Predictable() {
        Proc* scene = MainScene();
        return scene && !scene->Finished() && RunningBattle() && IsBattleType(CurrentSceneType());
    }

    bool Save(int slot) override { return Predictable() && SaveSimulation(slots[slot]); }
    bool Load(int slot) override { return RestoreSimulation(slots[slot]); }
    void Advance(uint16_t p0, uint16_t p1) override {
        RunLogicFrame(p0, p1);
        resimulated = true;
    }
    void Observe(int frame, FrameRecord& r) override {
        // Sounds: a frame shown plays its effects; a frame run again after a
        // correction plays only those it had not played (once, a little late),
        // so nothing doubles and little is lost.
        uint64_t asked = 0;
        for (int i = 0; i < SeRequestCount(); ++i)
            if (SeRequestAt(i) >= 0 && SeRequestAt(i) < 64) asked |= 1ull << SeRequestAt(i);
        uint64_t& played = playedEffects[frame % NetSession::kRing];
        if (resimulated) {
            lateEffects |= asked & ~played;
            played |= asked;
        } else {
            played = asked;
        }
        const GameState& s = State();
        r.scores[0] = s.scores[0];
        r.scores[1] = s.scores[1];
        if (r.hasChecksum) r.checksum = Checksum();
    }
    void Final(int frame, const FrameRecord& r) override { recording.Final(frame, r); }

    bool resimulated = false;  // the frames since the last one shown were run again
    // The effects a correction found and the picture has not played yet.
    void PlayLateEffects() {
        for (int e = 0; lateEffects && e < 64; ++e)
            if (lateEffects & (1ull << e)) PlayEffectNow(e);
        lateEffects = 0;
    }

    static uint64_t Checksum() { return SimulationChecksum(); }

private:
    uint64_t playedEffects[NetSession::kRing] = {};
    uint64_t lateEffects = 0;
    SimulationSnapshot slots[NetSession::kSlots];
};

// The main loop's view: the session's buttons in place of the local sampling.
class NetDriver : public LoopDriver {
public:
    NetDriver(LoopDriver& i, NetSession& s) : inner(i), session(s) {}

    bool Paced() const override { return false; }  // the net loop keeps the clock
    void Started() override { inner.Started(); }
    void BeforeSampling(int frame) override { inner.BeforeSampling(frame); }
    bool FeedInput(int, const uint8_t* keys) override {
        // The local player always plays with player 1's keys and first pad.
        PlayerInput& own = InputOf(0);
        for (int b = 0; b < kLogicalButtons; ++b) scratch.mask[b] = own.mask[b];
        scratch.Sample(0, Pads::Read(1), keys);
        uint16_t buttons[2];
        session.Buttons(scratch.Held(), buttons);
        // No raw pad bits: both sides and the replay must see the same.
        InputOf(0).PushLogical(buttons[0], 0);
        InputOf(1).PushLogical(buttons[1], 0);
        return true;
    }
    void AfterFrame(int frame, const FrameCost& cost, bool last) override { inner.AfterFrame(frame, cost, last); }
    bool DrawsFrame(int frame) override { return inner.DrawsFrame(frame); }
    bool RunsPictureStep(int frame) override { return inner.RunsPictureStep(frame); }

private:
    LoopDriver& inner;
    NetSession& session;
    PlayerInput scratch;
};

std::string DirectoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : path.substr(0, slash);
}

int StatusOf(NetEnd end) {
    switch (end) {
        case NetEnd::Done:
        case NetEnd::LocalQuit: return 0;
        case NetEnd::PeerSilent:
        case NetEnd::PeerQuit: return 3;
        case NetEnd::Desync: return 4;
        default: return 1;
    }
}

}  // namespace

void HeldRecords::Take(const GameState& state) {
    std::copy(std::begin(state.topScores), std::end(state.topScores), topScores);
    std::copy(std::begin(state.areaBest), std::end(state.areaBest), areaBest);
    furthestReached = state.furthestReached;
}

void HeldRecords::PutBack(GameState& state) const {
    std::copy(std::begin(topScores), std::end(topScores), state.topScores);
    std::copy(std::begin(areaBest), std::end(areaBest), state.areaBest);
    state.furthestReached = furthestReached;
}

NetPlayResult RunNetGame(const StartOptions& startOptions, const NetPlayOptions& net, LoopDriver& inner) {
    NetPlayResult result;
    auto fail = [&](int status, NetEnd end, const std::string& text) {
        result.status = status;
        result.end = end;
        result.message = text;
        return result;
    };
    UdpSocket socket;
    std::string error;
    if (!socket.Open(net.host ? net.port : 0, error, net.loopbackOnly))
        return fail(1, NetEnd::Refused, "cannot open the network: " + error);
    UdpTransport transport(socket);
    if (!net.host) {
        if (!socket.Resolve(net.joinHost, net.joinPort, transport.peer, error)) return fail(1, NetEnd::Refused, error);
    } else if (net.listening) {
        net.listening(socket.Port());
    }
    NetSession session(transport, net.host);
    if (net.host) session.SetHostStart(net.start);

    // The handshake: versions, then a few round trips to measure the link.
    const double began = NowMs();
    while (!session.Handshake(NowMs())) {
        if (net.whileWaiting && !net.whileWaiting()) {
            result.cancelled = true;
            return fail(0, NetEnd::LocalQuit, "the wait for the other player was given up");
        }
        if (session.Ended() != NetEnd::None) {
            result.stats = session.Stats();
            return fail(StatusOf(session.Ended()) == 0 ? 1 : StatusOf(session.Ended()), session.Ended(),
                        session.Message());
        }
        if (net.host && net.waitForJoinMs > 0 && NowMs() - began > net.waitForJoinMs)
            return fail(3, NetEnd::PeerSilent, "nobody joined the game");
        if (!net.whileWaiting) Os::SleepUntil(Clock::now() + std::chrono::milliseconds(1));
    }
    if (!net.host && net.applyStart) net.applyStart(session.Start());
    if (net.beforeGame) net.beforeGame();
    result.played = true;
    // Through the title, both begin on the two-player character select.
    if (session.Start().startArea < 0) SetOnlineTitle(session.Start().worlds, session.Start().startPoint);
    SetPlayersNeverMiss(session.Start().invincible != 0);

    StartOptions options = startOptions;
    options.recordReplays = false;  // the recording is of confirmed frames only, made here
    NetDriver driver(inner, session);
    GameTarget target;
    if (!StartGame(options, driver)) return fail(1, NetEnd::None, "the game could not start");
    const std::string directory = DirectoryOf(options.savePath);
    HeldRecords before;
    before.Take(State());
    // Each plays with player 1's keys: the hints say so; the title has no online entry now.
    SetControlsHintOnline(session.LocalSlot());
    Lobby().SetPlaying(true);
    bool battlePlayed = false;
    bool endAsked = false;  // the session's last frame is agreed

    CostHistogram frameCost;
    double nextTick = NowMs();
    double pendingUs = 0;  // network work since the last frame (rollbacks)
    double lastPump = NowMs();
    bool waited = false;
    bool localEnd = false;
    auto poll = [&]() {
        Clock::time_point t = Clock::now();
        const int rollbacks = session.Stats().rollbacks;
        session.Poll(NowMs(), target);
        double us = std::chrono::duration<double, std::micro>(Clock::now() - t).count();
        if (session.Stats().rollbacks != rollbacks) target.rollbackCost.Add(us);
        pendingUs += us;
    };
    for (;;) {
        while (NowMs() < nextTick && session.Ended() == NetEnd::None) {
            // The platform's sleep: a plain one lasts a whole 15.6 ms timer tick on Windows.
            Os::SleepUntil(Clock::now() + std::chrono::microseconds(static_cast<long>(std::min(1000.0, (nextTick - NowMs()) * 1000))));
            poll();
        }
        poll();
        if (session.Ended() != NetEnd::None) break;
        NetSession::Go go = session.CanRun(target);
        if (go == NetSession::Go::Hold) {
            nextTick += kFrameMs;
            continue;
        }
        if (go == NetSession::Go::WaitPeer) {
            const uint32_t limit = session.Start().frames;
            if (!waited && (limit == 0 || session.Present() < static_cast<int>(limit))) {
                waited = true;
                session.CountWait();
            }
            // A window keeps answering while the peer is awaited.
            if (!Video::IsHeadless() && NowMs() - lastPump > kFrameMs) {
                lastPump = NowMs();
                if (!Video::PumpEvents()) {
                    session.Quit(NowMs());
                    localEnd = true;
                    break;
                }
            }
            nextTick = NowMs() + 1;
            continue;
        }
        waited = false;
        // Where a battle begins or ends, the state is final (such frames wait for both inputs).
        Proc* scene = MainScene();
        if (!scene && IsBattleType(State().mainProcType) && !target.recording.recording) {
            target.recording.Begin(session.Present());
            battlePlayed = true;
            if (net.battleBegins) net.battleBegins();
        } else if (scene && scene->Finished() && target.recording.recording) {
            result.replayPath = target.recording.End(directory, false);
        }
        // Back at the title after the game: this frame is final on both sides
        // (scene changes wait for both inputs), so both end the session on it.
        // Backing out of the character select ends it too: the main menu behind
        // it is each machine's own (its settings and records are not the other
        // player's to change). The title runs in step, so both see it together.
        const bool atTitle = scene && !scene->Finished() && CurrentSceneType() == kProcTitle;
        const bool backedOut = atTitle && !battlePlayed && session.Start().startArea < 0 &&
                               TitleScreen() != kTitleCharacters && TitleScreen() >= 0;
        if (!endAsked && ((net.oneGame && battlePlayed && atTitle) || backedOut)) {
            session.EndAt(session.Present());
            endAsked = true;
            continue;
        }
        target.PlayLateEffects();
        target.resimulated = false;
        Clock::time_point t = Clock::now();
        const bool running = RunOneFrame(driver);
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - t).count() + pendingUs;
        pendingUs = 0;
        frameCost.Add(us);
        if (!running) {
            session.Quit(NowMs());
            localEnd = true;
            break;
        }
        session.Ran(target);
        nextTick += kFrameMs;
        if (nextTick < NowMs() - kFrameMs) nextTick = NowMs();  // a late frame does not make the next ones rush
    }
    (void)localEnd;
    const NetEnd end = session.Ended();
    // Nothing from a guessed or broken game becomes a record: the save is
    // written only when every frame run is final and the session ended well.
    const bool final = session.FinalFrames() == session.Present();
    // A game the other player left is not a broken one.
    const bool good = end == NetEnd::Done || end == NetEnd::LocalQuit || end == NetEnd::PeerQuit;
    // A desynced game's replay is kept (the evidence); a game cut short by a
    // silent peer leaves the last good one in place.
    if (good || end == NetEnd::Desync) {
        std::string written = target.recording.End(directory, true);
        if (!written.empty()) result.replayPath = written;
    }
    // Settings and the records of earlier games are written as ever.
    if (!(good && final)) before.PutBack(State());
    SetControlsHintOnline(-1);
    Lobby().SetPlaying(false);
    SetOnlineTitle(-1, 0);
    const int finishStatus = FinishGame(options, net.keepWindow && end != NetEnd::LocalQuit);
    result.end = end;
    result.message = session.Message();
    result.stats = session.Stats();
    result.frames = session.FinalFrames();
    result.frameUsMax = frameCost.Max();
    result.frameUsP99 = frameCost.P99();
    result.rollbackUsMax = target.rollbackCost.Max();
    result.status = StatusOf(end);
    if (result.status == 0 && finishStatus != 0) result.status = finishStatus;
    return result;
}
