// The finale: the question, the two answers and when the battle may read them.
#include <gtest/gtest.h>

#include <cstring>

#include "battle/finale_proc.h"
#include "frame/proc.h"
#include "menu/menu_proc.h"
#include "platform/keyboard.h"
#include "platform/player_input.h"
#include "platform/text_queue.h"

namespace {

class FinaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearProcTable();
        ResetAllInput();
    }
    void TearDown() override {
        while (ProcHead()) delete ProcHead();
    }
    // One running frame as the main loop has it: input sampled at the end of
    // the previous frame, updates, then deletion of closed processes.
    void Frame(int key = 0) {
        uint8_t keys[256] = {};
        if (key) keys[key] = 1;
        SampleInput(0, 0, keys);
        SampleInput(1, 0, keys);
        UpdateAllProcs();
        SweepDeadProcs();
    }
};

TEST_F(FinaleTest, EachAnswerSetsItsChoiceAndEndsAfterItsOwnFrames) {
    struct Case {
        const char* name;
        int downs;  // cursor moves before deciding
        int choice;
        int phase;
        const char* firstLine;
    };
    const Case cases[] = {
        {"おかわり", 0, FinaleProc::kChoiceMore, 1, "まいどあり！"},
        {"ごちそうさま", 1, FinaleProc::kChoiceStop, 2, "あいよ！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        FinaleProc* finale = CreateFinale(nullptr);
        ASSERT_NE(finale, nullptr);
        EXPECT_EQ(finale->Choice(), FinaleProc::kChoiceStop);  // until answered

        // No menu, so no answer, before the question has slid in.
        for (int i = 0; i < 120; ++i) Frame(Keyboard::kC);
        EXPECT_EQ(finale->Menu(), nullptr);
        EXPECT_EQ(finale->SlideX(), 0);
        EXPECT_EQ(finale->Phase(), 0);

        Frame();  // frame 120: the menu opens and holds the finale
        MenuProc* menu = finale->Menu();
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(finale->Suspended());
        for (int i = 0; i < 30; ++i) Frame();
        EXPECT_EQ(finale->Frame(), 121);  // waits while the menu is open
        for (int i = 0; i < c.downs; ++i) {
            Frame(Keyboard::kDown);
            Frame();
        }
        Frame(Keyboard::kC);
        EXPECT_EQ(finale->Choice(), c.choice);
        EXPECT_EQ(finale->Phase(), c.phase);
        EXPECT_EQ(finale->Menu(), nullptr);
        EXPECT_FALSE(finale->Suspended());
        EXPECT_EQ(ProcCount(), 1);  // the menu is gone

        for (int i = 0; i < 361; ++i) Frame();
        EXPECT_FALSE(finale->Done());
        EXPECT_EQ(finale->SlideX(), -400);
        Frame();
        EXPECT_TRUE(finale->Done());

        ClearTextQueue();
        finale->Draw();
        EXPECT_STREQ(QueuedText(0).text, c.firstLine);
        for (int i = 0; i < 100; ++i) Frame();  // left open past its fade: nothing drawn
        ClearTextQueue();
        finale->Draw();
        EXPECT_EQ(TextQueueCount(), 0);
        delete finale;
    }
}

TEST_F(FinaleTest, CancelAndOtherButtonsDoNotAnswer) {
    FinaleProc* finale = CreateFinale(nullptr);
    for (int i = 0; i < 125; ++i) Frame();
    ASSERT_NE(finale->Menu(), nullptr);
    for (int key : {Keyboard::kX, Keyboard::kZ}) {
        Frame(key);
        Frame();
    }
    EXPECT_EQ(finale->Phase(), 0);
    EXPECT_NE(finale->Menu(), nullptr);
}

}  // namespace
