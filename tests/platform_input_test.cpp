// Player input: history, auto-repeat, the keyboard columns and the swapping mask setters.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/keyboard.h"
#include "platform/player_input.h"
#include "platform/sound.h"

namespace {

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAllInput();
        std::memset(keys, 0, sizeof keys);
    }
    void Sample(uint32_t pad1 = 0, uint32_t pad2 = 0) {
        SampleInput(0, pad1, keys);
        SampleInput(1, pad2, keys);
    }
    uint8_t keys[256];
};

TEST_F(InputTest, AHeldButtonIsPressedOnceAndReleasedOnce) {
    keys[Keyboard::kC] = 1;
    Sample();
    EXPECT_TRUE(HasJump(InputOf(0).Pressed()));
    Sample();
    EXPECT_FALSE(HasJump(InputOf(0).Pressed()));
    EXPECT_TRUE(HasJump(InputOf(0).Held()));
    keys[Keyboard::kC] = 0;
    Sample();
    EXPECT_TRUE(HasJump(InputOf(0).Released()));
    EXPECT_FALSE(HasJump(InputOf(0).Held()));
}

TEST_F(InputTest, HoldingLeftFor70FramesRepeatsOnTheRightFrames) {
    keys[Keyboard::kLeft] = 1;
    std::vector<int> repeated;
    for (int frame = 1; frame <= 70; ++frame) {
        Sample();
        if (HasLeft(InputOf(0).Repeat())) repeated.push_back(frame);
    }
    std::vector<int> expected = {1, 20, 25, 30, 35, 40, 43, 46, 49, 52, 55, 58};
    for (int frame = 60; frame <= 70; ++frame) expected.push_back(frame);
    EXPECT_EQ(repeated, expected);
}

TEST_F(InputTest, TheTwoPlayersKeysAreSeparateAndBothDownKeysWork) {
    struct Case {
        int key;
        int player;
        uint16_t button;
    } cases[] = {
        {Keyboard::kPad5, 1, kButtonDown}, {Keyboard::kPad2, 1, kButtonDown}, {Keyboard::kH, 0, kButtonDown},
        {Keyboard::kN, 0, kButtonDown},    {Keyboard::kSlash, 1, kButtonShot}, {Keyboard::kBackspace, 0, kButtonShot},
        {Keyboard::kEnd, 1, kButtonPause}, {Keyboard::kQ, 0, kButtonPause},    {Keyboard::kPeriod, 1, kButtonAngle},
    };
    for (const Case& c : cases) {
        ResetAllInput();
        std::memset(keys, 0, sizeof keys);
        keys[c.key] = 1;
        Sample();
        EXPECT_EQ(InputOf(c.player).Held(), c.button) << c.key;
        EXPECT_EQ(InputOf(1 - c.player).Held(), 0) << c.key;
    }
}

TEST_F(InputTest, AssigningATakenBitSwapsAndTheKeyFollowsItsButtonsBit) {
    PlayerInput& input = InputOf(0);
    input.SetJumpMask(16);  // Shot had 16
    EXPECT_EQ(input.JumpMask(), 16u);
    EXPECT_EQ(input.ShotMask(), 64u);
    keys[Keyboard::kX] = 1;  // the shot key now makes pad bit 64
    Sample();
    EXPECT_EQ(input.raw[0], 64u);
    EXPECT_TRUE(HasShot(input.Held()));
    // A pad press of the old jump button is now a shot.
    std::memset(keys, 0, sizeof keys);
    Sample(64);
    EXPECT_TRUE(HasShot(input.Held()));
    EXPECT_FALSE(HasJump(input.Held()));
}

TEST_F(InputTest, KeyConfigurationTakesANewPadPressButNeverAKey) {
    PlayerInput& input = InputOf(0);
    uint8_t scripted[256] = {};
    Keyboard::SetScripted(scripted);
    Sample(1u << 6);  // pad button 3, new this frame... while Enter is down:
    scripted[Keyboard::kEnter] = 1;
    ClearSeRequests();
    AssignFromNewPress(kButtonShot, 1);
    EXPECT_EQ(input.ShotMask(), 16u);
    EXPECT_EQ(SeRequestCount(), 0);
    scripted[Keyboard::kEnter] = 0;
    Sample(0);
    Sample((1u << 8) | (1u << 9));  // pad buttons 5 and 6 at once: the lowest wins
    AssignFromNewPress(kButtonShot, 1);
    EXPECT_EQ(input.ShotMask(), 256u);
    EXPECT_EQ(SeRequestCount(), 1);
    Keyboard::SetScripted(nullptr);
}

TEST_F(InputTest, AKeyTappedBetweenTwoFramesIsNotTakenForAPadButton) {
    // The frame's snapshot had X down (a tap caught by the snapshot), so player
    // 1's raw bits show the Shot pad bit as new; by the time the key
    // configuration looks, the key is up again.
    PlayerInput& input = InputOf(0);
    uint8_t scripted[256] = {};
    Keyboard::SetScripted(scripted);
    Keyboard::Read(keys);
    Sample();
    scripted[Keyboard::kX] = 1;
    Keyboard::Read(keys);
    Sample();
    ASSERT_EQ(input.RawNewPress(), 16u);
    scripted[Keyboard::kX] = 0;
    ClearSeRequests();
    AssignFromNewPress(kButtonJump, 1);
    EXPECT_EQ(input.JumpMask(), 64u);
    EXPECT_EQ(input.ShotMask(), 16u);
    EXPECT_EQ(SeRequestCount(), 0);
    // The next frame's snapshot is clear: a real pad press is taken again.
    Keyboard::Read(keys);
    Sample(1u << 7);
    AssignFromNewPress(kButtonJump, 1);
    EXPECT_EQ(input.JumpMask(), 128u);
    Keyboard::SetScripted(nullptr);
}

TEST(PadButtonNumber, CountsFromTheFirstButtonBit) {
    EXPECT_EQ(PadButtonNumber(16), 1);
    EXPECT_EQ(PadButtonNumber(64), 3);
    EXPECT_EQ(PadButtonNumber(512), 6);
    EXPECT_EQ(PadButtonNumber(32768), 12);
}

}  // namespace
