/*
 * Plays one peer of a two-player network game headless and reports how it went. The parsed options
 * become a NetPlayOptions block, RunNetGame plays the game with the caller's driver, and its
 * result supplies the summary line, any message and the exit status. ApplyStart goes along as a
 * callback that writes a received setup into the global game state. Messages go to stderr, so
 * stdout carries just the line of figures.
 */
#include "sim_net.h"

#include <cstdio>

#include "frame/game_state.h"
#include "net/net_play.h"
#include "platform/udp_socket.h"
#include "player/character_def.h"

namespace {

const char* EndName(NetEnd end) {
    switch (end) {
        case NetEnd::Done: return "done";
        case NetEnd::PeerSilent: return "silent";
        case NetEnd::PeerQuit: return "peer_quit";
        case NetEnd::Desync: return "desync";
        case NetEnd::Refused: return "refused";
        case NetEnd::LocalQuit: return "quit";
        default: return "none";
    }
}

// The battle the host set up, taken on the join side in place of its own.
void ApplyStart(const NetStart& s) {
    GameState& state = State();
    // A negative area means no battle: the game begins at the title, and the area, player count,
    // loop and characters already in the state stay as they are.
    if (s.startArea < 0) {
        state.mainProcType = kProcTitle;
        return;
    }
    state.mainProcType = kProcBattle;
    state.startArea = s.startArea;
    state.playerCount = s.players;
    state.loop = s.loop;
    for (int p = 0; p < 2; ++p) state.selectedCharacter[p] = CharacterDefOf(s.chars[p]);
}

}  // namespace

int RunSimNet(const SimOptions& o, const StartOptions& start, LoopDriver& driver) {
    NetPlayOptions net;
    net.host = o.netHost;
    net.port = o.netPort;
    if (!o.netHost && !SplitHostPort(o.netJoin, kDefaultNetPort, net.joinHost, net.joinPort)) {
        std::fprintf(stderr, "permoka-sim: --join: expected HOST:PORT: %s\n", o.netJoin.c_str());
        return 2;
    }
    net.start.frames = static_cast<uint32_t>(o.frames);
    net.start.delay = static_cast<uint8_t>(o.netDelay);
    // The area field is signed so that -1, the title, survives the cast for ApplyStart to test.
    net.start.startArea = static_cast<int8_t>(o.startArea);
    net.start.players = 2;
    net.start.chars[0] = static_cast<uint8_t>(o.chars[0]);
    net.start.chars[1] = static_cast<uint8_t>(o.chars[1]);
    net.start.loop = static_cast<uint8_t>(o.loop);
    net.start.invincible = o.invincible ? 1 : 0;
    net.waitForJoinMs = 30000;
    net.applyStart = ApplyStart;
    net.listening = [](uint16_t port) {
        std::fprintf(stderr, "permoka-sim: waiting for the other player on UDP port %u\n", port);
        std::fflush(stderr);
    };
    NetPlayResult r = RunNetGame(start, net, driver);
    if (r.status != 0 || r.end != NetEnd::Done) std::fprintf(stderr, "permoka-sim: %s\n", r.message.c_str());
    const NetStats& s = r.stats;
    // Four rollbacks that replayed 10 frames in all give resim_mean=2.50; with no rollbacks the
    // mean is 0.00 instead of a division by zero. An empty replay path prints as "-", so the field
    // still has a value.
    std::printf("net end=%s frames=%d rollbacks=%d resim_frames=%lld resim_mean=%.2f resim_max=%d "
                "waits_peer=%d waits_sync=%d sent_bytes=%lld received_bytes=%lld packets_sent=%d "
                "packets_received=%d packets_refused=%d rtt_ms=%.1f frame_us_p99=%.0f frame_us_max=%.0f "
                "rollback_us_max=%.0f replay=%s\n",
                EndName(r.end), r.frames, s.rollbacks, s.framesResimulated,
                s.rollbacks ? double(s.framesResimulated) / s.rollbacks : 0.0, s.maxResimulated, s.waitsForPeer,
                s.waitsForSync, s.bytesSent, s.bytesReceived, s.packetsSent, s.packetsReceived, s.packetsRefused,
                s.rttMs, r.frameUsP99, r.frameUsMax, r.rollbackUsMax,
                r.replayPath.empty() ? "-" : r.replayPath.c_str());
    return r.status;
}
