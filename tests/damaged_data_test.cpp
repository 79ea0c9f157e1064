// A damaged data directory: every file in turn missing, empty and cut to half,
// with the game (permoka-sim) run from the title into a battle; and each
// folder's files all damaged at once through a world change. The game keeps
// running, names each unusable file once on stderr and never crashes. Without
// a data directory at all it says where it looked and exits 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <dirent.h>
#include <map>
#include <mutex>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "test_support.h"

namespace {

const std::string kSim = PERMOKA_SIM_PATH;
const std::string kData = PERMOKA_DATA_DIR;
const char* const kFolders[] = {"img", "bin", "se", "bgm"};

enum class Damage { Removed, Emptied, Halved };
const char* DamageName(Damage d) { return d == Damage::Removed ? "removed" : d == Damage::Emptied ? "emptied" : "halved"; }

std::vector<std::string> FilesIn(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (const dirent* e = readdir(d))
            if (e->d_name[0] != '.') names.push_back(e->d_name);
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A copy of the data directory made of links to the real files, so that one
// file at a time can be swapped for a damaged one cheaply.
class ShadowData {
public:
    explicit ShadowData(const TempDir& dir) : root(dir.File("data")) {
        mkdir(root.c_str(), 0755);
        for (const char* folder : kFolders) {
            mkdir((root + "/" + folder).c_str(), 0755);
            for (const std::string& name : FilesIn(kData + "/" + folder)) Restore(std::string(folder) + "/" + name);
        }
    }
    void Restore(const std::string& relative) {
        std::string at = root + "/" + relative;
        unlink(at.c_str());
        if (symlink((kData + "/" + relative).c_str(), at.c_str()) != 0) ADD_FAILURE() << "cannot link " << at;
    }
    void Spoil(const std::string& relative, Damage damage) {
        std::string at = root + "/" + relative;
        unlink(at.c_str());
        if (damage == Damage::Emptied) WriteFile(at, "");
        if (damage == Damage::Halved) {
            std::string whole = ReadFile(kData + "/" + relative);
            WriteFile(at, whole.substr(0, whole.size() / 2));
        }
    }
    std::string root;
};

struct Outcome {
    int status = -1;
    std::string out, err;
    std::string lastState;
};

Outcome RunSim(const TempDir& dir, const std::string& tag, const std::string& arguments,
               const std::string& prefix = "") {
    Outcome o;
    std::string out = dir.File(tag + ".out"), err = dir.File(tag + ".err"), state = dir.File(tag + ".jsonl");
    std::string command = prefix + kSim + " " + arguments + " --save " + dir.File(tag + ".bin") + " --state " + state +
                          " --state-every 1000 > " + out + " 2> " + err;
    int status = std::system(command.c_str());
    o.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    o.out = ReadFile(out);
    o.err = ReadFile(err);
    std::string states = ReadFile(state);
    size_t last = states.rfind('\n', states.size() >= 2 ? states.size() - 2 : 0);
    o.lastState = last == std::string::npos ? states : states.substr(last + 1);
    return o;
}

// Paths named on the "unusable" lines, with how often each was named.
std::map<std::string, int> NamedFiles(const std::string& err) {
    std::map<std::string, int> named;
    const std::string prefix = "permoka: ", suffix = " is missing or unusable";
    size_t at = 0;
    while ((at = err.find(prefix, at)) != std::string::npos) {
        size_t end = err.find('\n', at);
        std::string line = err.substr(at + prefix.size(), end - at - prefix.size());
        size_t s = line.find(suffix);
        if (s != std::string::npos) ++named[line.substr(0, s)];
        at = end;
    }
    return named;
}

// What every run must show: it ran to its last frame without a crash or a
// sanitiser's word, and named no file twice.
void ExpectSurvived(const Outcome& o, int frames, const std::string& what) {
    EXPECT_EQ(o.status, 0) << what << "\n" << o.err;
    EXPECT_NE(o.out.find("frames=" + std::to_string(frames) + " "), std::string::npos) << what << "\n" << o.out;
    EXPECT_EQ(o.err.find("Sanitizer"), std::string::npos) << what << "\n" << o.err;
    EXPECT_EQ(o.err.find("runtime error"), std::string::npos) << what << "\n" << o.err;
    for (const auto& [path, times] : NamedFiles(o.err)) EXPECT_EQ(times, 1) << what << ": " << path << " named twice";
}

// From the title (two confirms start a one-player game at 1-A) into the
// battle, jumping and firing.
const char* const kTitleToBattle =
    "0 c\n2\n10 c\n12\n20 c\n22\n40 x right\n100 x left c\n110 x left\n160 x\n220 z\n230 x up\n";
constexpr int kShortFrames = 300;
// From 1-C through its result screen into 2-A, where a new world starts.
constexpr int kWorldChangeFrames = 3000;

struct Spoiling {
    const char* folder;
    Damage damage;
};
// Test names in ctest read "img/ removed".
void PrintTo(const Spoiling& s, std::ostream* out) { *out << s.folder << "/ " << DamageName(s.damage); }

class DamagedData : public ::testing::TestWithParam<Spoiling> {};

// The ways into the game a run can take: the title into 1-A, or a battle
// started at each area with a pair of characters, so that every enemy kind
// and every character is loaded by one of them.
std::vector<std::string> Scenarios(const std::string& input) {
    std::vector<std::string> list = {"--frames " + std::to_string(kShortFrames) + " --input " + input};
    for (int area = 0; area < 15; ++area)
        list.push_back("--frames 120 --start " + std::to_string(area) + " --players 2 --chars " +
                       std::to_string(area % 3) + "," + std::to_string((area + 1) % 3));
    return list;
}

int FramesOf(const std::string& scenario) { return std::stoi(scenario.substr(scenario.find(' ') + 1)); }

TEST_P(DamagedData, EveryFileInTurnAndTheWholeFolderAtOnce) {
    const std::string folder = GetParam().folder;
    const Damage damage = GetParam().damage;
    const std::vector<std::string> files = FilesIn(kData + "/" + folder);
    ASSERT_FALSE(files.empty());
    TempDir dir;
    WriteFile(dir.File("input.txt"), kTitleToBattle);
    const std::vector<std::string> scenarios = Scenarios(dir.File("input.txt"));

    // The whole folder damaged at once: which way in reads which file.
    ShadowData shadow(dir);
    for (const std::string& name : files) shadow.Spoil(folder + "/" + name, damage);
    std::map<std::string, size_t> scenarioOf;  // file -> the first way in that named it
    for (size_t i = 0; i < scenarios.size(); ++i) {
        Outcome o = RunSim(dir, "sweep", "--data " + shadow.root + " " + scenarios[i]);
        ExpectSurvived(o, FramesOf(scenarios[i]), "all of " + folder + "/ " + DamageName(damage) + ", " + scenarios[i]);
        for (const auto& named : NamedFiles(o.err)) scenarioOf.emplace(named.first.substr(shadow.root.size() + 1), i);
    }

    // Each file in turn, on the way in that reads it (the title's otherwise),
    // a few workers at once, each with its own copy.
    const unsigned workers = std::max(2u, std::min(4u, std::thread::hardware_concurrency() / 4));
    std::atomic<size_t> next{0};
    std::atomic<int> named{0};
    std::mutex failures;
    std::vector<std::string> faults;
    std::vector<std::thread> threads;
    for (unsigned w = 0; w < workers; ++w) {
        threads.emplace_back([&, w] {
            TempDir own;
            ShadowData copy(own);
            for (size_t i = next++; i < files.size(); i = next++) {
                const std::string relative = folder + "/" + files[i];
                auto found = scenarioOf.find(relative);
                const std::string& scenario = scenarios[found == scenarioOf.end() ? 0 : found->second];
                copy.Spoil(relative, damage);
                Outcome o = RunSim(own, "w" + std::to_string(w), "--data " + copy.root + " " + scenario);
                copy.Restore(relative);
                std::map<std::string, int> paths = NamedFiles(o.err);
                std::string fault;
                if (o.status != 0 || o.out.find("frames=" + std::to_string(FramesOf(scenario)) + " ") == std::string::npos)
                    fault = "did not run to the end (status " + std::to_string(o.status) + ")";
                else if (o.err.find("Sanitizer") != std::string::npos || o.err.find("runtime error") != std::string::npos)
                    fault = "a sanitiser spoke";
                else if (o.lastState.find("\"scene\":\"battle\"") == std::string::npos)
                    fault = "never reached the battle";
                for (const auto& [path, times] : paths) {
                    if (times != 1) fault += " " + path + " named " + std::to_string(times) + " times;";
                    if (path != copy.root + "/" + relative) fault += " an undamaged file named: " + path + ";";
                }
                if (found != scenarioOf.end() && paths.empty()) fault += " not named as unusable;";
                if (!paths.empty()) ++named;
                if (!fault.empty()) {
                    std::lock_guard<std::mutex> lock(failures);
                    faults.push_back(relative + " " + DamageName(damage) + " (" + scenario + "): " + fault + "\n" + o.err);
                }
            }
        });
    }
    for (std::thread& t : threads) t.join();
    for (const std::string& fault : faults) ADD_FAILURE() << fault;
    std::printf("[ damaged  ] %s/ %s: %zu files tried, %d named as unusable\n", folder.c_str(), DamageName(damage),
                files.size(), named.load());
    // Pictures and motion files are read headless, so they must be named.
    if (folder == "img" || folder == "bin") {
        EXPECT_GT(named.load(), static_cast<int>(files.size()) / 2);
    }

    // The whole folder at once, through a world change.
    Outcome o = RunSim(dir, "all", "--data " + shadow.root + " --frames " + std::to_string(kWorldChangeFrames) +
                                       " --start 2 --players 2 --chars 0,1 --invincible");
    ExpectSurvived(o, kWorldChangeFrames, "all of " + folder + "/ " + DamageName(damage) + " through a world change");
    EXPECT_NE(o.lastState.find("\"area\":3,"), std::string::npos) << "no world change: " << o.lastState;
    if (folder == "img") {
        EXPECT_EQ(NamedFiles(o.err).count(shadow.root + "/img/Planet_2.bmp"), 1u) << o.err;
    }
}

std::vector<Spoiling> AllSpoilings() {
    std::vector<Spoiling> all;
    for (const char* folder : kFolders)
        for (Damage d : {Damage::Removed, Damage::Emptied, Damage::Halved}) all.push_back({folder, d});
    return all;
}

INSTANTIATE_TEST_SUITE_P(Folders, DamagedData, ::testing::ValuesIn(AllSpoilings()),
                         [](const ::testing::TestParamInfo<Spoiling>& info) {
                             return std::string(info.param.folder) + "_" + DamageName(info.param.damage);
                         });

TEST(DamagedData, AFifoInPlaceOfADataFileNeverHangsTheGame) {
    TempDir dir;
    WriteFile(dir.File("input.txt"), kTitleToBattle);
    ShadowData shadow(dir);
    const char* const fifos[] = {"img/Title_Logo.bmp", "img/MapChip.bmp", "bin/Boy.bin", "bin/Effect.bin"};
    for (const char* relative : fifos) {
        shadow.Spoil(relative, Damage::Removed);
        ASSERT_EQ(mkfifo((shadow.root + "/" + relative).c_str(), 0644), 0);  // nothing ever writes them
    }
    // Bounded, so that a hang fails the test instead of holding it up.
    Outcome o = RunSim(dir, "fifo", "--data " + shadow.root + " --frames " + std::to_string(kShortFrames) +
                                        " --input " + dir.File("input.txt"),
                       "timeout 60 ");
    ExpectSurvived(o, kShortFrames, "FIFOs in the data");
    std::map<std::string, int> named = NamedFiles(o.err);
    for (const char* relative : fifos) EXPECT_EQ(named[shadow.root + "/" + relative], 1) << relative << "\n" << o.err;
}

// permoka-sim has no audio device, so it never reads a sound: the game itself
// (on SDL's dummy video driver and its disk audio driver, which do open the
// mixer) plays the title with every effect and track damaged at once, until it
// is told to stop. It is stopped once it has asked for the title's music: a
// track it cannot use is named on stderr; half a track plays, into the file.
TEST(DamagedData, TheGameWithEverySoundDamagedPlaysOnSilently) {
    for (Damage damage : {Damage::Removed, Damage::Emptied, Damage::Halved}) {
        TempDir dir;
        ShadowData shadow(dir);
        for (const char* folder : {"se", "bgm"})
            for (const std::string& name : FilesIn(kData + "/" + folder)) shadow.Spoil(std::string(folder) + "/" + name, damage);
        if (damage == Damage::Removed) {
            // A FIFO in place of a sound must not hang the game in open().
            mkfifo((shadow.root + "/bgm/Title.wav").c_str(), 0644);
            mkfifo((shadow.root + "/se/CursorMove.wav").c_str(), 0644);
        }
        const std::string err = dir.File("game.err");
        const std::string sound = dir.File("sound.raw");
        pid_t game = fork();
        if (game == 0) {
            if (chdir(shadow.root.c_str()) != 0) _exit(126);
            int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, 2);
            unsetenv("DISPLAY");
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            setenv("SDL_AUDIODRIVER", "disk", 1);
            setenv("SDL_DISKAUDIOFILE", sound.c_str(), 1);
            execl(PERMOKA_GAME_PATH, PERMOKA_GAME_PATH, static_cast<char*>(nullptr));
            _exit(127);
        }
        const std::string title = shadow.root + "/bgm/Title.wav";
        size_t read = 0;
        int status = 0;
        bool ended = false;
        const bool asked = WaitFor(120, [&] {
            ended = ended || waitpid(game, &status, WNOHANG) == game;
            if (ended) return true;
            return damage == Damage::Halved ? SoundWritten(sound, &read) : NamedFiles(ReadFile(err)).count(title) > 0;
        });
        EXPECT_TRUE(asked && !ended) << DamageName(damage) << ": the title's music was never asked for\n"
                                     << ReadFile(err);
        if (!ended) {
            kill(game, SIGTERM);
            if (!WaitFor(60, [&] { return waitpid(game, &status, WNOHANG) == game; })) {
                kill(game, SIGKILL);
                waitpid(game, &status, 0);
                ADD_FAILURE() << DamageName(damage) << ": SIGTERM did not end the game";
            }
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << DamageName(damage) << "\n" << ReadFile(err);
        EXPECT_EQ(ReadFile(err).find("Sanitizer"), std::string::npos) << ReadFile(err);
        EXPECT_EQ(ReadFile(err).find("no sound device"), std::string::npos) << "the mixer never opened";
        const std::string saved = ReadFile(shadow.root + "/savedata.bin");
        EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 40);  // it ended normally, with its save
        // Each sound it could not use is named, once.
        const std::map<std::string, int> named = NamedFiles(ReadFile(err));
        for (const auto& [path, times] : named) EXPECT_EQ(times, 1) << path << " named twice";
        if (damage != Damage::Halved) {
            EXPECT_EQ(named.count(title), 1u) << DamageName(damage) << "\n" << ReadFile(err);
            EXPECT_EQ(named.count(shadow.root + "/se/CursorMove.wav"), 1u) << DamageName(damage) << "\n" << ReadFile(err);
        }
    }
}

TEST(DamagedData, WithoutADataDirectoryTheGameSaysWhereItLookedAndExits1) {
    TempDir dir;
    // Nothing there; a folder without bin/; a file where img/ should be.
    mkdir(dir.File("half").c_str(), 0755);
    mkdir(dir.File("half/img").c_str(), 0755);
    mkdir(dir.File("odd").c_str(), 0755);
    WriteFile(dir.File("odd/img"), "");
    mkdir(dir.File("odd/bin").c_str(), 0755);
    for (const std::string& place : {dir.File("none"), dir.File("half"), dir.File("odd")}) {
        Outcome o = RunSim(dir, "run", "--data " + place + " --frames 10");
        EXPECT_EQ(o.status, 1) << place;
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
        EXPECT_NE(o.err.find(place), std::string::npos) << o.err;
    }
    // The game itself, copied where no data is beside it and started away from any.
    std::string game = dir.File("permoka");
    ASSERT_EQ(std::system(("cp '" PERMOKA_GAME_PATH "' '" + game + "'").c_str()), 0);
    std::string command = "cd '" + dir.path + "/half' && env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy '" +
                          game + "' > '" + dir.File("game.out") + "' 2> '" + dir.File("game.err") + "'";
    int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
    std::string err = ReadFile(dir.File("game.err"));
    EXPECT_NE(err.find(dir.path + "/half"), std::string::npos) << err;
    EXPECT_NE(err.find(dir.path + "/data"), std::string::npos) << err;
}

}  // namespace
