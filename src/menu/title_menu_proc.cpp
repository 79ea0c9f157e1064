/*
 * Runs the title: one screen at a time, each with its menu, plus the hands, start-point arrows,
 * pictures and player 2's character cursor that the menus do not cover. Entries call OpenScreen,
 * which records the wish for the next Update to create the menu, or Choose, which starts a battle
 * once the players taking part have picked. Settle aims the hands after the menus have moved their
 * cursors, and the destructor hands the start point to the game state. Values set by
 * SetOnlineTitle change how the next title opens.
 */
#include "menu/title_menu_proc.h"

#include <cstdio>

#include "actor/scenery.h"
#include "enemy/bullet_proc.h"
#include "frame/game_state.h"
#include "menu/menu_proc.h"
#include "menu/online_lobby.h"
#include "platform/draw_queue.h"
#include "platform/image_registry.h"
#include "platform/player_input.h"
#include "platform/sound.h"
#include "platform/sound_names.h"
#include "platform/text_queue.h"
#include "player/bgobj_proc.h"
#include "player/character_def.h"
#include "player/effect.h"
#include "player/effect_proc.h"
#include "player/item_proc.h"

namespace {

enum TitleImage : int {
    kImageBG = 0,
    kImageBGDark = 1,
    kImageLogo = 2,
    kImagePicture = 3,  // + character: Boy, Girl, Space
    kImagePlate = 6,    // + character
};
// In the order of TitleImage: Setup loads name i into images[i], and Draw adds the character
// number to 3 for the picture and to 6 for the plate. Moving a name shows the wrong image.
constexpr const char* kImageFiles[9] = {
    "Title_BG.bmp",  "Title_BG_Dark.bmp", "Title_Logo.bmp",       "Title_Boy.bmp",        "Title_Girl.bmp",
    "Title_Space.bmp", "Title_Boy_Plate.bmp", "Title_Girl_Plate.bmp", "Title_Space_Plate.bmp",
};

constexpr int kHandFrames = 8;
constexpr float kHandOffX[2] = {-16.0f, 816.0f};
constexpr int kSlideFrames = 16;
constexpr int kSeSample = kSeShotA;  // what the effect volume setting plays

const char* const kPlaces[10] = {"1ST", "2ND", "3RD", "4TH", "5TH", "6TH", "7TH", "8TH", "9TH", "10TH"};

TitleMenuProc* live = nullptr;
int onlineWorlds = -1;         // the host's worlds completed; -1 offline
int onlineStartPoint = 0;
bool charactersAtNextTitle = false;

Effect* SpawnStill(int kind, Vec2 at) { return SpawnEffect(kind, at, 0.0f, at); }

void Place(Effect* effect, Vec2 at) {
    if (effect) effect->SetPosition(at);
}

void ShowEffect(Effect* effect, bool on) {
    if (effect) effect->SetVisible(on);
}

// Asks for removal and forgets the pointer at once, so nothing here touches the effect afterwards.
void Discard(Effect*& effect) {
    if (effect) effect->removeRequested = true;
    effect = nullptr;
}

}  // namespace

// Three areas make a world, so a furthest value of 7 gives 2 completed worlds.
int StartPointMax(uint32_t furthestReached) { return static_cast<int>(furthestReached / 3); }

// Five worlds make a loop: start point 7 is loop 1, third world, start area 6.
void StartOfPoint(int value, int& loop, int& startArea) {
    if (value < 0) value = 0;
    loop = value / 5;
    startArea = (value % 5) * 3;  // always the world's A stage
}

// A loop below the furthest one shows all five worlds; the furthest shows those completed and the
// next. With 7 completed, loop 0 lists 5 and loop 1 lists 3.
int WorldsListed(int loop, int completed) { return loop < completed / 5 ? 5 : completed % 5 + 1; }

