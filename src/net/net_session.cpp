/*
 * Keeps two peers' copies of one game in step by exchanging button inputs rather than game state.
 * Handshake joins the peers and measures the link; once it returns true, each tick goes through
 * Poll, then CanRun, and when that says Run, through Buttons, the game's own frame and Ran. A
 * frame may run on a guess of the peer's buttons; Poll finds wrong guesses and replays from the
 * first one. The shared counters tie this together: present is the next frame to run, localCount
 * and remoteCount are how many inputs are held for each side, and finalFrames never passes present
 * or remoteCount.
 */
#include "net/net_session.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {
constexpr double kFrameMs = 1000.0 / 60;
constexpr double kHelloEveryMs = 200;
constexpr double kPingEveryMs = 100;     // while measuring
constexpr double kPingRunningMs = 500;   // while playing
constexpr int kMeasurePongs = 5;
constexpr double kResendEveryMs = 16;    // inputs while waiting
}  // namespace

NetSession::NetSession(NetTransport& t, bool isHost) : transport(t), host(isHost) {}

// The first reason wins: once end is set, later calls change nothing, so a failure that follows
// from another cannot replace its message.
void NetSession::Fail(NetEnd why, const std::string& text) {
    if (end != NetEnd::None) return;
    end = why;
    message = text;
    // Tell the peer why, in several copies: a lost goodbye would cost it 3 s.
    if (why == NetEnd::Desync || why == NetEnd::LocalQuit) {
        NetPacket bye;
        bye.type = NetPacketType::Bye;
        bye.session = sessionId;
        bye.bye = why == NetEnd::Desync ? NetByeReason::Desync : NetByeReason::Quit;
        for (int i = 0; i < 4; ++i) SendPacket(bye);
    }
}

void NetSession::Quit(double) { Fail(NetEnd::LocalQuit, "you left the online game"); }

// The new nonce makes a pong to an earlier ping worthless, and a pingSentAt of 0 or more means
// that a ping is still unanswered.
void NetSession::SendPing(double nowMs) {
    NetPacket ping;
    ping.type = NetPacketType::Ping;
    ping.session = sessionId;
    ping.nonce = ++pingNonce;
    SendPacket(ping);
    pingSentAt = lastPing = nowMs;
}

void NetSession::SendPacket(const NetPacket& p) {
    uint8_t buffer[kMaxDatagram];
    size_t size = WriteNetPacket(p, buffer, sizeof buffer);
    // A size of 0 means nothing was written, so nothing is sent or counted.
    if (!size) return;
    transport.Send(buffer, size);
    stats.bytesSent += static_cast<long long>(size);
    ++stats.packetsSent;
}

// To be called repeatedly until it returns true, which happens just once, on the call that moves
// Measure to Running. A false alone does not tell waiting from failure; end does.
bool NetSession::Handshake(double nowMs) {
    now = nowMs;
    if (end != NetEnd::None) return false;
    if (handshakeStart < 0) handshakeStart = nowMs;
    if (lastHeard < 0) lastHeard = nowMs;
    if (!host && phase == Phase::Hello && nowMs - lastHello >= kHelloEveryMs) {
        NetPacket hello;
        hello.type = NetPacketType::Hello;
        hello.gameVersion = PERMOKA_VERSION;
        hello.build = NetBuildId();
        SendPacket(hello);
        lastHello = nowMs;
    }
    // One ping in flight at a time: a slow link answers later, not never.
    if (phase == Phase::Measure && (pingSentAt < 0 ? nowMs - lastPing >= kPingEveryMs : nowMs - pingSentAt >= 1000)) {
        // Due 100 ms after the last ping if that one was answered, or after 1000 ms without an
        // answer, which covers a lost ping or pong.
        SendPing(nowMs);
    }
    // Without a target, inputs from a peer that is already running are dropped. Nothing is lost by
    // it: they stay unacknowledged, so the peer sends them again.
    Receive(nowMs, nullptr);
    if (end != NetEnd::None) return false;
    // The host waits for a player as long as its caller likes; a known peer has 3 s.
    if ((!host || phase != Phase::Hello) && nowMs - lastHeard > kSilenceMs) {
        Fail(NetEnd::PeerSilent, host ? "the other player stopped answering before the game began"
                                      : "no answer from the host");
        return false;
    }
    if (phase == Phase::Measure && pongs >= kMeasurePongs) {
        phase = Phase::Running;
        delay = startInfo.delay;
        // With a delay of 3, frames 0 to 2 count as known on both sides, and the buttons read at
        // frame 0 take effect at frame 3.
        localCount = remoteCount = delay;  // the first frames: nobody holds anything
        lastPing = nowMs;
        return true;
    }
    return false;
}

