// What both sides of the UDP socket (udp_socket_posix.cpp,
// udp_socket_windows.cpp) do alike with addresses: writing one as text and
// choosing among getaddrinfo's answers. Include it after the system's socket
// headers.
#pragma once

#include <cstring>
#include <string>

#include "platform/udp_socket.h"

// "1.2.3.4:5", "[::1]:5" (an IPv4-mapped address as plain IPv4), or "?".
inline std::string AddressText(const UdpAddress& address) {
    char host[INET6_ADDRSTRLEN] = "?";
    sockaddr_storage s{};
    std::memcpy(&s, address.bytes, address.size < sizeof s ? address.size : sizeof s);
    if (s.ss_family == AF_INET) {
        auto* a = reinterpret_cast<sockaddr_in*>(&s);
        inet_ntop(AF_INET, &a->sin_addr, host, sizeof host);
        return std::string(host) + ":" + std::to_string(ntohs(a->sin_port));
    }
    if (s.ss_family == AF_INET6) {
        auto* a = reinterpret_cast<sockaddr_in6*>(&s);
        static const uint8_t mapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
        if (std::memcmp(a->sin6_addr.s6_addr, mapped, sizeof mapped) == 0) {
            inet_ntop(AF_INET, &a->sin6_addr.s6_addr[12], host, sizeof host);
            return std::string(host) + ":" + std::to_string(ntohs(a->sin6_port));
        }
        inet_ntop(AF_INET6, &a->sin6_addr, host, sizeof host);
        return "[" + std::string(host) + "]:" + std::to_string(ntohs(a->sin6_port));
    }
    return "?";
}

// The first answer this socket can send to, or false when none fits. On a
// dual socket an IPv4 peer is written as a mapped IPv6 address.
inline bool PickAddress(const addrinfo* found, bool v6, uint16_t port, UdpAddress& out) {
    for (const addrinfo* a = found; a; a = a->ai_next) {
        out = UdpAddress{};
        if (a->ai_family == AF_INET && v6) {
            sockaddr_in6 m{};
            m.sin6_family = AF_INET6;
            m.sin6_port = htons(port);
            m.sin6_addr.s6_addr[10] = m.sin6_addr.s6_addr[11] = 0xff;
            std::memcpy(&m.sin6_addr.s6_addr[12], &reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr, 4);
            std::memcpy(out.bytes, &m, sizeof m);
            out.size = sizeof m;
            return true;
        }
        if ((a->ai_family == AF_INET6 && v6) || (a->ai_family == AF_INET && !v6)) {
            if (a->ai_addrlen > sizeof out.bytes) continue;
            std::memcpy(out.bytes, a->ai_addr, a->ai_addrlen);
            out.size = static_cast<uint32_t>(a->ai_addrlen);
            return true;
        }
    }
    return false;
}
