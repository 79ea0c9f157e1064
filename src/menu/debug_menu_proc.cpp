#include "menu/debug_menu_proc.h"

#include "frame/game_state.h"
#include "menu/menu_proc.h"
#include "player/character_def.h"

namespace {

// "タイトル": to the title.
class MenuItemTest1 : public MenuItem {
public:
    const char* Label() override { return "タイトル"; }
    int OnDecide(MenuProc*, Proc*) override {
        State().mainProcType = kProcTitle;
        return 1;
    }
};

// "テストプレイ": a battle from the start area the game state holds.
class MenuItemTest2 : public MenuItem {
public:
    const char* Label() override { return "テストプレイ"; }
    int OnDecide(MenuProc*, Proc*) override {
        GameState& s = State();
        // Straight from a fresh start nobody has chosen players yet: a battle
        // without any would be over at once, so play alone as the Boy.
        if (s.playerCount < 1) {
            s.playerCount = 1;
            s.selectedCharacter[0] = CharacterDefOf(kCharacterBoy);
        }
        s.mainProcType = kProcBattle;
        return 1;
    }
};

// "ビューア": the motion viewer.
class MenuItemTest3 : public MenuItem {
public:
    const char* Label() override { return "ビューア"; }
    int OnDecide(MenuProc*, Proc*) override {
        State().mainProcType = kProcViewer;
        return 1;
    }
};

MenuItemTest1 test1;
MenuItemTest2 test2;
MenuItemTest3 test3;
MenuItem* const kEntries[] = {&test1, &test2, &test3, nullptr};

}  // namespace

DebugMenuProc::DebugMenuProc() : Proc(nullptr, false) { Setup(); }

void DebugMenuProc::Setup() {
    menu = CreateMenu(kEntries, this, true, 0);
    frames = 0;
}

void DebugMenuProc::Update() {
    if (++frames == 30) Finish();
}

Proc* CreateDebugMenu() { return CreateProc<DebugMenuProc>(); }
