/*
 * Draws a placeholder screen over the title pictures and counts frames until either player's jump
 * or shot leads back to the title.
 */
#include "frame/stand_in_proc.h"

#include "frame/game_state.h"
#include "platform/draw_queue.h"
#include "platform/image_registry.h"
#include "platform/player_input.h"
#include "platform/text_queue.h"

StandInProc::StandInProc() : Proc(nullptr, false) { Setup(); }

void StandInProc::Setup() {
    background = LoadImage("Title_BG.bmp");
    logo = LoadImage("Title_Logo.bmp");
}

void StandInProc::Update() {
    ++frames;
    // Jump or shot goes back to the title, so nobody is stuck here.
    uint16_t pressed = InputOf(0).Pressed() | InputOf(1).Pressed();
    // Presses during the first 30 updates are ignored; the 31st is the first that can leave.
    if (frames > 30 && (HasJump(pressed) || HasShot(pressed))) {
        // The scene factory goes by this value when it makes the next scene.
        State().mainProcType = kProcTitle;
        Finish();
    }
}

void StandInProc::Draw() {
    RequestDraw(background, 0, 0, 0);
    RequestDraw(logo, 164, 0, 1);
    QueueText("ペルモカ！", 400, 330, 255, 2, ColorOf(5), ColorOf(1));
    QueueText("ただいま製作中です", 400, 380, 255, 2, ColorOf(0), ColorOf(1));
    // Blinks every 30 frames: 255 for frames 0 to 29, 160 for 30 to 59, then 255 again.
    int alpha = (frames / 30) % 2 ? 160 : 255;
    QueueText("ジャンプかショットでタイトルへ　Escキーで終了", 400, 430, alpha, 2, ColorOf(14), ColorOf(1));
}
