// The teaching texts: the controls hint at the start of a first-loop battle
// and what it says.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "battle/controls_hint_proc.h"
#include "platform/player_input.h"
#include "platform/text_queue.h"
#include "test_support.h"

namespace {

TEST(ControlsHintTest, LinesNameTheAssignedKeysAndFitATextLine) {
    ResetAllInput();  // the default pad buttons: A jumps, B shoots, RB aims
    char line[160];
    ControlsHintKeys(0, line, sizeof line);
    EXPECT_STREQ(line, "1P　←→ 移動　C(A) ジャンプ　X(B) ショット　Z(RB) 角度");
    for (int player = 0; player < 2; ++player) {
        ControlsHintKeys(player, line, sizeof line);
        EXPECT_LE(ShiftJisLength(line), kTextMaxBytes) << line;
    }
    for (int character = 0; character < 3; ++character)
        EXPECT_LE(ShiftJisLength(ControlsHintTip(character)), kTextMaxBytes) << character;
    EXPECT_STRNE(ControlsHintTip(0), ControlsHintTip(1));
    EXPECT_STRNE(ControlsHintTip(1), ControlsHintTip(2));
}

// Online each side plays with player 1's keys: the local player's line names
// them with this machine's pad buttons, the other's the keys alone.
TEST(ControlsHintTest, OnlineLinesNamePlayerOnesKeysForBoth) {
    ResetAllInput();
    const struct {
        int local, player;
        const char* line;
    } cases[] = {
        {1, 1, "2P　←→ 移動　C(A) ジャンプ　X(B) ショット　Z(RB) 角度"},
        {1, 0, "1P　←→ 移動　C ジャンプ　X ショット　Z 角度"},
        {0, 0, "1P　←→ 移動　C(A) ジャンプ　X(B) ショット　Z(RB) 角度"},
        {0, 1, "2P　←→ 移動　C ジャンプ　X ショット　Z 角度"},
        {-1, 1, "2P　4 6 移動　＼(A) ジャンプ　／(B) ショット　.(RB) 角度"},
    };
    char line[160];
    for (const auto& c : cases) {
        SetControlsHintOnline(c.local);
        ControlsHintKeys(c.player, line, sizeof line);
        EXPECT_STREQ(line, c.line) << c.local << " " << c.player;
        EXPECT_LE(ShiftJisLength(line), kTextMaxBytes) << line;
    }
    SetControlsHintOnline(-1);
}

TEST(ControlsHintTest, StaysFiveSecondsThenFadesOut) {
    const struct {
        int frames, alpha;
    } cases[] = {{0, 255}, {299, 255}, {300, 255}, {330, 127}, {359, 4}, {360, 0}, {1000, 0}};
    for (const auto& c : cases) EXPECT_EQ(ControlsHintProc::AlphaAt(c.frames), c.alpha) << c.frames;
}

// Pixels of one colour in a band of a BMP that permoka-sim wrote.
int CountColour(const std::string& bmp, uint32_t rgb, int x0, int y0, int x1, int y1) {
    auto u32 = [&](size_t at) {
        return static_cast<uint32_t>(static_cast<uint8_t>(bmp[at])) | static_cast<uint32_t>(static_cast<uint8_t>(bmp[at + 1])) << 8 |
               static_cast<uint32_t>(static_cast<uint8_t>(bmp[at + 2])) << 16 |
               static_cast<uint32_t>(static_cast<uint8_t>(bmp[at + 3])) << 24;
    };
    if (bmp.size() < 54 || bmp[0] != 'B' || bmp[1] != 'M') return -1;
    const size_t offset = u32(10);
    const int width = static_cast<int>(u32(18)), rawHeight = static_cast<int>(u32(22));
    const int bytes = (u32(28) & 0xFFFF) / 8;
    const int height = rawHeight < 0 ? -rawHeight : rawHeight;
    const size_t pitch = (static_cast<size_t>(width) * bytes + 3) / 4 * 4;
    int n = 0;
    for (int y = y0; y < y1 && y < height; ++y) {
        const int row = rawHeight < 0 ? y : height - 1 - y;
        for (int x = x0; x < x1 && x < width; ++x) {
            const size_t at = offset + static_cast<size_t>(row) * pitch + static_cast<size_t>(x) * bytes;
            if (at + 3 > bmp.size()) return -1;
            const uint32_t pixel = static_cast<uint32_t>(static_cast<uint8_t>(bmp[at + 2])) << 16 |
                                   static_cast<uint32_t>(static_cast<uint8_t>(bmp[at + 1])) << 8 |
                                   static_cast<uint8_t>(bmp[at]);
            n += pixel == rgb;
        }
    }
    return n;
}

// Seen on screen: both players' lines (blue-edged for 1P, red for 2P) across
// the top on the first loop, gone after six seconds, never on a later loop.
TEST(ControlsHintTest, ShownAtTheTopOnTheFirstLoopOnly) {
    TempDir dir;
    auto run = [&](int loop) {
        std::string command = std::string(PERMOKA_SIM_PATH) + " --data " + PERMOKA_DATA_DIR + " --save " +
                              dir.File("s.bin") + " --start 0 --players 2 --chars 0,1 --loop " + std::to_string(loop) +
                              " --frames 420 --shot 60:" + dir.File("early.bmp") + " --shot 410:" + dir.File("late.bmp");
        EXPECT_EQ(RunCommand(command), 0) << command;
    };
    const uint32_t blue = 0x1496FA, red = 0xFF0000;
    run(0);
    const std::string early = ReadFile(dir.File("early.bmp")), late = ReadFile(dir.File("late.bmp"));
    const int blueEarly = CountColour(early, blue, 100, 30, 700, 84), redEarly = CountColour(early, red, 100, 80, 700, 134);
    const int blueLate = CountColour(late, blue, 100, 30, 700, 84);
    run(1);
    const int blueLoop1 = CountColour(ReadFile(dir.File("early.bmp")), blue, 100, 30, 700, 84);
    const int redLoop1 = CountColour(ReadFile(dir.File("early.bmp")), red, 100, 80, 700, 134);
    EXPECT_GT(blueEarly, blueLoop1 + 200);
    EXPECT_GT(redEarly, redLoop1 + 200);
    EXPECT_LT(blueLate, blueLoop1 + 20);
}

// The character select says under the plate how the character under the
// cursor plays: navy-edged lines below the plate, for each character.
TEST(ControlsHintTest, CharacterSelectDescribesTheCharacterUnderTheCursor) {
    TempDir dir;
    // Into "ひとりであそぶ", then down the list: one picture per character.
    const std::string input = dir.File("in.txt");
    WriteFile(input, "30 c\n32\n100 down\n102\n200 down\n202\n");
    std::string command = std::string(PERMOKA_SIM_PATH) + " --data " + PERMOKA_DATA_DIR + " --save " +
                          dir.File("s.bin") + " --input " + input + " --frames 300 --shot 20:" + dir.File("main.bmp");
    for (int i = 0; i < 3; ++i) command += " --shot " + std::to_string(90 + 100 * i) + ":" + dir.File(std::to_string(i) + ".bmp");
    ASSERT_EQ(RunCommand(command), 0) << command;
    const uint32_t navy = 0x000080;
    const int before = CountColour(ReadFile(dir.File("main.bmp")), navy, 400, 345, 800, 400);
    for (int i = 0; i < 3; ++i) {
        const int n = CountColour(ReadFile(dir.File(std::to_string(i) + ".bmp")), navy, 400, 345, 800, 400);
        EXPECT_GT(n, before + 150) << i;
    }
}

}  // namespace
