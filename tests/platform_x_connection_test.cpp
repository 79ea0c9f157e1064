// The real game under Xvfb losing its display: the X server going away, the
// window killed from outside, and SIGHUP (the terminal closing) all keep the
// records: savedata.bin is written before the game ends, and last.pmr of a
// battle in progress too; a watched replay writes neither. Skipped without Xvfb.
// And the game started with no display at all.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "frame/replay_file.h"
#include "platform/save_data.h"
#include "test_support.h"

namespace {

bool Have(const char* program) { return std::system(("command -v " + std::string(program) + " > /dev/null").c_str()) == 0; }

bool Answers(const std::string& display) {
    return RunCommand("DISPLAY=" + display + " xdotool getdisplaygeometry") == 0;
}

// An Xvfb of its own, on the first free display number from one this process
// picks (so that tests running at once do not race for the same one); up once
// it takes clients.
class Server {
public:
    Server() {
        for (int n = 100 + getpid() % 400, tries = 0; tries < 20 && display.empty(); ++n, ++tries) {
            const std::string candidate = ":" + std::to_string(n);
            // Someone else's server there already: not ours to use.
            if (access(("/tmp/.X" + std::to_string(n) + "-lock").c_str(), F_OK) == 0 || Answers(candidate)) continue;
            pid = fork();
            if (pid == 0) {
                int null = open("/dev/null", O_WRONLY);
                dup2(null, 1);
                dup2(null, 2);
                execlp("Xvfb", "Xvfb", candidate.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                       static_cast<char*>(nullptr));
                _exit(127);
            }
            for (int i = 0; i < 100; ++i) {
                if (waitpid(pid, nullptr, WNOHANG) == pid) break;  // that number is taken
                if (Answers(candidate)) {
                    display = candidate;
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            if (display.empty()) Stop();
        }
    }
    ~Server() { Stop(); }
    void Stop() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
    pid_t pid = -1;
    std::string display;
};

// Whether the process has a file open whose path holds `part` (the game
// streams its music from the file, so the battle's track open is a sign that a
// battle runs).
bool HasOpen(pid_t pid, const std::string& part) {
    const std::string dir = "/proc/" + std::to_string(pid) + "/fd";
    bool found = false;
    if (DIR* d = opendir(dir.c_str())) {
        while (const dirent* e = readdir(d)) {
            char target[4096];
            ssize_t n = readlink((dir + "/" + e->d_name).c_str(), target, sizeof target - 1);
            if (n > 0 && std::string(target, static_cast<size_t>(n)).find(part) != std::string::npos) found = true;
        }
        closedir(d);
    }
    return found;
}

class LostDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Have("Xvfb") || !Have("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
        ASSERT_FALSE(server.display.empty()) << "Xvfb did not start";
        save = dir.File("permoka/savedata.bin");
        mkdir(dir.File("permoka").c_str(), 0755);
        old = FormatSaveData(SaveData{}) + "left over from an older game\r\n";
        WriteFile(save, old);
    }
    // Starts the game in a directory without data (it takes the build's) and
    // waits until its window is there; the window's id.
    std::string StartGame(const std::string& replay = "") {
        game = fork();
        if (game == 0) {
            if (chdir(dir.path.c_str()) != 0) _exit(126);
            int err = open(dir.File("err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(err, 2);
            setenv("DISPLAY", server.display.c_str(), 1);
            setenv("XDG_DATA_HOME", dir.path.c_str(), 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            if (!replay.empty())
                execl(PERMOKA_GAME_PATH, PERMOKA_GAME_PATH, "--replay", replay.c_str(), static_cast<char*>(nullptr));
            execl(PERMOKA_GAME_PATH, PERMOKA_GAME_PATH, static_cast<char*>(nullptr));
            _exit(127);
        }
        // The game may open its window twice (it changes renderer when the
        // only OpenGL is a software one): wait until the same one stays.
        std::string window, last;
        for (int i = 0, same = 0; i < 200 && same < 5; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            RunCommand("DISPLAY=" + server.display + " xdotool search --onlyvisible --classname permoka", &window);
            window = window.substr(0, window.find('\n'));
            same = !window.empty() && window == last ? same + 1 : 0;
            last = window;
        }
        return window;
    }
    int WaitGame() {
        int status = 0;
        for (int i = 0; i < 1200; ++i) {  // a minute: the end may be slow on a loaded machine, never wrong
            if (waitpid(game, &status, WNOHANG) == game) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        kill(game, SIGKILL);
        waitpid(game, &status, 0);
        return -1;
    }

    TempDir dir;
    Server server;
    std::string save, old;
    pid_t game = -1;
};

TEST_F(LostDisplay, TheServerGoingAwaySavesFirst) {
    ASSERT_FALSE(StartGame().empty()) << ReadFile(dir.File("err"));
    server.Stop();
    EXPECT_EQ(WaitGame(), 1);
    EXPECT_EQ(ReadFile(save), FormatSaveData(SaveData{})) << ReadFile(dir.File("err"));
    EXPECT_NE(ReadFile(dir.File("err")).find("connection to the display was lost"), std::string::npos);
}

TEST_F(LostDisplay, TheServerGoingAwayMidBattleKeepsItsRecordingAndAWatchWritesNothing) {
    const std::string window = StartGame();
    ASSERT_FALSE(window.empty()) << ReadFile(dir.File("err"));
    // Jump on the title, then on the choice of character, starts a one-player
    // battle (and later presses only jump in it).
    bool inBattle = false;
    for (int i = 0; i < 150 && !inBattle; ++i) {
        RunCommand("DISPLAY=" + server.display + " xdotool windowfocus " + window + " keydown c sleep 0.1 keyup c");
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        inBattle = HasOpen(game, "/bgm/Battle_");
    }
    ASSERT_TRUE(inBattle) << "no battle started; the game said: " << ReadFile(dir.File("err"));
    server.Stop();
    EXPECT_EQ(WaitGame(), 1);
    EXPECT_EQ(ReadFile(save), FormatSaveData(SaveData{})) << ReadFile(dir.File("err"));
    const std::string last = dir.File("permoka/last.pmr");
    ReplayData recording;
    ReplayReadResult read = ReadReplayFile(last, recording);
    ASSERT_TRUE(read.ok()) << read.message << "; the game said: " << ReadFile(dir.File("err"));
    EXPECT_EQ(recording.outcome, "stopped");
    EXPECT_GT(recording.frames, 60);
    // Cut off wherever the frame was, it plays back as it was played.
    std::string said;
    EXPECT_EQ(RunCommand("(" + std::string(PERMOKA_SIM_PATH) + " --data " + PERMOKA_DATA_DIR + " --save " +
                             dir.File("sim.bin") + " --replay " + last + " 2>&1)",
                         &said),
              0)
        << said;

    // Watching that recording and losing the display: the save and the recording stay as they are.
    Server second;
    ASSERT_FALSE(second.display.empty()) << "Xvfb did not start";
    std::swap(server.display, second.display);
    std::swap(server.pid, second.pid);
    WriteFile(save, old);
    const std::string recorded = ReadFile(last);
    ASSERT_FALSE(StartGame(last).empty()) << ReadFile(dir.File("err"));
    server.Stop();
    EXPECT_EQ(WaitGame(), 1);
    EXPECT_EQ(ReadFile(save), old) << ReadFile(dir.File("err"));
    EXPECT_EQ(ReadFile(last), recorded);
}

TEST_F(LostDisplay, AWindowKilledFromOutsideSavesFirst) {
    std::string window = StartGame();
    ASSERT_FALSE(window.empty()) << ReadFile(dir.File("err"));
    RunCommand("DISPLAY=" + server.display + " xdotool windowkill " + window);
    EXPECT_EQ(WaitGame(), 1);
    EXPECT_EQ(ReadFile(save), FormatSaveData(SaveData{})) << ReadFile(dir.File("err"));
}

TEST_F(LostDisplay, SIGHUPEndsTheGameWithASave) {
    ASSERT_FALSE(StartGame().empty()) << ReadFile(dir.File("err"));
    kill(game, SIGHUP);
    EXPECT_EQ(WaitGame(), 0);
    EXPECT_EQ(ReadFile(save), FormatSaveData(SaveData{})) << ReadFile(dir.File("err"));
}

// Without a display SDL would fall back to a driver that draws nowhere and the
// game would sit invisibly at the title: it says so and exits 1 instead. A
// driver that shows nothing is still taken when SDL_VIDEODRIVER names it.
TEST(NoDisplay, TheGameSaysNoDisplayCouldBeOpenedAndExits1) {
    TempDir dir;
    int free = 500 + getpid() % 400;
    while (access(("/tmp/.X" + std::to_string(free) + "-lock").c_str(), F_OK) == 0 ||
           access(("/tmp/.X11-unix/X" + std::to_string(free)).c_str(), F_OK) == 0)
        ++free;
    const std::string cases[] = {
        "-u DISPLAY -u WAYLAND_DISPLAY",
        "-u WAYLAND_DISPLAY DISPLAY=:" + std::to_string(free),  // a display nobody serves
        "-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11",
    };
    for (const std::string& environment : cases) {
        // Bounded: today's fault is a game that never ends by itself.
        const std::string command = "cd '" + dir.path + "' && env -u SDL_VIDEODRIVER " + environment +
                                    " XDG_DATA_HOME='" + dir.path + "' SDL_AUDIODRIVER=dummy timeout 60 '" +
                                    PERMOKA_GAME_PATH + "' 2> '" + dir.File("err") + "'";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << environment << ": status " << status;
        const std::string err = ReadFile(dir.File("err"));
        EXPECT_NE(err.find("permoka: no display could be opened"), std::string::npos) << environment << "\n" << err;
    }
}

}  // namespace
