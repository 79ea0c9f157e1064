// The online session on a toy game over an in-memory network with a virtual
// clock: the packet reader's refusals, two peers agreeing frame for frame
// through delay, loss and reordering, the handshake's refusals, silence and
// desyncs. The real game over UDP is tools/net/net_test.sh (ctest -R net_link).
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <map>
#include <random>
#include <vector>

#include "net/net_packet.h"
#include "net/net_session.h"

namespace {

// ---- the packet reader ---------------------------------------------------

std::vector<uint8_t> Write(const NetPacket& p) {
    std::vector<uint8_t> out(kMaxDatagram);
    // The buffer starts at the largest datagram size and shrinks to the byte count the writer
    // returns, so the size of the result is the packet's exact length, which the tests below
    // compare and cut.
    out.resize(WriteNetPacket(p, out.data(), out.size()));
    return out;
}

NetPacket SomeInput() {
    NetPacket p;
    p.type = NetPacketType::Input;
    p.session = 77;
    p.ack = 10;
    p.present = 12;
    p.first = 9;
    p.count = 5;
    // Gives 511, 474, 437, 400 and 363: all different and all above 255, so each needs its ninth
    // bit and a packing that drops or swaps bits shows up.
    for (int i = 0; i < 5; ++i) p.inputs[i] = static_cast<uint16_t>(511 - i * 37);
    p.hasChecksum = true;
    p.checksumFrame = 29;
    p.checksum = 0x0123456789abcdefull;
    return p;
}

TEST(NetPacket, InputsSurviveTheTripAtNineBitsAFrame) {
    NetPacket p = SomeInput();
    std::vector<uint8_t> bytes = Write(p);
    ASSERT_FALSE(bytes.empty());
    NetPacket back;
    ASSERT_TRUE(ReadNetPacket(bytes.data(), bytes.size(), back));
    EXPECT_EQ(back.first, 9u);
    ASSERT_EQ(back.count, 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(back.inputs[i], p.inputs[i]);
    EXPECT_TRUE(back.hasChecksum);
    EXPECT_EQ(back.checksum, p.checksum);
    // 8 header + 13 + 6 bytes of 45 bits + flags + checksum: tiny.
    EXPECT_EQ(bytes.size(), 8u + 13 + 6 + 1 + 12);
    // A full packet of 128 frames still fits one small datagram.
    p.count = kMaxInputsPerPacket;
    // By the sum above, 128 inputs of nine bits are 1152 bits or 144 bytes, so the packet is 8 +
    // 13 + 144 + 1 + 12 = 178 bytes.
    EXPECT_LT(Write(p).size(), 200u);
}

TEST(NetPacket, ReaderRefusesWhatIsNotExactlyOurs) {
    const std::vector<uint8_t> good = Write(SomeInput());
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Each case changes one thing in a copy of a packet that reads well, so a refusal can only
    // come from that change. The offsets follow the layout: an 8-byte header, then ack at 8, first
    // frame at 16, count at 20, the input bits from 21 and the flags at 27.
    auto with = [&](size_t at, uint8_t value) {
        std::vector<uint8_t> b = good;
        b[at] = value;
        return b;
    };
    // Frame numbers lie in the packet as four bytes, lowest first, so the value is written the
    // same way here.
    auto frame = [&](size_t at, uint32_t value) {
        std::vector<uint8_t> b = good;
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(value >> (8 * i));
        return b;
    };
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    std::vector<uint8_t> stray = good;
    // Five inputs take 45 bits, which leaves the top three bits of the sixth byte unused. They
    // must be zero, so that one input list has only one valid form.
    stray[8 + 13 + 5] |= 0x80;  // a bit past the 45th
    const Case cases[] = {
        {"empty", {}},
        {"cut short", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"a byte too many", longer},
        {"other magic", with(0, 'X')},
        {"other protocol version", with(2, kNetProtocolVersion + 1)},
        {"unknown type", with(3, 99)},
        {"frame 2^31", frame(16, 1u << 31)},
        {"frame 2^30", frame(16, 1u << 30)},
        {"ack 2^31", frame(8, 1u << 31)},
        {"count past the limit", with(20, 200)},
        {"stray bits after the last input", stray},
        {"unknown flags", with(8 + 13 + 6, 0x80)},
    };
    for (const Case& c : cases) {
        NetPacket out;
        EXPECT_FALSE(ReadNetPacket(c.bytes.data(), c.bytes.size(), out)) << c.what;
    }
    NetPacket hello;
    hello.type = NetPacketType::Hello;
    // The version is text for the player to read, so a control character in it is enough to refuse
    // the whole packet.
    hello.gameVersion = "1.0\x01";
    std::vector<uint8_t> b = Write(hello);
    NetPacket out;
    EXPECT_FALSE(ReadNetPacket(b.data(), b.size(), out)) << "a version that cannot be shown";
}

TEST(NetPacket, WelcomeCarriesTheHostsStartAndRefusesImpossibleOnes) {
    NetPacket w;
    w.type = NetPacketType::Welcome;
    w.start.worlds = 12;
    w.start.startPoint = 7;
    w.nonce = 99;
    std::vector<uint8_t> bytes = Write(w);
    NetPacket back;
    ASSERT_TRUE(ReadNetPacket(bytes.data(), bytes.size(), back));
    EXPECT_EQ(back.start.worlds, 12);
    EXPECT_EQ(back.start.startPoint, 7);
    EXPECT_EQ(back.nonce, 99u);
    const struct {
        int worlds, startPoint;
        bool ok;
    } cases[] = {{0, 0, true}, {kMaxNetWorlds, kMaxNetWorlds, true}, {3, 4, false}, {kMaxNetWorlds + 1, 0, false}};
    // The rule is startPoint <= worlds <= kMaxNetWorlds, both ends included: a start point of 4
    // with 3 worlds is refused, while both at the maximum pass.
    for (const auto& c : cases) {
        w.start.worlds = static_cast<uint16_t>(c.worlds);
        w.start.startPoint = static_cast<uint16_t>(c.startPoint);
        bytes = Write(w);
        EXPECT_EQ(ReadNetPacket(bytes.data(), bytes.size(), back), c.ok) << c.worlds << " " << c.startPoint;
    }
}

// ---- a toy game and an in-memory network ------------------------------------

// Its state is a running hash of every frame's buttons; frames in
// [menuFrom, menuTo) cannot be saved, like the game's menus.
class ToyGame : public RollbackTarget {
public:
    uint64_t state = 1;
    int frame = 0;
    int menuFrom = -1, menuTo = -1;
    bool corrupt = false;  // from frame 100 on, this side goes its own way
    // Both sides' buttons for every frame the session has declared final, indexed by frame.
    // Comparing this list between the peers shows that they agreed on the inputs, whatever was
    // guessed on the way.
    std::vector<std::pair<uint16_t, uint16_t>> finals;

    bool Save(int slot) override {
        // Refusing to save means there is no state to roll back to, so the session has to get past
        // these frames without guessing the other side's input.
        if (frame >= menuFrom && frame < menuTo) return false;
        slots[slot] = {state, frame};
        return true;
    }
    bool Load(int slot) override {
        // The frame number comes back with the state, so a frame that is run again meets the same
        // menu range and the same fault as the first time.
        state = slots[slot].first;
        frame = slots[slot].second;
        return true;
    }
    void Advance(uint16_t a, uint16_t b) override {
        // The two button sets sit in separate bits, so swapping the players changes the hash. Xor
        // and multiplication by an odd number can both be undone, so two states that differ once
        // stay different under equal inputs and a later checksum still sees it.
        state = (state ^ (static_cast<uint64_t>(a) << 16 | b)) * 1099511628211ull;
        // Tested before the frame number goes up, so it hits the running of frame 100 itself, and
        // hits it again after each rollback across that frame.
        if (corrupt && frame == 100) state ^= 1;
        ++frame;
    }
    void Observe(int, FrameRecord& r) override {
        // The session marks the frames it wants a checksum for; the others are left alone.
        if (r.hasChecksum) r.checksum = state;
    }
    void Final(int f, const FrameRecord& r) override {
        // Frames must become final in order, once each and without gaps: with 5 entries stored,
        // the next one has to be frame 5.
        EXPECT_EQ(f, static_cast<int>(finals.size()));
        finals.push_back({r.buttons[0], r.buttons[1]});
    }

private:
    std::pair<uint64_t, int> slots[NetSession::kSlots];
};

// MemoryLink points to the network while Network holds its links by value, so the name is needed
// first and Send can only be defined after both.
struct Network;

class MemoryLink : public NetTransport {
public:
    Network* net = nullptr;
    int side = 0;
    std::deque<std::vector<uint8_t>> inbox;
    std::vector<std::vector<uint8_t>> repliesToStrangers;
    bool lastFromStranger = false;

    void Send(const uint8_t* data, size_t size) override;
    // Returns -1 when nothing waits, otherwise the length copied, cut to the capacity. It also
    // notes who sent the datagram, which AdoptLastSender and ReplyToLastSender rely on, so they
    // must be called before the next Receive.
    int Receive(uint8_t* data, size_t capacity, bool& fromPeer) override {
        if (inbox.empty()) return -1;
        std::vector<uint8_t> d = inbox.front();
        inbox.pop_front();
        // Datagrams marked with a leading 0xEE come from a stranger.
        lastFromStranger = !d.empty() && d[0] == 0xEE;
        // The mark belongs to the test, not to the packet. It has to go before the copy, or a
        // stranger's well-formed packet would be refused for its first byte instead of its sender.
        if (lastFromStranger) d.erase(d.begin());
        // Until the host adopts the sender, even the join side's datagrams count as not from the
        // peer.
        fromPeer = !lastFromStranger && adopted;
        size_t n = std::min(capacity, d.size());
        std::memcpy(data, d.data(), n);
        return static_cast<int>(n);
    }
    void AdoptLastSender() override { adopted = !lastFromStranger; }
    void ReplyToLastSender(const uint8_t* data, size_t size) override {
        // Replies to strangers are kept for the test to read. Other replies travel through the
        // network like any datagram, with its delay and loss, even when the sender was not
        // adopted.
        if (lastFromStranger) repliesToStrangers.emplace_back(data, data + size);
        else Send(data, size);
    }
    bool adopted = false;
};

// Delivers each datagram after a delay with jitter, loses some, on a virtual clock.
struct Network {
    MemoryLink links[2];
    double delayMs = 0, jitterMs = 0, loss = 0;
    bool cut = false;  // nothing gets through any more
    double now = 0;
    // The fixed seed repeats the same losses and delays on each run, so a failure can be
    // reproduced.
    std::mt19937 random{5};
    // Sorted by arrival time, with the receiving side and the bytes. Datagrams due at the same
    // time keep the order they were sent in.
    std::multimap<double, std::pair<int, std::vector<uint8_t>>> inFlight;

    Network() {
        for (int i = 0; i < 2; ++i) {
            // The links point back at this object, so a Network, or a Match holding one, must not
            // be copied or moved.
            links[i].net = this;
            links[i].side = i;
        }
        links[1].adopted = true;  // the join side knows the host from the start
    }
    void Carry(int from, const uint8_t* data, size_t size) {
        if (cut) return;
        std::uniform_real_distribution<double> unit(0, 1);
        if (unit(random) < loss) return;
        // Each datagram draws its own delay, which is what reorders them: with 125 ms and a jitter
        // of 20, one sent at 0 may arrive at 145 and one sent at 17 already at 122.
        double at = now + delayMs + (unit(random) * 2 - 1) * jitterMs;
        inFlight.emplace(at, std::make_pair(1 - from, std::vector<uint8_t>(data, data + size)));
    }
    void Deliver() {
        while (!inFlight.empty() && inFlight.begin()->first <= now) {
            links[inFlight.begin()->second.first].inbox.push_back(inFlight.begin()->second.second);
            inFlight.erase(inFlight.begin());
        }
    }
};

void MemoryLink::Send(const uint8_t* data, size_t size) { net->Carry(side, data, size); }

struct Peer {
    NetSession session;
    ToyGame game;
    std::mt19937 buttons;
    Peer(MemoryLink& link, bool host, uint32_t seed) : session(link, host), buttons(seed) {}
    uint16_t held = 0;
    int endAt = -1;  // an open-ended game over on this frame (both sides know it)
    // One tick of the peer's loop: poll, then a frame if the session allows.
    void Tick(double now) {
        session.Poll(now, game);
        // Asked before CanRun, so the end frame itself is not run: an end at 640 leaves frames 0
        // to 639. With the default of -1 the session stays open.
        if (session.Present() == endAt) session.EndAt(endAt);
        // A tick that has to wait draws no random numbers, so the buttons depend on the frames run
        // and not on how often the session stalled.
        if (session.CanRun(game) != NetSession::Go::Run) return;
        // The nine buttons change on about one frame in eight and are held in between, as a
        // player's would be.
        if (buttons() % 8 == 0) held = static_cast<uint16_t>(buttons() & 0x1ff);
        uint16_t in[2];
        // The order matters: Buttons gives both sides' input for this frame, Advance runs it, and
        // only then does Ran tell the session that it was run.
        session.Buttons(held, in);
        game.Advance(in[0], in[1]);
        session.Ran(game);
    }
};

struct Match {
    // Must stay the first member, since both peers take a reference to its links when they are
    // built.
    Network net;
    Peer host{net.links[0], true, 1};
    Peer join{net.links[1], false, 2};

    // Runs the clock from 0 in 1 ms steps for at most ten seconds. Returns false if either session
    // ends or time runs out; no game frame is run here.
    bool Connect(NetStart start) {
        host.session.SetHostStart(start);
        bool ready[2] = {false, false};
        for (int ms = 0; ms < 10000 && !(ready[0] && ready[1]); ++ms) {
            net.now = ms;
            net.Deliver();
            // A side that is ready plays on (and answers the other's pings).
            if (!ready[0]) ready[0] = host.session.Handshake(ms);
            else host.session.Poll(ms, host.game);
            if (!ready[1]) ready[1] = join.session.Handshake(ms);
            else join.session.Poll(ms, join.game);
            if (host.session.Ended() != NetEnd::None || join.session.Ended() != NetEnd::None) return false;
        }
        return ready[0] && ready[1];
    }
    // Both loops at 60 Hz in 1 ms steps until both ended or the limit.
    void Play(double untilMs) {
        // Ticks are due every 16.67 ms and the fraction is carried over, so the 1 ms steps still
        // average 60 a second. The limit is a point on the virtual clock, which is why callers add
        // net.now.
        double tick[2] = {net.now, net.now + 7};  // not in step with each other
        for (double ms = net.now; ms < untilMs; ms += 1) {
            net.now = ms;
            net.Deliver();
            if (ms >= tick[0] && host.session.Ended() == NetEnd::None) {
                host.Tick(ms);
                tick[0] += 1000.0 / 60;
            }
            if (ms >= tick[1] && join.session.Ended() == NetEnd::None) {
                join.Tick(ms);
                tick[1] += 1000.0 / 60;
            }
            if (host.session.Ended() != NetEnd::None && join.session.Ended() != NetEnd::None) break;
        }
    }
};

// A length of 0 frames makes the session open-ended.
NetStart Limited(int frames) {
    NetStart s;
    s.frames = static_cast<uint32_t>(frames);
    s.delay = 2;
    return s;
}

TEST(NetSession, PeersAgreeFrameForFrameOnEveryLink) {
    struct Link {
        const char* name;
        double delay, jitter, loss;
        bool menus;
    };
    // Delay, jitter and loss count for one direction while the names give the round trip: 20 ms
    // and 5 each way is 40±10.
    const Link links[] = {
        {"0 ms", 0, 0, 0, false},
        {"40±10 ms", 20, 5, 0, false},
        {"120±30 ms, 5% loss", 60, 15, 0.05, false},
        {"250 ms, 2% loss, reordered by jitter", 125, 20, 0.02, false},
        {"120 ms with a menu that cannot be saved", 60, 0, 0.02, true},
    };
    for (const Link& l : links) {
        Match m;
        m.net.delayMs = l.delay;
        m.net.jitterMs = l.jitter;
        m.net.loss = l.loss;
        if (l.menus) {
            m.host.game.menuFrom = m.join.game.menuFrom = 200;
            m.host.game.menuTo = m.join.game.menuTo = 400;
        }
        ASSERT_TRUE(m.Connect(Limited(1500))) << l.name;
        EXPECT_EQ(m.join.session.Start().frames, 1500u) << l.name << ": the host's length holds";
        m.Play(m.net.now + 120000);
        EXPECT_EQ(m.host.session.Ended(), NetEnd::Done) << l.name << ": " << m.host.session.Message();
        EXPECT_EQ(m.join.session.Ended(), NetEnd::Done) << l.name << ": " << m.join.session.Message();
        EXPECT_EQ(m.host.game.finals.size(), 1500u) << l.name;
        EXPECT_EQ(m.host.game.finals, m.join.game.finals) << l.name;
        EXPECT_EQ(m.host.game.state, m.join.game.state) << l.name;
        // At 60 ms one way an input arrives more than three frames after it was made, so some
        // frames run on a guess and some guesses are wrong. The faster links may get by without a
        // rollback, so nothing is asked of them.
        if (l.delay >= 60) {
            EXPECT_GT(m.host.session.Stats().rollbacks + m.join.session.Stats().rollbacks, 0) << l.name;
        }
        EXPECT_LE(m.host.session.Stats().maxResimulated, NetSession::kMaxPrediction) << l.name;
        EXPECT_LE(m.join.session.Stats().maxResimulated, NetSession::kMaxPrediction) << l.name;
    }
}

TEST(NetSession, ASilentPeerEndsTheSessionAfterThreeSeconds) {
    Match m;
    m.net.delayMs = 10;
    ASSERT_TRUE(m.Connect(Limited(0)));
    m.Play(m.net.now + 2000);
    m.net.cut = true;
    const double cutAt = m.net.now;
    // Only the host ticks, once per millisecond, and nothing is delivered any more. Its last
    // packet came shortly before the cut, hence the margin of 100 ms around the three seconds.
    for (double ms = cutAt; ms < cutAt + 10000 && m.host.session.Ended() == NetEnd::None; ms += 1) {
        m.net.now = ms;
        m.host.Tick(ms);
    }
    EXPECT_EQ(m.host.session.Ended(), NetEnd::PeerSilent);
    EXPECT_NEAR(m.net.now - cutAt, 3000, 100);
    EXPECT_NE(m.host.session.Message().find("3 seconds"), std::string::npos);
}

// The game over, back at the title: a frame both run with both inputs
// (unsavable, as a scene change); each side ends the open-ended session there.
TEST(NetSession, AnOpenEndedSessionEndsForBothOnAFrameBothReach) {
    for (double delay : {0.0, 60.0}) {
        Match m;
        m.net.delayMs = delay;
        m.net.jitterMs = delay / 4;
        m.net.loss = delay > 0 ? 0.05 : 0;
        m.host.game.menuFrom = m.join.game.menuFrom = 600;
        m.host.game.menuTo = m.join.game.menuTo = 900;
        // Lies inside the unsavable frames 600 to 899, so neither side can have run past it on a
        // guess when it ends the session.
        m.host.endAt = m.join.endAt = 640;
        ASSERT_TRUE(m.Connect(Limited(0)));
        m.Play(m.net.now + 60000);
        EXPECT_EQ(m.host.session.Ended(), NetEnd::Done) << delay << ": " << m.host.session.Message();
        EXPECT_EQ(m.join.session.Ended(), NetEnd::Done) << delay << ": " << m.join.session.Message();
        EXPECT_EQ(m.host.game.finals.size(), 640u) << delay;
        EXPECT_EQ(m.host.game.finals, m.join.game.finals) << delay;
        EXPECT_EQ(m.host.game.state, m.join.game.state) << delay;
    }
}

TEST(NetSession, ADesyncStopsBothSides) {
    Match m;
    m.net.delayMs = 30;
    // The inputs still agree on both sides; only the state differs from frame 100 on, so the
    // checksums alone can reveal it.
    m.join.game.corrupt = true;
    ASSERT_TRUE(m.Connect(Limited(0)));
    m.Play(m.net.now + 20000);
    EXPECT_EQ(m.host.session.Ended(), NetEnd::Desync);
    EXPECT_EQ(m.join.session.Ended(), NetEnd::Desync);
    EXPECT_NE(m.host.session.Message().find("different ways"), std::string::npos);
    // Found at the first checksum after the fault, not much later.
    EXPECT_LT(m.host.session.FinalFrames(), 200);
}

TEST(NetSession, HandshakeSaysPlainlyWhenTheVersionsDiffer) {
    struct Case {
        const char* version;
        bool otherBuild;
        const char* says;
    };
    const Case cases[] = {{"0.9.1", false, "another version"}, {PERMOKA_VERSION, true, "built differently"}};
    for (const Case& c : cases) {
        Network net;
        NetSession host(net.links[0], true);
        host.SetHostStart(Limited(100));
        NetPacket hello;
        hello.type = NetPacketType::Hello;
        hello.gameVersion = c.version;
        // One case changes only the version and the other only the build, so each refusal has a
        // single cause and its own wording.
        hello.build = NetBuildId() + (c.otherBuild ? 1 : 0);
        std::vector<uint8_t> bytes = Write(hello);
        net.links[0].inbox.push_back(bytes);
        EXPECT_FALSE(host.Handshake(0));
        net.now = 1;
        // With no delay the host's refusal is due at once. It waits in the join side's inbox
        // before that session exists, and the join's first handshakes read it.
        net.Deliver();
        // The host stays open for the right player and answers with a refusal the join side puts in words.
        EXPECT_EQ(host.Ended(), NetEnd::None);
        NetSession join(net.links[1], false);
        for (int ms = 1; ms < 200 && join.Ended() == NetEnd::None; ++ms) {
            net.now = ms;
            net.Deliver();
            join.Handshake(ms);
        }
        ASSERT_EQ(join.Ended(), NetEnd::Refused) << c.version;
        EXPECT_NE(join.Message().find(c.says), std::string::npos) << join.Message();
    }
}

TEST(NetSession, StrangersAndGarbageChangeNothing) {
    Match m;
    m.net.delayMs = 10;
    ASSERT_TRUE(m.Connect(Limited(600)));
    std::mt19937 r(9);
    // Garbage and a stranger's well-formed packets, over the first second of play.
    for (int i = 0; i < 60; ++i) {
        std::vector<uint8_t> junk(1 + r() % 300);
        for (uint8_t& b : junk) b = static_cast<uint8_t>(r());
        // Put straight into the inbox, past delay and loss. Unmarked junk counts as coming from
        // the peer, so its content must get it refused; the marked packets below are well formed,
        // so there the sender must.
        m.net.links[0].inbox.push_back(junk);
        NetPacket lie = SomeInput();
        // Just below the 2^30 that the reader refuses. If it were believed, the host would hold an
        // input about a billion frames ahead.
        lie.first = (1u << 30) - 1;
        lie.count = 1;
        std::vector<uint8_t> stranger = Write(lie);
        stranger.insert(stranger.begin(), 0xEE);
        m.net.links[0].inbox.push_back(stranger);
        NetPacket hello;
        hello.type = NetPacketType::Hello;
        hello.gameVersion = PERMOKA_VERSION;
        hello.build = NetBuildId();
        std::vector<uint8_t> third = Write(hello);
        third.insert(third.begin(), 0xEE);
        m.net.links[0].inbox.push_back(third);
        // Each call starts both tick schedules anew, so 16 ms give each side exactly one tick per
        // round.
        m.Play(m.net.now + 16);
    }
    m.Play(m.net.now + 60000);
    EXPECT_EQ(m.host.session.Ended(), NetEnd::Done) << m.host.session.Message();
    EXPECT_EQ(m.join.session.Ended(), NetEnd::Done) << m.join.session.Message();
    EXPECT_EQ(m.host.game.finals, m.join.game.finals);
    // Sixty rounds of one junk datagram and one false input packet make 120.
    EXPECT_GE(m.host.session.Stats().packetsRefused, 120);
    // The third player was told the game is full.
    ASSERT_FALSE(m.net.links[0].repliesToStrangers.empty());
    NetPacket busy;
    const std::vector<uint8_t>& reply = m.net.links[0].repliesToStrangers.front();
    ASSERT_TRUE(ReadNetPacket(reply.data(), reply.size(), busy));
    EXPECT_EQ(busy.type, NetPacketType::Refuse);
    EXPECT_EQ(busy.refusal, NetRefusal::Busy);
}

}  // namespace
