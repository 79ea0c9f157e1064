#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "frame/game_state.h"
#include "frame/main_loop.h"
#include "net/net_session.h"

// An online game of two peers, run through the one main loop: the handshake,
// then one frame per 60 Hz tick whenever the session allows it (the present
// frame with its picture and sound, rollbacks with the logic alone), the
// recording of the confirmed game as last.pmr, and the end both agree on.
struct NetPlayOptions {
    bool host = true;
    uint16_t port = 0;           // the host's port; the join side's is any free one
    std::string joinHost;        // the join side: where the host is
    uint16_t joinPort = 0;
    bool loopbackOnly = false;   // bind 127.0.0.1 only (tests)
    NetStart start;              // the host's: the game both play (the join side takes the host's)
    double waitForJoinMs = 0;    // the host gives up after this long without a player; 0 = never
    // The join side applies the host's start before the game starts (the sim sets its battle up).
    std::function<void(const NetStart&)> applyStart;
    // Told the port and the machine's addresses once the host listens.
    std::function<void(uint16_t port)> listening;
    bool quiet = false;
    // Called about once a frame while the handshake goes on (the title keeps
    // running meanwhile); false gives up (NetPlayResult::cancelled).
    std::function<bool()> whileWaiting;
    // Called once the peer is there, just before the online game starts.
    std::function<void()> beforeGame;
    // One game: the session ends for both once a battle has come back to the title.
    bool oneGame = false;
    // The window stays open after the game for the title that follows (not
    // after the local player's own quit, which ends the program).
    bool keepWindow = false;
    // Told when a battle of the online game begins.
    std::function<void()> battleBegins;
};

// The exit status: 0 after the agreed end (or a player's own quit), 3 when the
// peer went silent or left, 4 on a desync, 1 for anything else (refused,
// no socket, the save failed). The reason is on stderr; stats as they ended.
struct NetPlayResult {
    int status = 0;
    NetEnd end = NetEnd::None;
    std::string message;
    NetStats stats;
    int frames = 0;
    // Frame cost of the worst frames, rollback included (µs).
    double frameUsMax = 0, frameUsP99 = 0;
    double rollbackUsMax = 0;
    std::string replayPath;  // last.pmr, when one was written
    bool cancelled = false;  // whileWaiting gave up before anyone connected
    bool played = false;     // the online game started (beforeGame was called)
};

// The records as a game began. A broken online game puts them back before
// the save is written: nothing of it counts, its settings are kept as ever.
struct HeldRecords {
    uint32_t topScores[10] = {};
    uint32_t areaBest[18] = {};
    uint32_t furthestReached = 0;
    void Take(const GameState& state);
    void PutBack(GameState& state) const;
};

NetPlayResult RunNetGame(const StartOptions& start, const NetPlayOptions& net, LoopDriver& inner);

// The default port of online play.
constexpr uint16_t kDefaultNetPort = 7380;
