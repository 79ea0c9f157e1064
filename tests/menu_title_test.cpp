// The title: start-point rules, the two-player character rule, the main
// menu's cancel, volumes, and whole runs through permoka-sim.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "frame/game_state.h"
#include "frame/proc.h"
#include "menu/menu_item.h"
#include "menu/menu_proc.h"
#include "menu/online_lobby.h"
#include "menu/title_menu_proc.h"
#include "platform/data_paths.h"
#include "platform/draw_queue.h"
#include "platform/keyboard.h"
#include "platform/player_input.h"
#include "platform/sound.h"
#include "platform/video.h"
#include "player/character_def.h"
#include "player/effect_proc.h"
#include "test_support.h"
#include "video_support.h"

namespace {

const std::string kSim = PERMOKA_SIM_PATH;
const std::string kData = PERMOKA_DATA_DIR;

TEST(TitleRules, StartPointsFollowTheWorldsCompleted) {
    // Three areas make a world, and an unfinished world does not count: 15 and 16 both give 15 / 3
    // = 16 / 3 = 5, while 2 gives 0.
    struct Case {
        uint32_t furthest;
        int max;
    } cases[] = {{0, 0}, {2, 0}, {3, 1}, {15, 5}, {16, 5}, {2997, 999}};
    for (const Case& c : cases) EXPECT_EQ(StartPointMax(c.furthest), c.max) << c.furthest;

    // b = 5: loop 1 lists worlds 1..5, loop 2 only world 1.
    EXPECT_EQ(WorldsListed(0, 5), 5);
    // The first argument is the loop counted from 0, the second the highest start point. Points 0
    // to 5 are six in all: five fill the first loop and one is left for the second.
    EXPECT_EQ(WorldsListed(1, 5), 1);
    EXPECT_EQ(WorldsListed(0, 1), 2);
    // Points 0 to 12 are thirteen: 5 + 5 + 3 over three loops.
    EXPECT_EQ(WorldsListed(1, 12), 5);
    EXPECT_EQ(WorldsListed(2, 12), 3);

    // Five points to a loop and three areas to a world: 7 is 5 + 2, so loop 1 and area 2 * 3 = 6.
    struct Start {
        int value, loop, area;
    } starts[] = {{0, 0, 0}, {4, 0, 12}, {5, 1, 0}, {7, 1, 6}};
    for (const Start& s : starts) {
        // Neither -1 is an expected result, so an output left unwritten fails the test.
        int loop = -1, area = -1;
        StartOfPoint(s.value, loop, area);
        EXPECT_EQ(loop, s.loop) << s.value;
        EXPECT_EQ(area, s.area) << s.value;
    }
}

TEST(TitleRules, CharacterCursorStepsOverTheOtherPlayer) {
    // There are three characters, 0 to 2, and other = -1 means nobody has to be stepped over. In
    // the first case 1 + 1 lands on 2, which is taken, and the next step wraps to 0.
    struct Case {
        int cursor, direction, other, expected;
    } cases[] = {
        {1, 1, 2, 0}, {1, -1, 0, 2}, {0, -1, 2, 1}, {2, 1, 0, 1}, {0, 1, -1, 1}, {0, -1, -1, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StepCharacterCursor(c.cursor, c.direction, c.other), c.expected)
            << c.cursor << " " << c.direction << " " << c.other;
}

TEST(TitleRules, KeyRowsShowButtonNumbersAndMinusFourForNone) {
    // Button numbers start at bit 4: 16 is bit 4 and shows 1, 64 is bit 6 and shows 3, 32768 is
    // bit 15 and shows 12.
    EXPECT_EQ(KeyRowNumber(16), 1);
    EXPECT_EQ(KeyRowNumber(64), 3);
    EXPECT_EQ(KeyRowNumber(32768), 12);
    EXPECT_EQ(KeyRowNumber(0), -4);

    ResetAllInput();
    InputOf(1).mask[5] = 0;  // player 2's jump lost its pad bit (a damaged save)
    // One row holds both players' numbers, so player 1's intact 3 must stand beside player 2's -4.
    std::string row = TitleMenuList(kTitleKeys)[1]->Label();
    EXPECT_NE(row.find(" 3　　　　　-4"), std::string::npos) << row;
    // The masks outlive this test, so the damaged one is put back.
    ResetAllInput();
}

// The title in process over the generated pictures, with the effect pool for
// its hands and arrows. One Frame is one main-loop pass.
class TitleTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { UseGeneratedData(); }
    // The game state is filled in before CreateTitle() because the title reads it while setting
    // up. A test that needs other values must delete this title, change the state and create
    // another.
    void SetUp() override {
        ClearProcTable();
        ResetAllInput();
        GameState& s = State();
        s.mainProcType = kProcTitle;
        s.playerCount = 0;
        s.furthestReached = 0;
        s.loop = 0;
        s.startArea = 0;
        s.selectedCharacter[0] = s.selectedCharacter[1] = nullptr;
        // The pool has to exist before the title, whose hands and arrows live in it; TearDown
        // deletes them in the opposite order.
        CreateEffectProc();
        title = static_cast<TitleMenuProc*>(CreateTitle());
        ASSERT_NE(title, nullptr);
    }
    void TearDown() override {
        // After LeaveTitle() this is null, and deleting null does nothing.
        delete title;
        DeleteEffectProc();
        while (ProcHead()) delete ProcHead();
    }
    // Keys are sampled after the update, so those passed here are acted on by the next Frame(). A
    // key given in consecutive calls stays held.
    void Frame(std::vector<int> held = {}) {
        uint8_t keys[256] = {};
        for (int k : held) keys[k] = 1;
        ClearDrawQueues();
        ClearSeRequests();
        UpdateAllProcs();
        SettleAllProcs();
        SweepDeadProcs();
        DrawAllProcs();
        SampleInput(0, 0, keys);
        SampleInput(1, 0, keys);
        Lobby().SetKeys(keys);  // as the game's driver hands it the loop's keyboard
    }
    // Presses keys for one frame and lets them go.
    void Press(std::vector<int> keys, int idle = 2) {
        // The first idle frame acts on the press and the second lets its result settle. Tests that
        // look at the title just as it starts to leave pass idle = 1.
        Frame(keys);
        for (int i = 0; i < idle; ++i) Frame();
    }
    // Asked for afresh each time, because changing screens replaces the open menu; a pointer kept
    // from an earlier screen would be stale.
    MenuProc* Menu() const { return title->OpenMenu(); }
    // Ends the title the way the main loop does once it finished.
    void LeaveTitle() {
        // Exiting() comes before Finished(): the title needs this further frame before it may be
        // deleted. Setting the pointer to null keeps TearDown from deleting it twice.
        Frame();
        ASSERT_TRUE(title->Finished());
        delete title;
        title = nullptr;
    }
    // Walks the pool's linked list and counts kinds 41 and 42 that are visible. The start-point
    // selector accounts for three of them when shown, so 0 means it is hidden.
    int VisibleArrows() const {
        int n = 0;
        for (Effect* e = EffectProc::Instance()->Head(); e; e = e->next)
            if ((e->KindNumber() == 41 || e->KindNumber() == 42) && e->Visible()) ++n;
        return n;
    }

    TitleMenuProc* title = nullptr;
};

TEST_F(TitleTest, TwoPlayersNeverShareACharacter) {
    Frame();
    Press({Keyboard::kDown});
    Press({Keyboard::kC});  // "ふたりであそぶ"
    ASSERT_EQ(title->Screen(), kTitleCharacters);
    ASSERT_NE(Menu(), nullptr);
    EXPECT_EQ(State().playerCount, 2);
    // The cursors open on different characters, 0 and 1, so the rule already holds before anybody
    // moves.
    EXPECT_EQ(Menu()->CursorIndex(), 0);
    EXPECT_EQ(title->P2Cursor().Get(), 1);

    Press({Keyboard::kDown});  // player 1 onto player 2's entry: on past it
    EXPECT_EQ(Menu()->CursorIndex(), 2);
    Press({Keyboard::kPad2});  // player 2 down onto player 1's: wraps past it
    EXPECT_EQ(title->P2Cursor().Get(), 0);

    Press({Keyboard::kC});  // player 1 takes モッチョリ and is held there
    EXPECT_EQ(State().selectedCharacter[0], CharacterDefOf(kCharacterSpace));
    EXPECT_TRUE(title->Chosen(0));
    // A player who has chosen no longer moves, and one choice alone does not start the battle.
    Press({Keyboard::kUp});
    EXPECT_EQ(Menu()->CursorIndex(), 2);
    EXPECT_EQ(State().mainProcType, kProcTitle);

    Press({Keyboard::kPad8});  // 0 up would be 2, which is taken
    EXPECT_EQ(title->P2Cursor().Get(), 1);
    // Backslash is player 2's decide. With both characters chosen the title heads for the battle.
    Press({Keyboard::kBackslash}, 1);
    EXPECT_EQ(State().selectedCharacter[1], CharacterDefOf(kCharacterGirl));
    EXPECT_EQ(State().mainProcType, kProcBattle);
    EXPECT_TRUE(title->Exiting());
    LeaveTitle();
    // The start is checked once the title is gone. With no world completed the start point stayed
    // 0, which is loop 0, area 0.
    EXPECT_EQ(State().loop, 0);
    EXPECT_EQ(State().startArea, 0);
}

TEST_F(TitleTest, PlayerTwosCancelReturnsToTheMainMenu) {
    Frame();
    Press({Keyboard::kDown});
    Press({Keyboard::kC});
    ASSERT_EQ(title->Screen(), kTitleCharacters);
    // Slash is player 2's cancel, and it takes both players back, not just the one who pressed it.
    Press({Keyboard::kSlash});
    EXPECT_EQ(title->Screen(), kTitleMain);
    ASSERT_NE(Menu(), nullptr);
    EXPECT_EQ(Menu()->ItemCount(), 6);
    EXPECT_EQ(State().mainProcType, kProcTitle);
}

TEST_F(TitleTest, MainMenuCancelGoesToQuitFirstThenQuits) {
    Frame();
    Press({Keyboard::kX});
    // Index 5 is the last of the six entries. The first cancel just moves there; a second one,
    // pressed on it, quits.
    EXPECT_EQ(Menu()->CursorIndex(), 5);
    EXPECT_EQ(State().mainProcType, kProcTitle);
    EXPECT_FALSE(title->Exiting());
    Press({Keyboard::kX}, 1);
    EXPECT_EQ(State().mainProcType, kProcQuit);
    EXPECT_TRUE(title->Exiting());
}

// The online screen: host waits until Escape; join takes typing, Backspace
// and Enter; a failure goes back to the main menu and says why there.
TEST_F(TitleTest, OnlineScreenHostsJoinsAndComesBackOnFailure) {
    // The lobby is shared by the whole process, so a request left by an earlier test is taken out
    // first.
    Lobby().TakeRequest();
    Frame();
    // Four steps from entry 0 reach index 4, the online entry, which can be chosen here because no
    // online game is being played.
    for (int i = 0; i < 4; ++i) Press({Keyboard::kDown});
    Press({Keyboard::kC});  // "オンラインであそぶ"
    ASSERT_EQ(title->Screen(), kTitleOnline);
    ASSERT_NE(Menu(), nullptr);
    EXPECT_EQ(Menu()->ItemCount(), 3);

    Press({Keyboard::kC});  // "ホストになる"
    EXPECT_EQ(Lobby().CurrentPhase(), OnlineLobby::kHosting);
    EXPECT_EQ(Lobby().TakeRequest().kind, OnlineRequest::kHost);
    EXPECT_TRUE(Lobby().TakesEscape());
    Press({Keyboard::kEscape});
    EXPECT_EQ(Lobby().TakeRequest().kind, OnlineRequest::kCancel);
    EXPECT_EQ(title->Screen(), kTitleOnline) << "Escape while hosting only stops the wait";
    EXPECT_EQ(Lobby().CurrentPhase(), OnlineLobby::kChoosing);

    Press({Keyboard::kDown});
    Press({Keyboard::kC});  // "ホストにつなぐ"
    ASSERT_EQ(Lobby().CurrentPhase(), OnlineLobby::kTyping);
    EXPECT_EQ(Lobby().Typed(), "") << "the key that chose the entry is not typed";
    // '1' '2' '7' '.' '9' Backspace '0' '.' '0' '.' '1' shift+';' '7' '3' '8' '0'; C and X are letters here.
    for (int key : {2, 3, 8, 52, 10, static_cast<int>(Keyboard::kBackspace), 11, 52, 11, 52, 2}) Press({key}, 1);
    // Shift and the colon key go down in the same frame, and shift must add no character of its
    // own.
    Press({42, 39}, 1);
    for (int key : {8, 4, 9, 11}) Press({key}, 1);
    EXPECT_EQ(Lobby().Typed(), "127.0.0.1:7380");
    EXPECT_EQ(title->Screen(), kTitleOnline);
    Press({Keyboard::kEnter});
    EXPECT_EQ(Lobby().CurrentPhase(), OnlineLobby::kConnecting);
    // Taken once into a variable, since taking a request removes it and both its kind and its
    // address are checked.
    OnlineRequest join = Lobby().TakeRequest();
    EXPECT_EQ(join.kind, OnlineRequest::kJoin);
    EXPECT_EQ(join.address, "127.0.0.1:7380");
    EXPECT_EQ(title->Screen(), kTitleOnline) << "the Enter that connects is not the menu's";

    // Stands for the connection's own failure report. The title notices it while updating, hence
    // the frames before the screen is checked.
    Lobby().Fail("Online: no answer from the host");
    Frame();
    Frame();
    EXPECT_EQ(title->Screen(), kTitleMain);
    EXPECT_EQ(Lobby().Notice(), "Online: no answer from the host");
    EXPECT_FALSE(Lobby().TakesEscape());
    EXPECT_EQ(State().mainProcType, kProcTitle);
}

TEST(OnlineLobbyRules, KeysTypeAddressCharacters) {
    // An expected c of 0 means the key types nothing. Several keys may give the same character: 11
    // and 82 both type 0, and 39 gives a colon with or without shift.
    struct Case {
        int key;
        bool shift;
        char c;
    } cases[] = {{2, false, '1'}, {11, false, '0'}, {52, false, '.'}, {83, false, '.'}, {39, true, ':'},
                 {39, false, ':'}, {16, false, 'q'}, {38, false, 'l'}, {50, false, 'm'}, {12, false, '-'},
                 {82, false, '0'}, {72, false, '8'}, {Keyboard::kEnter, false, 0}, {200, false, 0}, {1, false, 0}};
    for (const Case& c : cases) EXPECT_EQ(OnlineLobby::CharOfKey(c.key, c.shift), c.c) << c.key;
}

// Both sides of an online game: the character select first, the host's start
// point and selector (not this save's), no online entry; the next title
// after it is this machine's own again.
TEST_F(TitleTest, AnOnlineGameOpensOnTheCharacterSelectWithTheHostsStartPoint) {
    delete title;
    State().furthestReached = 0;  // this side has completed nothing; the host five worlds
    // The highest start point is 5 and the one to open on is 3. Both must be set before
    // CreateTitle(), which picks its first screen and start point from them.
    SetOnlineTitle(5, 3);
    Lobby().SetPlaying(true);
    title = static_cast<TitleMenuProc*>(CreateTitle());
    Frame();
    EXPECT_EQ(title->Screen(), kTitleCharacters);
    EXPECT_EQ(State().playerCount, 2);
    EXPECT_EQ(title->StartPoint(), 3);
    Press({Keyboard::kX});  // player 1 back to the main menu
    ASSERT_EQ(title->Screen(), kTitleMain);
    // This side's furthestReached is 0, which by itself would show no arrows.
    EXPECT_EQ(VisibleArrows(), 3) << "the host's selector on this side too";
    Press({Keyboard::kRight});
    EXPECT_EQ(title->StartPoint(), 4);
    // From entry 0 the four presses go 1, 2, 3 and then 5, as entry 4 is disabled during an online
    // game.
    for (int i = 0; i < 4; ++i) Press({Keyboard::kDown});
    EXPECT_EQ(Menu()->CursorIndex(), 5) << "the online entry is stepped over";
    // Both settings outlive the title, so they are undone before the next one is created;
    // otherwise it, and later tests, would open as an online game.
    Lobby().SetPlaying(false);
    SetOnlineTitle(-1, 0);
    delete title;
    title = static_cast<TitleMenuProc*>(CreateTitle());
    Frame();
    EXPECT_EQ(title->Screen(), kTitleMain);
    EXPECT_EQ(VisibleArrows(), 0);
    EXPECT_EQ(title->StartPoint(), 0);
}

TEST_F(TitleTest, SelectorWrapsOverTheCompletedWorldsAndFixesTheStart) {
    // furthestReached is read when the title sets up: rebuild it with 16.
    delete title;
    // 16 / 3 = 5 completed worlds, so the selector runs over the six points 0 to 5.
    State().furthestReached = 16;
    title = static_cast<TitleMenuProc*>(CreateTitle());
    Frame();
    Frame();
    EXPECT_EQ(VisibleArrows(), 3);
    Press({Keyboard::kLeft});  // 0 wraps to 5: loop 2, world 1
    EXPECT_EQ(title->StartPoint(), 5);
    // Two steps right go from 5 round to 0 and on to 1; the two steps left below return to 5, the
    // point the game then starts from.
    Press({Keyboard::kRight});
    Press({Keyboard::kRight});
    EXPECT_EQ(title->StartPoint(), 1);
    Press({Keyboard::kLeft});
    Press({Keyboard::kLeft});
    Press({Keyboard::kC});  // "ひとりであそぶ"
    EXPECT_EQ(VisibleArrows(), 0);
    Press({Keyboard::kC});  // アル
    EXPECT_EQ(State().mainProcType, kProcBattle);
    LeaveTitle();
    // Point 5 is 5 / 5 = loop 1 with remainder 0, hence area 0.
    EXPECT_EQ(State().loop, 1);
    EXPECT_EQ(State().startArea, 0);
}

TEST_F(TitleTest, NoSelectorBeforeAWorldIsCompleted) {
    delete title;
    // One area short of a world: 2 / 3 = 0 leaves a single start point, so Left has nowhere to go.
    State().furthestReached = 2;
    title = static_cast<TitleMenuProc*>(CreateTitle());
    Frame();
    Press({Keyboard::kLeft});
    EXPECT_EQ(VisibleArrows(), 0);
    EXPECT_EQ(title->StartPoint(), 0);
}

TEST_F(TitleTest, VolumesStayWithinZeroToHundred) {
    // Both values start next to a limit, so thirty frames of holding a direction would carry them
    // past it without the clamp.
    State().bgmVolume = 2;
    State().seVolume = 99;
    Frame();
    for (int i = 0; i < 3; ++i) Press({Keyboard::kDown}, 1);
    Press({Keyboard::kC});  // "設定"
    ASSERT_EQ(title->Screen(), kTitleSettings);
    // Frame() and not Press(): the key stays down throughout, as a volume row reacts to a held
    // direction.
    for (int i = 0; i < 30; ++i) Frame({Keyboard::kLeft});
    EXPECT_EQ(State().bgmVolume, 0);
    Press({Keyboard::kDown});
    for (int i = 0; i < 30; ++i) Frame({Keyboard::kRight});
    EXPECT_EQ(State().seVolume, 100);
    // SetUp does not reset the volumes, so they are put back for the tests that follow.
    State().bgmVolume = State().seVolume = 100;
}

// Whole runs of the game from its first frame.
struct SimRun {
    int status = -1;
    std::vector<std::string> states;
    std::string save;
};

// Runs the simulator as a separate process and gathers its exit status, its state lines and the
// save it leaves. An empty save argument writes no save file, so the run starts without one in a
// fresh directory.
SimRun RunSim(const TempDir& dir, const std::string& script, int frames, const std::string& save = "") {
    if (!save.empty()) WriteFile(dir.File("s.bin"), save);
    WriteFile(dir.File("input.txt"), script);
    SimRun run;
    run.status = RunCommand(kSim + " --data " + kData + " --save " + dir.File("s.bin") + " --frames " +
                            std::to_string(frames) + " --input " + dir.File("input.txt") + " --state " +
                            dir.File("state.jsonl"));
    std::string text = ReadFile(dir.File("state.jsonl"));
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        // A last line without a newline is still kept.
        if (end == std::string::npos) end = text.size();
        run.states.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    run.save = ReadFile(dir.File("s.bin"));
    return run;
}

// Reads the integer after the first "key": in the line; the 3 skips the two quotes and the colon.
// A missing key gives -999, which no test expects.
int Number(const std::string& line, const std::string& key) {
    size_t at = line.find("\"" + key + "\":");
    if (at == std::string::npos) return -999;
    return std::atoi(line.c_str() + at + key.size() + 3);
}

// The screens a run went through, each once per visit.
std::vector<int> Screens(const SimRun& run) {
    std::vector<int> seen;
    for (const std::string& line : run.states) {
        int s = Number(line, "titleScreen");
        // Only a change from the previous line is recorded, so a screen visited twice appears
        // twice, as 0 does in 0, 2, 0, -1.
        if (seen.empty() || seen.back() != s) seen.push_back(s);
    }
    return seen;
}

TEST(TitleRun, MusicVolumeChangeIsSavedAndQuitEndsTheGame) {
    TempDir dir;
    SimRun run = RunSim(dir,
                     "# main menu: down to 設定, decide\n20 down\n22\n24 down\n26\n28 down\n30\n32 c\n34\n"
                     "# music volume down for a while\n40 left\n140\n"
                     "# back to the main menu; cancel to おしまい, cancel again\n150 x\n152\n160 x\n162\n170 x\n172\n",
                     1000);
    ASSERT_EQ(run.status, 0);
    ASSERT_FALSE(run.states.empty());
    // The script's last cancel is at frame 170, so stopping well short of the 1000 allowed shows
    // that the quit entry ended the run.
    EXPECT_LT(run.states.size(), 300u) << "the quit entry did not end the run";
    const std::string& last = run.states.back();
    EXPECT_EQ(Number(last, "mainProcType"), 0);
    EXPECT_EQ(Screens(run), (std::vector<int>{0, 2, 0, -1}));

    int volume = std::atoi(run.save.c_str());
    // Both bounds matter: holding left must lower the volume from 100 but not reach 0, so the
    // saved number cannot be mistaken for either limit.
    EXPECT_GT(volume, 0);
    EXPECT_LT(volume, 100);
    EXPECT_NE(last.find("\"volumes\":[" + std::to_string(volume) + ",100]"), std::string::npos) << last;
    // Takes the first line with its line ending. Were there no newline, npos + 1 would wrap to 0
    // and the empty text would fail the comparison.
    EXPECT_EQ(run.save.substr(0, run.save.find('\n') + 1), std::to_string(volume) + "\r\n");
}

TEST(TitleRun, OnePlayerGameFromTheSecondLoop) {
    TempDir dir;
    // A save file with the defaults except furthestReached 16 (five worlds done).
    std::vector<int> lines = {100, 100, 64, 16, 512, 32768, 64, 16, 512, 32768};
    // Ten top scores, from 1000000 down to 100000, then eighteen area records.
    for (int i = 0; i < 10; ++i) lines.push_back(1000000 - 100000 * i);
    for (int i = 0; i < 18; ++i) lines.push_back(40000);
    lines.push_back(16);
    lines.push_back(1);
    std::string save;
    for (int v : lines) save += std::to_string(v) + "\r\n";
    // Left wraps the start point from 0 to 5, the first c picks the one-player game, and after a
    // step down the second c picks the character.
    SimRun run = RunSim(dir, "20 left\n22\n30 c\n32\n60 down\n62\n70 c\n72\n", 120, save);
    ASSERT_EQ(run.status, 0);
    // One state line is written per frame, and the battle is still running when the 120 are used
    // up.
    ASSERT_EQ(run.states.size(), 120u);
    EXPECT_EQ(Screens(run), (std::vector<int>{0, 1, -1}));
    const std::string& last = run.states.back();
    EXPECT_EQ(Number(last, "mainProcType"), 6);
    EXPECT_EQ(Number(last, "playerCount"), 1);
    EXPECT_EQ(Number(last, "loop"), 1);
}

}  // namespace
