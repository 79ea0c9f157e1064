// The Winsock side of udp_socket.h (udp_socket_posix.cpp is the POSIX side).
// It behaves as the POSIX side does; where Winsock differs (its start-up,
// ICMP answers that surface as errors on the next receive, a datagram longer
// than the buffer reported as an error) it is turned into the same behaviour.
#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <winsock2.h>
#include <ws2tcpip.h>
#include <iphlpapi.h>
#include <mswsock.h>

#include <climits>
#include <cstring>

#include "platform/udp_addresses.h"
#include "platform/udp_socket.h"

#ifndef SIO_UDP_NETRESET
#define SIO_UDP_NETRESET _WSAIOW(IOC_VENDOR, 15)
#endif

namespace {

// Winsock is started once for the whole run and left to the process's end.
bool Started(std::string& error) {
    static const int result = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data);
    }();
    if (result != 0) error = "the network could not be started (Winsock error " + std::to_string(result) + ")";
    return result == 0;
}

std::string Reason(int code) {
    char text[256] = {};
    DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                             static_cast<DWORD>(code), 0, text, sizeof text, nullptr);
    while (n > 0 && (text[n - 1] == '\r' || text[n - 1] == '\n' || text[n - 1] == ' ' || text[n - 1] == '.')) --n;
    if (n == 0) return "Winsock error " + std::to_string(code);
    return std::string(text, n);
}

// The handle kept in the class's int: Windows keeps handles within 32 bits
// (for 32-bit programs' sake), so the value survives the trip.
SOCKET HandleOf(int fd) { return static_cast<SOCKET>(static_cast<unsigned int>(fd)); }

std::string PortTaken(uint16_t port, int code) {
    // WSAEACCES: another program holds the port exclusively, or the system keeps it back.
    return code == WSAEACCES ? "port " + std::to_string(port) + " is held by another program or kept back by the system"
                             : "port " + std::to_string(port) + " is already in use";
}

// Binds s; on failure closes it and says why (code: the Winsock error).
bool Bind(SOCKET s, const sockaddr* a, int size, int& code) {
    // As on POSIX, nobody else may bind the port while we hold it.
    BOOL on = TRUE;
    setsockopt(s, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&on), sizeof on);
    if (bind(s, a, size) == 0) return true;
    code = WSAGetLastError();
    closesocket(s);
    return false;
}

}  // namespace

std::string UdpAddress::ToString() const { return AddressText(*this); }

UdpSocket::~UdpSocket() { Close(); }

void UdpSocket::Close() {
    if (fd >= 0) closesocket(HandleOf(fd));
    fd = -1;
}

bool UdpSocket::Open(uint16_t port, std::string& error, bool ipv4Loopback) {
    Close();
    if (!Started(error)) return false;
    SOCKET s = INVALID_SOCKET;
    if (!ipv4Loopback) {
        s = socket(AF_INET6, SOCK_DGRAM, IPPROTO_UDP);
        if (s != INVALID_SOCKET) {
            // Windows makes IPv6 sockets IPv6-only unless told otherwise.
            DWORD off = 0;
            setsockopt(s, IPPROTO_IPV6, IPV6_V6ONLY, reinterpret_cast<const char*>(&off), sizeof off);
            sockaddr_in6 a{};
            a.sin6_family = AF_INET6;
            a.sin6_addr = in6addr_any;
            a.sin6_port = htons(port);
            int code = 0;
            if (Bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a, code)) {
                v6 = true;
            } else {
                s = INVALID_SOCKET;
                error = Reason(code);
                if (code == WSAEADDRINUSE || code == WSAEACCES) {
                    error = PortTaken(port, code);
                    return false;
                }
            }
        }
    }
    if (s == INVALID_SOCKET) {
        s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
        if (s == INVALID_SOCKET) {
            error = "no UDP socket: " + Reason(WSAGetLastError());
            return false;
        }
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(ipv4Loopback ? INADDR_LOOPBACK : INADDR_ANY);
        a.sin_port = htons(port);
        int code = 0;
        if (!Bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a, code)) {
            error = code == WSAEADDRINUSE || code == WSAEACCES
                        ? PortTaken(port, code)
                        : "cannot listen on UDP port " + std::to_string(port) + ": " + Reason(code);
            return false;
        }
        v6 = false;
    }
    if (static_cast<unsigned long long>(s) > static_cast<unsigned long long>(INT_MAX)) {
        closesocket(s);
        error = "no UDP socket: the system gave a handle out of range";
        return false;
    }
    u_long nonBlocking = 1;
    ioctlsocket(s, FIONBIO, &nonBlocking);
    // An ICMP "port unreachable" (the peer not there yet, or gone) would come
    // back as WSAECONNRESET on the next receive; on UDP it is a datagram lost.
    BOOL report = FALSE;
    DWORD bytes = 0;
    WSAIoctl(s, SIO_UDP_CONNRESET, &report, sizeof report, nullptr, 0, &bytes, nullptr, nullptr);
    WSAIoctl(s, SIO_UDP_NETRESET, &report, sizeof report, nullptr, 0, &bytes, nullptr, nullptr);
    fd = static_cast<int>(s);
    return true;
}

