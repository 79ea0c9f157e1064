// What both systems' sockets share (udp_socket_posix.cpp and
// udp_socket_windows.cpp talk to the system).
#include "platform/udp_socket.h"

#include <cstring>

// Comparing the sizes first means memcmp reads only bytes that both addresses use. The port is
// among those bytes, so the same host on another port is a different address.
bool UdpAddress::operator==(const UdpAddress& o) const {
    return size == o.size && std::memcmp(bytes, o.bytes, size) == 0;
}

bool SplitHostPort(const std::string& text, uint16_t defaultPort, std::string& host, uint16_t& port) {
    std::string portText;
    port = defaultPort;
    if (!text.empty() && text[0] == '[') {
        size_t close = text.find(']');
        if (close == std::string::npos) return false;
        host = text.substr(1, close - 1);
        if (close + 1 < text.size()) {
            if (text[close + 1] != ':') return false;
            portText = text.substr(close + 2);
            if (portText.empty()) return false;
        }
    } else {
        // Exactly one colon separates host and port. "::1" has more, so it is all host and keeps
        // the default port; an IPv6 address with a port needs the brackets.
        size_t colon = text.find(':');
        if (colon != std::string::npos && text.find(':', colon + 1) == std::string::npos) {
            host = text.substr(0, colon);
            portText = text.substr(colon + 1);
            if (portText.empty()) return false;
        } else {
            host = text;  // a bare IPv6 address, or a name without a port
        }
    }
    if (host.empty()) return false;
    if (!portText.empty()) {
        // Five digits at most keep value within 99999, so the sum cannot overflow before the range
        // check. Port 0 is refused.
        if (portText.size() > 5) return false;
        long value = 0;
        for (char c : portText) {
            if (c < '0' || c > '9') return false;
            value = value * 10 + (c - '0');
        }
        if (value < 1 || value > 65535) return false;
        port = static_cast<uint16_t>(value);
    }
    return true;
}
