// The POSIX side of udp_socket.h (udp_socket_windows.cpp is the Winsock side).
#include "platform/udp_socket.h"

#ifndef _WIN32

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <ifaddrs.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/udp_addresses.h"

std::string UdpAddress::ToString() const { return AddressText(*this); }

UdpSocket::~UdpSocket() { Close(); }

// Resetting fd makes a second call harmless, which Open and the destructor rely on. v6 keeps its
// last value.
void UdpSocket::Close() {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// Tries one IPv6 socket that also takes IPv4 peers, then falls back to plain IPv4. Any socket
// already open is closed first, so a failed call leaves this object closed.
bool UdpSocket::Open(uint16_t port, std::string& error, bool ipv4Loopback) {
    Close();
    if (!ipv4Loopback) {
        fd = ::socket(AF_INET6, SOCK_DGRAM, 0);
        if (fd >= 0) {
            int off = 0;
            // Has to come before bind, while the socket can still be switched to carry both
            // families.
            setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &off, sizeof off);
            sockaddr_in6 a{};
            a.sin6_family = AF_INET6;
            a.sin6_addr = in6addr_any;
            a.sin6_port = htons(port);
            if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
                // Resolve and PickAddress go by this flag: when it is set, IPv4 peers must be
                // written as mapped IPv6 addresses.
                v6 = true;
            } else {
                error = std::strerror(errno);
                Close();
                if (errno == EADDRINUSE) {
                    error = "port " + std::to_string(port) + " is already in use";
                    return false;
                }
            }
        }
    }
    // Reached with no socket for loopback, when no IPv6 socket could be made, or after Close
    // dropped one that could not be bound.
    if (fd < 0) {
        fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        if (fd < 0) {
            error = std::string("no UDP socket: ") + std::strerror(errno);
            return false;
        }
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(ipv4Loopback ? INADDR_LOOPBACK : INADDR_ANY);
        a.sin_port = htons(port);
        // The message is built from errno before Close, which could change it.
        if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            error = errno == EADDRINUSE ? "port " + std::to_string(port) + " is already in use"
                                        : std::string("cannot listen on UDP port ") + std::to_string(port) + ": " +
                                              std::strerror(errno);
            Close();
            return false;
        }
        v6 = false;
    }
    // The flags are read first so that adding O_NONBLOCK keeps the others. Without it ReceiveFrom
    // would wait for a datagram instead of returning -1.
    int flags = fcntl(fd, F_GETFL, 0);
    fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    return true;
}

// Asks the system rather than remembering Open's argument, so a socket opened with port 0 reports
// the port it was really given.
uint16_t UdpSocket::Port() const {
    if (fd < 0) return 0;
    sockaddr_storage s{};
    socklen_t len = sizeof s;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&s), &len) != 0) return 0;
    if (s.ss_family == AF_INET6) return ntohs(reinterpret_cast<sockaddr_in6*>(&s)->sin6_port);
    return ntohs(reinterpret_cast<sockaddr_in*>(&s)->sin_port);
}

// The stored bytes are handed over as the sockaddr itself, so the address must be of this socket's
// family, as Resolve or ReceiveFrom on the same socket gives it. True does not mean that the
// datagram arrived.
bool UdpSocket::SendTo(const UdpAddress& to, const void* data, size_t size) {
    if (fd < 0 || !to.Valid()) return false;
    ssize_t sent = ::sendto(fd, data, size, 0, reinterpret_cast<const sockaddr*>(to.bytes), to.size);
    if (sent >= 0) return true;
    // Lost on the way, as datagrams are: the next packet carries it again.
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == ECONNREFUSED || errno == ENOBUFS ||
           errno == EHOSTUNREACH || errno == ENETUNREACH;
}

// An empty datagram returns 0, so callers must test for -1 and not for zero. On -1 the sender in
// from is left untouched.
int UdpSocket::ReceiveFrom(UdpAddress& from, void* data, size_t capacity) {
    if (fd < 0) return -1;
    for (;;) {
        sockaddr_storage s{};
        socklen_t len = sizeof s;
        ssize_t got = ::recvfrom(fd, data, capacity, 0, reinterpret_cast<sockaddr*>(&s), &len);
        if (got < 0) {
            // A refused earlier send surfaces here on some systems: skip it.
            if (errno == ECONNREFUSED || errno == EINTR) continue;
            return -1;
        }
        // Cleared first so that the bytes past size are zero. The size is capped at the 28 bytes
        // there is room for, which a sockaddr_in6 just fills.
        from = UdpAddress{};
        from.size = len < sizeof from.bytes ? len : sizeof from.bytes;
        std::memcpy(from.bytes, &s, from.size);
        return static_cast<int>(got);
    }
}

// The lookup may wait on a name server even though the socket itself never blocks. Before a
// successful Open v6 is false, so only IPv4 answers are asked for.
bool UdpSocket::Resolve(const std::string& host, uint16_t port, UdpAddress& out, std::string& error) const {
    addrinfo hints{};
    hints.ai_socktype = SOCK_DGRAM;
    // An IPv6 socket can use both kinds of answer, since PickAddress maps the IPv4 ones.
    hints.ai_family = v6 ? AF_UNSPEC : AF_INET;
    addrinfo* found = nullptr;
    // The port goes in here so that answers copied whole already carry it; PickAddress needs it
    // again for the mapped addresses it builds itself.
    int rc = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
    if (rc != 0 || !found) {
        error = "cannot find the address " + host + ": " + gai_strerror(rc);
        return false;
    }
    // PickAddress copies the answer into out, so the list can be freed straight after.
    const bool ok = PickAddress(found, v6, port, out);
    freeaddrinfo(found);
    if (!ok) error = "the address " + host + " is of a kind this machine cannot reach";
    return ok;
}

// Returns an empty list when the system cannot list its interfaces.
std::vector<std::string> LocalAddresses() {
    std::vector<std::string> list;
    ifaddrs* all = nullptr;
    if (getifaddrs(&all) != 0) return list;
    for (ifaddrs* i = all; i; i = i->ifa_next) {
        // An interface without an address is still listed, with a null pointer here.
        if (!i->ifa_addr) continue;
        char host[INET6_ADDRSTRLEN] = {};
        if (i->ifa_addr->sa_family == AF_INET) {
            auto* a = reinterpret_cast<sockaddr_in*>(i->ifa_addr);
            if ((ntohl(a->sin_addr.s_addr) >> 24) == 127) continue;
            inet_ntop(AF_INET, &a->sin_addr, host, sizeof host);
        } else if (i->ifa_addr->sa_family == AF_INET6) {
            auto* a = reinterpret_cast<sockaddr_in6*>(i->ifa_addr);
            // A link-local address works only together with its interface, which the text from
            // inet_ntop does not name.
            if (IN6_IS_ADDR_LOOPBACK(&a->sin6_addr) || IN6_IS_ADDR_LINKLOCAL(&a->sin6_addr)) continue;
            inet_ntop(AF_INET6, &a->sin6_addr, host, sizeof host);
        } else {
            continue;
        }
        list.push_back(host);
    }
    freeifaddrs(all);
    return list;
}

#endif