// Drains the transport without running any game logic. Wrong guesses are just noted in wrongFrom,
// and Poll rolls back once for the whole batch.
void NetSession::Receive(double nowMs, RollbackTarget* target) {
    uint8_t buffer[kMaxDatagram + 1];
    for (int budget = 0; budget < 512; ++budget) {  // a flood cannot keep us here
        bool fromPeer = false;
        int size = transport.Receive(buffer, sizeof buffer, fromPeer);
        if (size < 0) break;
        NetPacket p;
        if (!ReadNetPacket(buffer, static_cast<size_t>(size), p)) {
            ++stats.packetsRefused;
            continue;
        }
        // Hellos come before the check for strangers, because a joining player is not yet the
        // peer.
        if (p.type == NetPacketType::Hello) {
            // A player asking to join.
            if (!host || (phase != Phase::Hello && !fromPeer)) {
                if (!fromPeer && host) {  // a third player: the game is full
                    NetPacket no;
                    no.type = NetPacketType::Refuse;
                    no.refusal = NetRefusal::Busy;
                    uint8_t out[64];
                    size_t n = WriteNetPacket(no, out, sizeof out);
                    transport.ReplyToLastSender(out, n);
                }
                continue;
            }
            NetPacket answer;
            answer.type = NetPacketType::Refuse;
            // The answer stays a refusal unless version and build both match. The version is
            // compared first, so a hello that differs in both is told about the version.
            if (p.gameVersion != PERMOKA_VERSION) answer.refusal = NetRefusal::OtherVersion;
            else if (p.build != NetBuildId()) answer.refusal = NetRefusal::OtherBuild;
            else answer.type = NetPacketType::Welcome;
            if (answer.type == NetPacketType::Refuse) {
                uint8_t out[64];
                size_t n = WriteNetPacket(answer, out, sizeof out);
                transport.ReplyToLastSender(out, n);
                ++stats.packetsRefused;
                continue;
            }
            // Only the first accepted hello adopts the sender and picks the session id. Repeats
            // get the same id and start, so every copy of the Welcome agrees.
            if (phase == Phase::Hello) {
                transport.AdoptLastSender();
                sessionId = static_cast<uint32_t>(
                                std::chrono::steady_clock::now().time_since_epoch().count() * 2654435761u) | 1u;
                phase = Phase::Measure;
                pingSentAt = -1;
            }
            lastHeard = nowMs;
            answer.session = sessionId;
            answer.start = startInfo;
            SendPacket(answer);  // again for every hello: the first may have been lost
            continue;
        }
        if (!fromPeer) {
            ++stats.packetsRefused;  // a stranger
            continue;
        }
        // Handled before the session check, since the join side learns the id from the Welcome
        // itself. Further copies are ignored once the phase has moved on, so they cannot restart
        // the measuring.
        if (p.type == NetPacketType::Welcome || p.type == NetPacketType::Refuse) {
            if (host || phase != Phase::Hello) continue;
            lastHeard = nowMs;
            if (p.type == NetPacketType::Refuse) {
                Fail(NetEnd::Refused,
                     p.refusal == NetRefusal::OtherVersion
                         ? "the host plays another version of the game; both need the same version"
                     : p.refusal == NetRefusal::OtherBuild
                         ? "the host's game was built differently from this one; both need the same build"
                         : "the host already has a second player");
                return;
            }
            sessionId = p.session;
            startInfo = p.start;
            phase = Phase::Measure;
            pingSentAt = -1;
            continue;
        }
        if (p.session != sessionId || phase == Phase::Hello) {
            ++stats.packetsRefused;
            continue;
        }
        lastHeard = nowMs;
        ++stats.packetsReceived;
        stats.bytesReceived += size;
        switch (p.type) {
            case NetPacketType::Ping: {
                NetPacket pong;
                pong.type = NetPacketType::Pong;
                pong.session = sessionId;
                pong.nonce = p.nonce;
                SendPacket(pong);
                break;
            }
            case NetPacketType::Pong:
                if (p.nonce == pingNonce && pingSentAt >= 0) {
                    double rtt = nowMs - pingSentAt;
                    // The first sample is taken whole, later ones count for a fifth: 50 ms
                    // followed by 100 ms gives 60 ms.
                    stats.rttMs = pongs == 0 ? rtt : stats.rttMs * 0.8 + rtt * 0.2;
                    ++pongs;
                    pingSentAt = -1;  // answered; the next ping goes when due
                }
                break;
            case NetPacketType::Input:
                if (target && phase == Phase::Running) OnInput(p, *target);
                break;
            case NetPacketType::Bye:
                if (p.bye == NetByeReason::Desync)
                    Fail(NetEnd::Desync, "the two games went different ways; both replays are kept");
                else if (p.bye == NetByeReason::Quit)
                    Fail(NetEnd::PeerQuit, "the other player left the online game");
                else {
                    // This does not end the session yet: frames may still have to become final
                    // here. It lets Poll finish without waiting for the peer's last
                    // acknowledgement.
                    peerGone = true;  // it had all of ours and we had all of its
                    peerDone = true;
                }
                break;
            default: break;
        }
    }
}

