// savedata.bin: the first run, damaged and odd files, the swap on load, the safe write.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include "frame/game_state.h"
#include "platform/data_paths.h"
#include "platform/player_input.h"
#include "platform/save_data.h"
#include "test_support.h"

namespace {

// Every entry gets its own CRLF, the last one too: {"70", "80", "128"} becomes
// "70\r\n80\r\n128\r\n".
std::string Lines(std::initializer_list<const char*> lines) {
    std::string text;
    for (const char* line : lines) text += std::string(line) + "\r\n";
    return text;
}

// The expected default text comes from the formatter itself, so tests that compare with it check
// sameness; the literal values are checked only in the first test.
std::string DefaultFile() { return FormatSaveData(SaveData{}); }

// The file with line `line` (1-based) replaced; the default file when none is given.
std::string WithLine(int line, const std::string& value, std::string text = DefaultFile()) {
    size_t at = 0;
    for (int i = 1; i < line; ++i) at = text.find('\n', at) + 1;
    // Stopping at '\r' keeps the line's CRLF, so a shorter or longer value does not shift the line
    // count.
    size_t end = text.find('\r', at);
    return text.replace(at, end - at, value);
}

TEST(SaveFile, FirstRunCreatesTheFortyDefaultLines) {
    TempDir dir;
    SaveData data;
    EXPECT_EQ(ReadSaveData(dir.File("savedata.bin"), data), SaveStatus::Created);
    std::string text = ReadFile(dir.File("savedata.bin"));
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 40);
    EXPECT_EQ(text.substr(0, 30), "100\r\n100\r\n64\r\n16\r\n512\r\n32768\r\n");
    EXPECT_NE(text.find("\r\n1000000\r\n900000\r\n"), std::string::npos);
    // Eight characters are the end of the line before, then the last two lines, 0 and 1, with
    // their CRLFs.
    EXPECT_EQ(text.substr(text.size() - 8), "\r\n0\r\n1\r\n");
    EXPECT_TRUE(data.fullScreen);
}

TEST(SaveFile, OddAndDamagedLinesTakeSafeValues) {
    struct Case {
        const char* what;
        std::string text;
        bool whole;
        int bgm;
        uint32_t furthest;
        uint32_t firstScore;
        uint32_t jump1;
    } cases[] = {
        {"defaults", DefaultFile(), true, 100, 0, 1000000, 64},
        {"furthest too far", WithLine(39, "5000"), false, 100, 2997, 1000000, 64},
        {"furthest negative", WithLine(39, "-1"), false, 100, 2997, 1000000, 64},
        {"volume over 100", WithLine(1, "250"), false, 100, 0, 1000000, 64},
        {"volume with trailing text", WithLine(1, "  40 percent"), true, 40, 0, 1000000, 64},
        {"text instead of a number", WithLine(1, "loud"), false, 100, 0, 1000000, 64},
        {"huge record", WithLine(11, "99999999999999999999"), false, 100, 0, 999999999, 64},
        {"negative record", WithLine(11, "-5"), false, 100, 0, 0, 64},
        {"mask not one pad bit", WithLine(3, "48"), false, 100, 0, 1000000, 64},
        {"mask a direction", WithLine(3, "1"), false, 100, 0, 1000000, 64},
        {"short file", Lines({"70", "80", "128"}), false, 70, 0, 1000000, 128},
        {"empty file", "", false, 100, 0, 1000000, 64},
        {"LF only", "30\n", false, 30, 0, 1000000, 64},
        {"trailing text after line 40", DefaultFile() + "junk\r\n12\r\n", true, 100, 0, 1000000, 64},
    };
    for (const Case& c : cases) {
        // A fresh SaveData for each case, so a value parsed from one text cannot pass for a
        // default in the next.
        SaveData data;
        EXPECT_EQ(ParseSaveData(c.text, data), c.whole) << c.what;
        EXPECT_EQ(data.bgmVolume, c.bgm) << c.what;
        EXPECT_EQ(data.furthestReached, c.furthest) << c.what;
        EXPECT_EQ(data.topScores[0], c.firstScore) << c.what;
        EXPECT_EQ(data.masks[0][0], c.jump1) << c.what;
        EXPECT_EQ(data.seVolume, c.what == std::string("short file") ? 80 : 100) << c.what;
    }
}

