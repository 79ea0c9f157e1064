// Online play in real windows: two permoka processes under Xvfb + openbox on
// 127.0.0.1, each with its own XDG_DATA_HOME, driven with xdotool from the
// title's オンラインであそぶ (one hosts, the other types the address), through
// the character select, to game over with idle players. Then both show the
// title again, both last.pmr are byte-identical and permoka-sim --replay
// confirms them, and both end with status 0 on Escape. Skipped without the
// X tools. Signs are the games' log lines and screenshots, with generous limits.
#include <gtest/gtest.h>

#if defined(_WIN32)
// X, xdotool and Xvfb are this test's world; the Windows build has none of them.
TEST(RealWindowOnline, NeedsAnXServer) { GTEST_SKIP() << "X11 only"; }
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <memory>

#include "real_window_support.h"

namespace {

constexpr int kWideW = 1700, kWideH = 700;

// A UDP port that is free on 127.0.0.1 now.
int FreeUdpPort() {
    int s = socket(AF_INET, SOCK_DGRAM, 0);
    if (s < 0) return -1;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    int port = -1;
    if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) == 0)
        port = ntohs(a.sin_port);
    close(s);
    return port;
}

class RealWindowOnline : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "openbox", "xdotool", "xwininfo", "xprop", "import"})
            if (!Have(tool)) GTEST_SKIP() << tool << " is not installed";
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        xvfb = std::make_unique<Child>(
            std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                     std::to_string(kWideW) + "x" + std::to_string(kWideH) + "x24", "-nolisten", "tcp"},
            std::vector<std::string>{}, "", dir.File("xvfb.log"));
        close(fds[1]);
        char number[16] = {};
        ssize_t n = read(fds[0], number, sizeof number - 1);
        close(fds[0]);
        ASSERT_GT(n, 0) << "Xvfb did not start";
        displayName = ":" + std::string(number, static_cast<size_t>(n)).substr(0, std::string(number).find('\n'));
        ASSERT_TRUE(WaitFor(60, [&] { return X("xdotool getdisplaygeometry") == 0; }));
        wm = std::make_unique<Child>(std::vector<std::string>{"openbox"}, std::vector<std::string>{"DISPLAY=" + displayName},
                                     "", dir.File("openbox.log"));
        ASSERT_TRUE(WaitFor(60, [&] { return X("xprop -root _NET_SUPPORTING_WM_CHECK | grep -q window") == 0; }));
        // The title as the headless game draws it.
        ASSERT_EQ(RunCommand("'" + kSim + "' --data '" + kData + "' --save '" + dir.File("sim.bin") + "' --frames 61 --shot 60:'" +
                             dir.File("title.bmp") + "'"),
                  0);
        Image title;
        ASSERT_TRUE(ReadBmp(dir.File("title.bmp"), title));
        titleCells = Cells(title, Rect{0, 0, 800, 600});
    }
    void TearDown() override {
        for (auto& g : games) g.reset();
        wm.reset();
        xvfb.reset();
    }

    int X(const std::string& command, std::string* out = nullptr) {
        return RunCommand("DISPLAY=" + displayName + " " + command, out);
    }

    // Side 0 hosts, side 1 joins; each in a window, with a save of its own
    // (furthest: the area the save has reached, line 39 of the file).
    void Start(int side, const std::vector<std::string>& args, int furthest) {
        const std::string name = side == 0 ? "host" : "join";
        const std::string home = dir.File(name);
        mkdir(home.c_str(), 0755);
        mkdir((home + "/permoka").c_str(), 0755);
        mkdir((home + "/run").c_str(), 0755);
        const std::string save = home + "/permoka/savedata.bin";
        ASSERT_EQ(RunCommand("'" + kSim + "' --data '" + kData + "' --save '" + save + "' --frames 1"), 0);
        std::string text = ReadFile(save);
        size_t last = text.rfind("\r\n", text.size() - 3);
        ASSERT_NE(last, std::string::npos);
        text = text.substr(0, last + 2) + "0\r\n";  // in a window
        std::vector<std::string> lines;
        for (size_t at = 0; at < text.size();) {
            size_t end = text.find("\r\n", at);
            lines.push_back(text.substr(at, end - at));
            at = end + 2;
        }
        ASSERT_GT(lines.size(), 38u);
        lines[38] = std::to_string(furthest);
        text.clear();
        for (const std::string& line : lines) text += line + "\r\n";
        WriteFile(save, text);
        std::vector<std::string> argv{kGame};
        argv.insert(argv.end(), args.begin(), args.end());
        logs[side] = home + "/log";
        games[side] = std::make_unique<Child>(
            argv, std::vector<std::string>{"DISPLAY=" + displayName, "XDG_DATA_HOME=" + home, "SDL_AUDIODRIVER=dummy"},
            home + "/run", logs[side]);
        ASSERT_TRUE(FindWindow(side)) << "no window; the game said: " << ReadFile(logs[side]);
    }

    // The visible window of a side's process (made anew when the online game starts).
    bool FindWindow(int side) {
        return WaitFor(60, [&] {
            std::string id;
            if (X("xdotool search --onlyvisible --pid " + std::to_string(games[side]->pid), &id) != 0 || id.empty())
                return false;
            windows[side] = id.substr(0, id.find('\n'));
            return true;
        });
    }
    // The two windows side by side, so that neither hides the other.
    void Spread() {
        X("xdotool windowmove --sync " + windows[0] + " 0 0");
        X("xdotool windowmove --sync " + windows[1] + " 850 0");
    }

    void Key(int side, const std::string& keys) {
        X("xdotool windowactivate --sync " + windows[side]);
        for (size_t at = 0; at < keys.size();) {
            size_t end = keys.find(' ', at);
            if (end == std::string::npos) end = keys.size();
            X("xdotool key --delay 120 " + keys.substr(at, end - at));
            at = end + 1;
            usleep(150 * 1000);
        }
    }

    bool Said(int side, const std::string& line, int seconds) {
        return WaitFor(seconds, [&] { return ReadFile(logs[side]).find(line) != std::string::npos; });
    }

    Rect WindowRect(int side) {
        std::string out;
        X("xwininfo -id " + windows[side], &out);
        auto value = [&](const std::string& key) {
            size_t at = out.find(key);
            return at == std::string::npos ? -1 : std::atoi(out.c_str() + at + key.size());
        };
        return Rect{value("Absolute upper-left X:"), value("Absolute upper-left Y:"), value("Width:"), value("Height:")};
    }

    // Waits until a side's window shows the title.
    bool ShowsTitle(int side, std::string& why) {
        int best = 0;
        bool ok = WaitFor(60, [&] {
            Rect r = WindowRect(side);
            std::string file = dir.File("shot.rgb");
            if (X("import -window root -depth 8 'rgb:" + file + "'") != 0) return false;
            std::string raw = ReadFile(file);
            if (raw.size() != size_t(kWideW) * kWideH * 3 || r.x < 0 || r.y < 0 || r.x + r.w > kWideW || r.y + r.h > kWideH)
                return false;
            Image image;
            image.w = kWideW;
            image.h = kWideH;
            image.rgb.assign(raw.begin(), raw.end());
            best = std::max(best, MatchingCells(Cells(image, r), titleCells));
            return best >= 40;
        });
        why = std::to_string(best) + " of 48 cells matched";
        return ok;
    }

    TempDir dir;
    std::string displayName;
    std::unique_ptr<Child> xvfb, wm, games[2];
    std::string logs[2], windows[2];
    std::vector<uint32_t> titleCells;
};

