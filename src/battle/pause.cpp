/*
 * Flips State().paused with a sound and draws the pause text while it is set; SettlePause uses the
 * same toggle, so lifting a leftover pause is heard too.
 */
#include "battle/pause.h"

#include "frame/game_state.h"
#include "platform/sound.h"
#include "platform/sound_names.h"
#include "platform/text_queue.h"

void TogglePause() {
    RequestSe(kSePause);
    State().paused = !State().paused;
}

void SettlePause() {
    if (State().paused && State().mainProcType != kProcBattle) TogglePause();
}

void DrawPauseOverlay() {
    if (!State().paused) return;
    QueueText("Pause", 400, 250, 255, 2, ColorOf(0), ColorOf(1));
    QueueText("ジャンプとショットを押しながら解除でタイトルへ", 400, 500, 255, 2, ColorOf(0), ColorOf(1));
}
