// The choice among getaddrinfo's answers, made alike by both sides of the UDP
// socket (udp_socket_posix.cpp, udp_socket_windows.cpp); include it after the
// system's socket headers.
#pragma once

#include <cstring>

#include "platform/udp_socket.h"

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
