// The UDP socket on 127.0.0.1, natively and (built for Windows) under wine:
// datagrams both ways on each kind of socket, a datagram cut to the buffer,
// a refused send that must not stop the socket, a port already taken, the
// machine's addresses and the HOST:PORT parser.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "platform/udp_socket.h"

namespace {

// The next datagram, waiting for it up to a generous limit; -1 if none came.
int Await(UdpSocket& s, UdpAddress& from, void* data, size_t capacity) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < limit) {
        int got = s.ReceiveFrom(from, data, capacity);
        if (got >= 0) return got;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return -1;
}

UdpAddress Loopback(const UdpSocket& via, uint16_t port) {
    UdpAddress to;
    std::string error;
    EXPECT_TRUE(via.Resolve("127.0.0.1", port, to, error)) << error;
    return to;
}

// Both kinds the game opens: dual-stack on every address (the game's), and
// IPv4 on 127.0.0.1 only (the tools'). Only 127.0.0.1 is ever written to.
class UdpSocketKinds : public ::testing::TestWithParam<bool> {};

TEST_P(UdpSocketKinds, DatagramsGoBothWaysAndTheSenderIsKnown) {
    UdpSocket a, b;
    std::string error;
    ASSERT_TRUE(a.Open(0, error, GetParam())) << error;
    ASSERT_TRUE(b.Open(0, error, GetParam())) << error;
    ASSERT_NE(a.Port(), 0);
    ASSERT_NE(a.Port(), b.Port());

    char buffer[64];
    UdpAddress from;
    EXPECT_EQ(a.ReceiveFrom(from, buffer, sizeof buffer), -1) << "nothing was sent, and it must not block";

    ASSERT_TRUE(b.SendTo(Loopback(b, a.Port()), "hello", 5));
    ASSERT_EQ(Await(a, from, buffer, sizeof buffer), 5);
    EXPECT_EQ(std::string(buffer, 5), "hello");
    EXPECT_EQ(from.ToString(), "127.0.0.1:" + std::to_string(b.Port()));
    EXPECT_EQ(from, Loopback(a, b.Port()));

    // The answer goes to the address the datagram came from.
    ASSERT_TRUE(a.SendTo(from, "hi", 2));
    UdpAddress back;
    ASSERT_EQ(Await(b, back, buffer, sizeof buffer), 2);
    EXPECT_EQ(back, Loopback(b, a.Port()));
}

TEST_P(UdpSocketKinds, ADatagramLongerThanTheBufferIsCutToIt) {
    UdpSocket a, b;
    std::string error;
    ASSERT_TRUE(a.Open(0, error, GetParam())) << error;
    ASSERT_TRUE(b.Open(0, error, GetParam())) << error;
    char big[100];
    for (int i = 0; i < 100; ++i) big[i] = static_cast<char>(i);
    ASSERT_TRUE(b.SendTo(Loopback(b, a.Port()), big, sizeof big));
    ASSERT_TRUE(b.SendTo(Loopback(b, a.Port()), "next", 4));
    char small[10];
    UdpAddress from;
    ASSERT_EQ(Await(a, from, small, sizeof small), 10);
    EXPECT_EQ(std::memcmp(small, big, 10), 0);
    EXPECT_EQ(from.ToString(), "127.0.0.1:" + std::to_string(b.Port()));
    // The rest of the long one is gone; the next datagram is whole.
    ASSERT_EQ(Await(a, from, small, sizeof small), 4);
    EXPECT_EQ(std::string(small, 4), "next");
}

// Sending to a port nobody holds brings back an ICMP "unreachable", which
// some systems report on the next receive: it is a lost datagram, not the
// end of the socket.
TEST_P(UdpSocketKinds, SendingToNobodyDoesNotStopTheSocketReceiving) {
    UdpSocket a, b;
    std::string error;
    ASSERT_TRUE(a.Open(0, error, GetParam())) << error;
    ASSERT_TRUE(b.Open(0, error, GetParam())) << error;
    uint16_t gone = 0;
    {
        UdpSocket c;
        ASSERT_TRUE(c.Open(0, error, true)) << error;
        gone = c.Port();
    }
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(b.SendTo(Loopback(b, gone), "lost", 4));
    char buffer[16];
    UdpAddress from;
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(a.SendTo(Loopback(a, b.Port()), "ok", 2));
        ASSERT_EQ(Await(b, from, buffer, sizeof buffer), 2) << "round " << round;
        EXPECT_EQ(from.ToString(), "127.0.0.1:" + std::to_string(a.Port()));
        EXPECT_TRUE(b.SendTo(Loopback(b, gone), "lost", 4));
    }
}

TEST_P(UdpSocketKinds, APortAlreadyTakenIsRefusedInWords) {
    UdpSocket a, b;
    std::string error;
    ASSERT_TRUE(a.Open(0, error, GetParam())) << error;
    const uint16_t port = a.Port();
    EXPECT_FALSE(b.Open(port, error, GetParam()));
    EXPECT_FALSE(b.IsOpen());
    EXPECT_NE(error.find("port " + std::to_string(port)), std::string::npos) << error;
    // Once it is let go, the port can be had.
    a.Close();
    EXPECT_EQ(a.Port(), 0);
    EXPECT_TRUE(b.Open(port, error, GetParam())) << error;
    EXPECT_EQ(b.Port(), port);
}

INSTANTIATE_TEST_SUITE_P(UdpSocket, UdpSocketKinds, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Ipv4Loopback" : "DualStack";
                         });

TEST(UdpSocket, ALocalAddressListLeavesOutLoopbackAndLinkLocal) {
    for (const std::string& a : LocalAddresses()) {
        EXPECT_FALSE(a.empty());
        EXPECT_NE(a.rfind("127.", 0), 0u) << a;
        EXPECT_NE(a, "::1");
        EXPECT_NE(a.rfind("fe80:", 0), 0u) << a;
    }
}

TEST(UdpSocket, HostAndPortAreSplitOrRefused) {
    struct Case {
        const char* text;
        bool ok;
        const char* host;
        uint16_t port;
    } cases[] = {
        {"192.168.1.5:7000", true, "192.168.1.5", 7000},
        {"192.168.1.5", true, "192.168.1.5", 7380},
        {"example:65535", true, "example", 65535},
        {"[::1]:7001", true, "::1", 7001},
        {"[fe80::1]", true, "fe80::1", 7380},
        {"::1", true, "::1", 7380},  // a bare IPv6 address keeps the default port
        {"", false, "", 0},
        {":7000", false, "", 0},
        {"host:", false, "", 0},
        {"host:0", false, "", 0},
        {"host:65536", false, "", 0},
        {"host:123456", false, "", 0},
        {"host:7a", false, "", 0},
        {"host:-1", false, "", 0},
        {"[::1", false, "", 0},
        {"[::1]7000", false, "", 0},
        {"[::1]:", false, "", 0},
        {"[]:7000", false, "", 0},
    };
    for (const Case& c : cases) {
        std::string host;
        uint16_t port = 0;
        const bool ok = SplitHostPort(c.text, 7380, host, port);
        EXPECT_EQ(ok, c.ok) << c.text;
        if (ok && c.ok) {
            EXPECT_EQ(host, c.host) << c.text;
            EXPECT_EQ(port, c.port) << c.text;
        }
    }
}

}  // namespace
