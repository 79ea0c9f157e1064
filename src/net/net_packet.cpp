/*
 * Turns a NetPacket into the bytes of one datagram and back, and gives the build number that a
 * hello carries. Writing and reading walk the same field order by packet type, so a change to one
 * switch needs the same change in the other, and a new kNetProtocolVersion if the layout moves.
 * Both go through a small cursor that remembers its first failure, so most fields are moved
 * without a check and the result is judged once at the end. The reader also holds values to their
 * ranges before it accepts a packet.
 */
#include "net/net_packet.h"

#include <cstring>

namespace {

// Appends to a caller's buffer it does not own. After one append that does not fit, later ones do
// nothing, so no field can land after a gap.
class Writer {
public:
    Writer(uint8_t* o, size_t c) : out(o), capacity(c) {}
    void U8(uint32_t v) { Put(&v, 1); }
    void U16(uint32_t v) { Put(&v, 2); }
    void U32(uint32_t v) { Put(&v, 4); }
    void U64(uint64_t v) {
        // Low half first, which keeps all eight bytes little-endian and matches Reader::U64.
        U32(static_cast<uint32_t>(v));
        U32(static_cast<uint32_t>(v >> 32));
    }
    void Bytes(const void* p, size_t n) {
        // size never exceeds capacity, so the subtraction cannot wrap; size + n > capacity could
        // for a huge n.
        if (!ok || n > capacity - size) {
            ok = false;
            return;
        }
        std::memcpy(out + size, p, n);
        size += n;
    }
    // A failure anywhere gives 0, so a cut-off packet is never reported as a shorter one.
    size_t Size() const { return ok ? size : 0; }

private:
    // Little-endian whatever the machine.
    template <typename T>
    void Put(const T* v, int n) {
        uint8_t b[8];
        uint64_t x = *v;
        for (int i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(x >> (8 * i));
        Bytes(b, n);
    }
    uint8_t* out;
    size_t capacity;
    size_t size = 0;
    bool ok = true;
};

// Takes fields from the front of a borrowed buffer. Once a read runs past the end, later reads
// give 0 or nullptr, so numbers may be read unchecked as long as Ok or AtEnd is asked before they
// are relied on.
class Reader {
public:
    Reader(const uint8_t* d, size_t s) : data(d), size(s) {}
    uint32_t U8() { return Get(1); }
    uint32_t U16() { return Get(2); }
    uint32_t U32() { return Get(4); }
    uint64_t U64() {
        uint64_t lo = U32();
        return lo | (static_cast<uint64_t>(U32()) << 32);
    }
    const uint8_t* Bytes(size_t n) {
        if (!ok || n > size - at) {
            ok = false;
            return nullptr;
        }
        const uint8_t* p = data + at;
        at += n;
        return p;
    }
    bool Ok() const { return ok; }
    // Stricter than Ok: bytes left over also count as a failure.
    bool AtEnd() const { return ok && at == size; }

private:
    uint32_t Get(int n) {
        const uint8_t* p = Bytes(n);
        if (!p) return 0;
        uint32_t v = 0;
        for (int i = 0; i < n; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
        return v;
    }
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool ok = true;
};

// Bits of the one flags byte that closes the fixed part of an Input packet; kFlagChecksum also
// announces twelve more bytes.
constexpr uint8_t kFlagChecksum = 1, kFlagDone = 2;

}  // namespace

// The compiler by family and major version: mingw's gcc on Windows calls
// itself "12-posix" where Debian's says "12.2.0", and the two run the same
// simulation (its sines and arctangents are its own, not the system's).
#define PERMOKA_TEXT_OF(x) #x
// Two steps, because # does not expand its argument: used directly it would give "__GNUC__", while
// through this macro a major version of 12 gives "12".
#define PERMOKA_TEXT(x) PERMOKA_TEXT_OF(x)
#if defined(__clang__)
// Tested before __GNUC__, which clang defines as well.
#define PERMOKA_COMPILER "clang " PERMOKA_TEXT(__clang_major__)
#elif defined(__GNUC__)
#define PERMOKA_COMPILER "gcc " PERMOKA_TEXT(__GNUC__)
#else
#define PERMOKA_COMPILER __VERSION__
#endif

uint64_t NetBuildId() {
    // The version and the compiler that made this game: two builds that agree
    // on both run the same simulation (the replay suite holds them to it).
    const char* text = PERMOKA_VERSION "|" PERMOKA_COMPILER;
    // 64-bit FNV-1a over the text. Any change to the text's form changes the number, and builds on
    // either side of that change no longer match.
    uint64_t h = 14695981039346656037ull;
    for (const char* p = text; *p; ++p) h = (h ^ static_cast<uint8_t>(*p)) * 1099511628211ull;
    return h;
}

// Returns 0 for a type without a case, an input count out of range or a buffer too small; out may
// already hold some bytes by then.
size_t WriteNetPacket(const NetPacket& p, uint8_t* out, size_t capacity) {
    // Capped even when the buffer is larger, since ReadNetPacket refuses anything longer.
    Writer w(out, capacity < kMaxDatagram ? capacity : kMaxDatagram);
    w.U8('P');
    w.U8('M');
    w.U8(kNetProtocolVersion);
    w.U8(static_cast<uint8_t>(p.type));
    w.U32(p.session);
    switch (p.type) {
        case NetPacketType::Hello: {
            // A longer version text is cut, so its length fits the byte and passes the reader's
            // limit.
            size_t n = p.gameVersion.size() < kMaxVersionText ? p.gameVersion.size() : kMaxVersionText;
            w.U8(static_cast<uint32_t>(n));
            w.Bytes(p.gameVersion.data(), n);
            w.U64(p.build);
            w.U32(p.nonce);
            break;
        }
        case NetPacketType::Welcome:
            w.U32(p.start.frames);
            w.U8(p.start.delay);
            // -1 travels as 255, and the reader's cast to int8_t makes it -1 again.
            w.U8(static_cast<uint8_t>(p.start.startArea));
            w.U8(p.start.players);
            w.U8(p.start.chars[0]);
            w.U8(p.start.chars[1]);
            w.U8(p.start.loop);
            w.U8(p.start.invincible);
            w.U16(p.start.worlds);
            w.U16(p.start.startPoint);
            w.U32(p.nonce);
            break;
        case NetPacketType::Refuse: w.U8(static_cast<uint8_t>(p.refusal)); break;
        case NetPacketType::Ping:
        case NetPacketType::Pong: w.U32(p.nonce); break;
        case NetPacketType::Input: {
            // Must come before the packing loop, as packed has room for kMaxInputsPerPacket inputs
            // only.
            if (p.count < 0 || p.count > kMaxInputsPerPacket) return 0;
            w.U32(p.ack);
            w.U32(p.present);
            w.U32(p.first);
            w.U8(static_cast<uint32_t>(p.count));
            // Nine bits a frame, packed.
            uint8_t packed[(kMaxInputsPerPacket * 9 + 7) / 8] = {};
            // Button b of input i sits at bit i * 9 + b, lowest bit first: button 0 of input 1 is
            // bit 9, which is byte 1, bit 1.
            for (int i = 0; i < p.count; ++i)
                for (int b = 0; b < 9; ++b)
                    if (p.inputs[i] & (1u << b)) packed[(i * 9 + b) / 8] |= static_cast<uint8_t>(1u << ((i * 9 + b) % 8));
            // Rounded up to whole bytes: 3 inputs are 27 bits, so 4 bytes are sent.
            w.Bytes(packed, (static_cast<size_t>(p.count) * 9 + 7) / 8);
            w.U8((p.hasChecksum ? kFlagChecksum : 0) | (p.done ? kFlagDone : 0));
            if (p.hasChecksum) {
                w.U32(p.checksumFrame);
                w.U64(p.checksum);
            }
            break;
        }
        case NetPacketType::Bye: w.U8(static_cast<uint8_t>(p.bye)); break;
        default: return 0;
    }
    return w.Size();
}

bool ReadNetPacket(const uint8_t* data, size_t size, NetPacket& p) {
    // 8 bytes is the common header: two letters, version, type and a four-byte session.
    if (!data || size < 8 || size > kMaxDatagram) return false;
    Reader r(data, size);
    if (r.U8() != 'P' || r.U8() != 'M') return false;
    if (r.U8() != kNetProtocolVersion) return false;
    const uint32_t type = r.U8();
    // Cleared so that fields this type does not carry hold their defaults, not those of an earlier
    // packet. A later refusal can leave p partly filled, so it means something only when true is
    // returned.
    p = NetPacket{};
    p.session = r.U32();
    switch (type) {
        case static_cast<uint32_t>(NetPacketType::Hello): {
            p.type = NetPacketType::Hello;
            uint32_t n = r.U8();
            if (n > kMaxVersionText) return false;
            const uint8_t* text = r.Bytes(n);
            // An empty text still gives a pointer and passes; nullptr means the datagram ended
            // early.
            if (!text) return false;
            for (uint32_t i = 0; i < n; ++i)
                if (text[i] < 0x20 || text[i] > 0x7e) return false;  // printable only: it may be shown
            p.gameVersion.assign(reinterpret_cast<const char*>(text), n);
            p.build = r.U64();
            p.nonce = r.U32();
            break;
        }
        case static_cast<uint32_t>(NetPacketType::Welcome): {
            p.type = NetPacketType::Welcome;
            p.start.frames = r.U32();
            p.start.delay = static_cast<uint8_t>(r.U8());
            p.start.startArea = static_cast<int8_t>(r.U8());
            p.start.players = static_cast<uint8_t>(r.U8());
            p.start.chars[0] = static_cast<uint8_t>(r.U8());
            p.start.chars[1] = static_cast<uint8_t>(r.U8());
            p.start.loop = static_cast<uint8_t>(r.U8());
            p.start.invincible = static_cast<uint8_t>(r.U8());
            p.start.worlds = static_cast<uint16_t>(r.U16());
            p.start.startPoint = static_cast<uint16_t>(r.U16());
            p.nonce = r.U32();
            // The ranges are checked here, before the caller sees the values. frames may be 0, for
            // a game without a limit, and startPoint may equal worlds, since the selector runs
            // 0..worlds.
            const NetStart& s = p.start;
            if (s.frames >= kMaxNetFrame || s.delay > 15 || s.startArea < -1 || s.startArea > 14 || s.players != 2 ||
                s.chars[0] > 2 || s.chars[1] > 2 || s.loop > 99 || s.invincible > 1 || s.worlds > kMaxNetWorlds ||
                s.startPoint > s.worlds)
                return false;
            break;
        }
        case static_cast<uint32_t>(NetPacketType::Refuse): {
            p.type = NetPacketType::Refuse;
            uint32_t why = r.U8();
            // Checked before the cast, so refusal always holds one of the enum's named values.
            if (why < 1 || why > 3) return false;
            p.refusal = static_cast<NetRefusal>(why);
            break;
        }
        case static_cast<uint32_t>(NetPacketType::Ping):
        case static_cast<uint32_t>(NetPacketType::Pong):
            p.type = static_cast<NetPacketType>(type);
            p.nonce = r.U32();
            break;
        case static_cast<uint32_t>(NetPacketType::Input): {
            p.type = NetPacketType::Input;
            p.ack = r.U32();
            p.present = r.U32();
            p.first = r.U32();
            p.count = static_cast<int>(r.U8());
            // Bounds the writes to p.inputs below; a count read from one byte cannot be negative.
            if (p.count > kMaxInputsPerPacket) return false;
            // first is tested before the sum, which therefore stays far below the 32-bit limit and
            // cannot wrap.
            if (p.ack > kMaxNetFrame || p.present > kMaxNetFrame || p.first > kMaxNetFrame ||
                p.first + static_cast<uint32_t>(p.count) > kMaxNetFrame)
                return false;
            const uint8_t* packed = r.Bytes((static_cast<size_t>(p.count) * 9 + 7) / 8);
            if (!packed) return false;
            for (int i = 0; i < p.count; ++i) {
                uint16_t v = 0;
                for (int b = 0; b < 9; ++b)
                    if (packed[(i * 9 + b) / 8] & (1u << ((i * 9 + b) % 8))) v |= static_cast<uint16_t>(1u << b);
                p.inputs[i] = v;
            }
            // Bits past the last input are zero in a packet of ours.
            int used = p.count * 9;
            // With 3 inputs, 27 bits are used, so the top five bits of packed[3] must be clear.
            // When the bits fill whole bytes, as 8 inputs fill 9, there is no spare byte to look
            // at, and the first test keeps packed[used / 8] from being read past the block.
            if (used % 8 && (packed[used / 8] >> (used % 8)) != 0) return false;
            uint32_t flags = r.U8();
            // An unknown flag refuses the packet, so a new one needs a new protocol version.
            if (flags & ~(kFlagChecksum | kFlagDone)) return false;
            p.hasChecksum = flags & kFlagChecksum;
            p.done = flags & kFlagDone;
            if (p.hasChecksum) {
                p.checksumFrame = r.U32();
                p.checksum = r.U64();
                // This names a single frame, so it must lie below the limit; ack and first + count
                // are ends of ranges and may equal it.
                if (p.checksumFrame >= kMaxNetFrame) return false;
            }
            break;
        }
        case static_cast<uint32_t>(NetPacketType::Bye): {
            p.type = NetPacketType::Bye;
            uint32_t why = r.U8();
            if (why < 1 || why > 3) return false;
            p.bye = static_cast<NetByeReason>(why);
            break;
        }
        default: return false;
    }
    // Catches both a datagram cut short, whose missing numbers were read as 0, and one with extra
    // bytes at the end.
    return r.AtEnd();
}
