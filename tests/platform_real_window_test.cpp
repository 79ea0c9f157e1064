// The real game in a real window: permoka under Xvfb, driven with xdotool and
// looked at through screenshots. Skipped where Xvfb (or openbox, xdotool,
// ImageMagick's import) is missing.
//
// What it checks: the title and a battle are drawn in the window as the
// headless game draws them; full screen without a window manager shows the
// whole picture; F11 goes full screen and back; a resized window shows the
// whole picture letterboxed between black bars; closing the window saves.
// It runs in a temporary directory with its own XDG_DATA_HOME.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "real_window_support.h"
#include "test_support.h"

namespace {

int NonBlackCells(const std::vector<uint32_t>& cells) {
    int n = 0;
    for (uint32_t c : cells) n += c != 0 ? 1 : 0;
    return n;
}

class RealWindow : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "openbox", "xdotool", "xwininfo", "xprop", "import"})
            if (!Have(tool)) GTEST_SKIP() << tool << " is not installed";
        // Xvfb picks a free display itself and says which (-displayfd): no race
        // with other servers starting at the same time.
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        xvfb = std::make_unique<Child>(
            std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24",
                                     "-nolisten", "tcp"},
            std::vector<std::string>{}, "", dir.File("xvfb.log"));
        close(fds[1]);
        char number[16] = {};
        ssize_t n = read(fds[0], number, sizeof number - 1);
        close(fds[0]);
        ASSERT_GT(n, 0) << "Xvfb did not start: " << ReadFile(dir.File("xvfb.log"));
        displayName = ":" + std::string(number, static_cast<size_t>(n)).substr(0, std::string(number).find('\n'));
        ASSERT_TRUE(WaitFor(60, [&] { return X("xdotool getdisplaygeometry") == 0; })) << "Xvfb did not start";
        mkdir(dir.File("xdg").c_str(), 0755);
        mkdir(dir.File("xdg/permoka").c_str(), 0755);
        mkdir(dir.File("run").c_str(), 0755);
        savePath = dir.File("xdg/permoka/savedata.bin");
        // The reference pictures: the same game, headless, at the title and in a battle.
        WriteFile(dir.File("start.txt"), "60 c\n62\n90 c\n92\n");
        std::string sim = "'" + kSim + "' --data '" + kData + "' --save '" + dir.File("sim.bin") + "' ";
        ASSERT_EQ(RunCommand(sim + "--frames 61 --shot 60:'" + dir.File("title.bmp") + "'"), 0);
        ASSERT_EQ(RunCommand(sim + "--frames 241 --input '" + dir.File("start.txt") + "' --shot 85:'" +
                             dir.File("characters.bmp") + "' --shot 240:'" + dir.File("battle.bmp") + "'"),
                  0);
        Image title, characters, battle;
        ASSERT_TRUE(ReadBmp(dir.File("title.bmp"), title));
        ASSERT_TRUE(ReadBmp(dir.File("characters.bmp"), characters));
        ASSERT_TRUE(ReadBmp(dir.File("battle.bmp"), battle));
        titleCells = Cells(title, Rect{0, 0, 800, 600});
        charactersCells = Cells(characters, Rect{0, 0, 800, 600});
        battleCells = Cells(battle, Rect{0, 0, 800, 600});
        ASSERT_LT(MatchingCells(titleCells, battleCells), 20) << "the reference title and battle look alike";
        ASSERT_LT(MatchingCells(titleCells, charactersCells), 20) << "the reference title and characters look alike";
    }
    void TearDown() override {
        game.reset();
        wm.reset();
        xvfb.reset();
    }

    int X(const std::string& command, std::string* out = nullptr) {
        return RunCommand("DISPLAY=" + displayName + " " + command, out);
    }

    // A default save, in a window or full screen.
    void WriteSave(bool fullScreen) {
        ASSERT_EQ(RunCommand("'" + kSim + "' --data '" + kData + "' --save '" + savePath + "' --frames 1"), 0);
        std::string text = ReadFile(savePath);
        size_t last = text.rfind("\r\n", text.size() - 3);
        ASSERT_NE(last, std::string::npos);
        WriteFile(savePath, text.substr(0, last + 2) + (fullScreen ? "1\r\n" : "0\r\n"));
    }

    void StartGame() {
        std::vector<std::string> env{"DISPLAY=" + displayName, "XDG_DATA_HOME=" + dir.File("xdg"),
                                     "SDL_AUDIODRIVER=dummy", "SDL_RENDER_DRIVER=" + renderDriver};
#if defined(__SANITIZE_ADDRESS__)
        // Mesa's GL driver, unloaded at exit, leaves allocations the leak
        // checker cannot even name; they are not the game's.
        if (renderDriver == "opengl") env.push_back("LSAN_OPTIONS=detect_leaks=0");
#endif
        game = std::make_unique<Child>(
            std::vector<std::string>{kGame}, env,
            dir.File("run"), dir.File("game.log"));
        std::string id;
        // The window is made hidden and shown with its first frame: it is the game's once on the screen.
        ASSERT_TRUE(WaitFor(60, [&] { return X("xdotool search --onlyvisible --classname permoka", &id) == 0 && !id.empty(); }))
            << "no window; the game said: " << ReadFile(dir.File("game.log"));
        window = id.substr(0, id.find('\n'));
    }

    Image Shot() {
        Image image;
        std::string file = dir.File("shot.rgb");
        if (X("import -window root -depth 8 'rgb:" + file + "'") != 0) return image;
        std::string raw = ReadFile(file);
        if (raw.size() != size_t(kScreenW) * kScreenH * 3) return image;
        image.w = kScreenW;
        image.h = kScreenH;
        image.rgb.assign(raw.begin(), raw.end());
        return image;
    }

    // The window's inside, on the screen (xwininfo's absolute position is the
    // one that holds under a window manager's frame).
    Rect WindowRect() {
        std::string out;
        X("xwininfo -id " + window, &out);
        auto value = [&](const std::string& key) {
            size_t at = out.find(key);
            return at == std::string::npos ? -1 : std::atoi(out.c_str() + at + key.size());
        };
        return Rect{value("Absolute upper-left X:"), value("Absolute upper-left Y:"), value("Width:"), value("Height:")};
    }

    // Waits until the picture in `r` looks like the reference cells.
    bool Shows(Rect r, const std::vector<uint32_t>& reference, int needed, std::string& why) {
        int best = 0;
        bool ok = WaitFor(20, [&] {
            Image image = Shot();
            if (image.w == 0 || r.x < 0 || r.y < 0 || r.x + r.w > image.w || r.y + r.h > image.h) return false;
            best = std::max(best, MatchingCells(Cells(image, r), reference));
            return best >= needed;
        });
        why = std::to_string(best) + " of 48 cells matched";
        return ok;
    }

    void Key(const std::string& key) {
        X("xdotool windowactivate --sync " + window);
        X("xdotool key " + key);
    }

    TempDir dir;
    std::string displayName;
    std::unique_ptr<Child> xvfb, wm, game;
    std::string savePath, window;
    std::string renderDriver;  // empty: the game's own choice
    std::vector<uint32_t> titleCells, charactersCells, battleCells;

    void TitleBattleFullScreenResizeAndCloseSave();
};