int StepCharacterCursor(int cursor, int direction, int other) {
    // The count is added before the second remainder because % keeps the sign: with three
    // characters -1 becomes 2, not -1.
    auto wrap = [](int c) { return ((c % kCharacterCount) + kCharacterCount) % kCharacterCount; };
    int next = wrap(cursor + direction);
    // The other player's character is stepped over: from 0 going down with the other on 1, the
    // result is 2.
    if (next == other) next = wrap(next + direction);
    return next;
}

TitleMenuProc::TitleMenuProc() : Proc(nullptr, false) {
    live = this;
    Setup();
}

TitleMenuProc::~TitleMenuProc() {
    LeaveTitle();
    // A newer title may have taken live already; the end of an older one must not clear it.
    if (live == this) live = nullptr;
}

void TitleMenuProc::Setup() {
    RequestBgm(kBgmTitle);
    ResetForTitle();
    FadeBackground(0, 0, 0, 0, true);
    // These clear what the last scene left and must come before the title spawns its own hands and
    // arrows, or those would go too.
    RemoveAllBullets();
    RemoveAllBGObjs();
    RemoveAllEffects();
    RemoveAllItems();
    for (MenuProc*& menu : menus) menu = nullptr;
    frames = 0;
    exit = false;
    // Online, the host's count replaces this machine's own, and it also bounds startPoint below.
    completed = onlineWorlds >= 0 ? onlineWorlds : StartPointMax(State().furthestReached);
    const bool characters = charactersAtNextTitle;
    if (characters) {
        State().playerCount = 2;
        // Used once: a later title opens on the main menu unless SetOnlineTitle asks again.
        charactersAtNextTitle = false;
        screen = kTitleCharacters;
        openRequest = true;  // the update opens it, as from the main menu
        menusShown = false;
    } else {
        menus[kTitleMain] = CreateMenu(TitleMenuList(kTitleMain), this, false, 0);
        openRequest = false;
        screen = kTitleMain;
        menusShown = true;
    }
    recordsPage = false;
    for (bool& c : chosen) c = false;

    p2Cursor.Setup(0, kCharacterCount - 1, true);
    p2Cursor.Set(1);

    for (int p = 0; p < 2; ++p) {
        Vec2 off(kHandOffX[p], 600.0f);
        pointers[p] = SpawnStill(kEffectHand, off);
        if (pointers[p]) pointers[p]->SetFlip(p == 1);
        handChase[p].SetType(UT::kEaseOutCubic);
        handChase[p].Setup(off.x, off.y, off.x, off.y, kHandFrames);
        handChase[p].SetDuration(kHandFrames);
        PointerOff(p);
    }

    for (int p = 0; p < 4; ++p) {
        RestartSlide(p);
        // Players 1 and 2 start on characters 0 and 1, so the first comparison in Update sees no
        // change.
        lastCursor[p] = p == 1 ? 1 : 0;
    }

    startPoint.Setup(0, completed, true);
    startPoint.Set(characters ? onlineStartPoint : 0);

    bobArrow = SpawnStill(kEffectBobArrow, Vec2(520.0f, 260.0f));
    bob = UT::ChaseValue<int>(UT::kEaseSwing, 260, 268, 240);
    bob.SetLoop(true);
    sideArrows[0] = SpawnStill(kEffectSideArrow, Vec2(400.0f, 310.0f));
    sideArrows[1] = SpawnStill(kEffectSideArrow, Vec2(640.0f, 310.0f));
    if (sideArrows[1]) sideArrows[1]->SetFlip(true);
    ShowEffect(bobArrow, false);
    for (Effect* arrow : sideArrows) ShowEffect(arrow, false);

    for (int i = 0; i < 9; ++i) images[i] = LoadImage(kImageFiles[i]);
}

// Null from OpenScreen until the Update that creates the next menu, so callers must check.
MenuProc* TitleMenuProc::OpenMenu() const { return menusShown ? menus[screen] : nullptr; }

