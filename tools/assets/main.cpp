// permoka-assets: writes the game's whole data directory (img/, bin/, se/, bgm/).
//   permoka-assets OUTDIR            generate everything
//   permoka-assets --sheet OUT.png [DATADIR]   contact sheet of every motion
//   permoka-assets --icons DIR       desktop icons as DIR/<N>x<N>/apps/permoka.png
#include <cstdio>
#include <cstring>
#include <string>

#include "icons/icons.h"
#include "pictures/pictures.h"
#include "sound/sound.h"

// The modes are tried in turn and the plain OUTDIR form comes last. The exit code is 0 on success,
// 1 when the work failed and 2 when the arguments were wrong.
int main(int argc, char** argv) {
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::printf("usage: permoka-assets OUTDIR\n"
                    "       permoka-assets --sheet OUT.png [DATADIR]\n"
                    "       permoka-assets --icons DIR\n");
        return 0;
    }
    if (argc >= 3 && std::strcmp(argv[1], "--sheet") == 0) {
        std::string error;
        // Without DATADIR an empty string is passed on.
        if (!WriteContactSheet(argc >= 4 ? argv[3] : "", argv[2], error)) {
            std::fprintf(stderr, "permoka-assets: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--icons") == 0) {
        std::string error;
        if (!icons::WriteIcons(argv[2], error)) {
            std::fprintf(stderr, "permoka-assets: icons: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    // Options that matched nothing above end here too: "--icons" without a folder has argc 2 and a
    // leading dash, so it gets the usage text instead of becoming an output directory.
    if (argc != 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: permoka-assets OUTDIR\n");
        return 2;
    }
    std::string error;
    // A failure here ends the run before any sound is made.
    if (!WritePictures(argv[1], error)) {
        std::fprintf(stderr, "permoka-assets: pictures: %s\n", error.c_str());
        return 1;
    }
    if (!WriteSounds(argv[1], error)) {
        std::fprintf(stderr, "permoka-assets: sounds: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