uint16_t UdpSocket::Port() const {
    if (fd < 0) return 0;
    sockaddr_storage s{};
    int len = sizeof s;
    if (getsockname(HandleOf(fd), reinterpret_cast<sockaddr*>(&s), &len) != 0) return 0;
    if (s.ss_family == AF_INET6) return ntohs(reinterpret_cast<sockaddr_in6*>(&s)->sin6_port);
    return ntohs(reinterpret_cast<sockaddr_in*>(&s)->sin_port);
}

bool UdpSocket::SendTo(const UdpAddress& to, const void* data, size_t size) {
    if (fd < 0 || !to.Valid() || size > INT_MAX) return false;
    int sent = sendto(HandleOf(fd), static_cast<const char*>(data), static_cast<int>(size), 0,
                      reinterpret_cast<const sockaddr*>(to.bytes), static_cast<int>(to.size));
    if (sent != SOCKET_ERROR) return true;
    // Lost on the way, as datagrams are: the next packet carries it again.
    const int e = WSAGetLastError();
    return e == WSAEWOULDBLOCK || e == WSAECONNREFUSED || e == WSAECONNRESET || e == WSAENETRESET ||
           e == WSAENOBUFS || e == WSAEHOSTUNREACH || e == WSAENETUNREACH;
}

int UdpSocket::ReceiveFrom(UdpAddress& from, void* data, size_t capacity) {
    if (fd < 0) return -1;
    const int room = capacity > INT_MAX ? INT_MAX : static_cast<int>(capacity);
    // A burst of ICMP answers is skipped, but never forever.
    for (int skipped = 0; skipped < 64; ++skipped) {
        sockaddr_storage s{};
        int len = sizeof s;
        int got = recvfrom(HandleOf(fd), static_cast<char*>(data), room, 0, reinterpret_cast<sockaddr*>(&s), &len);
        if (got == SOCKET_ERROR) {
            const int e = WSAGetLastError();
            if (e == WSAEMSGSIZE) {
                got = room;  // Winsock says so for a datagram cut to the buffer
            } else if (e == WSAECONNRESET || e == WSAENETRESET || e == WSAEINTR) {
                continue;  // a refused earlier send, not a datagram
            } else {
                return -1;
            }
        }
        if (len < 0) len = 0;
        from = UdpAddress{};
        from.size = static_cast<uint32_t>(len) < sizeof from.bytes ? static_cast<uint32_t>(len) : sizeof from.bytes;
        std::memcpy(from.bytes, &s, from.size);
        return got;
    }
    return -1;
}

bool UdpSocket::Resolve(const std::string& host, uint16_t port, UdpAddress& out, std::string& error) const {
    if (!Started(error)) return false;
    addrinfo hints{};
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_family = v6 ? AF_UNSPEC : AF_INET;
    addrinfo* found = nullptr;
    int rc = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
    if (rc != 0 || !found) {
        error = "cannot find the address " + host + ": " + Reason(rc != 0 ? rc : WSAHOST_NOT_FOUND);
        return false;
    }
    const bool ok = PickAddress(found, v6, port, out);
    freeaddrinfo(found);
    if (!ok) error = "the address " + host + " is of a kind this machine cannot reach";
    return ok;
}

std::vector<std::string> LocalAddresses() {
    std::vector<std::string> list;
    std::string ignored;
    if (!Started(ignored)) return list;
    // The size the system asks for, asked again if adapters came meanwhile.
    ULONG size = 16 * 1024;
    std::vector<unsigned char> buffer;
    ULONG rc = ERROR_BUFFER_OVERFLOW;
    for (int tries = 0; tries < 4 && rc == ERROR_BUFFER_OVERFLOW; ++tries) {
        buffer.resize(size);
        rc = GetAdaptersAddresses(AF_UNSPEC, GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER,
                                  nullptr, reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()), &size);
    }
    if (rc != NO_ERROR) return list;
    for (auto* adapter = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()); adapter; adapter = adapter->Next) {
        // Windows lists every adapter it knows, connected or not.
        if (adapter->OperStatus != IfOperStatusUp || adapter->IfType == IF_TYPE_SOFTWARE_LOOPBACK) continue;
        for (auto* u = adapter->FirstUnicastAddress; u; u = u->Next) {
            const sockaddr* address = u->Address.lpSockaddr;
            if (!address) continue;
            char host[INET6_ADDRSTRLEN] = {};
            if (address->sa_family == AF_INET) {
                auto* a = reinterpret_cast<const sockaddr_in*>(address);
                if ((ntohl(a->sin_addr.s_addr) >> 24) == 127) continue;
                inet_ntop(AF_INET, &a->sin_addr, host, sizeof host);
            } else if (address->sa_family == AF_INET6) {
                auto* a = reinterpret_cast<const sockaddr_in6*>(address);
                const uint8_t* b = a->sin6_addr.s6_addr;
                static const uint8_t loopback[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
                const bool linkLocal = b[0] == 0xfe && (b[1] & 0xc0) == 0x80;
                if (std::memcmp(b, loopback, 16) == 0 || linkLocal) continue;
                inet_ntop(AF_INET6, &a->sin6_addr, host, sizeof host);
            } else {
                continue;
            }
            list.push_back(host);
        }
    }
    return list;
}

#endif