TEST_F(RealWindowOnline, HostAndJoinFromTheTitleThroughTheCharacterSelectToGameOver) {
    const int port = FreeUdpPort();
    ASSERT_GT(port, 0);
    const std::string portText = std::to_string(port);
    // The host has completed five worlds, the join side none: the host's
    // start point holds for both. Loop 2's first world is where idle players
    // are soonest out of lives (about 41 s; 1-A takes 78 s).
    Start(0, {"--port", portText}, 15);
    Start(1, {}, 0);
    Spread();

    // Host: the selector to loop 2, world 1; the fifth entry, then
    // "ホストになる"; it says where it listens.
    Key(0, "Right Right Right Right Right Down Down Down Down c c");
    ASSERT_TRUE(Said(0, "waiting for the other player on UDP port " + portText, 60)) << ReadFile(logs[0]);
    // Join: the fifth entry, "ホストにつなぐ", the address typed, Enter.
    Key(1, "Down Down Down Down c Down c");
    X("xdotool windowactivate --sync " + windows[1]);
    X("xdotool type --delay 120 '127.0.0.1:" + portText + "'");
    Key(1, "Return");
    for (int side : {0, 1})
        ASSERT_TRUE(Said(side, "connected; the online game begins", 60)) << side << ": " << ReadFile(logs[side]);

    // Each picks a character on its own window (a key the opening frames
    // missed is pressed again until both are in the battle).
    for (int side : {0, 1}) ASSERT_TRUE(FindWindow(side));
    Spread();
    const bool battle = WaitFor(90, [&] {
        for (int side : {0, 1}) {
            FindWindow(side);
            Key(side, "c");
        }
        return Said(0, "the online battle begins", 2) && Said(1, "the online battle begins", 1);
    });
    ASSERT_TRUE(battle) << ReadFile(logs[0]) << ReadFile(logs[1]);

    // Nobody plays: the lives run out, "Game Over", and both are back on the title.
    const auto began = std::chrono::steady_clock::now();
    for (int side : {0, 1})
        ASSERT_TRUE(Said(side, "the online game ended (done)", 300)) << side << ": " << ReadFile(logs[side]);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf("the idle battle lasted %.0f s until both were back at the title\n", seconds);
    for (int side : {0, 1}) ASSERT_TRUE(FindWindow(side));
    Spread();
    std::string why;
    for (int side : {0, 1}) EXPECT_TRUE(ShowsTitle(side, why)) << side << ": " << why;

    // One recording, byte for byte, that the sim confirms.
    const std::string hostReplay = dir.File("host/permoka/last.pmr"), joinReplay = dir.File("join/permoka/last.pmr");
    const std::string recorded = ReadFile(hostReplay);
    ASSERT_FALSE(recorded.empty()) << "the host kept no last.pmr";
    EXPECT_EQ(recorded, ReadFile(joinReplay)) << "the two recordings differ";
    EXPECT_NE(recorded.find("\nloop 1\narea 0\n"), std::string::npos) << "not the host's start point:\n" << recorded.substr(0, 200);
    EXPECT_NE(recorded.find("\noutcome gameover\n"), std::string::npos) << recorded.substr(0, 400);
    EXPECT_EQ(RunCommand("'" + kSim + "' --data '" + kData + "' --save '" + dir.File("replay.bin") + "' --replay '" +
                         hostReplay + "' > '" + dir.File("replay.log") + "' 2>&1"),
              0)
        << ReadFile(dir.File("replay.log"));

    // Escape on each title ends each game well.
    for (int side : {0, 1}) {
        bool ended = false;
        for (int attempt = 0; attempt < 4 && !ended; ++attempt) {
            Key(side, "Escape");
            ended = WaitFor(15, [&] { return !games[side]->Running(); });
        }
        ASSERT_TRUE(ended) << side;
        EXPECT_EQ(games[side]->exitStatus, 0) << side << ": " << ReadFile(logs[side]);
    }
}

}  // namespace
#endif  // !_WIN32
