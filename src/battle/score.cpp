#include "battle/score.h"

#include "frame/game_state.h"

void AddScore(int player, int points) {
    if (!IsPlayer(player)) return;
    ScoreDisplay& display = State().scores[player];
    long long total = static_cast<long long>(display.score) + points;
    display.score = static_cast<int>(total > ScoreDisplay::kMaxScore ? ScoreDisplay::kMaxScore : total);
    display.shown.Setup(display.shown.Value(), display.score, 55);
    // Extends and lives join here with the HUD.
}
