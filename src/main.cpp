// permoka: the game's entry point. Settings live in savedata.bin; the only
// options are --help, --version and --replay FILE.
#include <cstdio>
#include <cstring>
#include <string>

#include "frame/main_loop.h"
#include "frame/replay_watch.h"
#include "platform/data_paths.h"
#include "platform/message_box.h"
#include "platform/os.h"

namespace {

class GameDriver : public LoopDriver {};

void PrintHelp() {
    std::printf(
        "ペルモカ！ (permoka %s) - a side-view action shooter for one or two players\n"
        "\n"
        "usage: permoka [--help | --version | --replay FILE]\n"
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
        "The game reads its data from img/ and bin/ in the working directory when\n"
        "they are there (and then keeps savedata.bin there too), otherwise from the\n"
        "data directory installed beside the program, keeping savedata.bin in\n"
        "$XDG_DATA_HOME/permoka/ (~/.local/share/permoka/).\n",
        PERMOKA_VERSION);
}

}  // namespace

int main(int argc, char** argv) {
    Os::Utf8Arguments utf8(argc, argv);
    std::string replayPath;  // --replay FILE: show a recorded game instead
    for (int i = 1; i < argc; ++i) {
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
    GameDriver driver;
    return RunGame(options, driver);
}