void TitleMenuProc::Update() {
    ++frames;
    if (exit) {
        // The menus may be gone already; nothing below may touch them.
        Finish();
        return;
    }

    if (openRequest) {
        // The key configuration reads both pads, since either player may press a button to assign;
        // the other menus read pad 0 alone.
        menus[screen] = CreateMenu(TitleMenuList(screen), this, false, screen == kTitleKeys ? 1 : 0);
        menusShown = true;
        if (screen == kTitleCharacters) {
            for (bool& c : chosen) c = false;
            p2Cursor.Set(1);
            for (int p = 0; p < 4; ++p) {
                RestartSlide(p);
                lastCursor[p] = p == 1 ? 1 : 0;
            }
        }
        openRequest = false;
    }

    // The start-point selector, once a world has been completed.
    bool selector = screen == kTitleMain && completed > 0;
    if (selector) {
        bob.Step();
        Place(bobArrow, Vec2(520.0f, static_cast<float>(bob.Value())));
        uint32_t repeat = InputOf(0).Repeat();
        if (HasLeft(repeat)) startPoint.Add(-1);
        if (HasRight(repeat)) startPoint.Add(1);
    }
    ShowEffect(bobArrow, selector);
    for (Effect* arrow : sideArrows) ShowEffect(arrow, selector);

    for (UT::ChaseValue<int>& s : slide) s.Step();

    OnlineLobby& lobby = Lobby();
    lobby.Step();
    // Must come before the lobby's Update: on opening it marks the held keys as seen, so the key
    // that chose the entry does nothing more here.
    lobby.SetShown(screen == kTitleOnline && menusShown);
    if (lobby.Shown()) {
        if (lobby.Update()) {
            // OpenScreen just forgets the old menu, leaving its entry to close it. No entry
            // returned 1 here, so the menu has to be killed first.
            CloseMenu(kTitleOnline);
            OpenScreen(kTitleMain);
        } else if (menus[kTitleOnline]) {
            // The lock stops the cursor only; the entries still get presses, and hold back by
            // asking Busy.
            menus[kTitleOnline]->Lock(lobby.CurrentPhase() != OnlineLobby::kChoosing);
        }
    }

    if (screen == kTitleCharacters && State().playerCount == 2 && !chosen[1]) UpdatePlayer2();
    // Player 2's choice can complete the pair, which closes the menu and ends the title.
    if (exit) return;

    MenuProc* menu = OpenMenu();
    // Entry 1 of the settings is the effect volume; a sample every 60 frames lets the player hear
    // the level.
    if (screen == kTitleSettings && menu && menu->CursorIndex() == 1 && frames % 60 == 0) RequestSe(kSeSample);

    if (screen == kTitleRecords && menu) {
        uint16_t pressed = InputOf(0).Pressed();
        if (HasLeft(pressed) || HasRight(pressed)) {
            recordsPage = !recordsPage;
            RequestSe(kSeCursorMove);
        }
    }

    if (screen == kTitleCharacters) {
        for (int p = 0; p < State().playerCount && p < 2; ++p) {
            int c = CharacterCursor(p);
            if (c != lastCursor[p]) RestartSlide(p);
            // Draw uses these stored values, so a picture changes on the frame its slide restarts,
            // and they still hold once the menu is gone.
            lastCursor[p] = c;
        }
    }

    for (int p = 0; p < 2; ++p) {
        handChase[p].Step();
        Place(pointers[p], handChase[p].Current());
    }
}

void TitleMenuProc::UpdatePlayer2() {
    const PlayerInput& input = InputOf(1);
    uint32_t repeat = input.Repeat();
    uint16_t pressed = input.Pressed();
    int d = HasUp(repeat) ? -1 : (HasDown(repeat) ? 1 : 0);
    if (d != 0) {
        RequestSe(kSeCursorMove);
        // Player 2's cursor is not part of the menu, so this is where it avoids player 1's; the
        // entries' OnHold does it the other way round.
        p2Cursor.Set(StepCharacterCursor(p2Cursor.Get(), d, CharacterCursor(0)));
    }
    if (HasJump(pressed)) {
        State().selectedCharacter[1] = CharacterDefOf(p2Cursor.Get());
        Choose(1);
        RequestSe(kSeDecide);
    } else if (HasShot(pressed)) {
        CloseMenu(kTitleCharacters);
        OpenScreen(kTitleMain);
        PointerOff(1);
        RequestSe(kSeCancel);
    }
}

