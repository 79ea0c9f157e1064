#pragma once
#include <cstdint>

#include "actor/ut/chase_obj.h"
#include "actor/ut/chase_value.h"
#include "actor/ut/simple_value.h"
#include "frame/proc.h"
#include "platform/vec2.h"

class Effect;
class MenuProc;

// The title's screens; each is one menu.
enum TitleScreenNumber : int {
    kTitleMain = 0,
    kTitleCharacters = 1,
    kTitleSettings = 2,
    kTitleRecords = 3,
    kTitleKeys = 4,
    kTitleOnline = 5,
};
constexpr int kTitleScreens = 6;

// The title scene: picture and logo, the main menu and its sub-screens, and
// the start-point selector once a world has been completed. It ends the game
// (MainProcType 0) or starts a battle (6) with the chosen players and start.
class TitleMenuProc : public Proc {
public:
    TitleMenuProc();
    ~TitleMenuProc() override;

    void Setup() override;
    void Update() override;
    void Settle() override;
    void Draw() override;
    virtual void LeaveTitle();

    // What the menu entries ask of the scene.
    void OpenScreen(int s);
    void Exit() { exit = true; }
    void Choose(int player);
    void PointerOff(int player);
    UT::SimpleValue& P2Cursor() { return p2Cursor; }

    int Screen() const { return screen; }
    bool Exiting() const { return exit; }
    bool Chosen(int player) const { return player >= 0 && player < 4 && chosen[player]; }
    int StartPoint() const { return startPoint.Get(); }
    bool RecordsPage() const { return recordsPage; }
    // The menu of the screen on show, or nullptr between screens.
    MenuProc* OpenMenu() const;

private:
    void RestartSlide(int player);
    void MoveHand(int player, Vec2 target);
    void CloseMenu(int s);
    void UpdatePlayer2();
    void DrawSelector();
    void DrawPlayStyle(int character, int centreX, int top);
    static constexpr int kPlateWidth = 336;  // "Title_*_Plate.bmp"
    static constexpr int kPlateHeight = 72;
    void DrawRecords();
    int CharacterCursor(int player) const;

    MenuProc* menus[kTitleScreens] = {};
    int frames = 0;
    bool openRequest = false;
    int screen = kTitleMain;
    bool exit = false;
    bool recordsPage = false;
    bool menusShown = false;
    bool chosen[4] = {};
    int images[9] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
    UT::SimpleValue startPoint;
    int completed = 0;  // worlds completed: the selector runs 0..completed
    Effect* pointers[2] = {};
    UT::SimpleValue p2Cursor;
    Effect* bobArrow = nullptr;
    UT::ChaseValue<int> bob{UT::kEaseSwing, 260, 268, 240};
    Effect* sideArrows[2] = {};
    UT::ChaseValue<int> slide[4];
    int lastCursor[4] = {};
    // An effect only glides to the point it was spawned for, so the hands'
    // travel is kept here and written onto them every frame.
    UT::ChaseObj handChase[2];
};

class MenuItem;
// The null-terminated entries of a title screen (title_menu_items.cpp).
MenuItem* const* TitleMenuList(int screen);

// Makes the title scene; nullptr when the process table is full.
Proc* CreateTitle();

// Online games through the title: both sides' titles offer the host's
// worlds completed on the start-point selector, and the next title opens on
// the two-player character select with the host's start point. worlds < 0:
// offline again (the save's own worlds, the main menu).
void SetOnlineTitle(int worlds, int startPoint);

// The sub-screen the title shows (TitleScreenNumber), or -1 when no title is up.
int TitleScreen();

// The start-point selector's rules: b = furthestReached / 3 worlds completed,
// the selector runs 0..b; value v starts loop v / 5 at world v % 5.
int StartPointMax(uint32_t furthestReached);
void StartOfPoint(int value, int& loop, int& startArea);
// Worlds the selector lists for a loop, given b.
int WorldsListed(int loop, int completed);

// One step of a three-entry character cursor that never rests on the other
// player's entry (other < 0: no other cursor).
int StepCharacterCursor(int cursor, int direction, int other);

// The key-configuration number of a pad mask; a button with no pad bit shows -4.
int KeyRowNumber(uint32_t mask);
