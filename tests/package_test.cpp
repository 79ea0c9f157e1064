// The Debian packages as a player gets them: built with cpack from this build,
// the program and its data unpacked into a temporary root, and the game
// started from there.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "test_support.h"

namespace {

bool Exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

bool HaveTool(const std::string& name) { return RunCommand("command -v " + name + " >/dev/null") == 0; }

// Runs a command with its stderr folded into the output (for the failure message).
int RunLogged(const std::string& command, std::string* output) { return RunCommand("{ " + command + " 2>&1; }", output); }

// Every regular file and link a root holds, as paths relative to it, one a line.
std::string FilesUnder(const std::string& root) {
    std::string list;
    RunCommand("cd '" + root + "' && find . ! -type d | sed 's|^\\./||' | sort", &list);
    return list;
}

// The two packages built and unpacked once, each into a root of its own and
// both into the root the game is run from; each check below looks at one side.
struct Package {
    void Build() {
        if (!HaveTool(PERMOKA_CPACK) || !HaveTool("dpkg-deb")) {
            missing = "cpack or dpkg-deb is not installed";
            return;
        }
        // gzip rather than the release's xz: the same files, packed in a quarter of the time.
        std::string output;
        int status = RunLogged("cd '" PERMOKA_BINARY_DIR "' && '" PERMOKA_CPACK
                               "' -G DEB -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip -B '" +
                                   dir->File("out") + "'",
                               &output);
        if (status != 0) {
            failure = "cpack failed:\n" + output;
            return;
        }
        game = Unpack("permoka_", "game");
        data = Unpack("permoka-data_", "data");
    }
    std::string Unpack(const std::string& prefix, const std::string& name) {
        std::string found, output;
        RunCommand("ls '" + dir->File("out") + "'/" + prefix + "*.deb", &found);
        std::string deb = found.substr(0, found.find('\n'));
        if (deb.empty() || !Exists(deb)) {
            failure += "cpack made no " + prefix + "*.deb\n";
            return deb;
        }
        for (const std::string& into : {dir->File(name), root})
            if (RunLogged("dpkg-deb -x '" + deb + "' '" + into + "'", &output) != 0)
                failure += "dpkg-deb -x " + deb + " failed:\n" + output;
        return deb;
    }
    std::string Field(const std::string& deb, const std::string& name) const {
        std::string value;
        RunCommand("dpkg-deb -f '" + deb + "' " + name, &value);
        while (!value.empty() && value.back() == '\n') value.pop_back();
        return value;
    }

