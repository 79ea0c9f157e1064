// Replays end to end: games through the title leave last.pmr (and best.pmr for
// a new top score), permoka-sim --replay plays them line for line as they were
// played, names the frame where a changed recording parts from its game, and
// refuses damaged ones with status 2; watching one leaves the save alone.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "frame/replay_file.h"
#include "test_support.h"

namespace {

const std::string kSim = PERMOKA_SIM_PATH;
const std::string kGame = PERMOKA_GAME_PATH;
const std::string kData = PERMOKA_DATA_DIR;
const std::string kScripts = std::string(PERMOKA_SOURCE_DIR) + "/tests/replays/scripts/";
// The game without a display, even run from a desktop: its message box would wait for a click.
const std::string kNoDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy ";

// A state line without its frame number, which counts from a different start in a replay.
std::string WithoutFrame(const std::string& line) { return line.substr(line.find(',') + 1); }

int Shell(const std::string& command, std::string* output = nullptr) {
    return RunCommand("sh -c '" + command + " 2>&1'", output);
}

// A game through the title: the two-player script, Boy and Space, left with the pause-quit.
class TitleGame : public ::testing::Test {
protected:
    void Play(const std::string& script, int frames, const std::string& more = "") {
        ASSERT_EQ(Shell(kSim + " --data " + kData + " --save " + dir.File("savedata.bin") + " --input " + kScripts +
                      script + " --frames " + std::to_string(frames) + " --state " + dir.File("live.jsonl") + more),
                  0);
    }
    // Played with the live game's save, which it must leave as it was.
    int Replay(const std::string& file, std::string* output) {
        const std::string save = ReadFile(dir.File("savedata.bin"));
        int status = Shell(kSim + " --data " + kData + " --save " + dir.File("savedata.bin") + " --replay " + file +
                               " --state " + dir.File("replay.jsonl"),
                           output);
        EXPECT_EQ(ReadFile(dir.File("savedata.bin")), save) << "a replay leaves the save file alone";
        return status;
    }
    TempDir dir;
};

TEST_F(TitleGame, LeavesLastPmrThatReplaysLineForLine) {
    Play("record_two_players.in", 2400);
    ReplayData recording;
    ReplayReadResult read = ReadReplayFile(dir.File("last.pmr"), recording);
    ASSERT_TRUE(read.ok()) << read.message;
    EXPECT_EQ(recording.players, 2);
    EXPECT_EQ(recording.chars[0], 0);
    EXPECT_EQ(recording.chars[1], 2);
    EXPECT_EQ(recording.outcome, "quit");
    EXPECT_LT(ReadFile(dir.File("last.pmr")).size(), 16000u);
    EXPECT_EQ(ReadFile(dir.File("best.pmr")), "");  // the default records are out of reach

    std::string output;
    ASSERT_EQ(Replay(dir.File("last.pmr"), &output), 0) << output;
    EXPECT_NE(output.find("matches its recording"), std::string::npos) << output;

    std::vector<std::string> live = Lines(ReadFile(dir.File("live.jsonl")));
    std::vector<std::string> replay = Lines(ReadFile(dir.File("replay.jsonl")));
    size_t first = 0;
    while (first < live.size() && live[first].find("\"scene\":\"battle\"") == std::string::npos) ++first;
    ASSERT_EQ(replay.size(), static_cast<size_t>(recording.frames));
    ASSERT_LE(first + replay.size(), live.size());
    for (size_t i = 0; i < replay.size(); ++i)
        ASSERT_EQ(WithoutFrame(replay[i]), WithoutFrame(live[first + i])) << "battle frame " << i;
}

TEST_F(TitleGame, ABattleNotStartedFromTheTitleIsNotRecorded) {
    ASSERT_EQ(Shell(kSim + " --data " + kData + " --save " + dir.File("savedata.bin") +
                    " --start 0 --players 1 --chars 0 --frames 200 --input " + kScripts + "one_boy.in"),
              0);
    EXPECT_EQ(ReadFile(dir.File("last.pmr")), "");
}

TEST_F(TitleGame, ANewTopScoreIsKeptAsBestPmrToo) {
    // Records of zero: any score beats them.
    std::string save;
    for (int line = 0; line < 40; ++line) {
        const char* defaults[10] = {"100", "100", "64", "16", "512", "32768", "64", "16", "512", "32768"};
        save += std::string(line < 10 ? defaults[line] : line == 39 ? "1" : "0") + "\r\n";
    }
    WriteFile(dir.File("savedata.bin"), save);
    Play("record_one_player.in", 3000);
    ReplayData recording;
    ASSERT_TRUE(ReadReplayFile(dir.File("best.pmr"), recording).ok());
    EXPECT_EQ(recording.outcome, "gameover");
    EXPECT_GT(recording.scores[0], 0);
    EXPECT_EQ(ReadFile(dir.File("best.pmr")), ReadFile(dir.File("last.pmr")));
}

TEST_F(TitleGame, AChangedRecordingIsCaughtAtItsFrame) {
    Play("record_two_players.in", 2400);
    ReplayData recording;
    ASSERT_TRUE(ReadReplayFile(dir.File("last.pmr"), recording).ok());
    ASSERT_GT(recording.checkpoints.size(), 4u);
    std::string error;

    // A checkpoint that says otherwise: the replay names that frame and exits 1.
    ReplayData wrongScore = recording;
    ReplayCheckpoint& changed = wrongScore.checkpoints[3];
    changed.scores[0] += 100;
    ASSERT_TRUE(WriteReplayFile(dir.File("score.pmr"), wrongScore, error));
    std::string output;
    EXPECT_EQ(Replay(dir.File("score.pmr"), &output), 1);
    EXPECT_NE(output.find("differs from its recording at frame " + std::to_string(changed.frame)), std::string::npos)
        << output;
    EXPECT_NE(output.find("still matched at frame " + std::to_string(recording.checkpoints[2].frame)),
              std::string::npos)
        << output;

    // Renewing it (what update.sh does) gives back the recording as it was made.
    ASSERT_EQ(Shell(kSim + " --data " + kData + " --save " + dir.File("other.bin") + " --replay " +
                    dir.File("score.pmr") + " --rerecord " + dir.File("renewed.pmr")),
              0);
    EXPECT_EQ(ReadFile(dir.File("renewed.pmr")), ReadFile(dir.File("last.pmr")));

    // Other buttons from the middle on: another game, caught by the scores.
    ReplayData otherButtons = recording;
    for (ReplayChange& c : otherButtons.changes)
        if (c.frame > recording.frames / 2) c.buttons[0] = 0;
    ASSERT_TRUE(WriteReplayFile(dir.File("buttons.pmr"), otherButtons, error));
    EXPECT_EQ(Replay(dir.File("buttons.pmr"), &output), 1) << output;
    EXPECT_NE(output.find("differs"), std::string::npos) << output;
}

TEST_F(TitleGame, DamagedRecordingsAreRefusedWithStatus2) {
    Play("record_two_players.in", 2400);
    const std::string good = ReadFile(dir.File("last.pmr"));
    ReplayData recording;
    ASSERT_TRUE(ParseReplay(good, recording).ok());
    recording.gameVersion = "0.0.1-other";
    std::string error;
    ASSERT_TRUE(WriteReplayFile(dir.File("version.pmr"), recording, error));
    WriteFile(dir.File("half.pmr"), good.substr(0, good.size() / 2));
    WriteFile(dir.File("format.pmr"), "permoka-replay 7\n" + good.substr(good.find('\n') + 1));
    WriteFile(dir.File("noise.pmr"), "\x7f" "ELF\x02\x01\x01 binary noise");
    // Named by mistake: a folder reads as nothing, and opening a pipe would wait for a writer.
    ASSERT_EQ(Shell("mkdir " + dir.File("folder.pmr") + " && mkfifo " + dir.File("pipe.pmr")), 0);
    struct Case {
        std::string file;
        const char* says;
    };
    const Case cases[] = {
        {"half.pmr", "cut short"},
        {"format.pmr", "format version 7"},
        {"version.pmr", "version 0.0.1-other"},
        {"noise.pmr", "not a replay"},
        {"missing.pmr", "could not be opened"},
        {"folder.pmr", "not a file"},
        {"pipe.pmr", "not a file"},
    };
    for (const Case& c : cases) {
        std::string output;
        EXPECT_EQ(Replay(dir.File(c.file), &output), 2) << c.file << ": " << output;
        EXPECT_NE(output.find(c.says), std::string::npos) << c.file << ": " << output;
        // The window says the same and shows nothing.
        EXPECT_EQ(Shell(kNoDisplay + "XDG_DATA_HOME=" + dir.path + " " + kGame + " --replay " + dir.File(c.file),
                      &output),
                  2)
            << c.file << ": " << output;
        EXPECT_NE(output.find(c.says), std::string::npos) << c.file << ": " << output;
    }
}

TEST_F(TitleGame, WatchingAReplayReadsTheSaveIfThereIsOneAndWritesNothing) {
    Play("record_two_players.in", 2400);
    ReplayData recording;
    ASSERT_TRUE(ReadReplayFile(dir.File("last.pmr"), recording).ok());
    // A few frames are enough to see it start and end; the window runs at 60 a second.
    recording.frames = 30;
    recording.outcome = "stopped";
    // As the first 30 frames end: nothing scored yet, still where it started.
    recording.scores[0] = recording.scores[1] = 0;
    recording.reachedLoop = recording.loop;
    recording.reachedArea = recording.area;
    while (recording.changes.back().frame >= 30) recording.changes.pop_back();
    recording.checkpoints.clear();
    std::string error;
    ASSERT_TRUE(WriteReplayFile(dir.File("short.pmr"), recording, error));
    // Each watch runs in a directory of its own without the game's data, so
    // the save is the account's (the game) or the default ./savedata.bin (the sim).
    struct Case {
        const char* what;
        bool game;
        bool saveThere;  // else a new account: nothing of the game's there yet
    } cases[] = {
        {"the game, with a save", true, true},
        {"the game, on a new account", true, false},
        {"the sim, with a save", false, true},
        {"the sim, with none", false, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string here = dir.path + "/watch" + std::to_string(n++);
        ASSERT_EQ(Shell("mkdir -p " + here + "/home"), 0);
        const std::string saveDir = c.game ? here + "/home/permoka" : here;
        if (c.saveThere) {
            ASSERT_EQ(Shell("mkdir -p " + saveDir + " && cp " + dir.File("savedata.bin") + " " + saveDir), 0);
        }
        std::string before;
        Shell("cd " + here + " && find . -exec stat -c \"%n %s %Y\" {} +", &before);
        const std::string command = c.game ? kNoDisplay + "SDL_AUDIODRIVER=dummy XDG_DATA_HOME=" + here + "/home " + kGame +
                                                 " --replay " + dir.File("short.pmr")
                                           : kSim + " --data " + kData + " --replay " + dir.File("short.pmr");
        std::string output;
        EXPECT_EQ(Shell("cd " + here + " && " + command, &output), 0) << c.what << ": " << output;
        std::string after;
        Shell("cd " + here + " && find . -exec stat -c \"%n %s %Y\" {} +", &after);
        EXPECT_EQ(after, before) << c.what << ": nothing made, nothing changed";
        if (c.saveThere) {
            EXPECT_EQ(ReadFile(saveDir + "/savedata.bin"), ReadFile(dir.File("savedata.bin"))) << c.what;
        }
    }
}

}  // namespace