int TitleMenuProc::CharacterCursor(int player) const {
    if (player == 1) return p2Cursor.Get();
    MenuProc* menu = menus[kTitleCharacters];
    return menu && screen == kTitleCharacters ? menu->CursorIndex() : lastCursor[0];
}

void TitleMenuProc::OpenScreen(int s) {
    // The menu on show is closing (its entry returns 1, or it was killed).
    menus[screen] = nullptr;
    screen = s;
    openRequest = true;
    menusShown = false;
}

void TitleMenuProc::CloseMenu(int s) {
    if (menus[s]) menus[s]->Kill();
    menus[s] = nullptr;
}

void TitleMenuProc::Choose(int player) {
    if (player < 0 || player > 1) return;
    chosen[player] = true;
    PointerOff(player);
    // Alone, player 1's choice is enough; with two, the first to choose waits for the other.
    int players = State().playerCount == 2 ? 2 : 1;
    for (int p = 0; p < players; ++p)
        if (!chosen[p]) return;
    State().mainProcType = kProcBattle;
    CloseMenu(kTitleCharacters);
    Exit();
}

void TitleMenuProc::PointerOff(int player) {
    if (player < 0 || player > 1) return;
    // Keeps the height it has now, so the hand leaves sideways.
    MoveHand(player, Vec2(kHandOffX[player], handChase[player].Current().y));
}

void TitleMenuProc::MoveHand(int player, Vec2 target) {
    // Settle asks every frame; comparing with the target, not the current place, lets a move under
    // way run on.
    Vec2 now = handChase[player].Target();
    if (now.x == target.x && now.y == target.y) return;  // already on its way
    handChase[player].SetTarget(target.x, target.y);
}

void TitleMenuProc::RestartSlide(int player) {
    slide[player].SetType(UT::kEaseOutCubic);
    slide[player].Setup(-800, 0, kSlideFrames);
}

void TitleMenuProc::Draw() {
    if (exit) return;
    RequestDraw(images[screen == kTitleMain ? kImageBG : kImageBGDark], 0, 0, 0);
    if (screen == kTitleMain) RequestDraw(images[kImageLogo], 164, 0, 0);
    MenuProc* menu = OpenMenu();
    if (!menu) return;

    if (screen == kTitleMain && completed > 0) DrawSelector();

    if (screen == kTitleCharacters) {
        if (State().playerCount == 2) {
            RequestDraw(images[kImagePlate + lastCursor[0]], 38, 10, 1);
            RequestDraw(images[kImagePlate + lastCursor[1]], 425, 10, 1);
            DrawPlayStyle(lastCursor[0], 38 + kPlateWidth / 2, 10 + kPlateHeight + 8);
            DrawPlayStyle(lastCursor[1], 425 + kPlateWidth / 2, 10 + kPlateHeight + 8);
        } else {
            RequestDraw(images[kImagePicture + lastCursor[0]], slide[0].Value(), 0, 1);
            RequestDraw(images[kImagePlate + lastCursor[0]], 434, 270, 1);
            DrawPlayStyle(lastCursor[0], 434 + kPlateWidth / 2, 270 + kPlateHeight + 8);
        }
    }

    if (screen == kTitleRecords) DrawRecords();
    if (screen == kTitleOnline) Lobby().Draw(frames);
    if (screen == kTitleMain) Lobby().DrawNotice();
}

// The hands head for the entries the menus' updates of this frame left under the cursors.
void TitleMenuProc::Settle() {
    if (exit) return;
    MenuProc* menu = OpenMenu();
    if (!menu) return;
    // Once player 1 has chosen a character the hand has been sent off, and must not be called
    // back.
    if (screen != kTitleCharacters || !chosen[0]) MoveHand(0, Vec2(100.0f, static_cast<float>(menu->CurrentItemY() + 12)));
    // The menu knows player 1's row alone, so player 2's is worked out the same way: three entries
    // 100 apart put cursor 2 at 300 + 200 + 12 = 512.
    if (screen == kTitleCharacters && State().playerCount == 2 && !chosen[1])
        MoveHand(1, Vec2(400.0f, static_cast<float>(menu->Y0() + menu->Spacing() * p2Cursor.Get() + 12)));
}