    std::unique_ptr<TempDir> dir = std::make_unique<TempDir>();
    std::string root = dir->File("root");
    std::string missing, failure, game, data;
};

void CheckControlFieldsComeFromTheProjectAndTheLinkedLibraries(const Package& p) {
    EXPECT_EQ(p.Field(p.game, "Package"), "permoka");
    EXPECT_EQ(p.Field(p.data, "Package"), "permoka-data");
    for (const std::string& deb : {p.game, p.data}) {
        EXPECT_EQ(p.Field(deb, "Version"), PERMOKA_VERSION) << deb;
        EXPECT_EQ(p.Field(deb, "Section"), "games") << deb;
        EXPECT_EQ(p.Field(deb, "Source"), "permoka") << deb;
    }
    EXPECT_EQ(p.Field(p.data, "Architecture"), "all");
    EXPECT_NE(p.Field(p.game, "Architecture"), "all");
    // The program reads its data by file name and layout: it needs exactly its own version.
    std::string depends = p.Field(p.game, "Depends");
    for (const std::string& needed : {std::string("permoka-data (= ") + PERMOKA_VERSION + ")",
                                      std::string("fonts-ipafont-gothic"), std::string("libsdl2-2.0-0"),
                                      std::string("libsdl2-mixer-2.0-0"), std::string("libsdl2-ttf-2.0-0")})
        EXPECT_NE(depends.find(needed), std::string::npos) << needed << " missing from Depends: " << depends;
    EXPECT_EQ(p.Field(p.data, "Depends"), "");
}

void CheckEachPackageHoldsItsShareAndNoDeveloperTool(const Package& p) {
    const std::string game = p.dir->File("game"), data = p.dir->File("data");
    std::vector<std::string> inGame = {
        "usr/games/permoka",
        "usr/share/applications/permoka.desktop",
        "usr/share/metainfo/org.permoka.permoka.metainfo.xml",
        "usr/share/man/man6/permoka.6.gz",
        "usr/share/doc/permoka/copyright",
        "usr/share/doc/permoka/changelog.gz",
    };
    for (const char* size : {"16x16", "32x32", "48x48", "64x64", "128x128", "256x256"})
        inGame.push_back(std::string("usr/share/icons/hicolor/") + size + "/apps/permoka.png");
    for (const std::string& path : inGame) EXPECT_TRUE(Exists(game + "/" + path)) << path;
    for (const char* path : {"usr/share/permoka/img/Title_BG.bmp", "usr/share/permoka/bin/Boy.bin",
                             "usr/share/permoka/se/Hit.wav", "usr/share/permoka/bgm/Title.wav",
                             "usr/share/doc/permoka-data/copyright", "usr/share/doc/permoka-data/changelog.gz"})
        EXPECT_TRUE(Exists(data + "/" + path)) << path;

    // The data package holds its data and its papers, nothing else; the program
    // package none of the data; neither a developer's tool.
    std::string dataFiles = FilesUnder(data), gameFiles = FilesUnder(game);
    size_t at = 0;
    for (size_t end; (end = dataFiles.find('\n', at)) != std::string::npos; at = end + 1) {
        std::string path = dataFiles.substr(at, end - at);
        EXPECT_TRUE(path.rfind("usr/share/permoka/", 0) == 0 || path.rfind("usr/share/doc/permoka-data/", 0) == 0)
            << "permoka-data holds " << path;
    }
    EXPECT_EQ(gameFiles.find("usr/share/permoka/"), std::string::npos) << gameFiles;
    for (const std::string& files : {gameFiles, dataFiles})
        for (const char* tool : {"permoka-sim", "permoka-bench", "permoka-assets", ".generated"})
            EXPECT_EQ(files.find(tool), std::string::npos) << tool << " is packaged:\n" << files;

    // Each icon is a PNG of its own size whose background is transparent.
    for (int size : {16, 32, 48, 64, 128, 256}) {
        std::string name = std::to_string(size) + "x" + std::to_string(size);
        std::string png = ReadFile(game + "/usr/share/icons/hicolor/" + name + "/apps/permoka.png");
        ASSERT_GT(png.size(), 24u) << name;
        auto be32 = [&](size_t at) {
            return uint32_t(uint8_t(png[at])) << 24 | uint32_t(uint8_t(png[at + 1])) << 16 |
                   uint32_t(uint8_t(png[at + 2])) << 8 | uint32_t(uint8_t(png[at + 3]));
        };
        EXPECT_EQ(png.compare(12, 4, "IHDR"), 0) << name;
        EXPECT_EQ(be32(16), uint32_t(size)) << name;
        EXPECT_EQ(be32(20), uint32_t(size)) << name;
        EXPECT_NE(png.find("tRNS"), std::string::npos) << name << " has no transparency";
    }

    std::string desktop = ReadFile(game + "/usr/share/applications/permoka.desktop");
    EXPECT_NE(desktop.find("\nExec=/usr/games/permoka\n"), std::string::npos) << desktop;
    std::string metainfo = ReadFile(game + "/usr/share/metainfo/org.permoka.permoka.metainfo.xml");
    EXPECT_NE(metainfo.find("<project_license>MIT</project_license>"), std::string::npos) << metainfo;
    std::string copyright = ReadFile(game + "/usr/share/doc/permoka/copyright");
    EXPECT_EQ(copyright.rfind("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n", 0), 0u);
    EXPECT_EQ(copyright, ReadFile(data + "/usr/share/doc/permoka-data/copyright"));

    std::string version;
    EXPECT_EQ(RunCommand("'" + game + "/usr/games/permoka' --version", &version), 0);
    EXPECT_EQ(version, "permoka " PERMOKA_VERSION "\n");
}

void CheckDesktopEntryAndMetainfoValidate(const Package& p) {
    const std::string& root = p.root;
    std::string output;
    if (HaveTool("desktop-file-validate"))
        EXPECT_EQ(RunLogged("desktop-file-validate '" + root + "/usr/share/applications/permoka.desktop'", &output), 0)
            << output;
    else
        std::printf("desktop-file-validate is not installed (package desktop-file-utils): not checked\n");
    if (HaveTool("appstreamcli"))
        EXPECT_EQ(RunLogged("appstreamcli validate --no-net '" + root +
                                "/usr/share/metainfo/org.permoka.permoka.metainfo.xml'",
                            &output),
                  0)
            << output;
    else
        std::printf("appstreamcli is not installed (package appstream): not checked\n");
}

// The installed game, started from a directory without data, finds its data
// beside itself and keeps its save under XDG_DATA_HOME. SIGTERM ends it the way
// closing the window does, saving first.
void CheckInstalledGameRunsFromAnotherDirectoryAndSavesUnderXdgDataHome(const Package& p) {
    TempDir place;
    std::string elsewhere = place.File("elsewhere"), xdg = place.File("xdg"), home = place.File("home");
    for (const std::string& d : {elsewhere, xdg, home}) mkdir(d.c_str(), 0755);
    std::string game = p.root + "/usr/games/permoka";

    const std::string sound = place.File("sound.raw");
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (chdir(elsewhere.c_str()) != 0) _exit(120);
        setenv("XDG_DATA_HOME", xdg.c_str(), 1);
        setenv("HOME", home.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", sound.c_str(), 1);
        execl(game.c_str(), game.c_str(), static_cast<char*>(nullptr));
        _exit(121);
    }
    // The title's music sounding is the sign that the installed game runs
    // with its data (it starts after the title's first hundred frames).
    int status = 0;
    bool ended = false;
    size_t read = 0;
    const bool playing = WaitFor(120, [&] {
        ended = ended || waitpid(pid, &status, WNOHANG) == pid;
        return ended || SoundWritten(sound, &read);
    });
    EXPECT_TRUE(playing && !ended) << (ended ? "the game ended by itself, status " + std::to_string(status)
                                             : std::string("the title's music never sounded"));
    if (!ended) {
        kill(pid, SIGTERM);
        if (!WaitFor(30, [&] { return waitpid(pid, &status, WNOHANG) == pid; })) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            FAIL() << "the game did not end after SIGTERM";
        }
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;

    std::string save = ReadFile(xdg + "/permoka/savedata.bin");
    int lines = 0;
    for (char c : save) lines += c == '\n';
    EXPECT_EQ(lines, 40) << "savedata.bin under XDG_DATA_HOME:\n" << save;
    EXPECT_FALSE(Exists(elsewhere + "/savedata.bin"));
    EXPECT_FALSE(Exists(home + "/.local/share/permoka/savedata.bin"));
}

}  // namespace

// One test, so that the package is built once (each test of a suite runs in a
// process of its own).
TEST(Package, BuildsInstallsAndRunsFromAnotherDirectory) {
    Package p;
    p.Build();
    if (!p.missing.empty()) GTEST_SKIP() << p.missing;
    ASSERT_TRUE(p.failure.empty()) << p.failure;
    {
        SCOPED_TRACE("control fields");
        CheckControlFieldsComeFromTheProjectAndTheLinkedLibraries(p);
    }
    {
        SCOPED_TRACE("contents");
        CheckEachPackageHoldsItsShareAndNoDeveloperTool(p);
    }
    {
        SCOPED_TRACE("validators");
        CheckDesktopEntryAndMetainfoValidate(p);
    }
    {
        SCOPED_TRACE("the installed game");
        CheckInstalledGameRunsFromAnotherDirectoryAndSavesUnderXdgDataHome(p);
    }
}
