// permoka: the game's entry point. Settings live in savedata.bin; the only
// options are --help, --version, --replay FILE and online play's --host / --join.
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <string>

#include "frame/main_loop.h"
#include "frame/replay_watch.h"
#include "frame/game_state.h"
#include "menu/online_lobby.h"
#include "menu/title_menu_proc.h"
#include "net/net_play.h"
#include "platform/udp_socket.h"
#include "platform/data_paths.h"
#include "platform/message_box.h"
#include "platform/os.h"

namespace {

// The game in its window: the title's online screen reads the keyboard the
// loop took, and keeps Escape while it uses it.
class GameDriver : public LoopDriver {
public:
    bool FeedInput(int, const uint8_t* keys) override {
        Lobby().SetKeys(keys);
        return false;  // the players' input is sampled as ever
    }
    bool EscapeQuits() override { return !Lobby().TakesEscape(); }
};

void PrintHelp() {
    std::printf(
        "ペルモカ！ (permoka %s) - a side-view action shooter for one or two players\n"
        "\n"
        "usage: permoka [--help | --version | --replay FILE | --host [PORT] | --join ADDRESS[:PORT] | --port PORT]\n"
        "\n"
        "Player 1: arrows or Y/G/H/J move, C or Enter jumps, X or Backspace shoots,\n"
        "          Z adjusts the aim, Q pauses.\n"
        "Player 2: numeric pad 8/4/5/6 move, \\ jumps, / shoots, . adjusts the aim,\n"
        "          End pauses.\n"
        "Pads: A jumps, B shoots, right shoulder adjusts the aim, Start pauses.\n"
        "F11 switches between window and full screen; Escape quits.\n"
        "\n"
        "Every game started from the title is kept as last.pmr beside savedata.bin\n"
        "(and as best.pmr when it set a new top score). --replay FILE shows one:\n"
        "Q or P pauses, F held runs four times as fast, Escape stops.\n"
        "\n"
        "Online: on the title, オンラインであそぶ: one player hosts (UDP port %u, or\n"
        "--port PORT) and tells the other an address it shows; the other joins and\n"
        "types ADDRESS[:PORT]. The same from the command line: `permoka --host [PORT]`\n"
        "and `permoka --join ADDRESS[:PORT]`. Each plays with player 1's keys or the\n"
        "first pad; the host is player 1. Both begin on the character select and are\n"
        "back on their own title after the game. Escape on either side ends it for\n"
        "both; a silent peer ends it after 3 seconds.\n"
        "\n"
        "The game reads its data from img/ and bin/ in the working directory when\n"
        "they are there (and then keeps savedata.bin there too), otherwise from the\n"
        "data directory installed beside the program, keeping savedata.bin in\n"
        "$XDG_DATA_HOME/permoka/ (~/.local/share/permoka/).\n",
        PERMOKA_VERSION, kDefaultNetPort);
}

// The settings of an online game started from the command line or the title.
void PrepareOnline(NetPlayOptions& net) {
    net.start.frames = 0;      // until the game is over or a player leaves
    net.start.delay = 2;
    net.start.startArea = -1;  // through the title, as two players on one machine
    net.oneGame = true;
    net.keepWindow = true;  // the title follows in it
    net.battleBegins = [] {
        std::printf("permoka: the online battle begins\n");
        std::fflush(stdout);
    };
}

// What a broken online game says on the title.
std::string OnlineNotice(const NetPlayResult& result) {
    return "Online: " + result.message;
}

// --host / --join: the game online, then the title offline (saying why when it broke).
int PlayOnline(const StartOptions& options, NetPlayOptions& net);

// The game from its title; "オンラインであそぶ" asks for a host or a join,
// and this loop, above the menus, runs the network: the title keeps going
// while the peer is awaited, then the online game, then the title again.
int RunTitle(const StartOptions& options, uint16_t hostPort) {
    for (;;) {
        GameDriver driver;
        if (!StartGame(options, driver)) return 1;
        bool running = true;
        bool restart = false;
        while (running && !restart) {
            running = RunOneFrame(driver);
            if (!running) break;
            OnlineRequest request = Lobby().TakeRequest();
            if (request.kind != OnlineRequest::kHost && request.kind != OnlineRequest::kJoin) continue;
            NetPlayOptions net;
            PrepareOnline(net);
            net.host = request.kind == OnlineRequest::kHost;
            net.port = hostPort;
            // The host's start-point selector, the same on both titles.
            net.start.worlds = static_cast<uint16_t>(std::min<int>(StartPointMax(State().furthestReached), kMaxNetWorlds));
            net.start.startPoint = static_cast<uint16_t>(std::min<int>(request.startPoint, net.start.worlds));
            if (!net.host && !SplitHostPort(request.address, kDefaultNetPort, net.joinHost, net.joinPort)) {
                Lobby().Fail("Online: not an address to join: " + request.address);
                continue;
            }
            net.listening = [](uint16_t port) {
                std::vector<std::string> addresses = LocalAddresses();
                std::printf("permoka: waiting for the other player on UDP port %u\n", port);
                std::fflush(stdout);
                Lobby().Listening(port, addresses);
            };
            // The title runs on while the peer is awaited; Escape there or a closed window gives up.
            net.whileWaiting = [&]() {
                if (!RunOneFrame(driver)) {
                    running = false;
                    return false;
                }
                return Lobby().TakeRequest().kind != OnlineRequest::kCancel;
            };
            // The title's game ends (and is saved) before the online one opens.
            net.beforeGame = [&]() {
                Lobby().Connected();
                std::printf("permoka: connected; the online game begins\n");
                std::fflush(stdout);
                FinishGame(options, true);  // the window stays for the online game
            };
            NetPlayResult result = RunNetGame(options, net, driver);
            if (!result.played) {
                if (!running) break;  // the window closed while waiting
                if (!result.cancelled) {
                    std::fprintf(stderr, "permoka: online game: %s\n", result.message.c_str());
                    Lobby().Fail(OnlineNotice(result));
                }
                continue;
            }
            std::printf("permoka: the online game ended (%s)\n", result.message.empty() ? "done" : result.message.c_str());
            std::fflush(stdout);
            if (result.end == NetEnd::LocalQuit) return result.status;  // Escape: as offline, the game ends
            if (result.end != NetEnd::Done) {
                std::fprintf(stderr, "permoka: online game: %s\n", result.message.c_str());
                Lobby().Fail(OnlineNotice(result));
            }
            restart = true;  // the title again, offline
        }
        if (!restart) return FinishGame(options);
    }
}

int PlayOnline(const StartOptions& options, NetPlayOptions& net) {
    PrepareOnline(net);
    net.listening = [](uint16_t port) {
        std::printf("permoka: waiting for the other player on UDP port %u; this machine's addresses:", port);
        for (const std::string& a : LocalAddresses()) std::printf(" %s", a.c_str());
        std::printf("\n");
        std::fflush(stdout);
    };
    GameDriver driver;
    NetPlayResult result = RunNetGame(options, net, driver);
    if (result.end == NetEnd::LocalQuit) return result.status;
    if (result.end != NetEnd::Done) {
        std::fprintf(stderr, "permoka: online game: %s\n", result.message.c_str());
        Lobby().Fail(OnlineNotice(result));
    }
    // Back to the title, on this machine alone.
    return RunTitle(options, net.host ? net.port : kDefaultNetPort);
}

}  // namespace

