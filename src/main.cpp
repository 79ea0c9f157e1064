// permoka: the game's entry point. Settings live in savedata.bin; the only
// options are --help, --version, --replay FILE and online play's --host / --join.
#include <cstdio>
#include <cstring>
#include <string>

#include "frame/main_loop.h"
#include "frame/replay_watch.h"
#include "net/net_play.h"
#include "platform/udp_socket.h"
#include "platform/data_paths.h"
#include "platform/message_box.h"
#include "platform/os.h"

namespace {

class GameDriver : public LoopDriver {};

void PrintHelp() {
    std::printf(
        "ペルモカ！ (permoka %s) - a side-view action shooter for one or two players\n"
        "\n"
        "usage: permoka [--help | --version | --replay FILE | --host [PORT] | --join ADDRESS[:PORT]]\n"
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
        "Online: one player starts `permoka --host` (UDP port %u unless PORT is given)\n"
        "and tells the other an address it prints; the other starts\n"
        "`permoka --join ADDRESS[:PORT]`. Each plays with player 1's keys or the first\n"
        "pad; the host is player 1 and steers the title. A game ends for both when\n"
        "either presses Escape; a silent peer ends it after 3 seconds.\n"
        "\n"
        "The game reads its data from img/ and bin/ in the working directory when\n"
        "they are there (and then keeps savedata.bin there too), otherwise from the\n"
        "data directory installed beside the program, keeping savedata.bin in\n"
        "$XDG_DATA_HOME/permoka/ (~/.local/share/permoka/).\n",
        PERMOKA_VERSION, kDefaultNetPort);
}

// --host / --join: the game online, then (after a message when it broke) the title offline.
int PlayOnline(const StartOptions& options, NetPlayOptions& net) {
    net.start.frames = 0;  // until a player leaves
    net.start.delay = 2;
    net.start.startArea = -1;  // through the title, as two players on one machine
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
        ShowErrorMessage("ペルモカ！", "The online game ended: " + result.message);
    }
    // Back to the title, on this machine alone.
    GameDriver offline;
    return RunGame(options, offline);
}

}  // namespace

int main(int argc, char** argv) {
    Os::Utf8Arguments utf8(argc, argv);
    std::string replayPath;  // --replay FILE: show a recorded game instead
    bool online = false;
    NetPlayOptions net;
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
    GameDriver driver;
    return RunGame(options, driver);
}