TEST(SaveFile, TwoButtonsOnOneBitAreSortedOutBySwapping) {
    TempDir dir;
    std::string path = dir.File("savedata.bin");
    WriteFile(path, WithLine(4, "128", WithLine(3, "128")));
    // The swap hands over the bit held before the load, so the masks must start from a known
    // state.
    ResetAllInput();
    LoadSaveData(path.c_str());
    EXPECT_EQ(InputOf(0).ShotMask(), 128u);
    EXPECT_EQ(InputOf(0).JumpMask(), 16u);  // the bit Shot held before
    EXPECT_EQ(InputOf(1).JumpMask(), 64u);
}

TEST(SaveFile, ChangedSettingsAreWrittenBackWhole) {
    TempDir dir;
    std::string path = dir.File("savedata.bin");
    WriteFile(path, "garbage\r\n");
    ResetAllInput();
    // The returned message is wrapped in std::string so that its text is compared, not its
    // address.
    EXPECT_NE(std::string(LoadSaveData(path.c_str())), "");
    State().bgmVolume = 40;
    ASSERT_TRUE(SaveSaveData(path.c_str()));
    std::string text = ReadFile(path);
    EXPECT_EQ(text.substr(0, 9), "40\r\n100\r\n");
    SaveData data;
    // The damaged file had one line, so a whole result here proves that the save wrote the full
    // set of lines and did not just patch the first.
    EXPECT_TRUE(ParseSaveData(text, data));
    // State() is shared by the tests in this process; without the reset the volume of 40 would
    // leak into later ones.
    State() = GameState{};
}

TEST(SaveFile, AFailedWriteLeavesTheOldFileAsItWas) {
    TempDir dir;
    std::string path = dir.File("savedata.bin");
    WriteFile(path, DefaultFile());
    // The directory takes the exact name that the first write below aims at.
    mkdir((path + ".new").c_str(), 0755);
    SaveData changed;
    changed.bgmVolume = 1;
    std::string error;
    // A directory in the file's place: the rename fails, the temporary goes.
    EXPECT_FALSE(WriteSaveData(path + ".new", changed, error));
    EXPECT_FALSE(error.empty());
    // No directory to make the temporary in.
    EXPECT_FALSE(WriteSaveData(dir.File("none/savedata.bin"), changed, error));
    EXPECT_EQ(ReadFile(path), DefaultFile());
    EXPECT_TRUE(WriteSaveData(path, changed, error));
    // Three characters are enough to tell the new "1" from the default "100", because the CRLF
    // must follow at once.
    EXPECT_EQ(ReadFile(path).substr(0, 3), "1\r\n");
}