void NetSession::OnInput(const NetPacket& p, RollbackTarget&) {
    // Claims beyond what the peer can know are a broken or hostile packet.
    if (static_cast<int64_t>(p.ack) > localCount || static_cast<int64_t>(p.present) > remoteCount + kRing ||
        static_cast<int64_t>(p.first) > remoteCount) {
        ++stats.packetsRefused;
        return;
    }
    // Datagrams can arrive out of order, so an older acknowledgement must not move this back.
    peerAck = std::max(peerAck, static_cast<int>(p.ack));
    if (p.done) peerDone = true;
    if (static_cast<int>(p.present) >= peerPresent) {
        peerPresent = static_cast<int>(p.present);
        // How many frames this side is ahead, allowing for the packet's travel time. At present
        // 100, peerPresent 96 and a 100 ms round trip, the peer is taken to be at 99 by now, so
        // the sample is 1.
        double sample = present - (peerPresent + stats.rttMs / 2 / kFrameMs);
        advantage = advantage * 0.9 + sample * 0.1;
    }
    const int other = 1 - LocalSlot();
    for (int i = 0; i < p.count; ++i) {
        const int f = static_cast<int>(p.first) + i;
        if (f < remoteCount) continue;
        // Stops before the ring would overwrite frames that are not final yet. The inputs left out
        // are not acknowledged and come again.
        if (f > remoteCount || f - finalFrames >= kRing - 16) break;
        remote[f % kRing] = p.inputs[i];
        // A frame already run is wrong only if its guess differs. If frames 10 to 12 were guessed
        // as 1, 1, 1 and turn out to be 1, 1, 2, the replay starts at 12.
        if (f < present && records[f % kRing].buttons[other] != p.inputs[i] && (wrongFrom < 0 || f < wrongFrom))
            wrongFrom = f;
        ++remoteCount;
    }
    if (p.hasChecksum) OnChecksum(p.checksumFrame, p.checksum);
}

// Compares at once if this side has a checksum for the frame. Otherwise a value for a frame not
// yet final is kept for Commit to compare.
void NetSession::OnChecksum(uint32_t frame, uint64_t value) {
    const int f = static_cast<int>(frame);
    if ((f + 1) % kChecksumEvery) return;
    const Check& mine = ours[(f / kChecksumEvery) % 16];
    if (mine.frame == f) {
        if (mine.value != value)
            Fail(NetEnd::Desync, "the two games went different ways at frame " + std::to_string(f) +
                                     "; both replays are kept");
        return;
    }
    if (f >= finalFrames) theirs[(f / kChecksumEvery) % 16] = {f, value};
}

