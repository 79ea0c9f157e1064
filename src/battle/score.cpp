/*
 * Adds points to a score, restarts the counter's roll from what it shows now, and grants a life
 * with a sound when the score reaches an extend threshold.
 */
#include "battle/score.h"

#include "battle/life.h"
#include "frame/game_state.h"
#include "platform/sound.h"

namespace {

constexpr int kExtendThresholds[13] = {200000,  500000,  1000000, 1500000, 2000000, 3000000, 4000000,
                                       5000000, 6000000, 7000000, 8000000, 9000000, 10000000};
constexpr int kExtendSe = 33;  // Extend.wav

}  // namespace

void AddScore(int player, int points) {
    if (!IsPlayer(player)) return;
    ScoreDisplay& display = State().scores[player];
    const int old = display.score;
    // Summed in 64 bits so the addition cannot overflow before it is clamped.
    long long total = static_cast<long long>(old) + points;
    if (total > ScoreDisplay::kMaxScore) total = ScoreDisplay::kMaxScore;
    if (total < 0) total = 0;
    display.score = static_cast<int>(total);
    display.shown.Setup(display.shown.Value(), display.score, 55);
    // Crossing several thresholds in one go still gives a single life.
    for (int threshold : kExtendThresholds) {
        // A score already standing at 200000 does not earn that life again, while going from
        // 199990 to 200000 does.
        if (old < threshold && threshold <= display.score) {
            RequestSe(kExtendSe);
            LifeOf(player).AddLives(1);
            break;
        }
    }
}
