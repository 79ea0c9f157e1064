// Fuzz target: the reader of online datagrams, which takes bytes from anyone on
// the network. Any bytes are read without a crash or a sanitiser report; what it
// accepts is within bounds and writes back to the very same bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "net/net_packet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    NetPacket p;
    if (!ReadNetPacket(data, size, p)) return 0;
    if (p.type == NetPacketType::Input) {
        if (p.count < 0 || p.count > kMaxInputsPerPacket || p.first + static_cast<uint32_t>(p.count) > kMaxNetFrame)
            __builtin_trap();
        for (int i = 0; i < p.count; ++i)
            if (p.inputs[i] > 511) __builtin_trap();
    }
    uint8_t again[kMaxDatagram];
    size_t n = WriteNetPacket(p, again, sizeof again);
    if (n != size || std::memcmp(again, data, size) != 0) __builtin_trap();
    return 0;
}
