/*
 * Draws each player's spare lives as a row of character icons. The count itself is kept in
 * State(), while the three icon images sit in file-level variables shared by every Life, so one
 * Load serves them all and one Release takes the icons from them all. Draw queues nothing until
 * Load has run.
 */
#include "battle/life.h"

#include "frame/game_state.h"
#include "platform/draw_queue.h"
#include "platform/image_registry.h"
#include "player/character_def.h"

namespace {

constexpr int kLayer = 13;
constexpr int kIconY = 560;
constexpr int kIconWidth = 24;
const char* const kIconFiles[3] = {"Life_Boy.bmp", "Life_Girl.bmp", "Life_Space.bmp"};

bool loaded = false;
int icons[3] = {-1, -1, -1};

}  // namespace

Life::~Life() { Release(); }

void Life::Reset(int who) {
    Place(who);
    SetSpareLives(who, 3);
}

void Life::Place(int who) {
    player = who;
    rightToLeft = who == 0 ? 0 : 1;
    position = who == 0 ? Vec2(10.0f, 560.0f) : Vec2(790.0f, 560.0f);
}

void Life::Load() {
    if (loaded) return;
    for (int c = 0; c < 3; ++c) icons[c] = LoadImage(kIconFiles[c]);
    loaded = true;
}

void Life::Release() {
    // At shutdown the registry goes by itself; the images must not be freed twice.
    if (!loaded || ImagesClosing()) return;
    for (int& icon : icons) {
        if (icon >= 0) UnloadImage(icon);
        icon = -1;
    }
    loaded = false;
}

bool Life::Loaded() { return loaded; }

int Life::Character() const {
    const CharacterDef* chosen = IsPlayer(player) ? State().selectedCharacter[player] : nullptr;
    // Draw uses the result as an index into icons, so a number outside 0..2 falls back just like a
    // missing choice.
    return chosen && chosen->number >= 0 && chosen->number < 3 ? chosen->number : kCharacterBoy;
}

int Life::IconPositions(int xs[kMaxIcons]) const {
    const int lives = Lives();
    int n = lives < kMaxIcons ? lives : kMaxIcons;
    if (n < 0) n = 0;
    const int x = int(position.x);
    if (rightToLeft == 0) {
        for (int i = 0; i < n; ++i) xs[i] = x + kIconStep * i;
    } else {
        // Counting k down keeps the queueing order left to right, with the last icon ending at x:
        // for x = 790 and three lives the positions are 714, 740 and 766, and 766 + 24 = 790.
        for (int k = n; k >= 1; --k) xs[n - k] = x - kIconWidth - kIconStep * (k - 1);
    }
    return n;
}

void Life::Draw() {
    if (!loaded) return;
    const int icon = icons[Character()];
    int xs[kMaxIcons];
    int n = IconPositions(xs);
    for (int i = 0; i < n; ++i) RequestDraw(icon, xs[i], kIconY, kLayer);
}

Life& LifeOf(int player) {
    // Never destroyed: the HUD outlives every scene and the image registry.
    static Life* lives = [] {
        Life* made = new Life[kPlayerSlots];
        for (int p = 0; p < kPlayerSlots; ++p) made[p].Place(p);
        return made;
    }();
    return lives[IsPlayer(player) ? player : 0];
}
