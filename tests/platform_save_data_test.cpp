// savedata.bin: the first run, damaged and odd files, the swap on load, the safe write.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <sys/stat.h>

#include "frame/game_state.h"
#include "platform/player_input.h"
#include "platform/save_data.h"
#include "test_support.h"

namespace {

std::string Lines(std::initializer_list<const char*> lines) {
    std::string text;
    for (const char* line : lines) text += std::string(line) + "\r\n";
    return text;
}

std::string DefaultFile() { return FormatSaveData(SaveData{}); }

// The file with line `line` (1-based) replaced; the default file when none is given.
std::string WithLine(int line, const std::string& value, std::string text = DefaultFile()) {
    size_t at = 0;
    for (int i = 1; i < line; ++i) at = text.find('\n', at) + 1;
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
    EXPECT_NE(std::string(LoadSaveData(path.c_str())), "");
    State().bgmVolume = 40;
    ASSERT_TRUE(SaveSaveData(path.c_str()));
    std::string text = ReadFile(path);
    EXPECT_EQ(text.substr(0, 9), "40\r\n100\r\n");
    SaveData data;
    EXPECT_TRUE(ParseSaveData(text, data));
    State() = GameState{};
}

TEST(SaveFile, AFailedWriteLeavesTheOldFileAsItWas) {
    TempDir dir;
    std::string path = dir.File("savedata.bin");
    WriteFile(path, DefaultFile());
    mkdir((path + ".tmp").c_str(), 0755);  // the temporary file cannot be made
    SaveData changed;
    changed.bgmVolume = 1;
    std::string error;
    EXPECT_FALSE(WriteSaveData(path, changed, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ReadFile(path), DefaultFile());
    rmdir((path + ".tmp").c_str());
    EXPECT_TRUE(WriteSaveData(path, changed, error));
    EXPECT_EQ(ReadFile(path).substr(0, 3), "1\r\n");
}

}  // namespace
