#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "net/net_packet.h"

// What the session needs of the game: save and put back the state between two
// frames, run one frame's logic with given buttons (nothing drawn or heard),
// and say what a frame left behind. Save is refused where the game cannot be
// saved (menus, a scene changing): such a frame waits for the peer's input.
class RollbackTarget {
public:
    struct FrameRecord {
        uint16_t buttons[2] = {0, 0};  // what the frame was run with
        bool predicted = false;        // the peer's part was a guess
        bool hasChecksum = false;      // set by Observe on every 30th frame
        uint64_t checksum = 0;
        int32_t scores[2] = {0, 0};    // for the recording's checkpoints
    };
    virtual ~RollbackTarget() = default;
    virtual bool Save(int slot) = 0;
    virtual bool Load(int slot) = 0;
    virtual void Advance(uint16_t player0, uint16_t player1) = 0;
    // After frame `frame` ran (either way): fills the record's checksum and scores.
    virtual void Observe(int frame, FrameRecord& record) = 0;
    // Frame `frame` is final: run with both players' true buttons from a final state.
    virtual void Final(int frame, const FrameRecord& record) = 0;
};

// Datagrams to and from the peer (UDP in the game, memory in tests).
class NetTransport {
public:
    virtual ~NetTransport() = default;
    virtual void Send(const uint8_t* data, size_t size) = 0;
    // The next datagram, -1 when none; fromPeer false for anyone else.
    virtual int Receive(uint8_t* data, size_t capacity, bool& fromPeer) = 0;
    // The host takes the sender of the last datagram as its peer.
    virtual void AdoptLastSender() = 0;
    virtual void ReplyToLastSender(const uint8_t* data, size_t size) = 0;
};

struct NetStats {
    int rollbacks = 0;
    long long framesResimulated = 0;
    int maxResimulated = 0;
    int waitsForPeer = 0;     // frames held because the peer's input was too far behind
    int waitsForSync = 0;     // frames held so the other side could catch up
    long long bytesSent = 0, bytesReceived = 0;
    int packetsSent = 0, packetsReceived = 0, packetsRefused = 0;
    double rttMs = 0;         // smoothed round trip
};

enum class NetEnd { None, Done, PeerSilent, PeerQuit, Desync, Refused, LocalQuit };

// Both ends of an online game: the start handshake, the input stream with
// resends and acks, prediction and rollback, time sync, desync checks and the
// agreed end. Owns nothing of the game; driven once per frame by its caller.
class NetSession {
public:
    static constexpr int kSlots = 10;           // snapshots kept: one more than the prediction window
    static constexpr int kMaxPrediction = 8;    // frames run ahead of the peer's last input
    static constexpr int kRing = 256;           // frames of input and records kept
    static constexpr int kChecksumEvery = 30;
    static constexpr double kSilenceMs = 3000;

    NetSession(NetTransport& transport, bool host);

    // The handshake, step by step: call Handshake(now) until it says Ready (true) or ended.
    void SetHostStart(const NetStart& start) { startInfo = start; }
    bool Handshake(double nowMs);
    const NetStart& Start() const { return startInfo; }

    // The running game. Poll reads every waiting datagram, rolls back and
    // re-simulates as they require, and sends when a packet is due.
    void Poll(double nowMs, RollbackTarget& target);
    // Whether frame Present() may run now: Run; WaitPeer (poll again soon);
    // Hold (time sync: let one frame's time pass without a frame).
    enum class Go { Run, WaitPeer, Hold };
    Go CanRun(RollbackTarget& target);
    // The buttons for frame Present(): call once CanRun said yes, with the local
    // player's buttons sampled now (they take effect `delay` frames later).
    void Buttons(uint16_t local, uint16_t out[2]);
    // After the frame ran in the present.
    void Ran(RollbackTarget& target);
    // The local player ends the session.
    void Quit(double nowMs);
    // The session ends after `frames` frames (sooner than agreed, or an
    // open-ended one at last); both sides call it on the same final frame, and
    // the agreed end follows.
    void EndAt(int frames) {
        if (frames > 0 && (startInfo.frames == 0 || static_cast<uint32_t>(frames) < startInfo.frames))
            startInfo.frames = static_cast<uint32_t>(frames);
    }

    int Present() const { return present; }
    int FinalFrames() const { return finalFrames; }
    int LocalSlot() const { return host ? 0 : 1; }
    NetEnd Ended() const { return end; }
    const std::string& Message() const { return message; }
    const NetStats& Stats() const { return stats; }
    void CountWait() { ++stats.waitsForPeer; }
    // A limited session whose every frame is final on both sides.
    bool Complete() const { return end == NetEnd::Done; }

    // Tests: frames claimed by a packet of inputs beyond what is plausible.
    static constexpr int kMaxAhead = kRing / 2;

private:
    void Fail(NetEnd why, const std::string& text);
    void SendPacket(const NetPacket& p);
    void SendPing(double nowMs);  // one ping, its time noted
    void SendInputs(double nowMs);
    void Receive(double nowMs, RollbackTarget* target);
    void OnInput(const NetPacket& p, RollbackTarget& target);
    void OnChecksum(uint32_t frame, uint64_t value);
    void Rollback(RollbackTarget& target, int from);
    void Commit(RollbackTarget& target);
    uint16_t RemoteFor(int frame) const;
    uint16_t LocalFor(int frame) const;

    NetTransport& transport;
    bool host;
    NetStart startInfo;
    uint32_t sessionId = 0;
    NetEnd end = NetEnd::None;
    std::string message;
    NetStats stats;

    // Handshake.
    enum class Phase { Hello, Measure, Running } phase = Phase::Hello;
    double lastHeard = -1, lastHello = -1e9, handshakeStart = -1;
    uint32_t pingNonce = 0;
    double pingSentAt = -1;  // the ping in flight was sent then; -1 none
    int pongs = 0;
    double lastPing = -1e9;
    bool peerStarted = false;

    // Inputs: local[f] for f < localCount, remote[f] for f < remoteCount (all below arrived).
    uint16_t local[kRing] = {};
    uint16_t remote[kRing] = {};
    int localCount = 0, remoteCount = 0;
    int peerAck = 0;       // frames of our input the peer holds
    int peerPresent = 0;
    bool peerDone = false, peerGone = false;
    RollbackTarget::FrameRecord records[kRing];
    int present = 0, finalFrames = 0;
    int delay = 2;
    int wrongFrom = -1;    // the first frame run with a guess that proved wrong

    // Checksums: ours of final frames, and the peer's waiting for ours.
    struct Check {
        int frame = -1;
        uint64_t value = 0;
    };
    Check ours[16], theirs[16];
    Check lastOurs;

    // Time sync.
    double advantage = 0;
    int sinceHold = 0;
    double lastSend = -1e9;
    double now = 0;
    int byeSent = 0;
};
