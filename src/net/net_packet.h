#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The datagrams of an online game, and their strict reader: a datagram that is
// not exactly one of ours, of this protocol, well formed and within bounds, is
// refused whole. Nothing here trusts a length or a frame number it was sent.
//
// Every datagram: "PM", protocol version, type, session id (4 bytes, chosen by
// the host; 0 in a hello). Integers little-endian.

constexpr uint8_t kNetProtocolVersion = 2;
constexpr size_t kMaxDatagram = 1200;      // stays under any path's MTU
constexpr int kMaxInputsPerPacket = 128;   // 144 bytes of buttons
constexpr uint16_t kMaxNetWorlds = 999;        // the most worlds a save can have completed
constexpr uint32_t kMaxNetFrame = 1u << 30;  // about 200 days at 60 Hz; beyond is a lie
constexpr size_t kMaxVersionText = 32;

enum class NetPacketType : uint8_t {
    Hello = 1,    // join → host: who I am
    Welcome = 2,  // host → join: accepted, with the game to start
    Refuse = 3,   // host → join: not accepted, and why
    Ping = 4,     // either way, to measure the link
    Pong = 5,
    Input = 6,    // the buttons, acks, time sync, checksums
    Bye = 7,      // the sender ends the session, and why
};

enum class NetRefusal : uint8_t { OtherVersion = 1, OtherBuild = 2, Busy = 3 };
enum class NetByeReason : uint8_t { Done = 1, Quit = 2, Desync = 3 };

// What the host tells the join side about the game both will play.
struct NetStart {
    uint32_t frames = 0;     // the session's length in frames; 0 = until someone quits
    uint8_t delay = 2;       // input delay in frames
    int8_t startArea = -1;   // -1: both go through the title
    uint8_t players = 2;
    uint8_t chars[2] = {0, 1};
    uint8_t loop = 0;
    uint8_t invincible = 0;
    // Through the title: the host's worlds completed (its start-point
    // selector, the same on both sides) and where that selector stood.
    uint16_t worlds = 0;
    uint16_t startPoint = 0;
};

struct NetPacket {
    NetPacketType type = NetPacketType::Input;
    uint32_t session = 0;
    // Hello
    std::string gameVersion;
    uint64_t build = 0;
    // Welcome
    NetStart start;
    // Refuse
    NetRefusal refusal = NetRefusal::OtherVersion;
    // Ping / Pong: the sender's value, echoed
    uint32_t nonce = 0;
    // Input
    uint32_t ack = 0;         // frames of the receiver's input the sender holds (all below it)
    uint32_t present = 0;     // the frame the sender runs now (time sync)
    uint32_t first = 0;       // the frame of inputs[0]
    int count = 0;
    uint16_t inputs[kMaxInputsPerPacket] = {};
    bool hasChecksum = false;
    uint32_t checksumFrame = 0;  // the checksum of the state after this final frame
    uint64_t checksum = 0;
    bool done = false;        // the sender has every frame of a limited session
    // Bye
    NetByeReason bye = NetByeReason::Done;
};

// Writes a packet; returns its size (0 if it would not fit, which never happens
// for packets this code builds).
size_t WriteNetPacket(const NetPacket& packet, uint8_t* out, size_t capacity);
// Reads a datagram; false for anything that is not a well-formed packet of ours.
bool ReadNetPacket(const uint8_t* data, size_t size, NetPacket& out);

// This build's identity: the same number on both sides means the same game code.
uint64_t NetBuildId();