void RealWindow::TitleBattleFullScreenResizeAndCloseSave() {
    // Without a window manager a full-screen request leaves the window as it
    // was: the whole picture must still be in it, not a cut-out of a bigger one.
    WriteSave(true);
    StartGame();
    std::string why;
    Rect inside = WindowRect();
    ASSERT_GT(inside.w, 0);
    Rect box{inside.x, inside.y, std::min(inside.w, inside.h * 4 / 3), std::min(inside.h, inside.w * 3 / 4)};
    box.x += (inside.w - box.w) / 2;
    box.y += (inside.h - box.h) / 2;
    EXPECT_TRUE(Shows(box, titleCells, 40, why)) << "full screen without a window manager: " << why;
    Key("Escape");
    ASSERT_TRUE(WaitFor(60, [&] { return !game->Running(); }));
    EXPECT_EQ(game->exitStatus, 0);

    // With a window manager, in a window.
    wm = std::make_unique<Child>(std::vector<std::string>{"openbox"}, std::vector<std::string>{"DISPLAY=" + displayName},
                                 "", dir.File("openbox.log"));
    ASSERT_TRUE(WaitFor(60, [&] { return X("xprop -root _NET_SUPPORTING_WM_CHECK | grep -q window") == 0; }));
    WriteSave(false);
    StartGame();
    ASSERT_TRUE(WaitFor(60, [&] { Rect r = WindowRect(); return r.w == 800 && r.h == 600; }));
    Rect windowed = WindowRect();
    ASSERT_TRUE(Shows(windowed, titleCells, 40, why)) << "the title: " << why;
    Image title = Shot();
    EXPECT_GE(NonBlackCells(Cells(title, windowed)), 44) << "the title is mostly black";

    // Jump/confirm twice: one player, the character screen (the sign that
    // the first was taken), the first character, into the battle.
    Key("c");
    ASSERT_TRUE(Shows(windowed, charactersCells, 40, why)) << "the character screen: " << why;
    Key("c");
    EXPECT_TRUE(Shows(windowed, battleCells, 36, why)) << "the battle: " << why;

    // F11: full screen fills the 4:3 screen; again: back in the window.
    Key("F11");
    EXPECT_TRUE(Shows(Rect{0, 0, kScreenW, kScreenH}, battleCells, 36, why)) << "full screen: " << why;
    Key("F11");
    ASSERT_TRUE(WaitFor(60, [&] { Rect r = WindowRect(); return r.w == 800 && r.h == 600; }));

    // A wider window: the picture keeps its shape between black bars.
    X("xdotool windowsize --sync " + window + " 1000 600");
    ASSERT_TRUE(WaitFor(60, [&] { Rect r = WindowRect(); return r.w == 1000 && r.h == 600; }));
    Rect wide = WindowRect();
    Rect picture{wide.x + 100, wide.y, 800, 600};
    EXPECT_TRUE(Shows(picture, battleCells, 36, why)) << "letterboxed: " << why;
    Image shot = Shot();
    int barPixels = 0, blackBarPixels = 0;
    for (int y = wide.y; y < wide.y + wide.h; y += 7)
        for (int x : {wide.x + 2, wide.x + 97, wide.x + 903, wide.x + 997}) {
            ++barPixels;
            blackBarPixels += shot.At(x, y) == 0 ? 1 : 0;
        }
    EXPECT_EQ(blackBarPixels, barPixels) << "the bars are not black";

    // Closing the window saves: the save file, taken away meanwhile, is back.
    ASSERT_EQ(unlink(savePath.c_str()), 0);
    // Alt+F4 asks openbox to close it politely; a key lost on the way is sent again.
    bool closed = false;
    for (int attempt = 0; attempt < 4 && !closed; ++attempt) {
        Key("alt+F4");
        closed = WaitFor(15, [&] { return !game->Running(); });
    }
    ASSERT_TRUE(closed) << "the window did not close";
    EXPECT_EQ(game->exitStatus, 0);
    std::string saved = ReadFile(savePath);
    EXPECT_NE(saved.find("\r\n"), std::string::npos) << "savedata.bin was not written";
}

// Without a GPU (as under Xvfb) the game draws into the window's framebuffer itself.
TEST_F(RealWindow, OwnDrawingIntoTheFramebuffer) { TitleBattleFullScreenResizeAndCloseSave(); }

// Where a GPU drives the display it goes through SDL's OpenGL renderer; under
// Xvfb that is a software rasteriser, but the way through is the same.
TEST_F(RealWindow, ThroughSdlsOpenGlRenderer) {
    renderDriver = "opengl";
    TitleBattleFullScreenResizeAndCloseSave();
}

}  // namespace
