// Sound requests and the music change, without an audio device.
#include <gtest/gtest.h>

#include <algorithm>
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

TEST_F(SoundTest, ARestartSoonerThanItsGapIsDroppedAndNotLogged) {
    // Reflect asked for on every frame of a second: it restarts every `gap`
    // frames only; a must-hear effect beside it is not held back.
    const int gap = EffectMixOf(11).gap;
    ASSERT_GT(gap, 1);
    int reflects = 0, misses = 0;
    for (int frame = 0; frame < 60; ++frame) {
        RequestSe(11);
        if (frame == 1) RequestSe(17);
        Frame();
    }
    for (const std::string& p : played) {
        reflects += p == "se 11";
        misses += p == "se 17";
    }
    EXPECT_EQ(reflects, (60 + gap - 1) / gap);
    EXPECT_EQ(misses, 1);
    EXPECT_EQ(played.front(), "se 11");
    // After a reset (a new game) the first request plays at once.
    ResetSound();
    played.clear();
    RequestSe(11);
    Frame();
    EXPECT_EQ(played, (std::vector<std::string>{"se 11"}));
}

TEST_F(SoundTest, ARequestedTwiceInAFrameSoundsBetweenTheTwoPlaces) {
    RequestSe(13, 100.0f);
    RequestSe(13, 300.0f);
    RequestSe(12);
    ASSERT_EQ(SeRequestCount(), 2);
    EXPECT_FLOAT_EQ(SeRequestX(0), 200.0f);
    EXPECT_FLOAT_EQ(SeRequestX(1), kSeCentreX);
}

TEST(EffectGate, AMustHearEffectDucksTheBusyOnesThenTheyComeBack) {
    EffectGate gate;
    gate.BeginFrame();
    ASSERT_TRUE(gate.Admit(0));  // a shot alone: full gain
    EXPECT_FLOAT_EQ(gate.BusyGain(), 1.0f);
    // Every must-hear effect ducks from the frame it starts; an ordinary one does not.
    for (int effect : {17, 18, 31, 32, 33, 14, 1, 2, 4}) {
        SCOPED_TRACE(SoundEffectName(effect));
        EffectGate g;
        g.BeginFrame();
        ASSERT_TRUE(g.Admit(effect));
        EXPECT_FLOAT_EQ(g.BusyGain(), EffectGate::kDuckGain);
        for (int f = 0; f < EffectGate::kDuckHold; ++f) g.BeginFrame();
        EXPECT_FLOAT_EQ(g.BusyGain(), EffectGate::kDuckGain);
        float last = g.BusyGain();
        for (int f = 0; f < EffectGate::kDuckRelease; ++f) {
            g.BeginFrame();
            EXPECT_GT(g.BusyGain(), last) << "rises smoothly";
            last = g.BusyGain();
        }
        EXPECT_FLOAT_EQ(g.BusyGain(), 1.0f);
    }
    for (int effect : {13, 23, 6, 19}) {
        EffectGate g;
        g.BeginFrame();
        ASSERT_TRUE(g.Admit(effect));
        EXPECT_FLOAT_EQ(g.BusyGain(), 1.0f) << SoundEffectName(effect);
    }
    // Who is ducked: what fills a battle, never what a player must hear.
    for (int busy : {0, 3, 5, 11, 12, 28, 36}) EXPECT_EQ(EffectMixOf(busy).rank, SeRank::kBusy) << busy;
    for (int e = 0; e < kSoundEffectCount; ++e) {
        EXPECT_GE(EffectMixOf(e).voices, 1);
        EXPECT_LE(EffectMixOf(e).gap, 12) << "a restart limit of a few frames, not a silence";
    }
}

TEST(EffectGate, ACrowdOfBusyEffectsComesDownAndRecovers) {
    // Three rapid shots and the bounce restarting as often as they may, for two seconds.
    EffectGate gate;
    float lowest = 1.0f;
    for (int f = 0; f < 120; ++f) {
        gate.BeginFrame();
        for (int e : {0, 3, 5, 11}) gate.Admit(e);
        lowest = std::min(lowest, gate.BusyGain());
    }
    EXPECT_LT(gate.BusyGain(), 0.7f);
    EXPECT_GE(lowest, EffectGate::kMinCrowd);
    for (int f = 0; f < EffectGate::kWindow; ++f) gate.BeginFrame();
    EXPECT_FLOAT_EQ(gate.BusyGain(), 1.0f) << "half a second of calm brings them back";
}

TEST(EffectPan, GentleByFieldXNeverHardToOneSide) {
    const struct {
        float x, pan;
    } cases[] = {{400, 0}, {0, -kMaxPan}, {800, kMaxPan}, {200, -kMaxPan / 2}, {-5000, -kMaxPan}, {1e9f, kMaxPan}};
    for (const auto& c : cases) EXPECT_NEAR(EffectPan(c.x), c.pan, 1e-6f) << c.x;
    for (float pan = -2.0f; pan <= 2.0f; pan += 0.05f) {
        float left = 0, right = 0;
        PanGains(pan, left, right);
        EXPECT_GE(std::min(left, right), 1.0f - kMaxPan - 1e-6f) << pan;
        EXPECT_FLOAT_EQ(std::max(left, right), 1.0f) << pan;
        if (pan < -1e-3f) EXPECT_GT(left, right) << pan;  // louder on its own side
        if (pan > 1e-3f) EXPECT_GT(right, left) << pan;
    }
    float left = 0, right = 0;
    PanGains(0, left, right);
    EXPECT_EQ(left, 1.0f);
    EXPECT_EQ(right, 1.0f);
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
