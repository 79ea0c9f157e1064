// savedata.bin under faults: a game killed at random moments around its save
// leaves the old file or the new one, whole; a save directory that cannot be
// written, a full disk and a directory put in the file's place each end the
// game with the save-failure message and status 1, leaving the file as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/save_data.h"
#include "test_support.h"

namespace {

const std::string kSim = PERMOKA_SIM_PATH;
const std::string kData = PERMOKA_DATA_DIR;
const char* const kSaveFailure = "the settings and records could not be saved";

// The default file with a trailer the game never writes: the "old" file is
// told from the "new" one by it.
std::string OldFile(int round) { return FormatSaveData(SaveData{}) + "old " + std::to_string(round) + "\r\n"; }

enum class As { Root, Nobody };

struct Child {
    pid_t pid = -1;
    std::string errPath;
};

// Starts the sim with these arguments (stderr to errPath); as nobody when
// asked, and with a limit on the size of any file it writes when given (a
// disk that is full from that size on).
Child Start(const std::vector<std::string>& arguments, const std::string& errPath, As as = As::Root,
            rlim_t fileLimit = RLIM_INFINITY) {
    Child child;
    child.errPath = errPath;
    child.pid = fork();
    if (child.pid == 0) {
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int null = open("/dev/null", O_WRONLY);
        if (err < 0 || null < 0) _exit(120);
        dup2(null, 1);
        dup2(err, 2);
        if (as == As::Nobody && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(121);
        if (fileLimit != RLIM_INFINITY) {
            // As a shell's ulimit leaves it: the game itself must keep the
            // signal from ending it, so that the write fails (EFBIG) as on a full disk.
            signal(SIGXFSZ, SIG_DFL);
            rlimit limit{fileLimit, fileLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        std::vector<char*> argv{const_cast<char*>(kSim.c_str())};
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(kSim.c_str(), argv.data());
        _exit(122);
    }
    return child;
}

int Wait(const Child& child) {
    int status = 0;
    waitpid(child.pid, &status, 0);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> Arguments(const std::string& save, int frames, const std::string& state = "") {
    std::vector<std::string> a{"--data", kData, "--save", save, "--frames", std::to_string(frames)};
    if (!state.empty()) a.insert(a.end(), {"--state", state});
    return a;
}

// Names in dir besides the lock games take around their saves, which stays.
int EntriesIn(const std::string& dir) {
    int n = 0;
    if (DIR* d = opendir(dir.c_str())) {
        while (const dirent* e = readdir(d)) n += e->d_name[0] != '.' && std::string(e->d_name) != "savedata.bin.lock";
        closedir(d);
    }
    return n;
}

TEST(SaveFaults, AGameKilledAroundItsSaveLeavesTheOldFileOrTheNewOneWhole) {
    TempDir dir;
    const std::string save = dir.File("savedata.bin");
    const std::string fresh = FormatSaveData(SaveData{});
    // How long a short game takes from start to its exit (the save is at the
    // end): the middle of five runs.
    std::vector<double> runs;
    for (int i = 0; i < 5; ++i) {
        WriteFile(save, OldFile(0));
        auto begin = std::chrono::steady_clock::now();
        ASSERT_EQ(Wait(Start(Arguments(save, 2), dir.File("err"))), 0) << ReadFile(dir.File("err"));
        runs.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count());
        ASSERT_EQ(ReadFile(save), fresh);
    }
    std::sort(runs.begin(), runs.end());
    const double run = runs[2];

    std::mt19937 random(12345);
    constexpr int kRounds = 150;
    int oldKept = 0, newWritten = 0, killed = 0;
    for (int round = 1; round <= kRounds; ++round) {
        WriteFile(save, OldFile(round));
        Child child = Start(Arguments(save, 2), dir.File("err"));
        // Anywhere from late in the start-up to just past the usual end.
        std::uniform_real_distribution<double> when(0.6 * run, 1.0 * run);
        std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long>(when(random))));
        kill(child.pid, SIGKILL);
        killed += Wait(child) == 128 + SIGKILL;
        std::string text = ReadFile(save);
        if (text == OldFile(round)) ++oldKept;
        else if (text == fresh) ++newWritten;
        else ADD_FAILURE() << "round " << round << ": the file is neither the old one nor the new one:\n" << text;
    }
    std::printf("[ killed   ] %d rounds, %d killed before they ended: %d kept the old file, %d had the new one\n",
                kRounds, killed, oldKept, newWritten);
    EXPECT_GT(killed, 0);
    // Temporaries of killed games go with the next save.
    ASSERT_EQ(Wait(Start(Arguments(save, 2), dir.File("err"))), 0);
    EXPECT_EQ(EntriesIn(dir.path), 2);  // savedata.bin and the err file
}

struct Fault {
    const char* what;
    As as;
    rlim_t fileLimit;
    void (*before)(const std::string& dir);  // with the file in place, before the game starts
    void (*during)(const std::string& save);  // once the game runs
};

TEST(SaveFaults, ASaveThatCannotBeWrittenSaysSoExits1AndLeavesTheFileAsItWas) {
    const Fault faults[] = {
        {"a save directory that cannot be written", As::Nobody, RLIM_INFINITY,
         [](const std::string& dir) { chmod(dir.c_str(), 0555); }, nullptr},
        {"a full disk", As::Root, 100, nullptr, nullptr},
        {"a directory put in the file's place", As::Root, RLIM_INFINITY, nullptr,
         [](const std::string& save) {
             rename(save.c_str(), (save + ".moved").c_str());
             mkdir(save.c_str(), 0755);
         }},
    };
    for (const Fault& f : faults) {
        TempDir dir;
        chmod(dir.path.c_str(), 0755);
        const std::string save = dir.File("savedata.bin");
        const std::string old = OldFile(1);
        WriteFile(save, old);
        chmod(save.c_str(), 0644);
        const std::string err = dir.path + "-err";
        const std::string state = dir.path + "-state";
        if (f.before) f.before(dir.path);
        Child child = Start(Arguments(save, f.during ? 100000 : 30, f.during ? state : ""), err, f.as, f.fileLimit);
        if (f.during) {
            // Once frames run the file has been read; then the fault, then the end.
            for (int i = 0; i < 3000 && ReadFile(state).empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            f.during(save);
            kill(child.pid, SIGTERM);
        }
        EXPECT_EQ(Wait(child), 1) << f.what;
        std::string said = ReadFile(err);
        EXPECT_NE(said.find(kSaveFailure), std::string::npos) << f.what << ": " << said;
        chmod(dir.path.c_str(), 0755);
        EXPECT_EQ(ReadFile(f.during ? save + ".moved" : save), old) << f.what;
        struct stat st {};
        EXPECT_EQ(stat(save.c_str(), &st), 0);
        EXPECT_EQ(S_ISDIR(st.st_mode), f.during != nullptr) << f.what;
        EXPECT_EQ(EntriesIn(dir.path), f.during ? 2 : 1) << f.what << ": a temporary was left";
        unlink(err.c_str());
        unlink(state.c_str());
    }
}

TEST(SaveFaults, ARecordingPastTheFileSizeLimitIsLostWithAWordAndTheSaveStillWritten) {
    // A game from the title, ended by the sim: its last.pmr is over 1 KB, the
    // save 263 bytes, and what the game says fits too.
    TempDir dir;
    const std::string save = dir.File("savedata.bin");
    WriteFile(save, OldFile(1));
    std::vector<std::string> arguments = Arguments(save, 2400);
    arguments.insert(arguments.end(), {"--input", std::string(PERMOKA_SOURCE_DIR) + "/tests/replays/scripts/record_one_player.in"});
    const std::string err = dir.path + "-err";
    EXPECT_EQ(Wait(Start(arguments, err, As::Root, 600)), 0);
    EXPECT_NE(ReadFile(err).find("the replay of this game could not be kept"), std::string::npos) << ReadFile(err);
    EXPECT_EQ(ReadFile(save), FormatSaveData(SaveData{}));
    EXPECT_EQ(EntriesIn(dir.path), 1) << "no last.pmr, and no temporary of it";
    unlink(err.c_str());
}

TEST(SaveFaults, AFileThatCannotBeReadAtTheStartIsLeftAloneAndTheGameSaysSo) {
    struct Case {
        const char* what;
        void (*make)(const std::string& save);
        As as;
    } cases[] = {
        {"a directory", [](const std::string& s) { mkdir(s.c_str(), 0755); }, As::Root},
        {"a FIFO", [](const std::string& s) { mkfifo(s.c_str(), 0644); }, As::Root},
        {"/dev/full", [](const std::string& s) { ASSERT_EQ(symlink("/dev/full", s.c_str()), 0); }, As::Root},
        {"mode 000", [](const std::string& s) {
             WriteFile(s, OldFile(1));
             chmod(s.c_str(), 0);
         }, As::Nobody},
    };
    for (const Case& c : cases) {
        TempDir dir;
        chmod(dir.path.c_str(), 0777);
        const std::string save = dir.File("savedata.bin");
        c.make(save);
        struct stat before {};
        ASSERT_EQ(lstat(save.c_str(), &before), 0);
        const std::string err = dir.path + "-err";
        Child child = Start(Arguments(save, 30), err, c.as);
        int status = Wait(child);
        EXPECT_EQ(status, 0) << c.what;  // nothing failed at the end: nothing was to be written
        std::string said = ReadFile(err);
        EXPECT_NE(said.find("could not be read"), std::string::npos) << c.what << ": " << said;
        EXPECT_NE(said.find("nothing will be saved"), std::string::npos) << c.what << ": " << said;
        struct stat after {};
        ASSERT_EQ(lstat(save.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino) << c.what;
        EXPECT_EQ(after.st_mode, before.st_mode) << c.what;
        EXPECT_EQ(EntriesIn(dir.path), 1) << c.what;
        unlink(err.c_str());
    }
}

}  // namespace
