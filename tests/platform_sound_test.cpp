// Sound requests and the music change, without an audio device.
#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

#include "platform/error_report.h"
#include "platform/sound.h"
#include "test_support.h"

namespace {

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSound();
        played.clear();
        SetSoundLog([this](const char* what, int n) { played.push_back(std::string(what) + " " + std::to_string(n)); });
    }
    void TearDown() override { SetSoundLog(nullptr); }
    // One frame as the main loop runs it.
    void Frame() {
        UpdateSound();
        ClearSeRequests();
    }
    std::vector<std::string> played;
};

TEST_F(SoundTest, AnEffectAskedForThreeTimesInAFramePlaysOnce) {
    RequestSe(19);
    RequestSe(19);
    RequestSe(21);
    RequestSe(19);
    EXPECT_EQ(SeRequestCount(), 2);
    Frame();
    EXPECT_EQ(played, (std::vector<std::string>{"se 19", "se 21"}));
}

TEST_F(SoundTest, EffectNumbersOutsideTheTableAreReportedAndSkipped) {
    int reports = ErrorReportCount();
    RequestSe(46);
    RequestSe(-1);
    RequestSe(0);
    Frame();
    EXPECT_EQ(played, (std::vector<std::string>{"se 0"}));
    EXPECT_EQ(ErrorReportCount(), reports + 2);
}

TEST_F(SoundTest, AMusicChangeTakes101FramesCountingTheFrameOfTheRequest) {
    RequestBgm(0);
    for (int frame = 1; frame <= 100; ++frame) {
        Frame();
        ASSERT_EQ(CurrentTrack(), -1) << frame;
    }
    Frame();
    EXPECT_EQ(CurrentTrack(), 0);
    EXPECT_EQ(played, (std::vector<std::string>{"bgm 0"}));
}

TEST_F(SoundTest, AskingForThePlayingTrackRestartsNothing) {
    RequestBgm(2);
    for (int i = 0; i < 101; ++i) Frame();
    RequestBgm(2);
    for (int i = 0; i < 200; ++i) Frame();
    EXPECT_EQ(played, (std::vector<std::string>{"bgm 2"}));
}

TEST_F(SoundTest, ANewRequestDuringAFadeStartsTheFadeOver) {
    RequestBgm(2);
    for (int i = 0; i < 101; ++i) Frame();
    RequestBgm(4);
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_EQ(FadeCounter(), 60);
    RequestBgm(5);
    EXPECT_EQ(FadeCounter(), 0);
    for (int i = 0; i < 100; ++i) Frame();
    EXPECT_EQ(CurrentTrack(), 2);
    Frame();
    EXPECT_EQ(CurrentTrack(), 5);
}

TEST(SoundVolume, PercentMapsToThePlatformRange) {
    EXPECT_EQ(PlatformVolume(100), 255);
    EXPECT_EQ(PlatformVolume(50), 127);
    EXPECT_EQ(PlatformVolume(0), 0);
    EXPECT_STREQ(SoundEffectName(45), "En_WindyGenerate");
    EXPECT_FALSE(MusicTrackLooped(1));
    EXPECT_TRUE(MusicTrackLooped(10));
}

}  // namespace

// Where nothing could sound (no card's device node, no sound server, no driver
// chosen), the game says so in one line instead of letting SDL probe every
// driver, whose complaints would fill the player's terminal.
TEST(SoundDevice, WithNothingToPlayOnTheGameSaysSoOnceWithoutProbing) {
    if (access("/dev/snd", F_OK) == 0 || access("/dev/dsp", F_OK) == 0) GTEST_SKIP() << "this machine has a sound card";
    TempDir dir;
    std::string output;
    // The game's stderr into the pipe: RunCommand drops the group's own.
    const std::string command = "{ cd " + dir.path + " && env -u SDL_AUDIODRIVER -u PULSE_SERVER -u AUDIODEV XDG_RUNTIME_DIR=" +
                                dir.path + " SDL_VIDEODRIVER=dummy XDG_DATA_HOME=" + dir.path + " timeout -s TERM 2 " +
                                PERMOKA_GAME_PATH + " 2>&1; }";
    RunCommand(command, &output);
    EXPECT_NE(output.find("no sound device could be opened"), std::string::npos) << output;
    EXPECT_EQ(output.find("ALSA"), std::string::npos) << output;
}
