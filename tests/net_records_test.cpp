// What a broken online game leaves in the save: its settings, the records of
// the games before it, nothing of its own records.
#include <gtest/gtest.h>

#include <string>

#include "frame/game_state.h"
#include "net/net_play.h"
#include "test_support.h"

namespace {

TEST(NetRecords, ABrokenGameKeepsItsSettingsAndEarlierRecordsButNoneOfItsOwn) {
    TempDir dir;
    const std::string path = dir.File("savedata.bin");
    InitGameState();
    ASSERT_STREQ(LoadSaveData(path.c_str()), "");
    // An earlier game of this run set records (above the save's defaults).
    State().areaBest[2] = 50000;
    State().furthestReached = 3;
    const GameState earlier = State();
    HeldRecords before;
    before.Take(State());

    // The online game raised records and changed a setting, then broke.
    State().topScores[0] = 9000000;
    State().topScores[9] = 8000000;
    State().areaBest[2] = 90000;
    State().areaBest[7] = 90000;
    State().furthestReached = 12;
    State().bgmVolume = 40;
    before.PutBack(State());
    ASSERT_TRUE(SaveSaveData(path.c_str()));

    InitGameState();
    ASSERT_STREQ(LoadSaveData(path.c_str()), "");
    const GameState& s = State();
    for (int i = 0; i < 10; ++i) EXPECT_EQ(s.topScores[i], earlier.topScores[i]) << i;
    for (int a = 0; a < kAreaCount; ++a) EXPECT_EQ(s.areaBest[a], earlier.areaBest[a]) << a;
    EXPECT_EQ(s.areaBest[2], 50000u);
    EXPECT_EQ(s.furthestReached, 3u);
    EXPECT_EQ(s.bgmVolume, 40) << "the settings are written as ever";
}

}  // namespace
