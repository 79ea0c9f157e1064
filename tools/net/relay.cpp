// permoka-relay: a UDP relay on 127.0.0.1 that makes a bad network out of a
// good one, for testing online play (the kernel here has no netem). One client
// (the join side) talks to --listen; the relay talks to the host on --to.
// Each direction gets its own seeded delay, jitter, loss, duplicates and
// reordering, so a run is the same network every time.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/udp_socket.h"

namespace {

// The handler only sets this flag; the main loop checks it on each pass, so an interrupted relay
// still prints its counts.
volatile std::sig_atomic_t stop = 0;
void OnSignal(int) { stop = 1; }

// One set of values serves both directions. Only the random generators and the counts are kept
// apart.
struct Link {
    double delayMs = 0, jitterMs = 0, loss = 0, dup = 0, reorder = 0;
};

// Owns a copy of the datagram, since the receive buffer is overwritten long before a delayed
// packet is due.
struct Pending {
    bool toHost;
    std::vector<uint8_t> data;
};

// Milliseconds since the first call, which fixes the origin.
double NowMs() {
    static const auto origin = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - origin).count();
}

// Trailing characters make it fail, so "20ms" is refused, and so is "nan", because its range
// comparisons are false.
bool Number(const char* text, double low, double high, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end && !*end && out >= low && out <= high;
}

}  // namespace

int main(int argc, char** argv) {
    double listen = 0, to = 0, seed = 1, seconds = 0;
    Link link;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Moves i on to the value, so the outer loop does not take it for an option. A missing or
        // bad value ends the program with status 2.
        auto next = [&](double low, double high, double& out) {
            if (i + 1 >= argc || !Number(argv[++i], low, high, out)) {
                std::fprintf(stderr, "permoka-relay: %s needs a number in %g..%g\n", a.c_str(), low, high);
                std::exit(2);
            }
        };
        if (a == "--listen") next(1, 65535, listen);
        else if (a == "--to") next(1, 65535, to);
        else if (a == "--delay") next(0, 5000, link.delayMs);       // one way, ms
        else if (a == "--jitter") next(0, 5000, link.jitterMs);     // ± ms, uniform
        else if (a == "--loss") next(0, 1, link.loss);              // probability
        else if (a == "--dup") next(0, 1, link.dup);
        else if (a == "--reorder") next(0, 1, link.reorder);        // held back past its successors
        else if (a == "--seed") next(0, 4294967295.0, seed);
        else if (a == "--seconds") next(0, 86400, seconds);         // end by itself after this long
        else {
            std::fprintf(stderr,
                         "usage: permoka-relay --listen PORT --to PORT [--delay MS] [--jitter MS] [--loss P]\n"
                         "                     [--dup P] [--reorder P] [--seed N] [--seconds S]\n");
            return a == "--help" ? 0 : 2;
        }
    }
    // Both ports are accepted from 1 up, so 0 can only mean that the option was not given.
    if (!listen || !to) {
        std::fprintf(stderr, "permoka-relay: --listen and --to are required\n");
        return 2;
    }
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGINT, OnSignal);
    // front receives from the client on the listening port; back talks to the host from a port of
    // the system's choosing, so the host sees the relay as its peer.
    UdpSocket front, back;
    std::string error;
    if (!front.Open(static_cast<uint16_t>(listen), error, true) || !back.Open(0, error, true)) {
        std::fprintf(stderr, "permoka-relay: %s\n", error.c_str());
        return 1;
    }
    UdpAddress host, client;
    if (!back.Resolve("127.0.0.1", static_cast<uint16_t>(to), host, error)) {
        std::fprintf(stderr, "permoka-relay: %s\n", error.c_str());
        return 1;
    }
    // With a generator for each direction, traffic one way does not shift the draws of the other.
    // The XOR starts the second from a different seed.
    std::mt19937 random[2] = {std::mt19937(static_cast<uint32_t>(seed)), std::mt19937(static_cast<uint32_t>(seed) ^ 0x9e3779b9u)};
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // Ordered by due time, so begin() is the next to leave. A multimap keeps packets that fall due
    // at the same moment.
    std::multimap<double, Pending> queue;
    long long counts[2][4] = {};  // per direction: in, dropped, duplicated, reordered
    auto schedule = [&](bool toHost, const uint8_t* data, int size) {
        std::mt19937& r = random[toHost ? 0 : 1];
        long long* c = counts[toHost ? 0 : 1];
        ++c[0];
        // A lost datagram uses up one draw and stops here; it counts as received but is never
        // doubled or held back.
        if (unit(r) < link.loss) {
            ++c[1];
            return;
        }
        int copies = unit(r) < link.dup ? 2 : 1;
        if (copies == 2) ++c[2];
        for (int k = 0; k < copies; ++k) {
            // Drawn anew for each copy, so doubles can arrive apart. With delay 50 and jitter 10,
            // a draw of 0.25 gives 50 - 5 = 45 ms. Jitter larger than the delay can put the time
            // in the past, and the packet then leaves on the next send pass.
            double at = NowMs() + link.delayMs + (unit(r) * 2 - 1) * link.jitterMs;
            if (unit(r) < link.reorder) {
                // Adds 10 to 50 ms; a draw of 0.5 adds 30. The count is per copy, so one doubled
                // datagram can add two.
                at += 10 + unit(r) * 40;  // overtaken by the next few
                ++c[3];
            }
            queue.emplace(at, Pending{toHost, std::vector<uint8_t>(data, data + size)});
        }
    };
    // Zero stands for no time limit, and the loop tests for it.
    const double end = seconds > 0 ? NowMs() + seconds * 1000 : 0;
    uint8_t buffer[2048];
    while (!stop && (end == 0 || NowMs() < end)) {
        UdpAddress from;
        int size;
        // Drains everything waiting; the loop relies on ReceiveFrom returning a negative value
        // when there is nothing left.
        while ((size = front.ReceiveFrom(from, buffer, sizeof buffer)) >= 0) {
            client = from;  // the latest client is answered
            schedule(true, buffer, size);
        }
        // Packets from any sender but the host are read and dropped uncounted, as are the host's
        // own until a client has been heard.
        while ((size = back.ReceiveFrom(from, buffer, sizeof buffer)) >= 0)
            if (from == host && client.Valid()) schedule(false, buffer, size);
        const double now = NowMs();
        while (!queue.empty() && queue.begin()->first <= now) {
            Pending& p = queue.begin()->second;
            // The client address is looked up at sending time, so replies queued for an earlier
            // client go to the latest one.
            if (p.toHost) back.SendTo(host, p.data.data(), p.data.size());
            else front.SendTo(client, p.data.data(), p.data.size());
            queue.erase(queue.begin());
        }
        // Keeps the loop from using a whole core, at the price of packets leaving a fraction of a
        // millisecond late.
        std::this_thread::sleep_for(std::chrono::microseconds(250));
    }
    // Packets still queued when the loop ends are not sent, though they are counted as in.
    std::fprintf(stderr,
                 "permoka-relay: to host %lld in, %lld lost, %lld doubled, %lld held back; "
                 "to client %lld in, %lld lost, %lld doubled, %lld held back\n",
                 counts[0][0], counts[0][1], counts[0][2], counts[0][3], counts[1][0], counts[1][1], counts[1][2],
                 counts[1][3]);
    return 0;
}