// Names in dir, "." and ".." left out.
std::vector<std::string> Listing(const std::string& dir) {
    std::vector<std::string> names;
    // A directory that cannot be opened gives an empty list, which fails the comparisons made with
    // it.
    if (DIR* d = opendir(dir.c_str())) {
        while (const dirent* e = readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
        closedir(d);
    }
    // readdir promises no order; sorting lets callers compare with a literal list.
    std::sort(names.begin(), names.end());
    return names;
}

// Runs f in a child process, as the unprivileged user "nobody" when asked;
// its exit status (-1 when it could not become nobody).
template <typename F>
int InChild(bool asNobody, F f) {
    // What f does to globals such as State() stays in the child. Only the files it touches and its
    // exit status reach the parent.
    pid_t pid = fork();
    if (pid == 0) {
        // The group has to go first: once setuid has given up root, setgid would be refused. 255
        // is reserved for this failure, so f must not return it.
        if (asNobody && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(255);
        // _exit skips the exit handlers and stdio buffers inherited from the test runner, which
        // would otherwise run or be flushed twice.
        _exit(f());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // Death by a signal gets its own value, -2, so that a crash is not taken for an exit status.
    if (!WIFEXITED(status)) return -2;
    return WEXITSTATUS(status) == 255 ? -1 : WEXITSTATUS(status);
}

TEST(SaveFile, AFileThatIsThereButCannotBeReadIsNeverWrittenOver) {
    TempDir dir;
    // Open to all, so that nobody could create or rename files here. If the unreadable file
    // survives, it is because the save held back, not because the directory refused.
    chmod(dir.path.c_str(), 0777);
    const std::string path = dir.File("savedata.bin");
    SaveData changed;
    changed.bgmVolume = 7;
    struct Case {
        const char* what;
        void (*make)(const std::string& path);
        bool asNobody;  // permissions mean nothing to root
    } cases[] = {
        {"a directory", [](const std::string& p) { mkdir(p.c_str(), 0755); }, false},
        {"a FIFO (must not hang)", [](const std::string& p) { mkfifo(p.c_str(), 0644); }, false},
        {"a device", [](const std::string& p) { ASSERT_EQ(symlink("/dev/zero", p.c_str()), 0); }, false},
        {"mode 000", [](const std::string& p) {
             WriteFile(p, "55\r\n");
             chmod(p.c_str(), 0);
         }, true},
    };
    for (const Case& c : cases) {
        // The entry of the case before may be a directory, a FIFO or a link, so a plain unlink
        // would not do for all of them.
        std::string remove = "rm -rf '" + path + "'";
        ASSERT_EQ(std::system(remove.c_str()), 0);
        c.make(path);
        struct stat before {};
        // lstat looks at the entry itself; stat would follow the link and describe /dev/zero
        // instead.
        ASSERT_EQ(lstat(path.c_str(), &before), 0) << c.what;
        // Read, play, save at exit: the file that was there stays exactly as it was.
        int status = InChild(c.asNobody, [&] {
            ResetAllInput();
            const char* message = LoadSaveData(path.c_str());
            if (!SaveDisabled() || std::string(message).find("could not be read") == std::string::npos) return 1;
            if (State().bgmVolume != 100) return 2;
            State().bgmVolume = 40;
            // With saving disabled the call still returns true although nothing is written:
            // holding back is not reported as a failed save.
            if (!SaveSaveData(path.c_str())) return 3;
            SaveData data;
            std::string error;
            if (ReadSaveData(path, data, error) != SaveStatus::Unreadable || error.empty()) return 4;
            return 0;
        });
        // Becoming nobody needs privileges, so under an ordinary account this case counts as a
        // failure and is not silently skipped.
        if (status == -1) {
            ADD_FAILURE() << c.what << ": could not run as nobody";
            continue;
        }
        EXPECT_EQ(status, 0) << c.what;
        struct stat after {};
        ASSERT_EQ(lstat(path.c_str(), &after), 0) << c.what;
        // A replacement by rename would bring a new inode even if the contents were equal.
        EXPECT_EQ(after.st_ino, before.st_ino) << c.what;
        EXPECT_EQ(after.st_mode, before.st_mode) << c.what;
        // Only the regular file is read back: reading the FIFO would block and /dev/zero never
        // ends. The mode was compared above, so it may now be opened up for reading.
        if (S_ISREG(after.st_mode)) {
            chmod(path.c_str(), 0644);
            EXPECT_EQ(ReadFile(path), "55\r\n") << c.what;
        }
        // Neither a temporary nor a lock file may appear beside it.
        EXPECT_EQ(Listing(dir.path), std::vector<std::string>{"savedata.bin"}) << c.what;
    }
    // Only a file that is not there at all is made.
    ASSERT_EQ(std::system(("rm -rf '" + path + "'").c_str()), 0);
    SaveData data;
    EXPECT_EQ(ReadSaveData(path, data), SaveStatus::Created);
    EXPECT_EQ(ReadFile(path), DefaultFile());
}

TEST(SaveFile, TheTemporaryIsUniqueExclusiveAndKeepsTheFilesMode) {
    TempDir dir;
    const std::string path = dir.File("savedata.bin");
    const std::string victim = dir.File("victim");
    WriteFile(victim, "keep me");
    WriteFile(path, DefaultFile());
    // The rename puts the temporary in the file's place, so the 0600 survives only if the writer
    // copies it to the temporary.
    chmod(path.c_str(), 0600);
    // A link planted where a temporary of a fixed name would go is never followed.
    ASSERT_EQ(symlink(victim.c_str(), (path + ".tmp").c_str()), 0);
    // A temporary left by a game that was killed (its process is gone), and
    // one of a game that is still running (this one's parent).
    pid_t dead = fork();
    if (dead == 0) _exit(0);
    // Reaping matters: until then the ended child is a zombie whose process ID still exists, and
    // its temporary would look like one in use.
    waitpid(dead, nullptr, 0);
    const std::string stale = path + ".tmp." + std::to_string(dead) + ".abcdef";
    const std::string live = path + ".tmp." + std::to_string(getppid()) + ".abcdef";
    WriteFile(stale, "half a fi");
    WriteFile(live, "being written");
    SaveData changed;
    changed.seVolume = 3;
    std::string error;
    ASSERT_TRUE(WriteSaveData(path, changed, error)) << error;
    EXPECT_EQ(ReadFile(victim), "keep me");
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // The mask drops the file type bits and keeps the permissions with setuid, setgid and sticky.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(ReadFile(path), FormatSaveData(changed));
    // The write itself clears away the dead process's temporary, while the one carrying a live
    // process ID must stay.
    EXPECT_EQ(access(stale.c_str(), F_OK), -1);
    EXPECT_EQ(ReadFile(live), "being written");
    EXPECT_EQ(Listing(dir.path).size(), 4u);  // the file, the link, the live temporary, the victim
}

// Three processes replace the same file 100 times each. Every write has to succeed, so clearing
// stale temporaries must not take one that another child is still writing.
TEST(SaveFile, GamesSavingAtOnceNeverLoseASave) {
    TempDir dir;
    const std::string path = dir.File("savedata.bin");
    std::vector<pid_t> children;
    for (int c = 0; c < 3; ++c) {
        pid_t pid = fork();
        if (pid == 0) {
            SaveData data;
            data.bgmVolume = c;
            std::string error;
            for (int i = 0; i < 100; ++i)
                if (!WriteSaveData(path, data, error)) _exit(1);
            _exit(0);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    SaveData data;
    // Loaded means that the last rename left a whole file, whichever child won.
    EXPECT_EQ(ReadSaveData(path, data), SaveStatus::Loaded);
    EXPECT_EQ(Listing(dir.path), std::vector<std::string>{"savedata.bin"});
}

// Defaults with these top scores put in the table in order (each replaces the lowest).
SaveData WithScores(std::initializer_list<uint32_t> scores) {
    SaveData data;
    for (uint32_t score : scores) {
        // Overwrites the last place, then moves the score up. 950000 replaces the default 100000
        // and passes the eight scores from 200000 to 900000 to stand second.
        uint32_t* at = data.topScores + kTopScoreCount - 1;
        *at = score;
        // The strict comparison leaves an equal score below the one already there.
        for (; at > data.topScores && at[-1] < at[0]; --at) std::swap(at[-1], at[0]);
    }
    return data;
}

// A vector is compared element by element and printed in full on failure; the bare array would
// decay to a pointer.
std::vector<uint32_t> TopScores(const SaveData& data) {
    return std::vector<uint32_t>(data.topScores, data.topScores + kTopScoreCount);
}

TEST(SaveFile, ASaveMergesTheRecordsOtherGamesWroteMeanwhile) {
    using Top = std::vector<uint32_t>;
    // `base` is the table this game last read or wrote, `onDisk` what the file holds now, `mine`
    // what it wants to save. Only scores in `mine` beyond those in `base` count as new and join
    // the disk's table. So 950000 set in both games appears twice, but 550000, already in the
    // base, appears once.
    struct Case {
        const char* what;
        SaveData base, onDisk, mine;
        Top expected;
    } cases[] = {
        {"nobody else wrote", SaveData{}, SaveData{}, WithScores({950000}),
         {1000000, 950000, 900000, 800000, 700000, 600000, 500000, 400000, 300000, 200000}},
        {"a stale copy after a newer one", SaveData{}, WithScores({22900000}), SaveData{},
         {22900000, 1000000, 900000, 800000, 700000, 600000, 500000, 400000, 300000, 200000}},
        {"both set a score", SaveData{}, WithScores({22900000}), WithScores({950000}),
         {22900000, 1000000, 950000, 900000, 800000, 700000, 600000, 500000, 400000, 300000}},
        {"the same score in both games", SaveData{}, WithScores({950000}), WithScores({950000}),
         {1000000, 950000, 950000, 900000, 800000, 700000, 600000, 500000, 400000, 300000}},
        {"a score both had read", WithScores({550000}), WithScores({550000, 999999}), WithScores({550000, 250000}),
         {1000000, 999999, 900000, 800000, 700000, 600000, 550000, 500000, 400000, 300000}},
        {"more new scores than fit", SaveData{}, WithScores({2000000, 1900000, 1800000}),
         WithScores({1700000, 1600000, 1500000, 1400000, 1300000, 1200000, 1100000, 1050000}),
         {2000000, 1900000, 1800000, 1700000, 1600000, 1500000, 1400000, 1300000, 1200000, 1100000}},
    };
    for (const Case& c : cases) {
        // In the last case eleven new scores compete for ten places: 1050000 drops out, together
        // with all the defaults.
        SaveData merged = MergeSaveData(c.mine, c.base, c.onDisk);
        EXPECT_EQ(TopScores(merged), c.expected) << c.what;
        // The next save of the same game starts from what it wrote: it adds nothing again.
        EXPECT_EQ(TopScores(MergeSaveData(c.mine, merged, merged)), c.expected) << c.what;
    }
    // Area bests and the furthest point: the larger; the settings: the last writer's.
    SaveData onDisk, mine;
    onDisk.areaBest[3] = 51000;
    onDisk.furthestReached = 40;
    onDisk.bgmVolume = 10;
    onDisk.masks[1][0] = 128;
    mine.areaBest[3] = 45000;
    mine.areaBest[5] = 60000;
    mine.furthestReached = 12;
    mine.bgmVolume = 70;
    mine.fullScreen = false;
    SaveData merged = MergeSaveData(mine, SaveData{}, onDisk);
    EXPECT_EQ(merged.areaBest[3], 51000u);
    EXPECT_EQ(merged.areaBest[5], 60000u);
    // An area that neither side touched keeps its default.
    EXPECT_EQ(merged.areaBest[0], 40000u);
    EXPECT_EQ(merged.furthestReached, 40u);
    EXPECT_EQ(merged.bgmVolume, 70);
    // Settings are not merged one by one: this game's mask of 64 wins over the 128 on disk
    // although it never changed it.
    EXPECT_EQ(merged.masks[1][0], 64u);
    EXPECT_FALSE(merged.fullScreen);
}

TEST(SaveFile, AGameEndingAfterASecondOneOnTheSameSaveKeepsTheSecondOnesRecord) {
    TempDir dir;
    const std::string path = dir.File("savedata.bin");
    // The first load must start from default globals, or scores left by another test would count
    // as this game's own.
    State() = GameState{};
    ResetAllInput();
    LoadSaveData(path.c_str());  // the first game starts: a new save
    // A second game on the same save sets a new top score and ends.
    int status = InChild(false, [&] {
        LoadSaveData(path.c_str());
        const uint32_t theirs[kTopScoreCount] = {22900000, 1000000, 900000, 800000, 700000, 600000, 500000, 400000, 300000, 200000};
        std::copy(theirs, theirs + kTopScoreCount, State().topScores);
        State().areaBest[0] = 77000;
        return SaveSaveData(path.c_str()) ? 0 : 1;
    });
    ASSERT_EQ(status, 0);
    // The first one, with its settings changed and a record of its own, ends after it.
    State().seVolume = 20;
    State().areaBest[1] = 66000;
    const uint32_t mine[kTopScoreCount] = {1000000, 950000, 900000, 800000, 700000, 600000, 500000, 400000, 300000, 200000};
    std::copy(mine, mine + kTopScoreCount, State().topScores);
    ASSERT_TRUE(SaveSaveData(path.c_str())) << LastSaveError();
    SaveData data;
    ASSERT_EQ(ReadSaveData(path, data), SaveStatus::Loaded);
    EXPECT_EQ(TopScores(data),
              (std::vector<uint32_t>{22900000, 1000000, 950000, 900000, 800000, 700000, 600000, 500000, 400000, 300000}));
    EXPECT_EQ(data.areaBest[0], 77000u);
    EXPECT_EQ(data.areaBest[1], 66000u);
    EXPECT_EQ(data.seVolume, 20);
    // Saving again (the display lost after the save at the end) adds nothing twice.
    ASSERT_TRUE(SaveSaveData(path.c_str()));
    SaveData again;
    ASSERT_EQ(ReadSaveData(path, again), SaveStatus::Loaded);
    // After a save the base has to move on to what was written. Had it stayed at the table loaded
    // first, 950000 would count as new again and stand in the table twice.
    EXPECT_EQ(TopScores(again), TopScores(data));
    State() = GameState{};
}

TEST(SaveFile, GamesSavingNewScoresAtOnceLoseNone) {
    TempDir dir;
    const std::string path = dir.File("savedata.bin");
    constexpr int kGames = 6;
    for (int round = 0; round < 10; ++round) {
        std::string error;
        // Each round starts from the defaults, so the six scores are new again and a loss in one
        // round cannot be hidden by the one before.
        ASSERT_TRUE(WriteSaveData(path, SaveData{}, error)) << error;
        // Every game read the same file; they all start saving at the same moment.
        int go[2];
        // The pipe serves as a starting signal: nothing is written to it, and the children wait in
        // read until its last write end closes.
        ASSERT_EQ(pipe(go), 0);
        std::vector<pid_t> children;
        for (int g = 0; g < kGames; ++g) {
            pid_t pid = fork();
            if (pid == 0) {
                // A child that kept its own copy of the write end would never see the end of the
                // pipe and would wait for ever.
                close(go[1]);
                char c;
                // 0 is end of file, the signal to start; anything else is an error, as no byte is
                // ever sent.
                if (read(go[0], &c, 1) != 0) _exit(2);
                SaveData mine = WithScores({2000000u + 1000u * g});
                SaveData written;
                std::string why;
                // Every child passes the same default base, so a score survives only if reading,
                // merging and writing happen as one step against the other processes.
                _exit(UpdateSaveData(path, mine, SaveData{}, written, why) ? 0 : 1);
            }
            children.push_back(pid);
        }
        close(go[0]);
        close(go[1]);  // all of them go
        for (pid_t pid : children) {
            int status = 0;
            waitpid(pid, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        SaveData data;
        ASSERT_EQ(ReadSaveData(path, data), SaveStatus::Loaded);
        // The order in which the children finished does not matter, as the table is sorted: the
        // six scores from 2005000 down to 2000000, then the defaults 1000000 to 700000.
        EXPECT_EQ(TopScores(data), TopScores(WithScores({2000000, 2001000, 2002000, 2003000, 2004000, 2005000})))
            << "round " << round;
    }
    // Unlike a plain WriteSaveData, the merging update leaves its lock file behind, and that is
    // expected.
    EXPECT_EQ(Listing(dir.path), (std::vector<std::string>{"savedata.bin", "savedata.bin.lock"}));
}

TEST(ReplaceFile, AnythingButARegularFileInThePlaceIsLeftAsItIs) {
    TempDir dir;
    const std::string path = dir.File("target");
    const std::string recording = std::string(PERMOKA_SOURCE_DIR) + "/tests/replays/recordings/two_players.pmr";
    struct Case {
        const char* what;
        void (*make)(const std::string& path);
    } cases[] = {
        {"a character device", [](const std::string& p) { ASSERT_EQ(mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0); }},
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }},
        {"a directory", [](const std::string& p) { ASSERT_EQ(mkdir(p.c_str(), 0755), 0); }},
        {"a link to /dev/null", [](const std::string& p) { ASSERT_EQ(symlink("/dev/null", p.c_str()), 0); }},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(std::system(("rm -rf '" + path + "'").c_str()), 0);
        c.make(path);
        struct stat before {};
        // Taken from the entry itself, so for the link it is the link that must survive, not
        // /dev/null.
        ASSERT_EQ(lstat(path.c_str(), &before), 0) << c.what;
        std::string error;
        EXPECT_FALSE(ReplaceFile(path, "text\n", error)) << c.what;
        EXPECT_NE(error.find("not a regular file"), std::string::npos) << c.what << ": " << error;
        // And through a caller: the sim renewing a recording into it.
        std::string said;
        // The redirection stands inside the parentheses so that the sim's error text reaches
        // `said`. The refusal must also show as exit status 1.
        EXPECT_EQ(RunCommand("(" + std::string(PERMOKA_SIM_PATH) + " --data " + PERMOKA_DATA_DIR + " --save " +
                                 dir.File("savedata.bin") + " --replay " + recording + " --rerecord " + path + " 2>&1)",
                             &said),
                  1)
            << c.what;
        EXPECT_NE(said.find("not a regular file"), std::string::npos) << c.what << ": " << said;
        struct stat after {};
        ASSERT_EQ(lstat(path.c_str(), &after), 0) << c.what;
        EXPECT_EQ(after.st_ino, before.st_ino) << c.what;
        EXPECT_EQ(after.st_mode, before.st_mode) << c.what;
        // The device number, which tells whether a device node still stands for the same device.
        EXPECT_EQ(after.st_rdev, before.st_rdev) << c.what;
        std::vector<std::string> names = Listing(dir.path);
        // Searches for temporaries only and does not compare the whole listing, because the sim is
        // given a save path in this same directory.
        EXPECT_EQ(std::count_if(names.begin(), names.end(), [](const std::string& n) { return n.find(".tmp.") != std::string::npos; }), 0)
            << c.what << ": a temporary was left";
    }
}

TEST(SaveFile, TheFurthestPointReachedStaysWithinWhatTheFileHolds) {
    State() = GameState{};
    RaiseFurthest(3, 4);
    EXPECT_EQ(State().furthestReached, 50u);
    RaiseFurthest(199, 14);  // a very long run
    EXPECT_EQ(State().furthestReached, kFurthestReachedMax);
    RaiseFurthest(1000000, 0);
    EXPECT_EQ(State().furthestReached, kFurthestReachedMax);
    // A lower point never brings the value down again.
    RaiseFurthest(0, 0);
    EXPECT_EQ(State().furthestReached, kFurthestReachedMax);
    TempDir dir;
    std::string path = dir.File("savedata.bin");
    ASSERT_TRUE(SaveSaveData(path.c_str()));
    SaveData data;
    // The cap has to apply when the value is raised: a number above the limit would be written as
    // it is, then count as damage when read, and the status would not be Loaded.
    EXPECT_EQ(ReadSaveData(path, data), SaveStatus::Loaded);  // not "repaired" at the next start
    EXPECT_EQ(data.furthestReached, kFurthestReachedMax);
    State() = GameState{};
}

}  // namespace
