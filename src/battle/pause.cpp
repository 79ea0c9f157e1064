#include "battle/pause.h"

#include "frame/game_state.h"
#include "platform/sound.h"
#include "platform/sound_names.h"
#include "platform/text_queue.h"

void TogglePause() {
    RequestSe(kSePause);
    State().paused = !State().paused;
}

void DrawPauseOverlay() {
    GameState& state = State();
    if (!state.paused) return;
    if (state.mainProcType != kProcBattle) TogglePause();
    QueueText("Pause", 400, 250, 255, 2, ColorOf(0), ColorOf(1));
    QueueText("ジャンプとショットを押しながら解除でタイトルへ", 400, 500, 255, 2, ColorOf(0), ColorOf(1));
}