uint16_t NetSession::LocalFor(int frame) const { return frame < localCount ? local[frame % kRing] : 0; }

uint16_t NetSession::RemoteFor(int frame) const {
    if (frame < remoteCount) return remote[frame % kRing];
    return remoteCount > 0 ? remote[(remoteCount - 1) % kRing] : 0;  // the guess: as last held
}

// Goes back to the start of the first wrong frame and runs up to the old present again with the
// inputs now known. From 12 to a present of 15 with remoteCount 13, frame 12 uses the real input,
// while 13 and 14 are guessed anew and their starts saved again, as the old saves followed from
// the wrong guess.
void NetSession::Rollback(RollbackTarget& target, int from) {
    wrongFrom = -1;
    if (!target.Load(from % kSlots)) {
        Fail(NetEnd::Desync, "the game could not go back to frame " + std::to_string(from));
        return;
    }
    ++stats.rollbacks;
    const int to = present;
    const int slot = LocalSlot();
    for (int f = from; f < to; ++f) {
        const bool predicted = f >= remoteCount;
        // A guessed frame needs its start kept; where the game cannot keep it,
        // the present moves back here and the frame waits for the peer.
        if (predicted && f != from && !target.Save(f % kSlots)) {
            present = f;
            break;
        }
        RollbackTarget::FrameRecord& r = records[f % kRing];
        r = RollbackTarget::FrameRecord{};
        r.buttons[slot] = LocalFor(f);
        r.buttons[1 - slot] = RemoteFor(f);
        r.predicted = predicted;
        r.hasChecksum = (f + 1) % kChecksumEvery == 0;
        target.Advance(r.buttons[0], r.buttons[1]);
        target.Observe(f, r);
        present = f + 1;
    }
    const int count = present - from;
    stats.framesResimulated += count;
    stats.maxResimulated = std::max(stats.maxResimulated, count);
}

// A frame is final once it has run and the peer's input for it is known: with present 20 and
// remoteCount 18, frames up to 17. In Poll this must follow Rollback, or a frame run on a wrong
// guess would be made final.
void NetSession::Commit(RollbackTarget& target) {
    while (end == NetEnd::None && finalFrames < present && finalFrames < remoteCount) {
        const int f = finalFrames;
        const RollbackTarget::FrameRecord& r = records[f % kRing];
        target.Final(f, r);
        if (r.hasChecksum) {
            ours[(f / kChecksumEvery) % 16] = {f, r.checksum};
            lastOurs = {f, r.checksum};
            const Check& peer = theirs[(f / kChecksumEvery) % 16];
            if (peer.frame == f && peer.value != r.checksum)
                Fail(NetEnd::Desync, "the two games went different ways at frame " + std::to_string(f) +
                                         "; both replays are kept");
        }
        ++finalFrames;
    }
}

// Sends from the first input the peer has not acknowledged, so a later packet makes up for a lost
// one. With localCount 40 and peerAck 36 it carries frames 36 to 39.
void NetSession::SendInputs(double nowMs) {
    NetPacket p;
    p.type = NetPacketType::Input;
    p.session = sessionId;
    p.ack = static_cast<uint32_t>(remoteCount);
    p.present = static_cast<uint32_t>(present);
    p.first = static_cast<uint32_t>(peerAck);
    p.count = std::min(localCount - peerAck, kMaxInputsPerPacket);
    for (int i = 0; i < p.count; ++i) p.inputs[i] = local[(peerAck + i) % kRing];
    if (lastOurs.frame >= 0) {
        p.hasChecksum = true;
        p.checksumFrame = static_cast<uint32_t>(lastOurs.frame);
        p.checksum = lastOurs.value;
    }
    p.done = startInfo.frames > 0 && finalFrames >= static_cast<int>(startInfo.frames);
    SendPacket(p);
    lastSend = nowMs;
}

