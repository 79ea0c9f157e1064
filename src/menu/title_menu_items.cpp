// The entries of the title's menus. Each is a static object; what a choice
// does goes through the title scene that owns the menu.
#include <cstdio>

#include "frame/game_state.h"
#include "menu/menu_item.h"
#include "menu/menu_proc.h"
#include "menu/online_lobby.h"
#include "menu/title_menu_proc.h"
#include "platform/player_input.h"
#include "platform/sound.h"
#include "platform/sound_names.h"
#include "player/character_def.h"

namespace {

constexpr int kQuitEntry = 5;  // "おしまい" on the main menu

TitleMenuProc* Title(Proc* owner) { return static_cast<TitleMenuProc*>(owner); }

// A menu the title has already closed may still see this frame's other
// buttons; it must not act on them.
bool Closed(MenuProc* menu) { return menu->Dead(); }

// Cancel anywhere on the main menu: first to "おしまい", then out of the game.
int MainCancel(MenuProc* menu, Proc* owner) {
    if (Closed(menu)) return 0;
    RequestSe(kSeCancel);
    if (menu->CursorIndex() != kQuitEntry) {
        menu->SetCursor(kQuitEntry);
        return 0;
    }
    State().mainProcType = kProcQuit;
    Title(owner)->Exit();
    return 1;
}

// A main-menu entry that opens another screen.
class MainEntry : public MenuItem {
public:
    MainEntry(const char* text, int screen, int players) : text(text), screen(screen), players(players) {}
    const char* Label() override { return text; }
    int OnDecide(MenuProc* menu, Proc* owner) override {
        if (Closed(menu)) return 0;
        RequestSe(kSeDecide);
        if (players > 0) State().playerCount = players;
        Title(owner)->OpenScreen(screen);
        return 1;
    }
    int OnCancel(MenuProc* menu, Proc* owner) override { return MainCancel(menu, owner); }

private:
    const char* text;
    int screen;
    int players;  // 0: leaves the player count alone
};

// "オンラインであそぶ": not offered inside an online game.
class OnlineMainEntry : public MainEntry {
public:
    OnlineMainEntry() : MainEntry("オンラインであそぶ", kTitleOnline, 0) {}
    bool IsEnabled() override { return !Lobby().Playing(); }
};

// The online screen's entries: wait as host, type the host's address, back.
// While the screen waits or takes typing, the buttons are its own.
class OnlineEntry : public MenuItem {
public:
    enum What { kHost, kJoin, kBack };
    OnlineEntry(const char* text, What what) : text(text), what(what) {}
    const char* Label() override { return text; }
    int OnDecide(MenuProc* menu, Proc* owner) override {
        if (Closed(menu) || Lobby().Busy()) return 0;
        if (what == kBack) return OnCancel(menu, owner);
        RequestSe(kSeDecide);
        if (what == kHost) Lobby().Host(Title(owner)->StartPoint());
        else Lobby().Type();
        return 0;
    }
    int OnCancel(MenuProc* menu, Proc* owner) override {
        if (Closed(menu) || Lobby().Busy()) return 0;
        RequestSe(kSeCancel);
        Title(owner)->OpenScreen(kTitleMain);
        return 1;
    }

private:
    const char* text;
    What what;
};

// "おしまい": the main menu's quit entry (decide works as cancel).
class MenuItem5 : public MenuItem {
public:
    const char* Label() override { return "おしまい"; }
    int OnDecide(MenuProc* menu, Proc* owner) override { return MainCancel(menu, owner); }
    int OnCancel(MenuProc* menu, Proc* owner) override { return MainCancel(menu, owner); }
};

// Player 1's character entries.
class CharacterEntry : public MenuItem {
public:
    CharacterEntry(const char* text, int character) : text(text), character(character) {}
    const char* Label() override { return text; }
    int OnDecide(MenuProc* menu, Proc* owner) override {
        if (Closed(menu)) return 0;
        RequestSe(kSeDecide);
        State().selectedCharacter[0] = CharacterDefOf(character);
        Title(owner)->Choose(0);
        menu->Lock(true);
        return 0;
    }
    int OnCancel(MenuProc* menu, Proc* owner) override {
        if (Closed(menu)) return 0;
        RequestSe(kSeCancel);
        Title(owner)->OpenScreen(kTitleMain);
        Title(owner)->PointerOff(1);
        return 1;
    }
    int OnHold(MenuProc* menu, Proc* owner) override {
        if (Closed(menu) || State().playerCount != 2) return 0;
        // Player 2 holds this character: step over it the way player 1 went.
        if (menu->CursorIndex() != Title(owner)->P2Cursor().Get()) return 0;
        uint32_t repeat = InputOf(0).Repeat();
        int d = HasDown(repeat) ? 1 : (HasUp(repeat) ? -1 : 0);
        menu->MoveCursor(d != 0 ? d : 1);
        return 0;
    }

private:
    const char* text;
    int character;
};

// Settings entries all go back to the main menu on cancel.
class SettingsEntry : public MenuItem {
public:
    int OnCancel(MenuProc* menu, Proc* owner) override {
        if (Closed(menu)) return 0;
        RequestSe(kSeCancel);
        Title(owner)->OpenScreen(kTitleMain);
        return 1;
    }
};

class VolumeEntry : public SettingsEntry {
public:
    VolumeEntry(const char* text, bool music) : text(text), music(music) {}
    const char* Label() override {
        std::snprintf(label, sizeof label, "%s%3d", text, Volume());
        return label;
    }
    int OnHold(MenuProc* menu, Proc*) override {
        if (Closed(menu)) return 0;
        uint32_t repeat = InputOf(0).Repeat();
        int d = HasLeft(repeat) ? -1 : (HasRight(repeat) ? 1 : 0);
        if (d == 0) return 0;
        int& volume = music ? State().bgmVolume : State().seVolume;
        int next = volume + d;
        volume = next < 0 ? 0 : (next > 100 ? 100 : next);
        ApplyGameVolumes();
        return 0;
    }

private:
    int Volume() const { return music ? State().bgmVolume : State().seVolume; }
    const char* text;
    bool music;
    char label[96] = {};
};

// "フルスクリーン": left or right toggles the full-screen setting.
class MenuItemOF : public SettingsEntry {
public:
    const char* Label() override {
        std::snprintf(label, sizeof label, "%s%s", "フルスクリーン　　", State().fullScreen ? "オン" : "オフ");
        return label;
    }
    int OnHold(MenuProc* menu, Proc*) override {
        if (Closed(menu)) return 0;
        uint16_t pressed = InputOf(0).Pressed();
        if (!HasLeft(pressed) && !HasRight(pressed)) return 0;
        // Stored now, used when the game next opens its window.
        State().fullScreen = !State().fullScreen;
        RequestSe(kSeCursorMove);
        return 0;
    }

private:
    char label[64] = {};
};

// A settings entry that opens a screen on decide.
class SettingsLink : public SettingsEntry {
public:
    SettingsLink(const char* text, int screen) : text(text), screen(screen) {}
    const char* Label() override { return text; }
    int OnDecide(MenuProc* menu, Proc* owner) override {
        if (Closed(menu)) return 0;
        RequestSe(kSeDecide);
        Title(owner)->OpenScreen(screen);
        return 1;
    }

private:
    const char* text;
    int screen;
};

// "もどる" on the records screen.
class MenuItemS1 : public SettingsEntry {
public:
    const char* Label() override { return "もどる"; }
};

// The key configuration's heading row ("1P  2P"), never selectable.
class MenuItemCT : public MenuItem {
public:
    MenuItemCT() { enabled = false; }
    const char* Label() override { return "　　　　　　　　　　　　　１Ｐ　　　　　２Ｐ"; }
};

// A key-configuration row: the next new pad button of either player becomes
// that player's button for the action.
class KeyEntry : public MenuItem {
public:
    KeyEntry(const char* text, uint16_t button) : text(text), button(button) {}
    const char* Label() override {
        std::snprintf(label, sizeof label, "%s%2d　　　　　%2d", text, KeyRowNumber(MaskOf(0)), KeyRowNumber(MaskOf(1)));
        return label;
    }
    int OnRawButton(MenuProc* menu, Proc*) override {
        if (Closed(menu)) return 0;
        AssignFromNewPress(button, 1);
        return 0;
    }

private:
    uint32_t MaskOf(int player) const {
        const PlayerInput& input = InputOf(player);
        switch (button) {
            case kButtonJump: return input.JumpMask();
            case kButtonShot: return input.ShotMask();
            case kButtonAngle: return input.AngleMask();
            default: return input.PauseMask();
        }
    }
    const char* text;
    uint16_t button;
    char label[160] = {};
};

// "もどる" on the key configuration: any new pad button goes back to the settings.
class MenuItemC5 : public MenuItem {
public:
    const char* Label() override { return "もどる"; }
    int OnRawButton(MenuProc* menu, Proc* owner) override {
        if (Closed(menu)) return 0;
        RequestSe(kSeDecide);
        Title(owner)->OpenScreen(kTitleSettings);
        return 1;
    }
};

MainEntry item1("ひとりであそぶ", kTitleCharacters, 1);
MainEntry item2("ふたりであそぶ", kTitleCharacters, 2);
MainEntry item3("きろくをみる", kTitleRecords, 0);
MainEntry item4("設定", kTitleSettings, 0);
OnlineMainEntry itemNet;
MenuItem5 item5;

CharacterEntry itemP1("アル", kCharacterBoy);
CharacterEntry itemP2("ハコビ", kCharacterGirl);
CharacterEntry itemP3("モッチョリ", kCharacterSpace);

VolumeEntry itemO1("ＢＧＭ音量　　　　", true);
VolumeEntry itemO2("ＳＥ音量　　　　　", false);
MenuItemOF itemOF;
SettingsLink itemO3("キー設定", kTitleKeys);
SettingsLink itemO4("タイトルへ", kTitleMain);

MenuItemS1 itemS1;

OnlineEntry itemN1("ホストになる", OnlineEntry::kHost);
OnlineEntry itemN2("ホストにつなぐ", OnlineEntry::kJoin);
OnlineEntry itemN3("もどる", OnlineEntry::kBack);

MenuItemCT itemCT;
KeyEntry itemC1("ジャンプ（決定）　　　　　　", kButtonJump);
KeyEntry itemC2("ショット（キャンセル）　　　", kButtonShot);
KeyEntry itemC3("角度調整　　　　　　　　　　", kButtonAngle);
KeyEntry itemC4("ポーズ　　　　　　　　　　　", kButtonPause);
MenuItemC5 itemC5;

MenuItem* const kMain[] = {&item1, &item2, &item3, &item4, &itemNet, &item5, nullptr};
MenuItem* const kCharacters[] = {&itemP1, &itemP2, &itemP3, nullptr};
MenuItem* const kSettings[] = {&itemO1, &itemO2, &itemOF, &itemO3, &itemO4, nullptr};
MenuItem* const kRecords[] = {&itemS1, nullptr};
MenuItem* const kKeys[] = {&itemCT, &itemC1, &itemC2, &itemC3, &itemC4, &itemC5, nullptr};
MenuItem* const kOnline[] = {&itemN1, &itemN2, &itemN3, nullptr};
MenuItem* const* const kLists[kTitleScreens] = {kMain, kCharacters, kSettings, kRecords, kKeys, kOnline};

}  // namespace

MenuItem* const* TitleMenuList(int screen) {
    return screen >= 0 && screen < kTitleScreens ? kLists[screen] : kMain;
}

int KeyRowNumber(uint32_t mask) { return mask == 0 ? -4 : PadButtonNumber(mask); }
