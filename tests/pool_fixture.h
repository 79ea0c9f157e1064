#pragma once
// The enemy-side pools alone, in the game's order, on motion-less data so sizes stay 0.
#include <gtest/gtest.h>

#include "enemy/bullet_proc.h"
#include "enemy/burst_proc.h"
#include "frame/game_state.h"
#include "frame/proc.h"
#include "platform/data_paths.h"
#include "platform/sound.h"
#include "test_support.h"

class EnemyPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetDataDir(dir.MakeDataDir());
        State().loop = 0;
        CreateBurstProc();
        CreateBulletProc();
        ClearSeRequests();
    }
    void TearDown() override {
        State().loop = 0;
        DeleteBulletProc();
        DeleteBurstProc();
    }
    static void Frame() { UpdateAllProcs(); }

    TempDir dir;
};