// Two short lines under a character's plate: how that character plays.
void TitleMenuProc::DrawPlayStyle(int character, int centreX, int top) {
    static const char* const kPlayStyle[3][2] = {
        {"ジャンプは２回できる", "ショット長押しで　ため撃ち"},
        {"ショットを押すあいだ　宙に浮く", "はなすと撃つ　長くためると強い"},
        {"撃った弾は　方向キーで曲がる", "ショット長押しで　ため撃ち"},
    };
    if (character < 0 || character > 2) return;
    for (int line = 0; line < 2; ++line)
        QueueBoldText(kPlayStyle[character][line], centreX, top + 26 * line, 255, 2, ColorOf(0), ColorOf(9));
}

void TitleMenuProc::DrawSelector() {
    const int value = startPoint.Get();
    const int loop = value / 5;
    const int white = ColorOf(0), blue = ColorOf(6), grey = ColorOf(8), navy = ColorOf(9);
    char text[32];
    std::snprintf(text, sizeof text, "%d周目", loop + 1);
    QueueText(text, 520, 290, 255, 2, white, blue);
    int x = 460;
    const int worlds = WorldsListed(loop, completed);
    for (int w = 0; w < worlds; ++w) {
        std::snprintf(text, sizeof text, "%d ", w + 1);
        bool selected = w == value % 5;
        QueueText(text, x, 330, 255, 0, selected ? white : grey, selected ? blue : navy);
        x += TextWidth(text);
    }
}

void TitleMenuProc::DrawRecords() {
    const int white = ColorOf(0), blue = ColorOf(6);
    char text[32];
    const GameState& s = State();
    if (!recordsPage) {
        QueueText("←　ハイスコア（全体）　→", 300, 100, 255, 0, white, blue);
        for (int i = 0; i < 10; ++i) {
            int y = 100 + 20 * (i + 2);
            QueueText(kPlaces[i], 300, y, 255, 0, white, blue);
            std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(s.topScores[i]));
            QueueText(text, 670, y, 255, 1, white, blue);
        }
    } else {
        QueueText("←　ハイスコア（エリア別）　→", 300, 100, 255, 0, white, blue);
        for (int a = 0; a < kAreaCount; ++a) {
            int y = 100 + 20 * (a + 2);
            // Three areas to a world: a = 4 gives 2-B.
            std::snprintf(text, sizeof text, "%d-%c", a / 3 + 1, "ABC"[a % 3]);
            QueueText(text, 300, y, 255, 0, white, blue);
            std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(s.areaBest[a]));
            QueueText(text, 670, y, 255, 1, white, blue);
        }
    }
}

void TitleMenuProc::LeaveTitle() {
    // Also calls off a wait for the other player if the title ends during one.
    Lobby().SetShown(false);
    StartOfPoint(startPoint.Get(), State().loop, State().startArea);
    for (Effect*& hand : pointers) Discard(hand);
    Discard(bobArrow);
    for (Effect*& arrow : sideArrows) Discard(arrow);
    for (int& image : images) {
        // -1 marks a slot with no image, so calling this again unloads nothing twice.
        if (image != -1) UnloadImage(image);
        image = -1;
    }
}

Proc* CreateTitle() { return CreateProc<TitleMenuProc>(); }

void SetOnlineTitle(int worlds, int startPoint) {
    onlineWorlds = worlds;
    // A start point outside 0 to worlds falls back to 0. A negative worlds means offline, and the
    // next title then opens on the main menu.
    onlineStartPoint = worlds >= 0 && startPoint >= 0 && startPoint <= worlds ? startPoint : 0;
    charactersAtNextTitle = worlds >= 0;
}

int TitleScreen() { return live ? live->Screen() : -1; }
