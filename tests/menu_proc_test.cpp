// The menu framework: cursor, disabled entries, layout, the first frame, locking.
#include <gtest/gtest.h>

#include <cstring>

#include "frame/proc.h"
#include "menu/menu_proc.h"
#include "platform/keyboard.h"
#include "platform/player_input.h"
#include "platform/sound.h"
#include "platform/text_queue.h"

namespace {

// Counts the calls the menu makes on it, so a test can tell which events got through and how
// often. The label pointer is borrowed, not copied, so the text must live as long as the entry.
class Entry : public MenuItem {
public:
    explicit Entry(const char* text, bool on = true) : label(text) { enabled = on; }
    const char* Label() override { return label; }
    // The result tells the menu whether to close: with closeOnDecide at 1 the menu is dead after
    // the decide.
    int OnDecide(MenuProc*, Proc*) override {
        ++decides;
        return closeOnDecide;
    }
    int OnHold(MenuProc*, Proc*) override {
        ++holds;
        return 0;
    }
    const char* label;
    int decides = 0;
    int holds = 0;
    int closeOnDecide = 0;
};

class MenuTest : public ::testing::Test {
protected:
    // The proc table and the input state are shared by the whole process, so each test starts by
    // clearing what the last one left.
    void SetUp() override {
        ClearProcTable();
        ResetAllInput();
        std::memset(keys, 0, sizeof keys);
    }
    // Entries and lists are locals of the test body and already gone here, while menus still in
    // the table are deleted now.
    void TearDown() override {
        while (ProcHead()) delete ProcHead();
    }
    // One frame: the keys held at the previous frame's sampling, then the menu's update.
    void Frame(MenuProc* menu, int key = 0) {
        // Starting from no keys makes a call without a key a release; the same key in two calls
        // running counts as held, not pressed again.
        std::memset(keys, 0, sizeof keys);
        if (key) keys[key] = 1;
        SampleInput(0, 0, keys);
        SampleInput(1, 0, keys);
        // Cleared just before the update, so SeRequestCount() afterwards tells the sounds of this
        // one frame.
        ClearSeRequests();
        menu->Update();
    }
    uint8_t keys[256];
};

TEST_F(MenuTest, CursorSkipsDisabledEntriesAndWrapsBothWays) {
    Entry a("a", false), b("b"), c("c"), d("d", false);
    MenuItem* list[] = {&a, &b, &c, &d, nullptr};
    MenuProc* menu = CreateMenu(list, nullptr, false, 0);
    EXPECT_EQ(menu->CursorIndex(), 1);  // the first entry is disabled
    Frame(menu);
    Frame(menu, Keyboard::kUp);  // from b up: past a, wraps past d, to c
    EXPECT_EQ(menu->CursorIndex(), 2);
    EXPECT_EQ(SeRequestCount(), 1);
    Frame(menu);
    Frame(menu, Keyboard::kDown);  // from c down: past d and a, to b
    EXPECT_EQ(menu->CursorIndex(), 1);
    Frame(menu, Keyboard::kDown);  // held, not pressed again: menus have no repeat
    EXPECT_EQ(menu->CursorIndex(), 1);
    EXPECT_EQ(SeRequestCount(), 0);
}

TEST_F(MenuTest, OneDownPressStepsATwoPadMenuOnceWhileTheOtherPlayerHoldsADirection) {
    Entry a("a"), b("b"), c("c"), d("d");
    MenuItem* list[] = {&a, &b, &c, &d, nullptr};
    // The last argument, 1, makes the menu listen to both pads; the other tests pass 0.
    MenuProc* menu = CreateMenu(list, nullptr, false, 1);
    Frame(menu);
    // Frame() can set a single key, so this frame is built by hand.
    std::memset(keys, 0, sizeof keys);
    keys[Keyboard::kDown] = 1;  // player 1 presses Down
    keys[Keyboard::kPad4] = 1;  // player 2 holds Left
    SampleInput(0, 0, keys);
    SampleInput(1, 0, keys);
    menu->Update();
    EXPECT_EQ(menu->CursorIndex(), 1);
    // The sum is checked because either entry may receive a hold, depending on whether it comes
    // before or after the cursor's step.
    EXPECT_EQ(a.holds + b.holds, 2);  // each pad's hold still reaches the entry
}

TEST_F(MenuTest, ASingleEntryThatCannotMoveMakesNoSound) {
    Entry only("only");
    MenuItem* list[] = {&only, nullptr};
    MenuProc* menu = CreateMenu(list, nullptr, false, 0);
    Frame(menu);
    Frame(menu, Keyboard::kDown);
    EXPECT_EQ(SeRequestCount(), 0);
    EXPECT_EQ(menu->CurrentItemY(), 300);
    ClearTextQueue();
    menu->Draw();
    ASSERT_EQ(TextQueueCount(), 1);
    EXPECT_EQ(QueuedText(0).x, 150);
    EXPECT_EQ(QueuedText(0).color, ColorOf(5));
}

TEST_F(MenuTest, FiveEntriesAreLaidOutFiftyPixelsApart) {
    Entry e[5] = {Entry("1"), Entry("2"), Entry("3"), Entry("4"), Entry("5")};
    MenuItem* list[] = {&e[0], &e[1], &e[2], &e[3], &e[4], nullptr};
    MenuProc* menu = CreateMenu(list, nullptr, false, 0);
    ClearTextQueue();
    menu->Draw();
    ASSERT_EQ(TextQueueCount(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(QueuedText(i).y, 300 + 50 * i);
    // SetUp does not empty the text queue, so the test clears up after itself.
    ClearTextQueue();
}

TEST_F(MenuTest, DecideOnTheOpeningFrameIsIgnoredAndClosingKillsTheMenu) {
    Entry a("a");
    a.closeOnDecide = 1;
    MenuItem* list[] = {&a, nullptr};
    MenuProc* menu = CreateMenu(list, nullptr, false, 0);
    Frame(menu, Keyboard::kC);
    EXPECT_EQ(a.decides, 0);
    // Letting go of C makes the next one a fresh press.
    Frame(menu);
    Frame(menu, Keyboard::kC);
    EXPECT_EQ(a.decides, 1);
    EXPECT_TRUE(menu->Dead());
}

TEST_F(MenuTest, ALockedMenuStillPassesDirectionsToItsEntry) {
    Entry a("a"), b("b");
    MenuItem* list[] = {&a, &b, nullptr};
    MenuProc* menu = CreateMenu(list, nullptr, false, 0);
    menu->Lock(true);
    Frame(menu);
    Frame(menu, Keyboard::kDown);
    EXPECT_EQ(menu->CursorIndex(), 0);
    EXPECT_EQ(a.holds, 1);
}

TEST_F(MenuTest, AMenuSuspendsItsOwnerUntilItCloses) {
    Entry a("a");
    a.closeOnDecide = 1;
    MenuItem* list[] = {&a, nullptr};
    Proc* owner = CreateProc<Proc>(nullptr, false);
    MenuProc* menu = CreateMenu(list, owner, true, 0);
    EXPECT_TRUE(owner->Suspended());
    Frame(menu);
    Frame(menu, Keyboard::kC);
    // The update leaves the menu dead but still in place; the owner is looked at after the sweep,
    // and menu is not used again.
    SweepDeadProcs();
    EXPECT_FALSE(owner->Suspended());
    EXPECT_EQ(owner->Child(), nullptr);
}

}  // namespace