void NetSession::Poll(double nowMs, RollbackTarget& target) {
    now = nowMs;
    if (end != NetEnd::None || phase != Phase::Running) return;
    Receive(nowMs, &target);
    if (end != NetEnd::None) return;
    if (wrongFrom >= 0) Rollback(target, wrongFrom);
    Commit(target);
    if (end != NetEnd::None) return;
    const int frames = static_cast<int>(startInfo.frames);
    if (frames > 0 && finalFrames >= frames && (peerAck >= frames || peerGone)) {
        // Every frame is final here and the peer holds all of ours: it can finish alone.
        NetPacket bye;
        bye.type = NetPacketType::Bye;
        bye.session = sessionId;
        bye.bye = NetByeReason::Done;
        // The last input packet goes ahead of the byes, carrying the final acknowledgement and the
        // latest checksum.
        SendInputs(nowMs);
        for (int i = 0; i < 4; ++i) SendPacket(bye);
        end = NetEnd::Done;
        return;
    }
    // Tested after Receive, so packets that queued up during a long pause between calls count as
    // heard now.
    if (nowMs - lastHeard > kSilenceMs) {
        Fail(NetEnd::PeerSilent, "the other player has not answered for 3 seconds");
        return;
    }
    if (pingSentAt < 0 ? nowMs - lastPing >= kPingRunningMs : nowMs - pingSentAt >= 2000) {
        SendPing(nowMs);
    }
    if (nowMs - lastSend >= kResendEveryMs) SendInputs(nowMs);
}

// Run also promises that a guessed frame has its start saved, which Rollback relies on. Hold skips
// a tick to let the peer catch up; WaitPeer means the frame cannot run now.
NetSession::Go NetSession::CanRun(RollbackTarget& target) {
    if (end != NetEnd::None || phase != Phase::Running) return Go::WaitPeer;
    if (startInfo.frames > 0 && present >= static_cast<int>(startInfo.frames)) return Go::WaitPeer;
    // The input ring must not lap what the peer has not acknowledged yet.
    if (localCount - peerAck >= kRing - 32 || present - finalFrames >= kRing - 32) {
        return Go::WaitPeer;
    }
    // Time sync: the side that runs ahead holds a frame now and then.
    ++sinceHold;
    // An advantage of 2.5 falls to 1.5 with one hold, and the next hold comes 20 counted calls
    // later at the earliest, so the slowdown is spread out.
    if (advantage >= 1.0 && sinceHold >= 20) {
        sinceHold = 0;
        advantage -= 1.0;
        ++stats.waitsForSync;
        return Go::Hold;
    }
    // The peer's input is known, so this frame cannot be rolled back and needs no save.
    if (present < remoteCount) return Go::Run;
    if (present - remoteCount >= kMaxPrediction || !target.Save(present % kSlots)) {
        // Takes back the count from above: ticks spent waiting do not bring the next hold closer.
        --sinceHold;
        return Go::WaitPeer;
    }
    return Go::Run;
}

void NetSession::Buttons(uint16_t localButtons, uint16_t out[2]) {
    // False when a rollback has moved the present back: the input for that later frame was already
    // taken and perhaps sent, so it must not change.
    if (present + delay == localCount) {
        local[localCount % kRing] = localButtons;
        ++localCount;
    }
    const int slot = LocalSlot();
    RollbackTarget::FrameRecord& r = records[present % kRing];
    r = RollbackTarget::FrameRecord{};
    r.buttons[slot] = LocalFor(present);
    r.buttons[1 - slot] = RemoteFor(present);
    r.predicted = present >= remoteCount;
    r.hasChecksum = (present + 1) % kChecksumEvery == 0;
    out[0] = r.buttons[0];
    out[1] = r.buttons[1];
}

// To be called after the game has run the frame with the buttons from Buttons. Observe must see
// the record before present moves on, and the inputs go out at once, stamped with the time of the
// last Poll.
void NetSession::Ran(RollbackTarget& target) {
    target.Observe(present, records[present % kRing]);
    ++present;
    Commit(target);
    SendInputs(now);
}
