#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A non-blocking UDP socket over IPv4 and IPv6: the only part of online play
// that talks to the operating system. Addresses are opaque values compared
// whole, so a datagram from anyone but the peer is easy to tell apart.
struct UdpAddress {
    uint8_t bytes[28] = {};  // room for a sockaddr_in6
    uint32_t size = 0;
    bool operator==(const UdpAddress& o) const;
    bool operator!=(const UdpAddress& o) const { return !(*this == o); }
    bool Valid() const { return size != 0; }
    std::string ToString() const;  // "1.2.3.4:5" or "[::1]:5"
};

class UdpSocket {
public:
    UdpSocket() = default;
    ~UdpSocket();
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    // Binds to the port on every address (IPv6 with IPv4 mapped where the
    // system allows it; plain IPv4 otherwise); port 0 picks a free one.
    // ipv4Loopback binds 127.0.0.1 only (the tests and the relay).
    bool Open(uint16_t port, std::string& error, bool ipv4Loopback = false);
    void Close();
    bool IsOpen() const { return fd >= 0; }
    uint16_t Port() const;  // the port bound, 0 when closed

    // False only on a failure worth telling (a full buffer or an unreachable
    // peer is a datagram lost, as on any network).
    bool SendTo(const UdpAddress& to, const void* data, size_t size);
    // The next datagram, or -1 when none is waiting. A datagram longer than
    // capacity is cut to it (and is then refused by the reader).
    int ReceiveFrom(UdpAddress& from, void* data, size_t capacity);

    // Turns "host", "1.2.3.4" or "::1" with a port into an address of the
    // family this socket speaks; false with a reason.
    bool Resolve(const std::string& host, uint16_t port, UdpAddress& out, std::string& error) const;

private:
    int fd = -1;
    bool v6 = false;
};

// The machine's own addresses to tell a friend (loopback left out), e.g. "192.168.1.5".
std::vector<std::string> LocalAddresses();

// Splits "HOST:PORT", "[V6]:PORT", "HOST" (port = defaultPort); false on a bad port.
bool SplitHostPort(const std::string& text, uint16_t defaultPort, std::string& host, uint16_t& port);
