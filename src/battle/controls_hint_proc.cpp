/*
 * Shows each player's keys and a tip for the chosen character, as two lines of text that fade by
 * frame count. The scene remembers the battle that was running when it was created and removes
 * itself once another, or none, is running. Which keys and pad names a line shows depends on
 * onlineLocal, which SetControlsHintOnline sets for the whole program.
 */
#include "battle/controls_hint_proc.h"

#include <cstdio>

#include "battle/battle_proc.h"
#include "frame/game_state.h"
#include "platform/player_input.h"
#include "player/character_def.h"
#include "platform/text_queue.h"

namespace {

constexpr int kTop = 36;       // first line; clear of the HUD at the bottom
constexpr int kLineStep = 24;  // the font is 20 pixels high

// The pad buttons by number, as the controllers name them.
const char* const kPadNames[13] = {"", "B", "X", "A", "Y", "LB", "RB", "BACK", "LS", "RS", "LT", "RT", "START"};

const char* PadName(uint32_t mask) {
    int n = PadButtonNumber(mask);
    // The check guards the table: a number outside 1 to 12 shows as "-".
    return n >= 1 && n <= 12 ? kPadNames[n] : "-";
}

int onlineLocal = -1;  // the local player of an online game; -1 offline

}  // namespace

void ControlsHintKeys(int player, char* out, int size) {
    const size_t n = static_cast<size_t>(size);
    const char* tag = player == 0 ? "1P" : "2P";
    if (onlineLocal >= 0) {
        if (player != onlineLocal) {
            std::snprintf(out, n, "%s　←→ 移動　C ジャンプ　X ショット　Z 角度", tag);
            return;
        }
        // The tag was chosen above and stays, so an online second player reads "2P" followed by
        // player 1's keys.
        player = 0;  // the keys and pad buttons this machine reads
    }
    const PlayerInput& in = InputOf(player);
    if (player == 0) {
        std::snprintf(out, n, "%s　←→ 移動　C(%s) ジャンプ　X(%s) ショット　Z(%s) 角度", tag,
                      PadName(in.JumpMask()), PadName(in.ShotMask()), PadName(in.AngleMask()));
    } else {
        std::snprintf(out, n, "2P　4 6 移動　＼(%s) ジャンプ　／(%s) ショット　.(%s) 角度",
                      PadName(in.JumpMask()), PadName(in.ShotMask()), PadName(in.AngleMask()));
    }
}

void SetControlsHintOnline(int localPlayer) { onlineLocal = localPlayer; }

const char* ControlsHintTip(int character) {
    switch (character) {
    case 1: return "ショットを押すあいだ宙に浮き　はなすと撃つ";
    case 2: return "撃った弾は方向キーで曲がる　長押しでため撃ち";
    default: return "ショット長押しで　ため撃ち　ジャンプは２回";
    }
}

ControlsHintProc::ControlsHintProc() : Proc(nullptr, false), battle(RunningBattle()) {}

int ControlsHintProc::AlphaAt(int frames) {
    if (frames < kShownFrames) return 255;
    // With 300 frames shown and 60 of fade, frame 330 leaves 30 and gives 30 * 255 / 60 = 127.
    int left = kShownFrames + kFadeFrames - frames;
    return left <= 0 ? 0 : left * 255 / kFadeFrames;
}

void ControlsHintProc::Update() {
    ++frames;
    if (frames >= kShownFrames + kFadeFrames || RunningBattle() != battle || !battle) Kill();
}

void ControlsHintProc::Draw() {
    // Checked here as well, since the battle may have changed after the last Update.
    if (Dead() || RunningBattle() != battle) return;
    const int alpha = AlphaAt(frames);
    if (alpha <= 0) return;
    const GameState& s = State();
    const int edges[2] = {ColorOf(6), ColorOf(2)};  // 1P blue, 2P red, as the hands
    char keys[160];
    for (int p = 0; p < s.playerCount && p < 2; ++p) {
        // Two lines per player: 1P at 36 and 60, 2P at 84 and 108.
        const int y = kTop + p * 2 * kLineStep;
        ControlsHintKeys(p, keys, sizeof keys);
        QueueText(keys, 400, y, alpha, 2, ColorOf(0), edges[p]);
        // A player without a selected character gets the tip for 0.
        const int character = s.selectedCharacter[p] ? s.selectedCharacter[p]->number : 0;
        QueueText(ControlsHintTip(character), 400, y + kLineStep, alpha, 2, ColorOf(0), edges[p]);
    }
}

void ShowControlsHintIfFirstLoop() {
    if (State().loop == 0) CreateProc<ControlsHintProc>();
}