int main(int argc, char** argv) {
    Os::Utf8Arguments utf8(argc, argv);
    std::string replayPath;  // --replay FILE: show a recorded game instead
    bool online = false;
    NetPlayOptions net;
    uint16_t titlePort = kDefaultNetPort;  // where the title's online host listens
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--host")) {
            online = true;
            net.host = true;
            net.port = kDefaultNetPort;
            if (i + 1 < argc && argv[i + 1][0] != '-') {
                std::string host;
                if (!SplitHostPort(std::string("x:") + argv[i + 1], kDefaultNetPort, host, net.port)) {
                    std::fprintf(stderr, "permoka: --host: not a port (1..65535): %s\n", argv[i + 1]);
                    return 2;
                }
                ++i;
            }
            continue;
        }
        if (!std::strcmp(argv[i], "--port")) {
            std::string host;
            if (i + 1 >= argc || !SplitHostPort(std::string("x:") + argv[i + 1], kDefaultNetPort, host, titlePort)) {
                std::fprintf(stderr, "permoka: --port needs a port (1..65535)\n");
                return 2;
            }
            ++i;
            continue;
        }
        if (!std::strcmp(argv[i], "--join")) {
            if (i + 1 >= argc || !SplitHostPort(argv[i + 1], kDefaultNetPort, net.joinHost, net.joinPort)) {
                std::fprintf(stderr, "permoka: --join needs the host's ADDRESS[:PORT]\n");
                return 2;
            }
            online = true;
            net.host = false;
            ++i;
            continue;
        }
        if (!std::strcmp(argv[i], "--replay")) {
            // An empty name would start an ordinary game instead.
            if (i + 1 >= argc || !argv[i + 1][0]) {
                std::fprintf(stderr, "permoka: --replay needs the file to show\n");
                return 2;
            }
            replayPath = argv[++i];
            continue;
        }
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            PrintHelp();
            return 0;
        }
        if (!std::strcmp(argv[i], "--version")) {
            std::printf("permoka %s\n", PERMOKA_VERSION);
            return 0;
        }
        std::fprintf(stderr, "permoka: unknown option %s (try --help)\n", argv[i]);
        return 2;
    }
    DataLocation location = FindDataLocation();
    if (!location.found) {
        std::string message = "The game's data (the folders img/ and bin/) was not found. Looked in:";
        for (const std::string& place : location.searched) message += "\n  " + place;
        message += "\nBuild the game (it writes build/data/) or start it from its data directory.";
        std::fprintf(stderr, "permoka: %s\n", message.c_str());
        ShowErrorMessage("ペルモカ！", message);
        return 1;
    }
    StartOptions options;
    options.dataDir = location.dataDir;
    options.savePath = location.savePath;
    if (!replayPath.empty()) return WatchReplay(options, replayPath);
    if (online) return PlayOnline(options, net);
    return RunTitle(options, titlePort);
}
